#pragma once

#include "facefit/FaceFit.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace morvane {

class Composition;
class FaceCache;
class FaceFinder;

// Fits hair layers to the face on the canvas's photo: the face and its eyes
// are searched once per photo, the hairstyle's face box and eyes come from
// its sidecar or its alpha. With the photo's eyes found the hair is laid eye
// on eye, turned with the head; without them it is laid upright by the face
// box. The finder is made at the first search, so a program with automatic
// fitting off reads no cascade at all.
class HairFitter {
public:
    explicit HairFitter(QString cascadeFolder = {});
    ~HairFitter();
    HairFitter(const HairFitter&) = delete;
    HairFitter& operator=(const HairFitter&) = delete;

    // Whether every hairstyle laid over a photo is fitted to its face.
    bool autoFit() const { return m_autoFit; }
    void setAutoFit(bool on) { m_autoFit = on; }
    // How many face searches ran (one per photo).
    int faceSearches() const;
    // The face and the client's own hair of the photo on the canvas, kept
    // while that photo stays placed.
    FaceCache& photoCache() { return cache(); }
    // The content root whose remembered fits are read before the sidecars
    // beside the hairstyles; none by default.
    void setContentRoot(const QString& root) { m_contentRoot = root; }
    const QString& contentRoot() const { return m_contentRoot; }

    // The face on the composition's photo, in canvas pixels; none without
    // a photo or a face. Throws Error when the cascades cannot be read.
    std::optional<CanvasFace> faceOnCanvas(const Composition& composition);

    // Fits the hair layer, whose picture came from `hairstylePath`, to the
    // photo's face. `mirrored`: the layer shows the picture flipped. False,
    // and nothing changed, without a hair layer, a face or a face box.
    bool fitHair(Composition& composition, const QString& hairstylePath, bool mirrored);

    // Where a hairstyle picture goes over `face`; none when the picture has
    // no usable face box. `contentRoot`: where remembered fits are looked
    // for first. Touches no shared state: safe on worker threads.
    static std::optional<HairPlacement> placementFor(const CanvasFace& face, const QString& hairstylePath,
                                                     const QImage& hairstyle, bool mirrored = false,
                                                     const QString& contentRoot = {});

    // The face box (and the eyes, when found on the photo) that keep the
    // hair layer where it is now over `face`, in the unflipped, upright
    // picture's pixels; none when it cannot be a face box of that picture
    // (the hair dragged far off the face).
    static std::optional<HairstyleSidecar> rememberedFit(const Composition& composition,
                                                         const CanvasFace& face, bool mirrored);

private:
    FaceCache& cache();

    QString m_cascadeFolder;
    QString m_contentRoot;
    bool m_autoFit = false;
    std::unique_ptr<FaceFinder> m_finder;
    std::unique_ptr<FaceCache> m_cache;
};

// A face box of a picture `imageWidth` wide, seen in its mirror image.
QRect mirroredFaceBox(const QRect& box, int imageWidth);

} // namespace morvane
