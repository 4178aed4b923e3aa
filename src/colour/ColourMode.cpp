/*
 * Maps colour modes to the words Natural and Mix and back, so the settings file can store them as
 * text.
 */
#include "colour/ColourMode.h"

namespace morvane {

ColourMode colourModeFromText(const QString& text)
{
    return text == QLatin1String("Natural") ? ColourMode::Natural : ColourMode::Mix;
}

QString colourModeText(ColourMode mode)
{
    return mode == ColourMode::Natural ? QStringLiteral("Natural") : QStringLiteral("Mix");
}

} // namespace morvane
