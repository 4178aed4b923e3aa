/*
 * A scrollable grid of captioned thumbnails painted straight onto the viewport, with no, single or
 * multiple selection driven by clicks, a dragged rubber band and the arrow, page, Home and End
 * keys. Each item lives in `State::entries` beside a copy scaled to the cell's image area at the
 * screen's pixel density; `rescale` refreshes that copy when an item is added, the cell size
 * changes or the font or screen changes. Layout is plain arithmetic: `contentCellRect` places a
 * cell in content coordinates, `cellRect` and `indexAt` convert through the vertical scroll value,
 * and `relayout` sets the scroll range from the row count. `paintEvent` redraws only the exposed
 * rows over a cached gradient, and mouse and key handlers change selection, then emit
 * `selectionChanged` and, for clicks and Single-mode key moves, `itemPicked`.
 */
#include "library/ThumbnailView.h"

#include "common/Error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// With three 90-pixel columns the grid is 3 * 90 + 2 * 6 = 282 pixels wide.
constexpr int kSpacing = 6;      // between cells and around the grid
constexpr int kImageMargin = 4;  // between a cell's edge and its image area
constexpr int kCaptionPadding = 4;

// One per item, at the item's index; its selection flag moves with it when items are reordered.
struct Entry {
    ThumbnailView::Item item;
    QImage scaled; // the image fitted to the cell's image area; null for the placeholder
    bool selected = false;
};

} // namespace

// `current` is where key moves start from and `anchor` is where a Shift range extends from; -1
// means none, and both reset to -1 in `clear`.
struct ThumbnailView::State {
    QColor gradientStart{0xAD, 0xD8, 0xE6};
    QColor gradientEnd{0x42, 0x96, 0xE7};
    QColor cellBackground{0xC0, 0xC0, 0xC0};
    QColor cellBorder{0x80, 0x80, 0x80};
    QColor selectedBackground{0xAD, 0xD8, 0xE6};
    QColor selectedText{0xFF, 0x00, 0x00};
    QColor frameColour{0xC0, 0xC0, 0xC0};
    bool imageFrame = true;
    Selection mode = Selection::Single;
    QSize cell{90, 90};
    int columns = 3;

    std::vector<Entry> entries;
    int current = -1;
    int anchor = -1;

    // Mouse gesture in progress.
    bool pressed = false;
    // The cell under the press, or -1; a release counts as a click only over this same cell.
    int pressIndex = -1;
    QPoint pressPos;      // content coordinates
    bool rubberBand = false;
    QRect band;           // content coordinates

    // A null image here makes `paintEvent` build the gradient again, since its size no longer
    // matches the viewport.
    QImage background;    // the gradient at the viewport's size
};

ThumbnailView::ThumbnailView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<State>())
{
    // The column count is fixed and the grid is centred, so only vertical scrolling is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // `paintEvent` covers the whole viewport with the gradient, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
    // Sets the scroll range for the empty list.
    relayout();
}

ThumbnailView::~ThumbnailView() = default;

// ---- look -----------------------------------------------------------------

void ThumbnailView::setGradientColours(const QColor& start, const QColor& end)
{
    d->gradientStart = start;
    d->gradientEnd = end;
    d->background = QImage();
    viewport()->update();
}

void ThumbnailView::setCellBackground(const QColor& colour)
{
    d->cellBackground = colour;
    viewport()->update();
}

void ThumbnailView::setCellBorderColour(const QColor& colour)
{
    d->cellBorder = colour;
}

QColor ThumbnailView::cellBorderColour() const { return d->cellBorder; }

void ThumbnailView::setSelectedTextBackground(const QColor& colour)
{
    d->selectedBackground = colour;
    viewport()->update();
}

void ThumbnailView::setSelectedTextColour(const QColor& colour)
{
    d->selectedText = colour;
    viewport()->update();
}

void ThumbnailView::setImageFrame(bool drawFrame)
{
    d->imageFrame = drawFrame;
    viewport()->update();
}

