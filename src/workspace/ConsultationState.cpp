/*
 * Records the photo read and the hairstyle list; a picture without a file keeps the old path but
 * resets orientation.
 */
#include "workspace/ConsultationState.h"

namespace morvane {

void ConsultationState::photoRead(const QString& path, QSize sourceSize, int orientation)
{
    m_photo.path = path;
    m_photo.sourceSize = sourceSize;
    m_photo.orientation = orientation;
}

void ConsultationState::pictureTaken(QSize sourceSize)
{
    m_photo.sourceSize = sourceSize;
    m_photo.orientation = 1;
}

void ConsultationState::setHairstyles(const QStringList& paths)
{
    m_hairstyles = paths;
    m_pick = -1;
}

void ConsultationState::setPickedHairstyle(int index)
{
    // An index outside the list, such as 5 in a list of 3, becomes -1.
    m_pick = index >= 0 && index < m_hairstyles.size() ? index : -1;
}

} // namespace morvane
