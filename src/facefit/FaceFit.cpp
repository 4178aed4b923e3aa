/*
 * Turns faces found on the photo, and the face boxes or eyes of hairstyle pictures, into
 * hair-layer placements, and back again. A hairstyle's geometry comes from its sidecar or an alpha
 * estimate, and its eyes fall back to fixed proportions of the box. fitHairToEyes scales, turns
 * and moves the hair by the eye pair, while fitHairToFace only scales and centres it by the box.
 * placeHair applies either placement, and the two FromPlacement functions recover the hairstyle's
 * box from a fit by hand.
 */
#include "facefit/FaceFit.h"

#include "canvas/Composition.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceOpening.h"
#include "facefit/FaceSidecar.h"

#include <QTransform>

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

EyePair eyesInFaceBox(const QRect& box)
{
    // Measured on the finder's boxes of the demo portraits: the eyes lie
    // 40 % of the box down, 15.5 % of its width either side of its middle.
    constexpr double kEyeHeight = 0.40;
    constexpr double kEyeHalfSpread = 0.155;
    // Example: a box at (100, 50) sized 200×240 puts the eyes at y = 50 + 96 = 146 and x = 200 ∓
    // 31, which is (169, 146) and (231, 146).
    const double y = box.y() + kEyeHeight * box.height();
    const double middle = box.x() + box.width() / 2.0;
    return {QPointF(middle - kEyeHalfSpread * box.width(), y), QPointF(middle + kEyeHalfSpread * box.width(), y)};
}

std::optional<HairstyleSidecar> hairstyleFit(const QString& hairstylePath, const QImage& hairstyle,
                                             const QString& contentRoot)
{
    std::optional<HairstyleSidecar> fit = readSidecar(hairstylePath, hairstyle.size(), contentRoot);
    if (!fit) {
        const std::optional<QRect> box = estimateFaceBox(hairstyle);
        if (!box)
            return std::nullopt;
        fit = HairstyleSidecar{*box, std::nullopt};
    }
    // Eyes are filled from the box whenever the sidecar or estimate lacks them, so every returned
    // fit carries eyes.
    if (!fit->eyes)
        fit->eyes = eyesInFaceBox(fit->face);
    return fit;
}

CanvasFace faceOnCanvas(const FoundFace& face, const Layer& photo)
{
    CanvasFace onCanvas{faceOnCanvas(face.box, photo), std::nullopt};
    if (face.eyesFound) {
        const QTransform toCanvas = photo.imageToCanvas();
        // The eyes go through the layer's full image-to-canvas transform, while the box uses only
        // position and shown scale. Without eyesFound they stay empty.
        onCanvas.eyes = EyePair{toCanvas.map(face.leftEye), toCanvas.map(face.rightEye)};
    }
    return onCanvas;
}

HairPlacement fitHairToEyes(const EyePair& faceEyes, const EyePair& hairEyes, const QSize& hairImageSize)
{
    // The 1e-6 floor keeps coincident hair eyes from dividing by zero. Example: face eyes 60 px
    // apart and hair eyes 120 px apart give 0.5, so an 800×1000 picture is shown 400×500.
    const double scale = faceEyes.distance() / std::max(1e-6, hairEyes.distance());
    const QSize shown(std::max(1, whole(hairImageSize.width() * scale)),
                      std::max(1, whole(hairImageSize.height() * scale)));
    // Scales after rounding, so the eye middle is placed where the rounded picture actually shows
    // it.
    const double sx = double(shown.width()) / std::max(1, hairImageSize.width());
    const double sy = double(shown.height()) / std::max(1, hairImageSize.height());
    const double angle = std::round(normalAngle(faceEyes.angle() - hairEyes.angle()) * 100.0) / 100.0;
    // The hair's eye middle seen from the middle of the upright layer,
    // turned with it, must land on the face's eye middle.
    const QPointF fromCentre(hairEyes.middle().x() * sx - shown.width() / 2.0,
                             hairEyes.middle().y() * sy - shown.height() / 2.0);
    QTransform turn;
    turn.rotate(angle);
    // The centre is the face's eye middle minus the turned offset, and the corner is that centre
    // less half the shown size. Example: no turn, hair eye middle (400, 500) at 0.5 in 400×500
    // gives offset (0, 0); face eye middle (300, 200) gives corner (100, -50).
    const QPointF centre = faceEyes.middle() - turn.map(fromCentre);
    return {QPoint(whole(centre.x() - shown.width() / 2.0), whole(centre.y() - shown.height() / 2.0)), shown,
            angle};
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
    // Only the width sets the scale, and the height follows the picture's own aspect.
    const double scale = face.width() / std::max(1, hairFaceBox.width());
    const QSize shown(std::max(1, whole(hairImageSize.width() * scale)),
                      std::max(1, whole(hairImageSize.height() * scale)));
    // The size was rounded; place the centre with the scale actually shown.
    const double sx = double(shown.width()) / std::max(1, hairImageSize.width());
    const double sy = double(shown.height()) / std::max(1, hairImageSize.height());
    const QPointF boxCentre = exactCentre(hairFaceBox);
    const QPointF faceCentre = face.center();
    // The scaled exact box centre lands on the face centre. Example: face centre (250, 300), box
    // centre (320, 400) and sx = sy = 0.5 give a corner of (90, 100).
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
    hair.angle = placement.angle;
    composition.recomputeHairRatios();
    composition.notifyChanged();
}

QRect faceBoxFromPlacement(const QRectF& face, const QRect& hairShownRect, const QSize& hairImageSize)
{
    // Removes the shown rect's offset and scale. Example: face 100×120 centred at (300, 260), hair
    // shown at (100, 60) at half size gives (300, 280, 200, 240).
    const double sx = double(std::max(1, hairShownRect.width())) / std::max(1, hairImageSize.width());
    const double sy = double(std::max(1, hairShownRect.height())) / std::max(1, hairImageSize.height());
    const double width = face.width() / sx;
    const double height = face.height() / sy;
    const QPointF centre((face.center().x() - hairShownRect.x()) / sx,
                         (face.center().y() - hairShownRect.y()) / sy);
    return QRect(whole(centre.x() - width / 2), whole(centre.y() - height / 2), whole(width),
                 whole(height));
}

HairstyleSidecar sidecarFromPlacement(const CanvasFace& face, const Layer& hair)
{
    const QSize imageSize = hair.image.size();
    const QSize shown = hair.shownSize();
    const double sx = double(std::max(1, shown.width())) / std::max(1, imageSize.width());
    const double sy = double(std::max(1, shown.height())) / std::max(1, imageSize.height());
    // Only the centre goes through the inverted transform, so the box stays upright in picture
    // pixels; its size is divided by the shown scale alone.
    const QTransform toPicture = hair.imageToCanvas().inverted();
    const QPointF centre = toPicture.map(face.box.center());
    const double width = face.box.width() / sx;
    const double height = face.box.height() / sy;
    HairstyleSidecar sidecar;
    sidecar.face = QRect(whole(centre.x() - width / 2), whole(centre.y() - height / 2), whole(width),
                         whole(height));
    if (face.eyes)
        sidecar.eyes = face.eyes->mapped(toPicture);
    return sidecar;
}

} // namespace morvane
