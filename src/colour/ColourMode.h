#pragma once

#include <QString>

namespace morvane {

// How a result colour goes into the hair: Mix blends each pixel linearly
// with the flat colour (the classic recolouring); Natural gives every pixel
// the colour's hue and chroma and keeps the hair's own light and shade.
enum class ColourMode { Mix, Natural };

// "Natural" (exactly) is Natural; anything else, an empty text included, is Mix.
ColourMode colourModeFromText(const QString& text);
QString colourModeText(ColourMode mode);

} // namespace morvane
