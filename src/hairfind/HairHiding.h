#pragma once

#include "facefit/FaceFinder.h"

#include <QImage>

namespace morvane {

// The client's own hair taken off her photo: where `hairMask` (the photo's
// size, 8-bit, 255 = hair) has hair and `covered` (optional, the photo's
// size, 8-bit: how opaque the hairstyle laid over it is) does not hide it,
// the photo is filled with what lay behind the hair. Inside the skull's
// outline that is skin, continued from her face; outside it, the wall, her
// neck or her clothes, continued from around the head. The fill is grown
// on a reduced copy, carried to full size with the photo's own grain, and
// blended in by the mask's softness; the face below the brows is never
// touched. Returns the photo unchanged when there is nothing to fill.
// Throws Error when OpenCV cannot do its part (memory).
QImage hideOwnHair(const QImage& photo, const FoundFace& face, const QImage& hairMask,
                   const QImage& covered = {});

} // namespace morvane
