#pragma once

#include "facefit/Eyes.h"
#include "facefit/FaceSidecar.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace morvane {

class Composition;
struct FoundFace;
struct Layer;

// The face box of a hairstyle picture: its sidecar when there is a usable
// one, else the estimate from the picture's alpha; none when neither works.
std::optional<QRect> hairstyleFaceBox(const QString& hairstylePath, const QImage& hairstyle);

// The eyes a face box of the finder holds, in the same pixels: one fixed
// proportion, what a hairstyle without eyes in its sidecar is fitted by.
EyePair eyesInFaceBox(const QRect& box);

// The face box and eyes of a hairstyle picture: its sidecar (the user's
// remembered one under `contentRoot` first), else the box estimated from
// its alpha; eyes from the sidecar, else from the box. None when there is
// no box.
std::optional<HairstyleSidecar> hairstyleFit(const QString& hairstylePath, const QImage& hairstyle,
                                             const QString& contentRoot = {});

// Where the hair layer goes: its upright top-left corner and shown size, in
// photo pixels, and its turn about its middle.
struct HairPlacement {
    QPoint position;
    QSize shownSize;
    double angle = 0;
};

// A face found on the photo, in canvas pixels.
struct CanvasFace {
    QRectF box;
    std::optional<EyePair> eyes;
};

// The heads the fit turns the hair for: tilted further than this, the eyes
// found are not trusted and the hair stays upright.
inline constexpr double kMaxHeadTilt = 30.0;

// A face box found in the photo layer's image, in canvas pixels: the layer's
// position and shown size applied.
QRectF faceOnCanvas(const QRect& faceInPhoto, const Layer& photo);
// The same for the whole face, its eyes too when they were found.
CanvasFace faceOnCanvas(const FoundFace& face, const Layer& photo);

// The similarity that lays the hair's eyes (picture pixels) on the face's
// eyes (canvas pixels): its size from the eye distance, its turn from the
// eye line, its place from the eyes' middle. Whole pixels; the turn in
// hundredths of a degree, as the layer file keeps it.
HairPlacement fitHairToEyes(const EyePair& faceEyes, const EyePair& hairEyes, const QSize& hairImageSize);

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

// The same for a hair layer that may be turned: the face box and eyes in
// the layer picture's own upright pixels.
HairstyleSidecar sidecarFromPlacement(const CanvasFace& face, const Layer& hair);

} // namespace morvane
