#pragma once

#include "colour/ColourMix.h"

#include <QImage>

namespace morvane {

// A colour in CIELAB (D65 white): lightness 0..100, then a and b.
struct LabColour {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
};
LabColour labColour(ColourValue colour);

// Recolours a picture so that it keeps its own light and shade. In CIELAB,
// every pixel takes the hue and chroma of `colour`, and its lightness is
// moved by one amount for the whole picture: the mean lightness becomes the
// colour's while each pixel keeps its difference from the mean. Lightness
// beyond the dark and light ends is compressed softly, so a light colour on
// dark hair keeps its highlights instead of burning out to flat white.
//
// The level keeps the meaning it has for the flat mix: level % of each
// pixel's own colour is kept (100 leaves the picture as it is, 0 is the full
// new colour); it is clamped to 0..100. Alpha is kept. Only pixels with
// alpha above 0 count for the mean, weighted by their alpha; with `mask`
// (the picture's size, Format_Alpha8 or Grayscale8) only those where the
// mask is not 0 count, though every pixel is recoloured. The result has the
// image's format (32-bit formats; others are converted to ARGB32).
QImage naturalColour(const QImage& image, ColourValue colour, int level, const QImage& mask = {});

} // namespace morvane
