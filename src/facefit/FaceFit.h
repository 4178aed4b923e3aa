#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace morvane {

class Composition;
struct Layer;

// The face box of a hairstyle picture: its sidecar when there is a usable
// one, else the estimate from the picture's alpha; none when neither works.
std::optional<QRect> hairstyleFaceBox(const QString& hairstylePath, const QImage& hairstyle);

// Where the hair layer goes: its top-left corner and shown size, in photo pixels.
struct HairPlacement {
    QPoint position;
    QSize shownSize;
};

// A face box found in the photo layer's image, in canvas pixels: the layer's
// position and shown size applied.
QRectF faceOnCanvas(const QRect& faceInPhoto, const Layer& photo);

// Scales the hair uniformly so that its face box is as wide as the face,
// and moves it so that the two boxes' centres coincide. Whole pixels,
// rounded as the grips round; the hair may reach past the photo's edges.
HairPlacement fitHairToFace(const QRectF& face, const QRect& hairFaceBox, const QSize& hairImageSize);

// Puts the hair layer at `placement` and recomputes the hair ratios from
// its shown size, as the release of a resize grip does, so the next
// hairstyle keeps the scale. Nothing happens without a hair layer.
void placeHair(Composition& composition, const HairPlacement& placement);

// The other way round: the hairstyle's face box that puts a face at `face`
// when the hair is shown at `hairShownRect`; what a fit by hand is kept as.
QRect faceBoxFromPlacement(const QRectF& face, const QRect& hairShownRect, const QSize& hairImageSize);

} // namespace morvane
