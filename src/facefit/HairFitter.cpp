/*
 * Turns a face found on the canvas photo and a hairstyle's sidecar into a placement of the hair
 * layer, and turns the layer's placement back into a sidecar. The face search goes through a
 * finder and cache built on first use. The static methods take everything they use as arguments. A
 * mirrored layer's picture is mapped to unflipped coordinates for the lookup and mapped back
 * afterwards.
 */
#include "facefit/HairFitter.h"

#include "canvas/Composition.h"
#include "facefit/FaceCache.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceSidecar.h"

#include <cmath>

namespace morvane {

HairFitter::HairFitter(QString cascadeFolder) : m_cascadeFolder(std::move(cascadeFolder)) {}

HairFitter::~HairFitter() = default;

FaceCache& HairFitter::cache()
{
    // The cache is built over *m_finder, so the finder is made first. Because m_finder is declared
    // before m_cache, it is also destroyed after the cache.
    if (!m_cache) {
        m_finder = std::make_unique<FaceFinder>(m_cascadeFolder);
        m_cache = std::make_unique<FaceCache>(*m_finder);
    }
    return *m_cache;
}

int HairFitter::faceSearches() const
{
    // Reads the count without calling cache(), so asking it never creates the finder.
    return m_cache ? m_cache->searches() : 0;
}

std::optional<CanvasFace> HairFitter::faceOnCanvas(const Composition& composition)
{
    const Layer& photo = composition.photo();
    if (photo.image.isNull())
        return std::nullopt;
    const std::optional<FoundFace> face = cache().faceOn(photo.image);
    if (!face)
        return std::nullopt;
    // Qualified because this member hides the free function of the same name.
    return morvane::faceOnCanvas(*face, photo);
}

bool HairFitter::fitHair(Composition& composition, const QString& hairstylePath, bool mirrored)
{
    if (!composition.hasHairLayer())
        return false;
    const std::optional<CanvasFace> face = faceOnCanvas(composition);
    if (!face)
        return false;
    const std::optional<HairPlacement> placement =
        placementFor(*face, hairstylePath, composition.hair().image, mirrored, m_contentRoot);
    if (!placement)
        return false;
    placeHair(composition, *placement);
    return true;
}

std::optional<HairPlacement> HairFitter::placementFor(const CanvasFace& face, const QString& hairstylePath,
                                                      const QImage& hairstyle, bool mirrored,
                                                      const QString& contentRoot)
{
    if (hairstyle.isNull())
        return std::nullopt;
    // The sidecar describes the picture as drawn; a flipped layer shows its mirror.
    const QImage unflipped = mirrored ? hairstyle.mirrored(true, false) : hairstyle;
    std::optional<HairstyleSidecar> fit = hairstyleFit(hairstylePath, unflipped, contentRoot);
    if (!fit)
        return std::nullopt;
    if (mirrored) {
        fit->face = mirroredFaceBox(fit->face, hairstyle.width());
        fit->eyes = mirroredEyes(*fit->eyes, hairstyle.width());
    }
    if (face.eyes) {
        const HairPlacement byEyes = fitHairToEyes(*face.eyes, *fit->eyes, hairstyle.size());
        // An eye fit turned past kMaxHeadTilt is not used, and the upright face-box fit below is
        // used instead.
        if (std::abs(byEyes.angle) <= kMaxHeadTilt)
            return byEyes;
    }
    return fitHairToFace(face.box, fit->face, hairstyle.size());
}

std::optional<HairstyleSidecar> HairFitter::rememberedFit(const Composition& composition,
                                                          const CanvasFace& face, bool mirrored)
{
    if (!composition.hasHairLayer())
        return std::nullopt;
    const Layer& hair = composition.hair();
    const QSize imageSize = hair.image.size();
    HairstyleSidecar fit = sidecarFromPlacement(face, hair);
    if (mirrored) {
        fit.face = mirroredFaceBox(fit.face, imageSize.width());
        if (fit.eyes)
            fit.eyes = mirroredEyes(*fit.eyes, imageSize.width());
    }
    // Hair dragged far off the face gives a box that cannot belong to the picture, so the fit is
    // refused. Implausible eyes are only dropped, and the face box is kept.
    if (!isPlausibleFaceBox(fit.face, imageSize))
        return std::nullopt;
    if (fit.eyes && !arePlausibleEyes(*fit.eyes, imageSize))
        fit.eyes.reset();
    return fit;
}

QRect mirroredFaceBox(const QRect& box, int imageWidth)
{
    // Example: in a picture 400 wide, a box at x 50 that is 100 wide mirrors to x 250 (400 - 50 -
    // 100).
    return QRect(imageWidth - box.x() - box.width(), box.y(), box.width(), box.height());
}

} // namespace morvane
