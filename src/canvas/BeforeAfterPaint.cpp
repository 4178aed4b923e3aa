/*
 * Draws the before/after split on a canvas painter. One layer fills the whole area, two more are
 * clipped to the part right of a divider column, and then the divider and its round grip go on
 * top. drawLayer chooses between a turned draw, an unscaled draw and a stretched draw, and
 * drawDivider runs only after the clips are undone.
 */
#include "canvas/BeforeAfterPaint.h"

#include <QPainter>
#include <QPainterPath>

namespace morvane {

namespace {

void drawLayer(QPainter& painter, const ScaledLayer& layer)
{
    // A default ScaledLayer has a null picture, so an absent layer draws nothing.
    if (layer.picture.isNull() || layer.rect.isEmpty())
        return;
    // The turn is combined with the painter's transform rather than replacing it, so the caller's
    // translation still applies; smoothing is switched on for this turned draw only, and restore
    // puts it back.
    if (!layer.turn.isIdentity()) {
        painter.save();
        painter.setTransform(layer.turn, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(layer.rect, layer.picture);
        painter.restore();
    } else if (layer.picture.size() == layer.rect.size())
        painter.drawImage(layer.rect.topLeft(), layer.picture);
    else
        painter.drawImage(layer.rect, layer.picture);
}

void drawDivider(QPainter& painter, const QRect& area, int x)
{
    // Saved so the hints, pen and brush set below leave the caller's painter as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A dark band with a light core stays visible over any picture.
    painter.fillRect(QRect(x - 2, area.top(), 5, area.height()), QColor(0x1F, 0x3A, 0x5F));
    painter.fillRect(QRect(x - 1, area.top(), 3, area.height()), Qt::white);

    const int middle = area.center().y();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1.5));
    painter.setBrush(Qt::white);
    // The grip circle's radius is kDividerGrip + 6, that is 14 pixels; the half-pixel offsets put
    // its centre on the middle of the white core at x.
    painter.drawEllipse(QPointF(x + 0.5, middle + 0.5), kDividerGrip + 6, kDividerGrip + 6);
    // Two small arrows: the grip moves left and right.
    QPainterPath arrows;
    arrows.moveTo(x - 2.5, middle - 4.5);
    arrows.lineTo(x - 8.5, middle + 0.5);
    arrows.lineTo(x - 2.5, middle + 5.5);
    arrows.closeSubpath();
    arrows.moveTo(x + 3.5, middle - 4.5);
    arrows.lineTo(x + 9.5, middle + 0.5);
    arrows.lineTo(x + 3.5, middle + 5.5);
    arrows.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x3A, 0x5F));
    painter.drawPath(arrows);
    painter.restore();
}

} // namespace

void paintBeforeAfter(QPainter& painter, const QRect& area, const ScaledLayer& photo,
                      const ScaledLayer& hair, int dividerX, const ScaledLayer& changedPhoto)
{
    painter.save();
    // Off for all the layer draws, because the pictures come from caches already scaled to the
    // zoom and a stretched one is drawn without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(area);
    drawLayer(painter, photo);
    // The right part runs from the divider column to the area's right edge: with area 0..639 and
    // dividerX 300 it covers columns 300 to 639, and a divider past the right edge makes it empty,
    // so only the left picture shows.
    const QRect after(QPoint(dividerX, area.top()), area.bottomRight());
    if (!after.isEmpty()) {
        // Intersected with the area clip above, so the right-side layers never spill outside
        // `area`; changedPhoto goes first so the hair lies over it, and a default changedPhoto
        // draws nothing, leaving the photo beneath.
        painter.setClipRect(after, Qt::IntersectClip);
        drawLayer(painter, changedPhoto);
        drawLayer(painter, hair);
    }
    // Restored before the divider so the divider is not clipped to the right side and is drawn on
    // top of both sides.
    painter.restore();
    drawDivider(painter, area, dividerX);
}

} // namespace morvane
