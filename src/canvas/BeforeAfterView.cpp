/*
 * Runs the canvas's before/after mode: it turns the mode on and off, keeps the checked state of
 * its action, button and Esc shortcut in step, and drags the divider with the mouse. The mode's
 * state lives in CanvasView, which isShown asks, so this object keeps only the drag flag and the
 * cursor to give back. Show and end are reached from the action, the shortcut, tool choices and
 * composition changes. While the mode is shown, the event filter takes the canvas's mouse events
 * and turns them into divider moves.
 */
#include "canvas/BeforeAfterView.h"

#include "canvas/BeforeAfterPaint.h"
#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/ToolController.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace morvane {

BeforeAfterView::BeforeAfterView(const ControllerContext& context, CanvasView& canvas, ToolController& tools)
    : QObject(&context.window)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_canvas(canvas)
    , m_composition(context.workspace.composition())
{
    setObjectName(QStringLiteral("BeforeAfterView"));
    // Made checkable so a trigger flips its check; showState then sets it to the real state after
    // each show or end.
    QAction* command = context.actions.action(QStringLiteral("BeforeAfter1"));
    command->setCheckable(true);
    context.actions.button(QStringLiteral("BT_BEFOREAFTER"))->setCheckable(true);
    connect(command, &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { toggle(); }); });
    // The toolbar button only triggers the action, so both take the same path into toggle.
    connect(context.actions.button(QStringLiteral("BT_BEFOREAFTER")), &QToolButton::clicked, command,
            &QAction::trigger);

    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &context.window);
    m_escape->setObjectName(QStringLiteral("BeforeAfterEscape"));
    // Enabled only while the view is shown, through showState.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] { end(); });

    connectEnds(context.actions, tools);
    // Ends the view when a change leaves no hair layer.
    connect(&m_composition, &Composition::changed, this, &BeforeAfterView::followLayers);
    // Installed after the tool controller's filter, so this one sees the
    // canvas's mouse first and keeps it from the tools while shown.
    m_canvas.installEventFilter(this);
}

void BeforeAfterView::connectEnds(MainActions& actions, ToolController& tools)
{
    // A tool choice passes through move mode, before the tool sets its
    // cursor; the eyedropper in lasso mode does not, and ends it here after.
    connect(&tools, &ToolController::moveModeEntered, this, [this] { end(true); });
    connect(actions.toolModes(), &QButtonGroup::buttonClicked, this, [this] { end(false); });
    connect(actions.menu(QStringLiteral("Desenho1")), &QMenu::triggered, this,
            [this] { end(false); });
}

bool BeforeAfterView::isShown() const
{
    return m_canvas.beforeAfterShown();
}

void BeforeAfterView::toggle()
{
    if (isShown())
        end();
    else
        show();
}

void BeforeAfterView::show()
{
    // Without a hair layer there is nothing to compare; the triggered action may already show as
    // checked, so showState(false) clears it.
    if (!m_composition.hasHairLayer()) {
        showState(false);
        return;
    }
    const Layer& photo = m_composition.photo();
    // Saved so end(true) can give the tool's cursor back; the arrow replaces it while shown.
    m_toolCursor = m_canvas.cursor();
    // The divider starts at the photo's horizontal middle in photo pixels: a photo at x 100 shown
    // 800 wide puts it at 500.
    m_canvas.showBeforeAfter(photo.position.x() + photo.shownSize().width() / 2.0);
    m_canvas.setCursor(Qt::ArrowCursor);
    showState(true);
}

void BeforeAfterView::end(bool restoreCursor)
{
    // Ending when not shown does nothing, so every tool choice can call it freely.
    if (!isShown())
        return;
    // Cleared so a drag cut short by the end does not resume when the view is shown again.
    m_dragging = false;
    m_canvas.hideBeforeAfter();
    if (restoreCursor)
        m_canvas.setCursor(m_toolCursor);
    showState(false);
}

void BeforeAfterView::showState(bool shown)
{
    m_actions.action(QStringLiteral("BeforeAfter1"))->setChecked(shown);
    m_actions.button(QStringLiteral("BT_BEFOREAFTER"))->setChecked(shown);
    m_escape->setEnabled(shown);
}

void BeforeAfterView::followLayers()
{
    if (isShown() && !m_composition.hasHairLayer())
        end();
}

bool BeforeAfterView::nearDivider(const QPoint& at) const
{
    // Within kDividerGrip pixels either side: with the divider at column 300, presses from 292 to
    // 308 take hold of it.
    return std::abs(at.x() - m_canvas.dividerViewX()) <= kDividerGrip;
}

void BeforeAfterView::press(const QPoint& at)
{
    // A left press away from the line clears any drag, so only a press near the line starts one.
    m_dragging = nearDivider(at);
}

void BeforeAfterView::move(const QPoint& at, bool leftHeld)
{
    // Moves only while a drag that began near the line still has the left button held.
    if (m_dragging && leftHeld)
        m_canvas.setDividerViewX(std::clamp(at.x(), 0, std::max(0, m_canvas.width() - 1)));
    // The resize cursor shows during a drag and whenever the pointer is within grip reach.
    m_canvas.setCursor(m_dragging || nearDivider(at) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

bool BeforeAfterView::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse events are looked at: the canvas also sends events while
    // it is being destroyed, when it can no longer be asked anything.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    // Any other event, or any event while hidden, goes on to the canvas and the tools.
    if (watched != &m_canvas || !mouse || !isShown())
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseButtonPress:
    // A double click counts as a press; every press is swallowed, even one from another button, so
    // the tools never act on the canvas while shown.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            press(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() gives the buttons held during the move, whereas button() is none for move
        // events.
        move(mouse->position().toPoint(), mouse->buttons() & Qt::LeftButton);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release always ends the drag and is also kept from the tools.
        m_dragging = false;
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace morvane
