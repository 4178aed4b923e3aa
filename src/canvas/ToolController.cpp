/*
 * Connects the tool buttons and menu items to tool modes, and routes the canvas widget's mouse,
 * wheel and key events to the active tool. The constructor installs the controller as the canvas's
 * event filter, so every canvas press, move, release, key and wheel event goes through
 * eventFilter, which runs the handler inside guarded and consumes the event. A press first reaches
 * the tool in the current layer's own pixels (toolPress, the retouch handler and zoom), then the
 * canvas's own interaction (viewPress): layer moving through LayerInteraction, the lasso, or the
 * magic wand on the Selection. Most tool switches pass through BT_SCROLLClick, which resets to
 * move mode before the chosen tool sets its cursor, button and interaction.
 */
#include "canvas/ToolController.h"

#include "canvas/CanvasCursors.h"
#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/EditCommands.h"
#include "canvas/LayerInteraction.h"
#include "canvas/MagicWand.h"
#include "canvas/RetouchHandler.h"
#include "canvas/Selection.h"
#include "canvas/TryOn.h"
#include "canvas/ZoomControl.h"
#include "colour/ColorsPage.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/Cursors.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace morvane {

namespace {

// Cursor slots of the retouch tools.
constexpr int kPenSlot = 2;
constexpr int kSmoothSlot = 4;
constexpr int kCloneSlot = 5;
constexpr int kNorthSlot = 6;
// The eyedropper and make-up tools also take their cursors from this table, from the drop and
// spray slots.
constexpr int kDropSlot = 10;
constexpr int kSpraySlot = 11;

// The sheet showColorsPage looks up in the PageControl by name.
const QString kColorsSheet = QStringLiteral("TabSheet3");

} // namespace

