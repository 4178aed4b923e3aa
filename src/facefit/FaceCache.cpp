#include "facefit/FaceCache.h"

namespace morvane {

FaceCache::FaceCache(const FaceFinder& finder)
    : m_finder(finder)
{
}

std::optional<FoundFace> FaceCache::faceOn(const QImage& photo)
{
    if (m_valid && photo.cacheKey() == m_key)
        return m_face;
    m_valid = false;
    ++m_searches;
    m_face = m_finder.find(photo);
    m_key = photo.cacheKey();
    m_valid = true;
    return m_face;
}

void FaceCache::clear()
{
    m_valid = false;
    m_face.reset();
}

} // namespace morvane