void ThumbnailView::setSelectionMode(Selection mode)
{
    d->mode = mode;
    // A press made before the switch no longer counts: its release finds `pressed` false and is
    // ignored.
    d->pressed = false;
    d->rubberBand = false;
    // In None mode the view takes no focus, so it gets no keys from focus changes.
    setFocusPolicy(mode == Selection::None ? Qt::NoFocus : Qt::WheelFocus);
    if (mode == Selection::Single) {
        // Keep at most one selected item.
        const QList<int> selected = selectedIndexes();
        // The lowest selected index stays selected; the others are cleared.
        for (int i = 1; i < selected.size(); ++i)
            d->entries[size_t(selected[i])].selected = false;
        if (selected.size() > 1)
            emit selectionChanged();
    }
    viewport()->update();
}

ThumbnailView::Selection ThumbnailView::selectionMode() const { return d->mode; }

// ---- size and layout ------------------------------------------------------

void ThumbnailView::setThumbnailSize(int side)
{
    setThumbnailSize(side, side);
}

void ThumbnailView::setThumbnailSize(int width, int height)
{
    // A non-positive width or height becomes 1.
    const QSize size(std::max(1, width), std::max(1, height));
    if (size == d->cell)
        return;
    d->cell = size;
    // The scaled copies depend on the cell's image area, so they are rebuilt before the layout.
    rescaleAll();
    relayout();
}

int ThumbnailView::thumbnailSize() const { return d->cell.width(); }
QSize ThumbnailView::cellSize() const { return d->cell; }

QSize ThumbnailView::imageBox() const
{
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    // A 90x90 cell with a 16-pixel font has a 20-pixel caption, so an 82x66 image area; at a pixel
    // ratio of 2 the box is 164x132.
    return imageArea(QRect(QPoint(0, 0), d->cell)).size() * dpr;
}

void ThumbnailView::setColumns(int columns)
{
    d->columns = std::max(1, columns);
    relayout();
}

int ThumbnailView::columns() const { return d->columns; }

int ThumbnailView::captionHeight() const
{
    return fontMetrics().height() + kCaptionPadding;
}

QRect ThumbnailView::imageArea(const QRect& cell) const
{
    // Inset by the margin on the left, top and right; the caption takes the bottom with no extra
    // margin.
    QRect area = cell.adjusted(kImageMargin, kImageMargin, -kImageMargin, -captionHeight());
    // For a cell too small for the margins, the area spans the cell's width from its top, above
    // the caption, at least 1x1.
    if (area.width() < 1 || area.height() < 1)
        area = QRect(cell.topLeft(), QSize(std::max(1, cell.width()), std::max(1, cell.height() - captionHeight())));
    return area;
}

int ThumbnailView::gridLeft() const
{
    const int gridWidth = d->columns * d->cell.width() + (d->columns - 1) * kSpacing;
    // A 282-pixel grid in a 400-pixel viewport starts at (400 - 282) / 2 = 59; in a 290-pixel one
    // the centring gives 4, so `kSpacing` wins.
    return std::max(kSpacing, (viewport()->width() - gridWidth) / 2);
}

QRect ThumbnailView::contentCellRect(int index) const
{
    // Items run row by row, left to right.
    const int row = index / d->columns;
    const int column = index % d->columns;
    return QRect(gridLeft() + column * (d->cell.width() + kSpacing),
                 kSpacing + row * (d->cell.height() + kSpacing),
                 d->cell.width(), d->cell.height());
}

QRect ThumbnailView::cellRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    // Shifts by the scroll value into viewport coordinates; an index out of range gives a null
    // rectangle.
    return contentCellRect(index).translated(0, -verticalScrollBar()->value());
}

int ThumbnailView::indexAt(const QPoint& viewportPoint) const
{
    const QPoint p = viewportPoint + QPoint(0, verticalScrollBar()->value());
    const int x = p.x() - gridLeft();
    const int y = p.y() - kSpacing;
    // Left of the grid or within the top spacing.
    if (x < 0 || y < 0)
        return -1;
    const int pitchX = d->cell.width() + kSpacing;
    const int pitchY = d->cell.height() + kSpacing;
    const int column = x / pitchX;
    const int row = y / pitchY;
    // Points in the gaps between cells hit nothing: with 90-pixel cells the pitch is 96, so x =
    // 185 is column 1 at offset 89 (inside), while x = 187 has offset 91 and falls in the gap.
    if (column >= d->columns || x % pitchX >= d->cell.width() || y % pitchY >= d->cell.height())
        return -1;
    // Computed in 64 bits, then checked against the item count.
    const qint64 index = qint64(row) * d->columns + column;
    return index < count() ? int(index) : -1;
}

