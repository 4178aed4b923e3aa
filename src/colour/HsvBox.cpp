/*
 * Draws and drives the gradient box. The field is rendered pixel by pixel from fieldColour for the
 * current hue and cached in m_field, and the hue bar image is rebuilt on resize. A left press
 * records the part being dragged, moves the marker or the hue through track and picks the colour
 * under the pointer. Moves keep tracking, and the release picks either the marker's colour or the
 * full-strength hue.
 */
#include "colour/HsvBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace morvane {

namespace {
const QColor kBackground(0x42, 0x96, 0xE7); // 15177282
constexpr int kGap = 4;
} // namespace

HsvBox::HsvBox(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The field takes the width left of the hue bar and a 4-pixel gap, and is at least 1 pixel wide; a
// width of 292 gives 292 - 50 - 4 = 238.
QRect HsvBox::fieldRect() const
{
    return QRect(0, 0, qMax(1, width() - kHueBarWidth - kGap), height());
}

QRect HsvBox::hueRect() const
{
    return QRect(width() - kHueBarWidth, 0, kHueBarWidth, height());
}

HsvBox::Part HsvBox::partAt(QPoint point) const
{
    if (fieldRect().contains(point))
        return Part::Field;
    if (hueRect().contains(point))
        return Part::HueBar;
    return Part::None;
}

// Maps y from 0 to height - 1 onto hues 0 to 359, rounded; with height 139 the span is 138, and y
// 69 gives (69*359 + 69) / 138 = 180.
int HsvBox::hueAtY(int y) const
{
    const int span = qMax(1, height() - 1);
    return qBound(0, (qBound(0, y, span) * 359 + span / 2) / span, 359);
}

QColor HsvBox::fieldColour(QPoint p, int hue) const
{
    const QRect field = fieldRect();
    const int sx = qMax(1, field.width() - 1);
    const int sy = qMax(1, field.height() - 1);
    // Saturation rises from left to right and value falls from top to bottom, both 0 to 255 and
    // rounded; in a 238-wide field (sx 237), x 118 gives (118*255 + 118) / 237 = 127.
    const int saturation = (qBound(0, p.x(), sx) * 255 + sx / 2) / sx;
    const int value = 255 - (qBound(0, p.y(), sy) * 255 + sy / 2) / sy;
    return QColor::fromHsv(hue, saturation, value);
}

QColor HsvBox::colourAt(QPoint point) const
{
    switch (partAt(point)) {
    case Part::Field: return fieldColour(point - fieldRect().topLeft(), m_hue);
    case Part::HueBar: return QColor::fromHsv(hueAtY(point.y()), 255, 255);
    case Part::None: break;
    }
    return {};
}

QColor HsvBox::selectedColour() const
{
    return fieldColour(m_marker, m_hue);
}

void HsvBox::renderField()
{
    const QRect field = fieldRect();
    m_field = QImage(field.size(), QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_field.scanLine(y));
        for (int x = 0; x < field.width(); ++x)
            line[x] = fieldColour(QPoint(x, y), m_hue).rgb();
    }
}

void HsvBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderField();
    m_hueBar = QImage(hueRect().size(), QImage::Format_RGB32);
    for (int y = 0; y < m_hueBar.height(); ++y) {
        const QRgb colour = QColor::fromHsv(hueAtY(y), 255, 255).rgb();
        auto* line = reinterpret_cast<QRgb*>(m_hueBar.scanLine(y));
        std::fill(line, line + m_hueBar.width(), colour);
    }
}

void HsvBox::paintEvent(QPaintEvent*)
{
    // The field is rendered again whenever the cached image's size differs from the current
    // field's, which is also the case while m_field is still null.
    if (m_field.size() != fieldRect().size())
        renderField();
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.drawImage(fieldRect().topLeft(), m_field);
    painter.drawImage(hueRect().topLeft(), m_hueBar);

    // The marker in the field: a ring that shows on light and dark colours.
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QPointF(fieldRect().topLeft() + m_marker) + QPointF(0.5, 0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(centre, 5, 5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(centre, 4, 4);

    // The hue mark: a bar across the hue bar.
    const int span = qMax(1, height() - 1);
    // Inverse of hueAtY, rounded; hue 180 on a span of 138 gives (180*138 + 179) / 359 = 69.
    const int y = (m_hue * span + 179) / 359;
    const QRect hueBar = hueRect();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(hueBar.left(), y - 2, hueBar.width() - 1, 4);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(hueBar.left() + 1, y, hueBar.right() - 1, y);
}

void HsvBox::track(QPoint point)
{
    if (m_dragging == Part::Field) {
        const QRect field = fieldRect();
        // A drag past the field's edge holds the marker on the nearest border pixel, so
        // selectedColour stays inside the field.
        m_marker = QPoint(qBound(0, point.x() - field.left(), field.width() - 1),
                          qBound(0, point.y() - field.top(), field.height() - 1));
    } else if (m_dragging == Part::HueBar) {
        const int hue = hueAtY(point.y());
        // The field is re-rendered only when the hue actually changes, because that costs one
        // fieldColour call per pixel.
        if (hue != m_hue) {
            m_hue = hue;
            renderField();
        }
    }
    update();
}

void HsvBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Presses that are ignored, such as right clicks or presses in the gap, pass on to the parent
    // widget.
    if (event->button() != Qt::LeftButton || partAt(point) == Part::None) {
        event->ignore();
        return;
    }
    m_dragging = partAt(point);
    track(point);
    pick(colourAt(point));
}

void HsvBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging != Part::None)
        track(event->position().toPoint());
}

void HsvBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_dragging == Part::None)
        return;
    track(event->position().toPoint());
    // A drag ends on the colour under the field's marker, or the hue bar's
    // colour where it was let go.
    const QColor released = m_dragging == Part::Field
        ? selectedColour() : QColor::fromHsv(m_hue, 255, 255);
    m_dragging = Part::None;
    pick(released);
}

void HsvBox::pick(const QColor& colour)
{
    // The press calls pick with m_dragging already set, so it always emits. The release clears
    // m_dragging first, so a click that ends on the same colour emits only once.
    if (colour == m_picked && m_dragging == Part::None)
        return;
    m_picked = colour;
    emit colourPicked(colour);
}

} // namespace morvane
