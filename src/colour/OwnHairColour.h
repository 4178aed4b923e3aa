#pragma once

#include "colour/ColourMix.h"
#include "colour/ColourMode.h"

#include <QImage>

namespace morvane {

// The client's own hair on `photo` recoloured with `colour` at the colour
// mix level, in `mode`, and blended into the photo by the softness of
// `hairMask` (the photo's size, Format_Grayscale8 or Alpha8: 255 is hair):
// strands at the hair's border take part of the colour, pixels outside the
// mask keep theirs exactly. In Natural mode the hair's mean lightness is
// taken over the pixels that are mostly hair. Always start from the photo as
// placed, so colours do not pile up. A null or mismatched mask returns the
// photo unchanged.
QImage colourOwnHair(const QImage& photo, const QImage& hairMask, ColourValue colour, int level,
                     ColourMode mode);

} // namespace morvane