void ThumbnailView::relayout()
{
    // Rows round up: 7 items in 3 columns make 3 rows, 6 + 3 * 96 = 294 pixels high with 90-pixel
    // cells.
    const int rows = (count() + d->columns - 1) / d->columns;
    const int contentHeight = rows == 0 ? 0 : kSpacing + rows * (d->cell.height() + kSpacing);
    QScrollBar* bar = verticalScrollBar();
    // The range is 0 whenever the content fits in the viewport.
    bar->setRange(0, std::max(0, contentHeight - viewport()->height()));
    bar->setPageStep(std::max(1, viewport()->height()));
    // One scroll step is a third of a row's pitch.
    bar->setSingleStep(std::max(1, (d->cell.height() + kSpacing) / 3));
    viewport()->update();
}

void ThumbnailView::rescale(int index)
{
    Entry& entry = d->entries[size_t(index)];
    // A null image leaves a null scaled copy, which `paintEvent` draws as the placeholder.
    if (entry.item.image.isNull()) {
        entry.scaled = QImage();
        return;
    }
    // Scaled for the screen's pixel density, drawn at the cell's logical size.
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    const QSize area = imageBox();
    // A 400x300 image in a 164x132 box becomes 164x123; the 1x1 floor keeps very thin images from
    // scaling to nothing.
    const QSize fitted = entry.item.image.size().scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Keeps an alpha channel only when the source has one.
    const QImage::Format format = entry.item.image.hasAlphaChannel()
        ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    entry.scaled = entry.item.image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(format);
    // With the ratio set, the 164x123 copy is laid out as 82x62 logical pixels.
    entry.scaled.setDevicePixelRatio(dpr);
}

void ThumbnailView::rescaleAll()
{
    for (int i = 0; i < count(); ++i)
        rescale(i);
}

void ThumbnailView::scrollToItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Widened by the spacing above and below so the gap around the cell is shown too.
    const QRect r = contentCellRect(index).adjusted(0, -kSpacing, 0, kSpacing);
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int bottom = top + viewport()->height();
    // Scrolls only as far as needed: up to the cell's top, or down until its bottom meets the
    // viewport's bottom.
    if (r.top() < top)
        bar->setValue(r.top());
    else if (r.bottom() + 1 > bottom)
        bar->setValue(r.bottom() + 1 - viewport()->height());
}

// ---- contents -------------------------------------------------------------

void ThumbnailView::clear()
{
    // Looked up before the entries go, so the signal fires only when a selection was lost.
    const bool hadSelection = !selectedIndexes().isEmpty();
    d->entries.clear();
    d->current = -1;
    d->anchor = -1;
    d->pressed = false;
    d->rubberBand = false;
    verticalScrollBar()->setValue(0);
    relayout();
    if (hadSelection)
        emit selectionChanged();
}

void ThumbnailView::append(Item item)
{
    d->entries.push_back(Entry{std::move(item), QImage(), false});
    // Each new item gets its scaled copy at once; it starts unselected.
    rescale(count() - 1);
    relayout();
}

void ThumbnailView::setItems(std::vector<Item> items)
{
    // Emits `selectionChanged` if something was selected; the new items start unselected.
    clear();
    d->entries.reserve(items.size());
    for (Item& item : items) {
        d->entries.push_back(Entry{std::move(item), QImage(), false});
        rescale(count() - 1);
    }
    relayout();
}

int ThumbnailView::count() const { return int(d->entries.size()); }

const ThumbnailView::Item& ThumbnailView::item(int index) const
{
    // Throws `Error` for an index outside the list.
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("The thumbnail list has no item %1").arg(index));
    return d->entries[size_t(index)].item;
}

std::vector<ThumbnailView::Item> ThumbnailView::items() const
{
    std::vector<Item> result;
    result.reserve(d->entries.size());
    for (const Entry& entry : d->entries)
        result.push_back(entry.item);
    return result;
}

