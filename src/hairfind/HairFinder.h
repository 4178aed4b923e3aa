#pragma once

#include "facefit/FaceFinder.h"

#include <QImage>

namespace morvane {

// The client's own hair on her photo, found from her face: a soft mask in the
// photo's own pixels (Format_Grayscale8, 255 = hair, soft along strands and
// the hair's border). A null image when nothing around the face can be told
// apart as hair (a shaved head, hair the colour of the wall behind).
//
// Colour models of skin (the cheeks), of hair (above the forehead and at the
// temples) and of the background seed a graph cut on a copy no longer than
// kWorkingSide pixels; the cut is carried back to full size by an edge-aware
// filter guided by the photo itself. The face below the brows is never hair.
// Throws Error when OpenCV cannot do its part (memory).
QImage findOwnHair(const QImage& photo, const FoundFace& face);

namespace hairfind {
constexpr int kWorkingSide = 600;
} // namespace hairfind

} // namespace morvane
