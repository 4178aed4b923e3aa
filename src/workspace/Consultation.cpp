/*
 * A new photo clears the hairstyle and colour, a new hairstyle clears the colour, and a colour
 * replaces the last.
 */
#include "workspace/Consultation.h"

namespace morvane {

void Consultation::photoPlaced()
{
    m_hairstyle.reset();
    m_colour.reset();
}

void Consultation::hairstyleLaid(const ChosenHairstyle& hairstyle)
{
    m_hairstyle = hairstyle;
    m_colour.reset();
}

void Consultation::colourApplied(const AppliedColour& colour)
{
    m_colour = colour;
}

} // namespace morvane