void ThumbnailView::moveItem(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count())
        throw Error(QStringLiteral("Cannot move thumbnail %1 to %2 in a list of %3")
                        .arg(from).arg(to).arg(count()));
    if (from == to)
        return;
    // Maps an old index to its new place: moving 1 to 4 puts item 1 at 4 and shifts items 2 to 4
    // down to 1 to 3.
    auto remap = [from, to](int i) {
        if (i == from)
            return to;
        if (from < to && i > from && i <= to)
            return i - 1;
        if (to < from && i >= to && i < from)
            return i + 1;
        return i;
    };
    auto first = d->entries.begin();
    // Each rotation moves one entry and shifts the ones between by one place, as `remap` does.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    // The current item and the anchor follow their items.
    if (d->current >= 0)
        d->current = remap(d->current);
    if (d->anchor >= 0)
        d->anchor = remap(d->anchor);
    // The count is unchanged, so the layout stays and only a repaint is needed.
    viewport()->update();
}

// ---- selection ------------------------------------------------------------

QList<int> ThumbnailView::selectedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < count(); ++i) {
        if (d->entries[size_t(i)].selected)
            result.append(i);
    }
    return result;
}

bool ThumbnailView::isSelected(int index) const
{
    return index >= 0 && index < count() && d->entries[size_t(index)].selected;
}

void ThumbnailView::setSelected(int index, bool selected)
{
    if (index < 0 || index >= count())
        return;
    // Outside Multiple mode, selecting an item first clears every other one; deselecting leaves
    // the current item and anchor alone.
    if (selected && d->mode != Selection::Multiple) {
        for (Entry& e : d->entries)
            e.selected = false;
    }
    d->entries[size_t(index)].selected = selected;
    if (selected) {
        d->current = index;
        d->anchor = index;
    }
    viewport()->update();
    // Emitted on every call, whether or not the flag changed.
    emit selectionChanged();
}

void ThumbnailView::clearSelection()
{
    bool changed = false;
    for (Entry& e : d->entries) {
        changed = changed || e.selected;
        e.selected = false;
    }
    viewport()->update();
    if (changed)
        emit selectionChanged();
}

int ThumbnailView::currentIndex() const { return d->current; }

// Neither repaints nor emits; its callers do both.
void ThumbnailView::selectOnly(int index)
{
    for (int i = 0; i < count(); ++i)
        d->entries[size_t(i)].selected = (i == index);
    d->current = index;
    d->anchor = index;
}

// Selects `from` to `to` inclusive, in either order; the current item moves to `to` while the
// anchor is left for the caller to set.
void ThumbnailView::selectRange(int from, int to, bool keepOthers)
{
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    for (int i = 0; i < count(); ++i) {
        Entry& e = d->entries[size_t(i)];
        if (i >= lo && i <= hi)
            e.selected = true;
        else if (!keepOthers)
            e.selected = false;
    }
    d->current = to;
}

// ---- mouse and keyboard ---------------------------------------------------

void ThumbnailView::mousePressEvent(QMouseEvent* event)
{
    // Ignored events go on to the parent.
    if (d->mode == Selection::None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    d->pressed = true;
    d->pressIndex = indexAt(pos);
    // Kept in content coordinates so the band stays right if the view scrolls during the drag.
    d->pressPos = pos + QPoint(0, verticalScrollBar()->value());
    d->rubberBand = false;
    event->accept();
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    // A rubber band is only drawn in Multiple mode.
    if (!d->pressed || d->mode != Selection::Multiple)
        return;
    const QPoint pos = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    // The drag becomes a band once the pointer has moved the platform's drag distance, measured as
    // a Manhattan length.
    if (!d->rubberBand && (pos - d->pressPos).manhattanLength() >= QApplication::startDragDistance())
        d->rubberBand = true;
    if (d->rubberBand) {
        // Normalized so a drag up or to the left still gives a valid rectangle.
        d->band = QRect(d->pressPos, pos).normalized();
        viewport()->update();
    }
}

void ThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!d->pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    d->pressed = false;
    const Qt::KeyboardModifiers mods = event->modifiers();

    if (d->rubberBand) {
        // The selection of a dragged rectangle is made on release; with Ctrl
        // it adds to the selection.
        d->rubberBand = false;
        for (int i = 0; i < count(); ++i) {
            Entry& e = d->entries[size_t(i)];
            // A cell the band only partly covers counts as inside.
            const bool inside = contentCellRect(i).intersects(d->band);
            if (inside)
                e.selected = true;
            else if (!(mods & Qt::ControlModifier))
                e.selected = false;
        }
        viewport()->update();
        // A band selection emits no `itemPicked`.
        emit selectionChanged();
        return;
    }

    const int index = indexAt(event->position().toPoint());
    // A release over another cell or a gap cancels the click; the gesture still ends.
    if (index < 0 || index != d->pressIndex)
        return;

    if (d->mode == Selection::Single) {
        selectOnly(index);
    } else if (mods & Qt::ShiftModifier) {
        // With no anchor yet, the range is the clicked item alone.
        const int anchor = d->anchor >= 0 ? d->anchor : index;
        // With Ctrl as well, items outside the range stay selected.
        selectRange(anchor, index, mods & Qt::ControlModifier);
        // The anchor stays put for further Shift-clicks; it becomes the clicked item when there
        // was none.
        d->anchor = anchor;
    } else if (mods & Qt::ControlModifier) {
        Entry& e = d->entries[size_t(index)];
        e.selected = !e.selected;
        d->current = index;
        d->anchor = index;
    } else {
        selectOnly(index);
    }
    viewport()->update();
    emit selectionChanged();
    // Every click on a cell is a pick, a Ctrl-click too: the pages act on
    // the clicked item (the photo page places it, the gallery reopens it).
    emit itemPicked(index);
}

void ThumbnailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two clicks; the second press arrives here.
    mousePressEvent(event);
}

void ThumbnailView::moveCurrentByKey(int target, Qt::KeyboardModifiers modifiers)
{
    // Keeps the target in the list, so Left on the first item stays at 0; `keyPressEvent` makes
    // sure the list is not empty.
    target = std::clamp(target, 0, count() - 1);
    const int before = d->current;
    // Shift extends a range from the anchor in Multiple mode; otherwise the target becomes the
    // only selected item.
    if (d->mode == Selection::Multiple && (modifiers & Qt::ShiftModifier)) {
        const int anchor = d->anchor >= 0 ? d->anchor : target;
        selectRange(anchor, target, false);
        d->anchor = anchor;
    } else {
        // A key that stays on the selected current item, such as Home on the first item, changes
        // nothing and emits nothing.
        if (target == before && isSelected(target))
            return;
        selectOnly(target);
    }
    scrollToItem(target);
    viewport()->update();
    emit selectionChanged();
    // Only in Single mode does a key move count as a pick, like a click.
    if (d->mode == Selection::Single)
        emit itemPicked(target);
}

void ThumbnailView::keyPressEvent(QKeyEvent* event)
{
    if (d->mode == Selection::None || count() == 0) {
        event->ignore();
        return;
    }
    const int cur = d->current;
    const int columns = d->columns;
    // A 300-pixel viewport with a 96-pixel pitch pages by 3 rows.
    const int rowsPerPage = std::max(1, viewport()->height() / (d->cell.height() + kSpacing));
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left: target = cur < 0 ? 0 : cur - 1; break;
    case Qt::Key_Right: target = cur < 0 ? 0 : cur + 1; break;
    // Up and Down stay put when no row lies in that direction.
    case Qt::Key_Up: target = cur < 0 ? 0 : (cur - columns >= 0 ? cur - columns : cur); break;
    case Qt::Key_Down: target = cur < 0 ? 0 : (cur + columns < count() ? cur + columns : cur); break;
    // Stays in the same column: from item 10 with 3 columns and 3 rows a page, 10 - 9 = 1, which
    // is also 10 % 3, the top row's cell.
    case Qt::Key_PageUp: target = cur < 0 ? 0 : std::max(cur % columns, cur - rowsPerPage * columns); break;
    case Qt::Key_PageDown: {
        if (cur < 0) { target = 0; break; }
        target = cur + rowsPerPage * columns;
        // Steps back whole rows to stay in the list and the column: with 12 items, item 7 plus 9
        // is 16, then 13, then 10.
        while (target >= count())
            target -= columns;
        target = std::max(target, cur);
        break;
    }
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count() - 1; break;
    default:
        // Other keys go to the scroll area.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    moveCurrentByKey(target, event->modifiers());
}

void ThumbnailView::wheelEvent(QWheelEvent* event)
{
    // Scrolling only; it works in every selection mode.
    QAbstractScrollArea::wheelEvent(event);
}

