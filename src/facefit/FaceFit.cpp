#include "facefit/FaceFit.h"

#include "canvas/Composition.h"
#include "facefit/FaceOpening.h"
#include "facefit/FaceSidecar.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

int whole(double value)
{
    return int(std::lround(value));
}

QPointF exactCentre(const QRect& box)
{
    return QPointF(box.x() + box.width() / 2.0, box.y() + box.height() / 2.0);
}

} // namespace

std::optional<QRect> hairstyleFaceBox(const QString& hairstylePath, const QImage& hairstyle)
{
    if (const std::optional<QRect> box = readFaceSidecar(hairstylePath, hairstyle.size()))
        return box;
    return estimateFaceBox(hairstyle);
}

QRectF faceOnCanvas(const QRect& faceInPhoto, const Layer& photo)
{
    const QSize shown = photo.shownSize();
    const double sx = photo.image.width() > 0 ? double(shown.width()) / photo.image.width() : 1.0;
    const double sy = photo.image.height() > 0 ? double(shown.height()) / photo.image.height() : 1.0;
    return QRectF(photo.position.x() + faceInPhoto.x() * sx, photo.position.y() + faceInPhoto.y() * sy,
                  faceInPhoto.width() * sx, faceInPhoto.height() * sy);
}

HairPlacement fitHairToFace(const QRectF& face, const QRect& hairFaceBox, const QSize& hairImageSize)
{
    const double scale = face.width() / std::max(1, hairFaceBox.width());
    const QSize shown(std::max(1, whole(hairImageSize.width() * scale)),
                      std::max(1, whole(hairImageSize.height() * scale)));
    // The size was rounded; place the centre with the scale actually shown.
    const double sx = double(shown.width()) / std::max(1, hairImageSize.width());
    const double sy = double(shown.height()) / std::max(1, hairImageSize.height());
    const QPointF boxCentre = exactCentre(hairFaceBox);
    const QPointF faceCentre = face.center();
    return {QPoint(whole(faceCentre.x() - boxCentre.x() * sx), whole(faceCentre.y() - boxCentre.y() * sy)),
            shown};
}

void placeHair(Composition& composition, const HairPlacement& placement)
{
    if (!composition.hasHairLayer())
        return;
    Layer& hair = composition.hair();
    hair.position = placement.position;
    hair.shownWidth = placement.shownSize.width();
    hair.shownHeight = placement.shownSize.height();
    composition.recomputeHairRatios();
    composition.notifyChanged();
}

QRect faceBoxFromPlacement(const QRectF& face, const QRect& hairShownRect, const QSize& hairImageSize)
{
    const double sx = double(std::max(1, hairShownRect.width())) / std::max(1, hairImageSize.width());
    const double sy = double(std::max(1, hairShownRect.height())) / std::max(1, hairImageSize.height());
    const double width = face.width() / sx;
    const double height = face.height() / sy;
    const QPointF centre((face.center().x() - hairShownRect.x()) / sx,
                         (face.center().y() - hairShownRect.y()) / sy);
    return QRect(whole(centre.x() - width / 2), whole(centre.y() - height / 2), whole(width),
                 whole(height));
}

} // namespace morvane
