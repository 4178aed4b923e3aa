/*
 * Draws a tabbed panel in the program's own blues and tells page changes made by the user apart
 * from those made by the program. Each TabSheet fills its margin with the strip colour, fills its
 * page area with an optional brush, and draws the left, right and bottom edges of the frame.
 * PaintedTabBar draws the tabs and the white frame line along its bottom, but only after
 * installTabPainter; until then Qt's own look is kept, and PageControl paints the strip beside the
 * tabs the same way. Mouse, key and wheel events on the bar, and keys on the panel, raise a
 * counter while they are handled, so a currentChanged during them is passed on as userChangedPage.
 */
#include "widgets/PageControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace morvane {

const QColor PageControl::kStripColour(0x42, 0x96, 0xE7);
const QColor PageControl::kInactiveColour(0xAD, 0xD8, 0xE6);
const QColor PageControl::kDarkEdge(0x80, 0x80, 0x80);

namespace {

constexpr int kFrameMargin = 4;   // page area to frame
constexpr int kTopGap = 2;        // the active tab rises this much above the others
// Halved into the 2.5-pixel corner radius that drawTabShape uses.
constexpr int kCornerDiameter = 5;

// Sets a flag for as long as a user input event is being handled.
class UserInputScope {
public:
    // The signal is sent on entry and again from the destructor, so PageControl's counter drops
    // back even when the handler returns early or throws.
    explicit UserInputScope(PaintedTabBar* bar) : m_bar(bar) { emit m_bar->userInput(true); }
    ~UserInputScope() { emit m_bar->userInput(false); }

private:
    PaintedTabBar* m_bar;
};

} // namespace

// ---------------------------------------------------------------- TabSheet

TabSheet::TabSheet(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    // The top margin is one pixel less than the others, matching displayRect: a 200x100 sheet gets
    // a page area from (4,3) to (195,95).
    layout->setContentsMargins(kFrameMargin, kFrameMargin - 1, kFrameMargin, kFrameMargin);
    layout->setSpacing(0);
}

void TabSheet::setBrushColour(const QColor& colour)
{
    m_brush = colour;
    update();
}

QRect TabSheet::displayRect() const
{
    return rect().adjusted(kFrameMargin, kFrameMargin - 1, -kFrameMargin, -kFrameMargin);
}

void TabSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PageControl::kStripColour);
    // A default QColor is invalid, so until setBrushColour is called the page area keeps the strip
    // colour.
    if (m_brush.isValid())
        painter.fillRect(displayRect(), m_brush);
    // The frame is the page area grown by 4 pixels; its top edge, the frame
    // line, is the bottom row of the tab strip just above this page.
    const QRect frame = displayRect().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
    painter.setPen(Qt::white);
    // The left edge is white and the right and bottom edges grey, the same lit-left, shaded-right
    // look the tabs have; drawing starts at row 0 because frame.top() is -1, above the widget.
    painter.drawLine(frame.left(), 0, frame.left(), frame.bottom());
    painter.setPen(PageControl::kDarkEdge);
    painter.drawLine(frame.left(), frame.bottom(), frame.right(), frame.bottom());
    painter.drawLine(frame.right(), 0, frame.right(), frame.bottom());
}

// ----------------------------------------------------------- PaintedTabBar

PaintedTabBar::PaintedTabBar(QWidget* parent) : QTabBar(parent)
{
    // The bar draws its own frame line, so Qt's base is off; without expanding, scroll buttons or
    // elision, every tab keeps its full hinted width.
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
}

QSize PaintedTabBar::tabSizeHint(int index) const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Measured in bold for every tab, so a tab keeps its width when it becomes active: a 60-pixel
    // caption in a 13-pixel-high font gives a 74x22 tab.
    return QSize(metrics.horizontalAdvance(tabText(index)) + 14,
                 metrics.height() + 7 + kTopGap);
}

QSize PaintedTabBar::minimumTabSizeHint(int index) const
{
    // The minimum equals the hint, so Qt never squeezes a caption.
    return tabSizeHint(index);
}

