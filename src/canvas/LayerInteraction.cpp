/*
 * Turns presses and drags on the canvas into moving, resizing and turning a layer. press chooses
 * the action from a grip under the pointer or the topmost opaque layer hit, and records the press
 * point, start rectangle and start angle. move applies the whole drag to that start each time, so
 * rounding does not build up, and release ends the action and clears the hint. Grip tests run in
 * screen pixels through CanvasView, while the layer edits work in photo pixels and call
 * notifyChanged when they change a layer.
 */
#include "canvas/LayerInteraction.h"

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"

#include <QTransform>

#include <array>
#include <cmath>
#include <numbers>

namespace morvane {

namespace {

// A grip answers a little beyond its drawn square.
constexpr double kGripReach = CanvasView::kGripSize / 2.0 + 1.0;

struct GripPlace {
    LayerInteraction::Grip grip;
    double fx, fy; // place on the frame: 0 left/top, 0.5 middle, 1 right/bottom
};

// Corners first: on a tiny layer they win over the edge middles.
constexpr std::array<GripPlace, 8> kGrips{{
    {LayerInteraction::TopLeft, 0, 0}, {LayerInteraction::TopRight, 1, 0},
    {LayerInteraction::BottomRight, 1, 1}, {LayerInteraction::BottomLeft, 0, 1},
    {LayerInteraction::Top, 0.5, 0}, {LayerInteraction::Right, 1, 0.5},
    {LayerInteraction::Bottom, 0.5, 1}, {LayerInteraction::Left, 0, 0.5},
}};

// Corner grips report two sides and edge middles one, which is how resizeTo and the keep-aspect
// rule tell corners from edges.
bool movesLeft(LayerInteraction::Grip g)
{
    return g == LayerInteraction::TopLeft || g == LayerInteraction::Left
        || g == LayerInteraction::BottomLeft;
}
bool movesRight(LayerInteraction::Grip g)
{
    return g == LayerInteraction::TopRight || g == LayerInteraction::Right
        || g == LayerInteraction::BottomRight;
}
bool movesTop(LayerInteraction::Grip g)
{
    return g == LayerInteraction::TopLeft || g == LayerInteraction::Top
        || g == LayerInteraction::TopRight;
}
bool movesBottom(LayerInteraction::Grip g)
{
    return g == LayerInteraction::BottomLeft || g == LayerInteraction::Bottom
        || g == LayerInteraction::BottomRight;
}

int whole(double value)
{
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike the
    // half-to-even rounding of hair sizes.
    return int(std::lround(value));
}

} // namespace

LayerInteraction::LayerInteraction(Composition& composition, CanvasView& view)
    : m_composition(composition), m_view(view)
{
}

LayerInteraction::Grip LayerInteraction::gripAt(const QPointF& viewPoint) const
{
    const int current = m_composition.currentLayer();
    // A hidden current layer answers no grip, so it cannot be resized or turned with the mouse.
    if (current >= m_composition.layerCount() || !m_composition.layer(current).visible)
        return NoGrip;
    // Where the frame is drawn: the layer's rectangle in whole screen pixels,
    // turned with the layer.
    const QRectF r = QRectF(m_view.layerScreenRect(current));
    const QTransform turn = m_view.layerScreenTurn(current);
    // The turn grip is tested first and only on the hair layer, with two screen pixels of slack,
    // so it wins where it overlaps a frame grip.
    if (current == Composition::kHairLayer) {
        const QPointF grip = m_view.turnGripCentre(current);
        if (std::hypot(viewPoint.x() - grip.x(), viewPoint.y() - grip.y())
            <= CanvasView::kTurnGripRadius + 2.0)
            return Turn;
    }
    // Taking the pointer back into the upright frame lets the square grip test work unchanged on a
    // turned layer.
    const QPointF upright = turn.inverted().map(viewPoint);
    for (const GripPlace& place : kGrips) {
        // For a frame at 10,20 of 100 x 40, the Right grip's centre is 110,40; a point within
        // kGripReach of it on both axes hits.
        const QPointF centre(r.left() + place.fx * r.width(), r.top() + place.fy * r.height());
        if (std::abs(upright.x() - centre.x()) <= kGripReach
            && std::abs(upright.y() - centre.y()) <= kGripReach)
            return place.grip;
    }
    return NoGrip;
}

int LayerInteraction::layerAt(const QPointF& viewPoint) const
{
    const QPointF photo = m_view.viewToPhoto(viewPoint);
    // Layers are tried from the top down, so the hair layer wins over the photo where both are
    // hit.
    for (int i = m_composition.layerCount() - 1; i >= 0; --i) {
        const Layer& layer = m_composition.layer(i);
        const QSize shown = layer.shownSize();
        if (!layer.visible || layer.image.isNull() || shown.isEmpty())
            continue;
        const QPointF local = layer.turn().inverted().map(photo) - QPointF(layer.position);
        if (local.x() < 0 || local.y() < 0 || local.x() >= shown.width()
            || local.y() >= shown.height())
            continue;
        // The shown point is scaled to an image pixel and clamped to the last column and row: an
        // image 100 wide shown at 200 maps local x 150 to pixel 75.
        const int x = std::min(layer.image.width() - 1,
                               int(local.x() * layer.image.width() / shown.width()));
        const int y = std::min(layer.image.height() - 1,
                               int(local.y() * layer.image.height() / shown.height()));
        if (layer.image.hasAlphaChannel() && qAlpha(layer.image.pixel(x, y)) == 0)
            continue; // seen through: the layer below is under the pointer
        return i;
    }
    return -1;
}

Qt::CursorShape LayerInteraction::gripCursor(Grip grip)
{
    switch (grip) {
    case TopLeft:
    case BottomRight: return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft: return Qt::SizeBDiagCursor;
    case Top:
    case Bottom: return Qt::SizeVerCursor;
    case Left:
    case Right: return Qt::SizeHorCursor;
    case Turn: return Qt::CrossCursor;
    case NoGrip: break;
    }
    return Qt::OpenHandCursor;
}

void LayerInteraction::press(const QPointF& viewPoint, bool keepAspect)
{
    // The action is reset first, so a press on nothing or on a locked layer leaves move doing
    // nothing until the next press.
    m_action = Action::None;
    m_pressPoint = m_view.viewToPhoto(viewPoint);
    m_keepAspect = keepAspect;

    const Grip grip = gripAt(viewPoint);
    if (grip != NoGrip) {
        m_layer = m_composition.currentLayer();
        if (m_composition.layer(m_layer).locked)
            return;
        m_grip = grip;
        m_action = grip == Turn ? Action::Turn : Action::Resize;
        m_startRect = QRectF(m_composition.layer(m_layer).shownRect());
        m_startAngle = m_composition.layer(m_layer).angle;
        return;
    }
    const int picked = layerAt(viewPoint);
    if (picked < 0)
        return;
    // Clicking a layer makes it current even when it is locked; only moving it is refused.
    m_composition.setCurrentLayer(picked);
    m_layer = picked;
    if (m_composition.layer(picked).locked)
        return;
    m_action = Action::Move;
    m_startRect = QRectF(m_composition.layer(picked).shownRect());
}

void LayerInteraction::move(const QPointF& viewPoint, Qt::KeyboardModifiers modifiers)
{
    if (m_action == Action::None || m_layer >= m_composition.layerCount())
        return;
    const QPointF photo = m_view.viewToPhoto(viewPoint);
    if (m_action == Action::Move) {
        const QPointF delta = photo - m_pressPoint;
        Layer& layer = m_composition.layer(m_layer);
        // The position is the start rectangle plus the whole drag, rounded once, so the layer
        // follows the pointer without drift.
        const QPoint position(whole(m_startRect.left() + delta.x()),
                              whole(m_startRect.top() + delta.y()));
        if (position != layer.position) {
            layer.position = position;
            m_composition.notifyChanged();
        }
        return;
    }
    if (m_action == Action::Turn) {
        turnTo(photo);
        m_view.setHint(QStringLiteral("%1\u00B0").arg(m_composition.layer(m_layer).angle),
                       viewPoint.toPoint());
        return;
    }
    resizeTo(photo, m_keepAspect || modifiers.testFlag(Qt::AltModifier));
    const Layer& layer = m_composition.layer(m_layer);
    m_view.setHint(QStringLiteral("%1 x %2").arg(layer.shownSize().width()).arg(
                       layer.shownSize().height()),
                   viewPoint.toPoint());
}

namespace {

double pointerAngle(const QPointF& centre, const QPointF& point)
{
    // Degrees clockwise as seen (y grows downwards).
    return std::atan2(point.y() - centre.y(), point.x() - centre.x()) * 180.0 / std::numbers::pi;
}

} // namespace

void LayerInteraction::turnTo(const QPointF& photoPoint)
{
    const QPointF centre = m_startRect.center();
    // The swept angle is the change in the pointer's direction seen from the middle at the press:
    // going from right of it to straight below it sweeps 90, a clockwise quarter turn.
    const double swept = pointerAngle(centre, photoPoint) - pointerAngle(centre, m_pressPoint);
    Layer& layer = m_composition.layer(m_layer);
    // Angles are kept in whole degrees and folded into (-180, 180], so a full sweep of the pointer
    // comes back to the start angle.
    const double angle = normalAngle(std::nearbyint(m_startAngle + swept));
    if (angle == layer.angle)
        return;
    layer.angle = angle;
    m_composition.notifyChanged();
}

void LayerInteraction::turnBy(double degrees)
{
    if (!m_composition.hasHairLayer())
        return;
    Layer& hair = m_composition.hair();
    if (hair.locked || !hair.visible)
        return;
    // Unlike a mouse turn, this adds to the present angle and notifies even when the result equals
    // the old angle.
    hair.angle = normalAngle(std::nearbyint(hair.angle + degrees));
    m_composition.notifyChanged();
}

void LayerInteraction::resizeTo(const QPointF& pointer, bool keepAspect)
{
    // A turned layer is resized along its own sides: the pointer is taken
    // back into the upright frame of the layer as it was at the press.
    const Layer& before = m_composition.layer(m_layer);
    // The turn is rebuilt about the start rectangle's middle, since the layer's own middle moves
    // while it is resized.
    QTransform startTurn;
    if (before.turned()) {
        const QPointF c = m_startRect.center();
        startTurn.translate(c.x(), c.y());
        startTurn.rotate(before.angle);
        startTurn.translate(-c.x(), -c.y());
    }
    const QTransform back = startTurn.inverted();
    const QPointF photoPoint = back.map(pointer);
    // The pointer and the press point pass through the same inverse turn, so delta is measured
    // along the layer's own sides.
    const QPointF delta = photoPoint - back.map(m_pressPoint);
    const QRectF start = m_startRect;
    double width = start.width(), height = start.height();
    if (movesLeft(m_grip))
        width -= delta.x();
    if (movesRight(m_grip))
        width += delta.x();
    if (movesTop(m_grip))
        height -= delta.y();
    if (movesBottom(m_grip))
        height += delta.y();
    // Clamping to 1 stops a side from reaching zero or going negative when a grip is dragged past
    // the opposite edge.
    width = std::max(1.0, width);
    height = std::max(1.0, height);

    if (keepAspect && start.width() > 0 && start.height() > 0) {
        const double sx = width / start.width(), sy = height / start.height();
        const bool horizontal = movesLeft(m_grip) || movesRight(m_grip);
        const bool vertical = movesTop(m_grip) || movesBottom(m_grip);
        // A corner follows the side the pointer changed most; an edge grip
        // drives the other side along.
        const double scale = horizontal && vertical
            ? (std::abs(sx - 1) >= std::abs(sy - 1) ? sx : sy)
            : (horizontal ? sx : sy);
        // For a 100 x 50 start dragged by a corner to 130 x 55, sx 1.3 differs more from 1 than sy
        // 1.1, so both sides take 1.3, giving 130 x 65.
        width = std::max(1.0, start.width() * scale);
        height = std::max(1.0, start.height() * scale);
    }

    Layer& layer = m_composition.layer(m_layer);
    const int w = std::max(1, whole(width)), h = std::max(1, whole(height));
    // The grip's opposite edges stay where they were.
    int left = movesLeft(m_grip) ? whole(start.right() - w) : whole(start.left());
    // For TopLeft on a start of 10,10 100 x 50 resized to 120 x 60, the right and bottom stay at
    // 110 and 60, so the top-left becomes -10,0.
    int top = movesTop(m_grip) ? whole(start.bottom() - h) : whole(start.top());
    if (layer.turned()) {
        // The new middle, seen turned about the old one, is where the
        // turned layer's middle goes: the opposite edges stay put on screen.
        const QPointF middle = startTurn.map(QPointF(left + w / 2.0, top + h / 2.0));
        // The upright rectangle is recentred on the turned middle, because the layer is drawn
        // turned about its own new middle.
        left = whole(middle.x() - w / 2.0);
        top = whole(middle.y() - h / 2.0);
    }
    // Nothing is notified when size and place are unchanged, so pointer moves within one pixel
    // cause no redraw.
    if (layer.shownWidth == w && layer.shownHeight == h && layer.position == QPoint(left, top))
        return;
    layer.shownWidth = w;
    layer.shownHeight = h;
    layer.position = QPoint(left, top);
    m_composition.notifyChanged();
}

void LayerInteraction::release()
{
    m_action = Action::None;
    m_grip = NoGrip;
    m_view.setHint(QString());
}

} // namespace morvane
