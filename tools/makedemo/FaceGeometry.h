#pragma once

#include "HairPainter.h"
#include "PortraitPainter.h"

#include "facefit/Eyes.h"

#include <QPainterPath>
#include <QRect>

namespace morvane::demo {

// Where the front picture of a hairstyle is laid out: its size, the centre
// of the skull it is drawn around, and the margins the painter works with.
struct HairFrame {
    int width = 0, height = 0;
    double cx = 0, cy = 0;
    double flareX = 0;  // outward spread of the ends (women's cuts)
    double ringlet = 0; // reach of the curls (women's cuts)
    double margin = 0;
};
HairFrame hairFrame(const HairDesign& design);

// The outline of the face, from the hairline to the chin, around the
// skull centre (cx, cy) of a head of half width a: the opening the hairstyle
// painters cut.
QPainterPath facePath(double cx, double cy, double a, bool men);

// The face box of a head drawn around the skull centre (cx, cy) with half
// width a: the square from the hairline to the chin, centred on the face.
// That is the box the frontal-face finder gives for such a face, so the
// hairstyles' boxes and the portraits' boxes line up.
QRect faceBoxAround(double cx, double cy, double a);

// The eye centres of a head drawn around the skull centre (cx, cy) with half
// width a, leaning `tilt` degrees clockwise about that centre.
EyePair eyesAround(double cx, double cy, double a, double tilt = 0);

// The eyes of the face a demo hairstyle is drawn around, in its front
// picture's pixels.
EyePair hairstyleEyes(const HairDesign& design);
// The true eyes of a demo portrait, in the written photo's pixels.
EyePair portraitEyes(const PortraitDesign& design);

// The face box of a demo hairstyle, in its front picture's pixels.
QRect hairstyleFaceBox(const HairDesign& design);
// The true face box of a demo portrait, in the written photo's pixels.
QRect portraitFaceBox(const PortraitDesign& design);

} // namespace morvane::demo
