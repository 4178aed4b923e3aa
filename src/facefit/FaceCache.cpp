/*
 * Answers face and hair-mask queries from memory while the photo's cache key is one it has
 * recorded. A key it does not know clears everything and runs one new face search.
 */
#include "facefit/FaceCache.h"

#include "hairfind/HairFinder.h"

namespace morvane {

FaceCache::FaceCache(const FaceFinder& finder)
    : m_finder(finder)
{
}

std::optional<FoundFace> FaceCache::faceOn(const QImage& photo)
{
    if (knows(photo))
        return m_face;
    // Clearing first drops the old photo's keys, face and mask, so a later hairMaskOn searches
    // this photo and never reuses the previous one's mask.
    clear();
    ++m_searches;
    m_face = m_finder.find(photo);
    m_placed = photo;
    m_keys.insert(photo.cacheKey());
    m_valid = true;
    return m_face;
}

QImage FaceCache::hairMaskOn(const QImage& photo)
{
    const std::optional<FoundFace> face = faceOn(photo);
    if (!face)
        return {};
    if (!m_hairMask) {
        ++m_hairSearches;
        // The search runs on the photo as placed, not on `photo`, which may be a rewritten image
        // that follow() added since.
        m_hairMask = findOwnHair(m_placed, *face);
    }
    return *m_hairMask;
}

void FaceCache::setHairMask(const QImage& mask)
{
    if (m_valid && m_face)
        m_hairMask = mask;
}

void FaceCache::follow(const QImage& rewritten)
{
    if (m_valid && !rewritten.isNull())
        m_keys.insert(rewritten.cacheKey());
}

void FaceCache::clear()
{
    m_valid = false;
    m_keys.clear();
    m_placed = QImage();
    m_face.reset();
    m_hairMask.reset();
}

} // namespace morvane
