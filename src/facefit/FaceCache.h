#pragma once

#include "facefit/FaceFinder.h"

#include <QImage>
#include <QSet>

#include <optional>

namespace morvane {

// The face of the photo on the canvas, found once per photo however many
// hairstyles are fitted to it, and the mask of the client's own hair on it,
// found at the first command that needs it. Both belong to the photo as it
// was placed: the key is the photo image's cache key, which changes whenever
// the image is replaced or its pixels are written, and the own-hair commands
// that rewrite the photo's pixels (colour, hide, Undo of them) tell the
// cache that the new image is still the same photo. Any other image (a new
// photo, a retouch) is a photo of its own, searched afresh. Memory only.
class FaceCache {
public:
    explicit FaceCache(const FaceFinder& finder);

    // The face on `photo`: searched on the first call for this photo,
    // remembered after (a photo without a face is remembered too).
    std::optional<FoundFace> faceOn(const QImage& photo);
    // The client's own hair on `photo` (see findOwnHair): found on the
    // photo as placed at the first call, remembered after with its edits.
    // A null image without a face or without hair.
    QImage hairMaskOn(const QImage& photo);
    // The mask of the current photo after a correction by hand (the photo's
    // size, Format_Grayscale8).
    void setHairMask(const QImage& mask);
    // `rewritten` was made from the current photo without moving its face
    // (own hair coloured or hidden, a snapshot of it): it is the same photo.
    void follow(const QImage& rewritten);
    // The photo the face was searched on: the current photo as placed.
    const QImage& placedPhoto() const { return m_placed; }
    // Forget the remembered photo.
    void clear();
    // How many face searches and hair searches ran so far.
    int searches() const { return m_searches; }
    int hairSearches() const { return m_hairSearches; }

private:
    bool knows(const QImage& photo) const { return m_valid && m_keys.contains(photo.cacheKey()); }

    const FaceFinder& m_finder;
    QSet<qint64> m_keys;
    bool m_valid = false;
    QImage m_placed;
    std::optional<FoundFace> m_face;
    std::optional<QImage> m_hairMask; // none until searched
    int m_searches = 0;
    int m_hairSearches = 0;
};

} // namespace morvane
