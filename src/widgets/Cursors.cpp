/*
 * Renders the program's cursor pictures for the screen's pixel ratio and hands them out by slot
 * number. Until load has run, cursor() gives only the arrow. Running load again replaces every
 * slot.
 */
#include "widgets/Cursors.h"

#include "widgets/Icons.h"

#include <QGuiApplication>
#include <QPoint>

#include <array>

namespace morvane {

namespace {

struct CursorPicture {
    int slot;
    const char* name;
    QPoint hotSpot; // in the 32 x 32 picture
};

constexpr std::array<CursorPicture, 10> kCursors{{
    {2, "PEN", {2, 30}},
    {3, "FLOOD", {2, 30}},
    {4, "SMOOTH", {16, 20}},
    {5, "CLONE", {16, 31}},
    {6, "NORTH", {16, 2}},
    {7, "SOUTH", {16, 30}},
    {8, "WEST", {2, 16}},
    {9, "EAST", {30, 16}},
    {10, "DROP", {2, 30}},
    {11, "SPRAY", {16, 16}},
}};

} // namespace

void Cursors::load(qreal devicePixelRatio)
{
    // A ratio of zero or less means the application's own ratio is used.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : qApp->devicePixelRatio();
    m_slots.clear();
    for (const CursorPicture& picture : kCursors) {
        const QString path = QStringLiteral(":/cursors/%1.svg").arg(QLatin1String(picture.name));
        const QPixmap pixmap = renderPicture(path, QSize(32, 32), ratio);
        // The window system takes the hot spot in the pixmap's own pixels.
        const int hotX = qMin(qRound(picture.hotSpot.x() * ratio), pixmap.width() - 1);
        const int hotY = qMin(qRound(picture.hotSpot.y() * ratio), pixmap.height() - 1);
        m_slots.insert(picture.slot, QCursor(pixmap, hotX, hotY));
    }
}

QCursor Cursors::cursor(int slot) const
{
    // A slot that is unknown or not loaded gives the arrow cursor.
    return m_slots.value(slot, QCursor(Qt::ArrowCursor));
}

QString Cursors::resourceName(int slot)
{
    for (const CursorPicture& picture : kCursors) {
        if (picture.slot == slot)
            return QLatin1String(picture.name);
    }
    // A slot that is not in the table has no resource name.
    return {};
}

} // namespace morvane
