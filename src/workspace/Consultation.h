#pragma once

#include "colour/ColourMix.h"
#include "colour/ColourMode.h"

#include <QString>

#include <optional>

namespace morvane {

// Where a colour went: into the hairstyle picture, or into the client's own
// hair on the photo.
enum class ColourTarget { Hairstyle, OwnHair };

// A colour mixed into the hair: the result colour, how and how strongly it
// went in, and where.
struct AppliedColour {
    ColourValue colour = 0;
    ColourMode mode = ColourMode::Mix;
    int level = 0; // the colour mix level, percent of the hair's own colour kept
    ColourTarget target = ColourTarget::Hairstyle;
};

// The hairstyle laid over the photo.
struct ChosenHairstyle {
    QString styleGroup;
    QString hairType;
    QString number;
};

// What the client chose during the consultation: the hairstyle on the
// canvas, the colour mixed into it, and the stylist's notes. It follows the
// operations that change them and is read by the consultation sheet; it
// never looks at a widget.
class Consultation {
public:
    const std::optional<ChosenHairstyle>& hairstyle() const { return m_hairstyle; }
    const std::optional<AppliedColour>& colour() const { return m_colour; }
    const QString& notes() const { return m_notes; }

    // A new photo: nothing is chosen yet.
    void photoPlaced();
    // A hairstyle laid fresh from the catalogue carries no colour.
    void hairstyleLaid(const ChosenHairstyle& hairstyle);
    void colourApplied(const AppliedColour& colour);
    // The hair was replaced by one whose colour is not known (a gallery item).
    void colourUnknown() { m_colour.reset(); }
    void setNotes(const QString& notes) { m_notes = notes; }

private:
    std::optional<ChosenHairstyle> m_hairstyle;
    std::optional<AppliedColour> m_colour;
    QString m_notes;
};

} // namespace morvane
