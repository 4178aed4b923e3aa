/*
 * Lets the stylist correct the own-hair mask by painting on the canvas. Toggling OwnHairMask1
 * fetches the mask from OwnHairController and shows it as a rose tint drawn through the photo
 * layer's transform. Left drags add hair and right drags take it away, and each change goes
 * straight back through setHairMask. Before each stroke the whole mask is saved, up to
 * kMaxStrokes, so the edit tool's undo hook can take strokes back while the view is shown. Escape,
 * a tool mode click, a placed or forgotten photo, or a photo no longer the mask's size ends it.
 */
#include "hairfind/OwnHairMaskView.h"

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/EditCommands.h"
#include "canvas/ToolController.h"
#include "colour/ColorsPage.h"
#include "colour/LineWidthList.h"
#include "hairfind/OwnHairController.h"
#include "platform/Guard.h"
#include "widgets/MainActions.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWidget>

#include <cmath>

#include <algorithm>

namespace morvane {

namespace {

// Strokes kept for Undo: each holds a whole mask.
constexpr size_t kMaxStrokes = 20;

// Both formats are one byte per pixel, but rows are copied one by one because each image has its
// own bytesPerLine. QPainter can paint coverage into Alpha8, which strokeTo needs for adding and
// removing.
QImage asAlpha(const QImage& grey)
{
    QImage alpha(grey.size(), QImage::Format_Alpha8);
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), alpha.scanLine(y));
    return alpha;
}

// Back to the greyscale the controller's masks use.
QImage asGrey(const QImage& alpha)
{
    QImage grey(alpha.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < alpha.height(); ++y)
        std::copy_n(alpha.constScanLine(y), alpha.width(), grey.scanLine(y));
    return grey;
}

} // namespace

// The tint over the canvas: hair in rose, drawn where the photo layer is,
// transparent to the mouse so the canvas keeps its events.
class OwnHairMaskView::Tint : public QWidget {
public:
    Tint(CanvasView& canvas, const QImage& mask) : QWidget(&canvas), m_canvas(canvas)
    {
        setObjectName(QStringLiteral("OwnHairMaskTint"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(canvas.rect());
        update(mask);
        show();
    }

    void update(const QImage& mask)
    {
        // Full hair, m = 255, gives a = 150 and the premultiplied pixel (150, 23, 88, 150), so the
        // photo always shows through. Each colour stays at or below alpha, as premultiplied pixels
        // require.
        m_picture = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < mask.height(); ++y) {
            const uchar* m = mask.constScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
            for (int x = 0; x < mask.width(); ++x) {
                const int a = m[x] * 150 / 255;
                out[x] = qRgba(a, a * 40 / 255, a * 150 / 255, a);
            }
        }
        // Qualified because this class's update(mask) hides QWidget::update; it schedules a
        // repaint.
        QWidget::update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The canvas may have been resized since the tint was made.
        if (geometry() != m_canvas.rect())
            setGeometry(m_canvas.rect());
        QPainter painter(this);
        // The tint holds photo pixels, so drawing it through the photo layer's transform keeps it
        // over the photo at any zoom or placement.
        painter.setTransform(m_canvas.layerToView(Composition::kPhotoLayer));
        painter.drawImage(0, 0, m_picture);
    }

private:
    CanvasView& m_canvas;
    QImage m_picture;
};

OwnHairMaskView::OwnHairMaskView(const ControllerContext& context, CanvasView& canvas, ColorsPage& colorsPage,
                                 ToolController& tools, OwnHairController& ownHair)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_canvas(canvas)
    , m_colorsPage(colorsPage)
    , m_composition(context.workspace.composition())
    , m_ownHair(ownHair)
{
    setObjectName(QStringLiteral("OwnHairMaskView"));
    QAction* command = m_actions.action(QStringLiteral("OwnHairMask1"));
    command->setCheckable(true);
    connect(command, &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { toggle(); }); });

    // Disabled until the mask is shown, so Escape goes elsewhere otherwise.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &m_window);
    m_escape->setObjectName(QStringLiteral("OwnHairMaskEscape"));
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] { end(); });

    // Returns true only when a stroke was taken back, which is only while the view is shown.
    tools.edit().setUndoHook([this] { return undoStroke(); });
    connect(m_actions.toolModes(), &QButtonGroup::buttonClicked, this, [this] { end(); });
    connect(&m_workspace, &Workspace::photoPlaced, this, [this] { end(); });
    connect(&m_workspace, &Workspace::photoForgotten, this, [this] { end(); });
    // A removed hair layer or a photo of a new size would leave the mask and its strokes out of
    // step with the photo.
    connect(&m_composition, &Composition::changed, this, [this] {
        if (isShown() && (!m_composition.hasHairLayer() || m_composition.photo().image.size() != m_mask.size()))
            end();
    });
    // Installed after the tool controller's filter: this one sees the
    // canvas's mouse first and keeps it from the tools while shown.
    m_canvas.installEventFilter(this);
}

