#include "facefit/HairFitter.h"

#include "canvas/Composition.h"
#include "facefit/FaceCache.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceSidecar.h"

namespace morvane {

HairFitter::HairFitter(QString cascadeFolder) : m_cascadeFolder(std::move(cascadeFolder)) {}

HairFitter::~HairFitter() = default;

FaceCache& HairFitter::cache()
{
    if (!m_cache) {
        m_finder = std::make_unique<FaceFinder>(m_cascadeFolder);
        m_cache = std::make_unique<FaceCache>(*m_finder);
    }
    return *m_cache;
}

int HairFitter::faceSearches() const
{
    return m_cache ? m_cache->searches() : 0;
}

std::optional<QRectF> HairFitter::faceOnCanvas(const Composition& composition)
{
    const Layer& photo = composition.photo();
    if (photo.image.isNull())
        return std::nullopt;
    const std::optional<FoundFace> face = cache().faceOn(photo.image);
    if (!face)
        return std::nullopt;
    return morvane::faceOnCanvas(face->box, photo);
}

bool HairFitter::fitHair(Composition& composition, const QString& hairstylePath, bool mirrored)
{
    if (!composition.hasHairLayer())
        return false;
    const std::optional<QRectF> face = faceOnCanvas(composition);
    if (!face)
        return false;
    const std::optional<HairPlacement> placement =
        placementFor(*face, hairstylePath, composition.hair().image, mirrored);
    if (!placement)
        return false;
    placeHair(composition, *placement);
    return true;
}

std::optional<HairPlacement> HairFitter::placementFor(const QRectF& face, const QString& hairstylePath,
                                                      const QImage& hairstyle, bool mirrored)
{
    if (hairstyle.isNull())
        return std::nullopt;
    // The sidecar describes the picture as drawn; a flipped layer shows its mirror.
    const QImage unflipped = mirrored ? hairstyle.mirrored(true, false) : hairstyle;
    std::optional<QRect> box = hairstyleFaceBox(hairstylePath, unflipped);
    if (!box)
        return std::nullopt;
    if (mirrored)
        box = mirroredFaceBox(*box, hairstyle.width());
    return fitHairToFace(face, *box, hairstyle.size());
}

std::optional<QRect> HairFitter::rememberedFaceBox(const Composition& composition, const QRectF& face,
                                                   bool mirrored)
{
    if (!composition.hasHairLayer())
        return std::nullopt;
    const Layer& hair = composition.hair();
    const QSize imageSize = hair.image.size();
    QRect box = faceBoxFromPlacement(face, hair.shownRect(), imageSize);
    if (mirrored)
        box = mirroredFaceBox(box, imageSize.width());
    if (!isPlausibleFaceBox(box, imageSize))
        return std::nullopt;
    return box;
}

QRect mirroredFaceBox(const QRect& box, int imageWidth)
{
    return QRect(imageWidth - box.x() - box.width(), box.y(), box.width(), box.height());
}

} // namespace morvane