void PaintedTabBar::drawTabShape(QPainter& painter, const QRect& rect, const QString& caption)
{
    // The rounded rectangle runs 50 pixels below the tab, so only its top
    // corners and sides show inside the clip.
    auto roundedShape = [](const QRect& r) {
        return QRect(r.left(), r.top(), r.width() - 1, r.height() + 50);
    };
    const qreal radius = kCornerDiameter / 2.0;

    // Restoring brings back the caller's pen, so the caption is drawn in black on inactive tabs
    // and in white on the active one.
    painter.save();
    painter.setPen(Qt::white);
    // Clipped to the tab, the white outline shows only the top corners and the sides, and the
    // caller's brush fills the inside.
    painter.setClipRect(rect);
    painter.drawRoundedRect(roundedShape(rect), radius, radius);
    painter.setClipping(false);

    const QRect moved = rect.translated(1, 1);
    painter.setPen(PageControl::kDarkEdge);
    // Only a 2-pixel column at the right edge of the copy shifted by one pixel shows, which gives
    // the grey shadow.
    painter.setClipRect(QRect(moved.right() - 1, moved.top(), 2, moved.height()));
    painter.drawRoundedRect(roundedShape(moved), radius, radius);
    painter.setClipping(false);
    painter.restore();

    // The text is clipped to the shifted shape less 2 pixels, so a long caption does not spill
    // past the tab.
    const QRect textArea = moved.adjusted(2, 2, -2, -2);
    painter.save();
    painter.setClipRect(textArea);
    painter.drawText(QRect(textArea.left() + 2, textArea.top() + 1, textArea.width(), textArea.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    painter.restore();
}

void PaintedTabBar::paintEvent(QPaintEvent* event)
{
    // Before installTabPainter the base class paints the bar.
    if (!m_painterInstalled) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), PageControl::kStripColour);
    const int frameLine = height() - 1;
    painter.setPen(Qt::white);
    painter.drawLine(0, frameLine, width() - 1, frameLine);

    QFont regular = font();
    regular.setBold(false);
    const int active = currentIndex();
    // Drawn from last to first: a tab's shape reaches 2 pixels into its left neighbour, and that
    // neighbour, drawn later, lies over it. The active tab is drawn after all of them.
    for (int i = count() - 1; i >= 0; --i) {
        if (i == active)
            continue;
        const QRect tab = tabRect(i);
        const QRect shape(QPoint(tab.left() - 2, kTopGap), QPoint(tab.right(), frameLine - 1));
        painter.setFont(regular);
        painter.setPen(Qt::black);
        painter.setBrush(PageControl::kInactiveColour);
        drawTabShape(painter, shape, tabText(i));
        painter.setPen(Qt::white);
        // The shifted shadow reaches the frame line, so the line is whitened again under each
        // inactive tab.
        painter.drawLine(shape.left(), frameLine, shape.right(), frameLine);
    }
    // currentIndex is -1 when there are no tabs.
    if (active >= 0) {
        const QRect tab = tabRect(active);
        // The active tab starts at row 0 and covers the frame line in the strip colour, so it
        // opens into the page below.
        const QRect shape(QPoint(tab.left() - 2, 0), QPoint(tab.right(), frameLine));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.setBrush(PageControl::kStripColour);
        drawTabShape(painter, shape, tabText(active));
    }
}

void PaintedTabBar::mousePressEvent(QMouseEvent* event)
{
    UserInputScope scope(this);
    QTabBar::mousePressEvent(event);
}

void PaintedTabBar::keyPressEvent(QKeyEvent* event)
{
    UserInputScope scope(this);
    QTabBar::keyPressEvent(event);
}

void PaintedTabBar::wheelEvent(QWheelEvent* event)
{
    UserInputScope scope(this);
    QTabBar::wheelEvent(event);
}

// ------------------------------------------------------------- PageControl

PageControl::PageControl(QWidget* parent) : QTabWidget(parent), m_tabBar(new PaintedTabBar(this))
{
    setObjectName(QStringLiteral("jvPageControl1"));
    // Shown over every control of the pages that has no hint of its own.
    setToolTip(QStringLiteral("Thumbnails Size"));
    setTabBar(m_tabBar);
    // Document mode leaves the style's frame out; each TabSheet draws its own.
    setDocumentMode(true);
    // Room left of the first tab, which reaches 2 pixels further left.
    auto* corner = new QWidget(this);
    corner->setFixedSize(4, 1);
    setCornerWidget(corner, Qt::TopLeftCorner);

    // A counter rather than a flag, so when the panel's key handler and the bar's handler nest,
    // the count stays above zero until the outer one ends.
    connect(m_tabBar, &PaintedTabBar::userInput, this, [this](bool active) {
        m_userInput += active ? 1 : -1;
    });
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // A setCurrentIndex call made outside any input handler finds the counter at 0 and emits
        // nothing.
        if (m_userInput > 0)
            emit userChangedPage(index);
    });
}

TabSheet* PageControl::addSheet(const QString& objectName, const QString& caption)
{
    // Created without a parent; addTab reparents it into the panel.
    auto* page = new TabSheet(objectName);
    addTab(page, caption);
    return page;
}

TabSheet* PageControl::sheet(int index) const
{
    // Null when the index is out of range or the page is not a TabSheet.
    return qobject_cast<TabSheet*>(widget(index));
}

int PageControl::indexOfSheet(const QString& objectName) const
{
    // The first page with that object name wins; -1 when none has it.
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == objectName)
            return i;
    }
    return -1;
}

void PageControl::installTabPainter()
{
    m_tabBar->installTabPainter();
    // The panel's own paintEvent depends on the same flag, so it is repainted as well.
    update();
}

void PageControl::paintEvent(QPaintEvent* event)
{
    if (!m_tabBar->tabPainterInstalled()) {
        QTabWidget::paintEvent(event);
        return;
    }
    // The strip beside the tabs, with the frame line continued to the right edge.
    QPainter painter(this);
    // Fills the whole panel; the pages and the bar, as child widgets, paint over their own parts.
    painter.fillRect(rect(), kStripColour);
    // The bar's bottom row in panel coordinates, so this line continues the bar's frame line to
    // the right edge.
    const int frameLine = m_tabBar->geometry().bottom();
    painter.setPen(Qt::white);
    painter.drawLine(0, frameLine, width() - 1, frameLine);
}

void PageControl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab are the user's too.
    ++m_userInput;
    QTabWidget::keyPressEvent(event);
    // Lowered only after the base handler returns, so any page change it makes counts as the
    // user's.
    --m_userInput;
}

} // namespace morvane