OwnHairMaskView::~OwnHairMaskView() = default;

void OwnHairMaskView::toggle()
{
    if (isShown())
        end();
    else
        show();
}

void OwnHairMaskView::show()
{
    // Null when there is no hair layer or no face; the checkable action, already checked by its
    // click, is then unchecked again.
    m_mask = m_ownHair.hairMask();
    if (m_mask.isNull()) {
        showState(false);
        return;
    }
    // Strokes from an earlier showing belong to a mask that may since have changed.
    m_strokes.clear();
    m_tint = new Tint(m_canvas, m_mask);
    showState(true);
}

void OwnHairMaskView::end()
{
    if (!isShown())
        return;
    m_painting = false;
    delete m_tint;
    m_tint = nullptr;
    m_strokes.clear();
    showState(false);
}

void OwnHairMaskView::showState(bool shown)
{
    m_actions.action(QStringLiteral("OwnHairMask1"))->setChecked(shown);
    m_escape->setEnabled(shown);
}

bool OwnHairMaskView::undoStroke()
{
    if (!isShown() || m_strokes.empty())
        return false;
    // Restoring goes through changed, so the cache gets the earlier mask too.
    m_mask = m_strokes.back();
    m_strokes.pop_back();
    changed();
    return true;
}

void OwnHairMaskView::beginStroke(const QPointF& viewPoint, bool hairIn)
{
    // At the limit the oldest stroke goes first: the 21st stroke drops the 1st.
    if (m_strokes.size() == kMaxStrokes)
        m_strokes.erase(m_strokes.begin());
    m_strokes.push_back(m_mask);
    m_painting = true;
    m_hairIn = hairIn;
    // Set to the press point, so strokeTo sees no movement and draws a dot.
    m_last = m_canvas.layerToView(Composition::kPhotoLayer).inverted().map(viewPoint);
    strokeTo(viewPoint);
}

void OwnHairMaskView::strokeTo(const QPointF& viewPoint)
{
    // The inverse of the photo layer's transform maps screen positions to photo pixels.
    const QTransform toPhoto = m_canvas.layerToView(Composition::kPhotoLayer).inverted();
    const QPointF to = toPhoto.map(viewPoint);
    // The line width is on the screen: the brush follows the zoom.
    const double width = m_colorsPage.lineWidthList()->lineWidth()
        * std::max(std::abs(toPhoto.m11()), std::abs(toPhoto.m12()));
    // Painted on an alpha copy so the composition modes add or remove coverage.
    QImage alpha = asAlpha(m_mask);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hair in: the stroke's coverage is added; out: it is taken away.
        painter.setCompositionMode(m_hairIn ? QPainter::CompositionMode_SourceOver
                                            : QPainter::CompositionMode_DestinationOut);
        // A line width of 20 on screen at twice the zoom has m11 = 0.5, so 10 photo pixels; never
        // under one pixel.
        const double brush = std::max(1.0, width);
        // Only a press, or a move back to exactly the last point, lands here.
        if (to == m_last) { // a press: one dot
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(to, brush / 2, brush / 2);
        } else {
            painter.setPen(QPen(Qt::black, brush, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(m_last, to);
        }
    }
    m_mask = asGrey(alpha);
    m_last = to;
    changed();
}

// The corrected mask reaches the cache at every step, so hiding and colouring use it at once.
void OwnHairMaskView::changed()
{
    m_ownHair.setHairMask(m_mask);
    if (m_tint)
        m_tint->update(m_mask);
}

bool OwnHairMaskView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched != &m_canvas || !mouse || !isShown())
        return QObject::eventFilter(watched, event);
    // The cast holds because only the four mouse event types reach this point.
    const auto* press = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A double click begins a stroke like a press; left adds hair, right takes it away.
        if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)
            beginStroke(press->position(), press->button() == Qt::LeftButton);
        break;
    case QEvent::MouseMove:
        // A move with neither button held, such as one after a stray release, paints nothing.
        if (m_painting && (press->buttons() & (Qt::LeftButton | Qt::RightButton)))
            strokeTo(press->position());
        break;
    default:
        // A release ends the stroke.
        m_painting = false;
        break;
    }
    // Every canvas mouse event is consumed while shown, middle clicks included, so the tools never
    // see them.
    return true;
}

} // namespace morvane
