#pragma once

#include <QImage>

namespace morvane {

class Composition;

// How much of each photo pixel the hair layer hides as it lies now (its
// place, shown size, flip and turn): the photo image's size,
// Format_Grayscale8, 255 where the hairstyle is opaque. A null image without
// a hair layer; all 0 when the hairstyle is hidden.
QImage hairstyleCoverage(const Composition& composition);

} // namespace morvane
