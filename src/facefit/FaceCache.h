#pragma once

#include "facefit/FaceFinder.h"

#include <QImage>

#include <optional>

namespace morvane {

// The face of the photo on the canvas, found once per photo however many
// hairstyles are fitted to it. The key is the photo image's cache key, which
// changes whenever the image is replaced or its pixels are written.
class FaceCache {
public:
    explicit FaceCache(const FaceFinder& finder);

    // The face on `photo`: searched on the first call for this photo,
    // remembered after (a photo without a face is remembered too).
    std::optional<FoundFace> faceOn(const QImage& photo);
    // Forget the remembered photo.
    void clear();
    // How many searches ran so far.
    int searches() const { return m_searches; }

private:
    const FaceFinder& m_finder;
    qint64 m_key = 0;
    bool m_valid = false;
    std::optional<FoundFace> m_face;
    int m_searches = 0;
};

} // namespace morvane