void ThumbnailView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The gradient must fit the new size, and the scroll range and page step depend on the
    // viewport's height.
    d->background = QImage();
    relayout();
}

void ThumbnailView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A font change alters the caption height and so the image area; a screen change may alter the
    // pixel ratio.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) {
        rescaleAll();
        relayout();
    }
}

// ---- painting -------------------------------------------------------------

void ThumbnailView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QSize vsize = viewport()->size();
    // Rebuilt only when the viewport's size has changed; an empty viewport keeps the old image.
    if (d->background.size() != vsize && !vsize.isEmpty()) {
        d->background = QImage(vsize, QImage::Format_RGB32);
        QPainter bg(&d->background);
        QLinearGradient gradient(0, 0, 0, vsize.height());
        gradient.setColorAt(0, d->gradientStart);
        gradient.setColorAt(1, d->gradientEnd);
        bg.fillRect(d->background.rect(), gradient);
    }
    painter.drawImage(0, 0, d->background);

    const int scroll = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    const int pitchY = d->cell.height() + kSpacing;
    // The rows the exposed rectangle touches, in content coordinates: with scroll 200, an exposed
    // band 0 to 299 and a 96-pixel pitch, rows (0 + 200 - 6) / 96 = 2 to (299 + 200 - 6) / 96 = 5.
    const int firstRow = std::max(0, (exposed.top() + scroll - kSpacing) / pitchY);
    const int lastRow = (exposed.bottom() + scroll - kSpacing) / pitchY;
    const int captionH = captionHeight();
    const QFontMetrics fm = fontMetrics();

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < d->columns; ++column) {
            const qint64 index64 = qint64(row) * d->columns + column;
            // Ends this row; any later row also starts past the end and stops at once.
            if (index64 >= count())
                break;
            const int index = int(index64);
            const Entry& entry = d->entries[size_t(index)];
            const QRect cell = contentCellRect(index).translated(0, -scroll);
            if (!cell.intersects(exposed))
                continue;

            painter.fillRect(cell, entry.selected ? d->selectedBackground : d->cellBackground);

            const QRect area = imageArea(cell);
            QRect imageRect;
            if (entry.scaled.isNull()) {
                // The placeholder: a grey question mark on white.
                const int side = std::min(area.width(), area.height());
                imageRect = QRect(0, 0, side, side);
                imageRect.moveCenter(area.center());
                painter.fillRect(imageRect, Qt::white);
                QFont mark = font();
                mark.setBold(true);
                mark.setPixelSize(std::max(6, side * 2 / 3));
                painter.setFont(mark);
                painter.setPen(QColor(0x80, 0x80, 0x80));
                painter.drawText(imageRect, Qt::AlignCenter, QStringLiteral("?"));
                // Captions use the widget's own font again.
                painter.setFont(font());
            } else {
                // Centred by its logical size, not its pixel size.
                imageRect = QRect(QPoint(0, 0), entry.scaled.deviceIndependentSize().toSize());
                imageRect.moveCenter(area.center());
                painter.drawImage(imageRect.topLeft(), entry.scaled);
            }
            if (d->imageFrame) {
                painter.setPen(d->frameColour);
                painter.setBrush(Qt::NoBrush);
                // Widened up and left by one so the one-pixel outline runs around the image
                // instead of over its first row and column.
                painter.drawRect(imageRect.adjusted(-1, -1, 0, 0));
            }

            // The caption strip runs along the cell's bottom, inset 2 pixels at each side.
            const QRect captionRect(cell.left() + 2, cell.bottom() + 1 - captionH,
                                    cell.width() - 4, captionH);
            painter.setPen(entry.selected ? d->selectedText : QColor(Qt::black));
            // Too long a caption is cut at the right with an ellipsis.
            painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignVCenter,
                             fm.elidedText(entry.item.caption, Qt::ElideRight, captionRect.width()));
        }
    }

    if (d->rubberBand) {
        // The band is kept in content coordinates, so it moves with the scroll.
        const QRect band = d->band.translated(0, -scroll);
        painter.setPen(QColor(0x1F, 0x3A, 0x5F));
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 60));
        // Shrunk by one so the outline stays inside the band's rectangle.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
}

} // namespace morvane
