#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <optional>

namespace morvane {

// The transparent opening a hairstyle picture leaves for the face.
struct FaceOpening {
    QPointF centre; // middle of its widest rows (cheek height)
    double width = 0; // at its widest
};

// Finds the face opening from the picture's alpha: the widest run of
// transparent pixels enclosed by hair on both sides, followed down from
// just below the crown until it reaches the neck. None when the picture has
// no such opening (no alpha, no hair, hair on one side only).
std::optional<FaceOpening> findFaceOpening(const QImage& hairstyle);

// The face box estimated from the face opening, in the picture's pixels,
// in the proportions the face finder gives a face of that width. It may
// reach past the picture's edges.
std::optional<QRect> estimateFaceBox(const QImage& hairstyle);

} // namespace morvane