// The window is the QObject parent, so the controller is deleted with it. The composition is bound
// once here, so the workspace's composition must outlive the controller.
ToolController::ToolController(const ControllerContext& context, CanvasView& canvas,
                               ColorsPage& colorsPage, PageControl& pages, const Cursors& cursors,
                               TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_colorsPage(&colorsPage)
    , m_pages(&pages)
    , m_cursors(cursors)
    , m_tryOn(tryOn)
    , m_canvas(canvas)
    , m_composition(context.workspace.composition())
{
    setObjectName(QStringLiteral("ToolController"));
    m_layers = std::make_unique<LayerInteraction>(m_composition, m_canvas);
    m_zoom = new ZoomControl(m_canvas, *context.actions.zoomLabel(), this);
    m_edit = new EditCommands(context, colorsPage, tryOn);
    // Mouse tracking delivers moves with no button held, which viewMove needs to update the grip
    // cursor while hovering.
    m_canvas.setMouseTracking(true);
    m_canvas.setCursor(Qt::OpenHandCursor);
    // From here on every canvas event first passes through eventFilter.
    m_canvas.installEventFilter(this);
    connectCommands();
}

// Defined here, where LayerInteraction is a complete type, as the unique_ptr member's deleter
// requires.
ToolController::~ToolController() = default;

bool ToolController::lassoMode() const
{
    return m_workspace.state().lassoMode;
}

void ToolController::connectCommands()
{
    MainActions& a = m_actions;
    // Wraps a handler so that each click runs it through guarded with the dialogs and the window.
    auto guard = [this](auto handler) {
        return [this, handler] { guarded(m_dialogs, &m_window, handler); };
    };
    connect(a.button(QStringLiteral("BT_SCROLL")), &QToolButton::clicked, this,
            guard([this] { BT_SCROLLClick(); }));
    connectTool("BT_DRAW", "RetoqLapis", HaircutTool);
    connectTool("BT_CONTAGOTAS", "ContaGotas1", EyedropperTool);
    connectTool("BT_BLUR", "Manchar1", BlurTool);
    connectTool("BT_SMUDGE", "RetoqSmudge", SmudgeTool);
    connectTool("BT_CLONE", "RetoqClone", DuplicateTool);
    connect(a.action(QStringLiteral("Maquiagem1")), &QAction::triggered, this,
            guard([this] { chooseTool(MakeUpTool); }));
    // The spray button chooses make-up and then presses the Colors page's lock button, which the
    // Maquiagem1 menu item alone does not do.
    connect(a.button(QStringLiteral("BT_SPRAY")), &QToolButton::clicked, this, guard([this] {
                chooseTool(MakeUpTool);
                pressBaseLock();
            }));
    connect(a.button(QStringLiteral("BT_ZOOM")), &QToolButton::clicked, this,
            guard([this] { chooseTool(ZoomTool); }));
    connect(a.button(QStringLiteral("BT_LACO")), &QToolButton::clicked, this,
            guard([this] { chooseTool(LassoTool); }));

    // Menu zoom centres on the last press in photo pixels, not on the pointer; before any press
    // with a hair layer that point is (0,0).
    connect(a.action(QStringLiteral("ZoomIn1")), &QAction::triggered, this,
            guard([this] { m_zoom->zoomIn(m_lastPressPhoto); }));
    connect(a.action(QStringLiteral("ZoomOut1")), &QAction::triggered, this,
            guard([this] { m_zoom->zoomOut(m_lastPressPhoto); }));
    connect(a.button(QStringLiteral("BT_ORIGINAL")), &QToolButton::clicked, this,
            guard([this] { BT_ORIGINALClick(); }));
    connect(a.action(QStringLiteral("OriginalPhotoSize1")), &QAction::triggered, this,
            guard([this] { BT_ORIGINALClick(); }));
    // Connected only when the Colors page offers the button.
    if (QToolButton* hide = m_colorsPage->hideSelectionButton())
        connect(hide, &QToolButton::clicked, this, guard([this] { BitBtn2Click(); }));
}

// The tool button runs its menu item; the menu item switches the mode.
void ToolController::connectTool(const char* button, const char* menuItem, ToolMode mode)
{
    MainActions& a = m_actions;
    QAction* action = a.action(QLatin1String(menuItem));
    connect(action, &QAction::triggered, this, [this, mode] {
        guarded(m_dialogs, &m_window, [this, mode] { chooseTool(mode); });
    });
    if (mode == HaircutTool) // the haircut button has its own handler, doing the same
        connect(a.button(QLatin1String(button)), &QToolButton::clicked, this, [this] {
            guarded(m_dialogs, &m_window, [this] { chooseTool(HaircutTool); });
        });
    else
        connect(a.button(QLatin1String(button)), &QToolButton::clicked, action, &QAction::trigger);
}

void ToolController::pressButton(ToolMode mode)
{
    // A button name unknown to MainActions is skipped.
    if (QToolButton* button = m_actions.button(toolButtonName(mode)))
        button->setChecked(true);
}

void ToolController::setCanvasCursor(const QCursor& cursor)
{
    m_canvas.setCursor(cursor);
}

void ToolController::showColorsPage()
{
    PageControl* pages = m_pages;
    const int colors = pages->indexOfSheet(kColorsSheet);
    // When no sheet has that name the current page is kept.
    if (colors >= 0)
        pages->setCurrentIndex(colors);
    pages->update(); // the Colors page has nothing to refresh
}

void ToolController::pressBaseLock()
{
    if (QToolButton* lock = m_colorsPage->lockButton())
        lock->setChecked(true);
}

void ToolController::BT_SCROLLClick()
{
    Workspace::State& state = m_workspace.state();
    // Mode and make-up state are reset and moveModeEntered emitted before the selection is cleared
    // and lasso mode left.
    m_mode = MoveTool;
    state.makeUpMode = false;
    m_zoom->hideLabel();
    emit moveModeEntered();
    pressButton(MoveTool);
    Selection& selection = m_composition.selection();
    selection.clear();
    // Leaving lasso mode makes the hair layer visible again, but only when the hair is the current
    // layer; otherwise its visibility is left as it is.
    if (state.lassoMode) {
        if (m_composition.hasHairLayer() && m_composition.currentLayer() == Composition::kHairLayer)
            m_composition.hair().visible = true;
        state.lassoMode = false;
    }
    m_interaction = Interaction::MoveLayers;
    // The ratios and the snapshot are taken after lasso mode is left, so they see the restored
    // hair layer.
    m_composition.recomputeHairRatios();
    setCanvasCursor(Qt::OpenHandCursor);
    if (m_composition.hasHairLayer())
        m_composition.hair().frame = true;
    m_composition.takeCurrentLayerSnapshot();
    // Only the photo is unlocked here; mousePress unlocks every layer at each press.
    m_composition.photo().locked = false;
    m_zoom->updateCaption();
    m_composition.notifyChanged();
    pressBaseLock();
    showNormalCursor();
}

void ToolController::chooseTool(ToolMode mode)
{
    const Cursors& cursors = m_cursors;
    // Each case except the eyedropper with lasso mode on starts with BT_SCROLLClick, so the mode,
    // cursor and interaction set afterwards override what move mode set.
    switch (mode) {
    case MoveTool:
        BT_SCROLLClick();
        return;
    case EyedropperTool:
        // With lasso mode on the reset is skipped, so lasso mode and its selection stay, while
        // m_interaction becomes None instead of Lasso.
        if (!lassoMode())
            BT_SCROLLClick();
        pressButton(mode);
        setCanvasCursor(cursors.cursor(kDropSlot));
        m_interaction = Interaction::None;
        m_mode = mode;
        // The page control is shown first when hidden, so the Colors sheet chosen next is visible.
        if (m_pages->isHidden())
            m_pages->show();
        showColorsPage();
        return;
    case ZoomTool:
        BT_SCROLLClick();
        m_mode = mode;
        m_zoom->showLabel();
        pressButton(mode);
        m_interaction = Interaction::None;
        setCanvasCursor(zoomInCursor());
        // Zoom always works with the photo as the current layer.
        m_composition.setCurrentLayer(Composition::kPhotoLayer);
        return;
    case LassoTool:
        BT_SCROLLClick();
        pressButton(mode);
        m_mode = mode;
        // Set after BT_SCROLLClick, which clears lasso mode; in the other order the flag would be
        // lost.
        m_workspace.state().lassoMode = true;
        m_tryOn.hideHairstyle();
        m_interaction = Interaction::Lasso;
        setCanvasCursor(Qt::CrossCursor);
        // The outline is switched on even if BitBtn2Click had hidden it.
        m_canvas.setSelectionOutlineShown(true);
        m_canvas.update();
        return;
    case HaircutTool:
    case BlurTool:
    case SmudgeTool:
    case DuplicateTool:
    case MakeUpTool:
        break;
    }

    BT_SCROLLClick();
    pressButton(mode);
    // Example: BlurTool takes kSmoothSlot; MakeUpTool, the only tool left at the last branch,
    // takes kSpraySlot.
    const int slot = mode == HaircutTool ? kPenSlot
        : mode == BlurTool              ? kSmoothSlot
        : mode == SmudgeTool            ? kNorthSlot // whatever the smudge direction
        : mode == DuplicateTool         ? kCloneSlot
                                        : kSpraySlot;
    setCanvasCursor(cursors.cursor(slot));
    m_interaction = Interaction::None;
    m_mode = mode;
    if (mode == MakeUpTool) {
        m_workspace.state().makeUpMode = true;
        showColorsPage();
    }
    m_canvas.update();
}

void ToolController::BitBtn2Click()
{
    m_canvas.setSelectionOutlineShown(!m_canvas.selectionOutlineShown());
}

void ToolController::BT_ORIGINALClick()
{
    // Without a hair layer neither layer is resized, the photo included.
    if (!m_composition.hasHairLayer())
        return;
    // keepAspect stays true until the next press sets it again from the current layer.
    m_keepAspect = true;
    const QSize photo = m_tryOn.loadedPhotoSize();
    m_composition.photo().shownWidth = photo.width();
    m_composition.photo().shownHeight = photo.height();
    const QSize hair = m_composition.hairstyleImageSize();
    m_composition.hair().shownWidth = hair.width();
    m_composition.hair().shownHeight = hair.height();
    m_composition.notifyChanged();
}

QPointF ToolController::layerPointAt(const QPointF& viewPoint) const
{
    // Maps through the inverse of the layer's image-to-canvas transform, which holds its position,
    // scale and turn.
    const Layer& layer = m_composition.layer(m_composition.currentLayer());
    const QPointF canvasPoint = m_canvas.viewToPhoto(viewPoint);
    // A zero shown size would make that transform singular, so only the position is subtracted.
    if (layer.shownSize().isEmpty())
        return canvasPoint - QPointF(layer.position);
    return layer.imageToCanvas().inverted().map(canvasPoint);
}

QPoint ToolController::layerPixelAt(const QPointF& viewPoint) const
{
    // The pixel under the centre of the screen pixel pointed at.
    const QPointF p = layerPointAt(viewPoint + QPointF(0.5, 0.5));
    // floor instead of int truncation keeps points left of or above the image negative: x = -0.3
    // gives -1, not 0, so insideCurrentImage rejects it.
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

bool ToolController::insideCurrentImage(QPoint pixel) const
{
    // The image rectangle starts at (0,0), so negative pixels fail as well as those past the far
    // edges.
    return m_composition.layer(m_composition.currentLayer()).image.rect().contains(pixel);
}

bool ToolController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the canvas's own events are handled; any other watched object passes through.
    if (watched != &m_canvas)
        return QObject::eventFilter(watched, event);
    // run returns true for every handled event, so the canvas widget itself never receives these
    // events.
    auto run = [this](const std::function<void()>& handler) {
        guarded(m_dialogs, &m_window, handler);
        return true;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click is handled as one more press.
    case QEvent::MouseButtonDblClick:
        // Focus on press lets the canvas receive the Escape key that keyPress handles.
        m_canvas.setFocus(Qt::MouseFocusReason);
        return run([this, event] { mousePress(*static_cast<QMouseEvent*>(event)); });
    case QEvent::MouseMove:
        return run([this, event] { mouseMove(*static_cast<QMouseEvent*>(event)); });
    case QEvent::MouseButtonRelease:
        return run([this, event] { mouseRelease(*static_cast<QMouseEvent*>(event)); });
    case QEvent::KeyPress:
        return run([this, event] { keyPress(*static_cast<QKeyEvent*>(event)); });
    case QEvent::Wheel:
        return run([this, event] { wheel(*static_cast<QWheelEvent*>(event)); });
    default:
        return QObject::eventFilter(watched, event);
    }
}

void ToolController::wheel(QWheelEvent& event)
{
    // Without Shift the wheel zooms and the turn remainder is left untouched.
    if (!event.modifiers().testFlag(Qt::ShiftModifier)) {
        m_zoom->wheel(event);
        return;
    }
    // Shift held: the wheel turns the hair layer a degree per notch. Undo
    // takes back the whole series of notches.
    event.accept();
    if (!m_composition.hasHairLayer() || !m_composition.hair().visible)
        return;
    // Some systems report Shift with the wheel as a sideways scroll.
    const QPoint delta = event.angleDelta();
    // Partial deltas from high-resolution wheels accumulate: 60 then 60 make one notch on the
    // second event. Division truncates toward zero, so -130 gives -1 notch and keeps -10.
    m_turnRemainder += delta.y() != 0 ? delta.y() : delta.x();
    constexpr int kNotch = 120;
    const int notches = m_turnRemainder / kNotch;
    if (notches == 0)
        return;
    m_turnRemainder -= notches * kNotch;
    // Only the first notch of a series takes the hair snapshot; mousePress ends the series.
    if (!m_wheelTurning) {
        m_composition.takeSnapshot(Composition::kHairLayer);
        m_wheelTurning = true;
    }
    // A notch away from the user turns clockwise.
    m_layers->turnBy(notches);
}

void ToolController::mousePress(const QMouseEvent& event)
{
    // Any press ends a wheel-turning series, so the next Shift-wheel turn takes a fresh snapshot.
    m_wheelTurning = false;
    const bool photoCurrent = m_composition.currentLayer() == Composition::kPhotoLayer;
    // All layers are unlocked at every press, before any tool or layer interaction acts on it.
    for (int i = 0; i < m_composition.layerCount(); ++i)
        m_composition.layer(i).locked = false;
    // The photo resizes in proportion, the hairstyle freely; each press
    // switches the current layer's frame on or off.
    m_keepAspect = photoCurrent;
    Layer& current = m_composition.layer(m_composition.currentLayer());
    // notifyChanged follows the frame toggle so the view can show the changed frame.
    current.frame = !current.frame;
    m_composition.notifyChanged();

    // Without a hair layer no stroke starts, the press points are not updated and no tool acts,
    // but viewPress still runs.
    if (m_composition.hasHairLayer()) {
        m_stroke = true;
        m_composition.takeCurrentLayerSnapshot();
        const QPoint pixel = layerPixelAt(event.position());
        m_lastPress = pixel;
        m_lastPressPhoto = m_canvas.viewToPhoto(event.position());
        // A press outside the current layer's image skips the tool, zoom and the lasso/wand
        // switch.
        if (insideCurrentImage(pixel)) {
            toolPress(event, pixel);
            m_canvas.update();
        }
    }
    viewPress(event);
}

void ToolController::toolPress(const QMouseEvent& event, QPoint pixel)
{
    const Qt::MouseButton button = event.button();
    // In lasso mode a right press clears the selection; zoom receives the right button too.
    if (button == Qt::RightButton) {
        if (lassoMode())
            m_composition.selection().clear();
        if (m_mode == ZoomTool)
            m_zoom->toolPress(button, m_lastPressPhoto);
    } else {
        if (m_mode == ZoomTool)
            m_zoom->toolPress(button, m_lastPressPhoto);
        // The eyedropper picks a colour without starting a new selection,
        // so the selection it was chosen for stays.
        if (lassoMode() && m_mode == LassoTool) {
            // Ctrl at the press chooses the magic wand over the lasso for the viewPress that
            // follows in the same mousePress.
            m_interaction = event.modifiers().testFlag(Qt::ControlModifier)
                ? Interaction::MagicWand : Interaction::Lasso;
            m_canvas.setSelectionOutlineShown(true);
        }
    }
    // Retouch tools act only once a handler has been set through setRetouchHandler.
    if (isRetouchTool(m_mode) && m_retouch)
        m_retouch->press(m_mode, pixel, button, event.modifiers());
}

void ToolController::viewPress(const QMouseEvent& event)
{
    // Only the left button starts a layer move, a lasso or a magic wand pick.
    if (event.button() != Qt::LeftButton)
        return;
    switch (m_interaction) {
    case Interaction::MoveLayers:
        m_layers->press(event.position(), m_keepAspect);
        // The closed hand shows only for a drag; resizing and turning keep the grip cursor set
        // while hovering.
        if (m_layers->dragging())
            setCanvasCursor(Qt::ClosedHandCursor);
        break;
    case Interaction::Lasso:
        // The lasso is recorded in the current layer's image coordinates, under that layer's
        // index.
        m_composition.selection().beginLasso(m_composition.currentLayer(),
                                             layerPointAt(event.position()));
        m_canvas.update();
        break;
    case Interaction::MagicWand: {
        const int index = m_composition.currentLayer();
        const QImage region =
            magicWandRegion(m_composition.layer(index).image, layerPixelAt(event.position()));
        // A null region leaves the selection as it was.
        if (!region.isNull()) {
            m_composition.selection().selectMask(index, region);
            m_canvas.update();
        }
        break;
    }
    case Interaction::None:
        break;
    }
}

void ToolController::mouseMove(const QMouseEvent& event)
{
    if (m_composition.hasHairLayer()) {
        const QPoint pixel = layerPixelAt(event.position());
        if (insideCurrentImage(pixel) && m_retouch && isRetouchTool(m_mode)) {
            // Smudging follows the held left button, other retouch strokes follow m_stroke, which
            // a press with any button sets; the eyedropper gets no moves here.
            const bool smudging = m_mode == SmudgeTool && event.buttons().testFlag(Qt::LeftButton);
            const bool stroking = m_stroke && m_mode != SmudgeTool && m_mode != EyedropperTool;
            if (smudging || stroking) {
                m_retouch->move(m_mode, pixel, event.buttons(), event.modifiers());
                m_canvas.update();
            }
        }
    }
    viewMove(event);
}

void ToolController::viewMove(const QMouseEvent& event)
{
    switch (m_interaction) {
    case Interaction::MoveLayers:
        // With the left button held the layer interaction acts on the move; otherwise the cursor
        // shows the grip under the pointer.
        if (event.buttons().testFlag(Qt::LeftButton)) {
            m_layers->move(event.position(), event.modifiers());
        } else {
            setCanvasCursor(LayerInteraction::gripCursor(m_layers->gripAt(event.position())));
        }
        break;
    case Interaction::Lasso:
        // Moves extend the lasso only while one begun by a left press is in progress.
        if (m_composition.selection().lassoInProgress()) {
            m_composition.selection().extendLasso(layerPointAt(event.position()));
            m_canvas.update();
        }
        break;
    case Interaction::MagicWand:
    case Interaction::None:
        break;
    }
}

void ToolController::mouseRelease(const QMouseEvent& event)
{
    // The view interaction finishes first, so a lasso is complete before the Colors page is shown
    // and the snapshot taken.
    viewRelease(event);
    if (!m_composition.hasHairLayer())
        return;
    // The stroke flag is cleared on any button's release; the retouch handler hears of it only
    // when a stroke was under way.
    const bool endsStroke = m_stroke;
    m_stroke = false;
    if (endsStroke && m_retouch && isRetouchTool(m_mode))
        m_retouch->release(m_mode, layerPixelAt(event.position()), event.button());
    if (lassoMode()) {
        showColorsPage();
        m_composition.takeCurrentLayerSnapshot();
    }
    // Whatever the mouse did to the hair layer, the next hairstyle takes its scale.
    m_composition.recomputeHairRatios();
}

void ToolController::viewRelease(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    switch (m_interaction) {
    case Interaction::MoveLayers:
        m_layers->release();
        setCanvasCursor(LayerInteraction::gripCursor(m_layers->gripAt(event.position())));
        break;
    case Interaction::Lasso: {
        Selection& selection = m_composition.selection();
        // The selection's layer index is checked against the layer count before that layer's image
        // size is read for finishLasso.
        if (selection.lassoInProgress() && selection.layer() < m_composition.layerCount()) {
            selection.extendLasso(layerPointAt(event.position()));
            selection.finishLasso(m_composition.layer(selection.layer()).image.size());
            m_canvas.update();
        }
        break;
    }
    case Interaction::MagicWand:
    case Interaction::None:
        break;
    }
}

void ToolController::keyPress(const QKeyEvent& event)
{
    // Only Escape in lasso mode acts; every other key, and Escape outside lasso mode, is ignored.
    if (event.key() != Qt::Key_Escape || !lassoMode())
        return;
    Composition& c = m_composition;
    const int index = c.currentLayer();
    const Selection& selection = c.selection();
    // The selection belongs to the layer it was made on; on any other layer
    // the whole layer turns white, as it does with no selection.
    Selection none;
    whitenSelection(c.layer(index).image,
                    selection.hasArea() && selection.layer() == index ? selection : none);
    c.notifyChanged();
}

} // namespace morvane
