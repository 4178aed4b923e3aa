/*
 * Paints the composition's layers, their frames and grips, the selection's moving outline and a
 * hint box over a cached gradient, using view = (photo − origin) × zoom / 100. Each layer is drawn
 * from a LayerCache that is rebuilt only when the source's cache key, its shown size, the zoom or
 * the display tone changes. A result that would be too large is drawn scaled by the painter
 * instead. In before/after mode paintView hands the scaled pictures to paintBeforeAfter in place
 * of the layer, frame, selection and hint passes. A timer steps the outline's dash phase and
 * repaints only around the selection.
 */
#include "canvas/CanvasView.h"

#include "canvas/Composition.h"
#include "canvas/Selection.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <array>
#include <cmath>

namespace morvane {

namespace {

// Layers scaled larger than this (in pixels) are not cached: they are drawn
// from the source with the painter's scaling, over the visible part only.
constexpr qint64 kMaxCachedPixels = qint64(4096) * 4096;

// The selection outline's dashes move one step this often.
constexpr int kOutlineStepMs = 120;
// Length of each dash and of each gap, in screen pixels because the outline pen is cosmetic.
constexpr int kOutlineDash = 4;

// What one layer was last drawn from; the key fields decide whether refreshCache can return at
// once.
struct LayerCache {
    // QImage::cacheKey of the source, which changes when the image's pixels change, so it stands
    // for the content.
    qint64 sourceKey = 0;
    QSize shown;
    double zoom = 0;
    QSize scaledSize;  // the size the layer covers on screen
    bool direct = false;    // too large to cache: draw `image` with a scale
    bool useSource = false; // already the right size and format: draw the layer itself
    DisplayTone tone;
    QImage image;           // premultiplied for fast drawing
};

QSize scaledSize(QSize shown, double zoom)
{
    // Rounded to the nearest pixel and at least 1: 801×600 shown at 150% gives 1202×900, and a
    // tiny layer at a low zoom still gets one pixel.
    const double f = zoom / 100.0;
    return QSize(std::max(1, int(std::lround(shown.width() * f))),
                 std::max(1, int(std::lround(shown.height() * f))));
}

// Brings `cache` up to date with `source` shown at `shown` and `zoom`.
void refreshCache(LayerCache& cache, const QImage& source, QSize shown, double zoom, const DisplayTone& tone)
{
    // All four must match for the cached picture to still be right; the tone belongs in the key
    // because it is baked into the picture.
    if (cache.sourceKey == source.cacheKey() && cache.shown == shown && cache.zoom == zoom
        && cache.tone == tone)
        return;
    cache.tone = tone;
    cache.sourceKey = source.cacheKey();
    cache.shown = shown;
    cache.zoom = zoom;
    cache.scaledSize = scaledSize(shown, zoom);
    // Pictures without alpha become RGB32, which draws without blending.
    const QImage::Format format = source.hasAlphaChannel()
        ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const qint64 pixels = qint64(cache.scaledSize.width()) * cache.scaledSize.height();
    // Above 4096×4096 scaled pixels, the cache keeps the source at its own size and the painter
    // scales it. For example, 2000×1500 at 400% is 8000×6000, or 48 million pixels, so it is drawn
    // direct.
    cache.direct = pixels > kMaxCachedPixels;
    // Holding no reference to the layer's own pixels keeps in-place edits
    // of the layer from copying the whole image.
    cache.useSource = tone.isNeutral() && cache.scaledSize == source.size() && source.format() == format;
    if (cache.useSource)
        cache.image = QImage();
    else if (cache.direct || cache.scaledSize == source.size())
        cache.image = applyDisplayTone(source, tone).convertToFormat(format);
    else
        cache.image = applyDisplayTone(source.scaled(cache.scaledSize, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation),
                                       tone)
                          .convertToFormat(format);
}

} // namespace

struct CanvasView::State {
    // Default top and bottom gradient colours, used until setGradientColours.
    QColor start{0xAD, 0xD8, 0xE6};
    QColor end{0x42, 0x96, 0xE7};
    double zoom = 100.0;
    QPointF origin{0, 0};
    // One cache per drawn layer; paintView draws at most the first two layers.
    std::array<LayerCache, 2> caches;
    LayerCache placedCache; // the photo as placed, for the before side
    std::array<DisplayTone, 2> tones;
    QImage background; // the gradient at the widget's size
    QString hint;
    QPoint hintAt;
    bool outlineShown = true;
    bool beforeAfter = false;
    double dividerPhotoX = 0;
    // Dash offset of the selection outline, stepped by advanceOutline.
    int outlinePhase = 0;
    QTimer outlineTimer;
};

CanvasView::CanvasView(Composition& composition, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<State>())
    , m_composition(composition)
{
    // paintView covers the whole widget with the background image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Any composition change repaints the view; the caches notice changed images through their
    // cache keys.
    connect(&m_composition, &Composition::changed, this, qOverload<>(&QWidget::update));
    d->outlineTimer.setInterval(kOutlineStepMs);
    connect(&d->outlineTimer, &QTimer::timeout, this, &CanvasView::advanceOutline);
    // Runs for the widget's life; advanceOutline returns early when there is no outline to move.
    d->outlineTimer.start();
}

CanvasView::~CanvasView() = default;

void CanvasView::setGradientColours(const QColor& start, const QColor& end)
{
    d->start = start;
    d->end = end;
    // Dropped so the next paint renders the gradient in the new colours.
    d->background = QImage();
    update();
}

QColor CanvasView::gradientStart() const { return d->start; }
QColor CanvasView::gradientEnd() const { return d->end; }

double CanvasView::zoom() const { return d->zoom; }

void CanvasView::setZoom(double percent)
{
    // Written as !(percent > 0) so NaN is refused too; an unchanged zoom emits no zoomChanged.
    if (!(percent > 0) || !std::isfinite(percent) || percent == d->zoom)
        return;
    d->zoom = percent;
    update();
    emit zoomChanged(percent);
}

void CanvasView::fitToView()
{
    const QSize shown = m_composition.photo().shownSize();
    if (shown.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // The smaller ratio fits both sides: an 800×600 view and a 1600×900 photo give min(0.5, 0.667)
    // × 100 = 50%.
    const double fit = std::min(double(width()) / shown.width(),
                                double(height()) / shown.height()) * 100.0;
    // The photo's position goes to the top-left corner.
    d->origin = QPointF(m_composition.photo().position);
    setZoom(fit);
    // setZoom does not repaint when the fit equals the current zoom, but the origin may still have
    // moved.
    update();
}

void CanvasView::zoomAt(const QPointF& photoPoint, double percent, bool centred)
{
    if (!(percent > 0) || !std::isfinite(percent))
        return;
    // The screen spot is taken at the old zoom, before setZoom changes it.
    const QPointF screen = centred ? QPointF(width() / 2.0, height() / 2.0)
                                   : photoToView(photoPoint);
    // Chosen so photoToView(photoPoint) equals `screen` at the new zoom: keeping point (400, 300)
    // at screen (200, 150) at 200% gives origin (300, 225).
    d->origin = photoPoint - screen * (100.0 / percent);
    setZoom(percent);
    update();
}

QPointF CanvasView::viewOrigin() const { return d->origin; }

void CanvasView::setViewOrigin(const QPointF& photoPoint)
{
    if (photoPoint == d->origin)
        return;
    d->origin = photoPoint;
    update();
}

QPointF CanvasView::viewToPhoto(const QPointF& viewPoint) const
{
    // Inverse of photoToView: at 200% with origin (10, 0), view x 100 is photo x 60.
    return viewPoint * (100.0 / d->zoom) + d->origin;
}

QPointF CanvasView::photoToView(const QPointF& photoPoint) const
{
    return (photoPoint - d->origin) * (d->zoom / 100.0);
}

QRectF CanvasView::layerViewRect(int index) const
{
    return QRectF(layerScreenRect(index));
}

QRect CanvasView::layerScreenRect(int index) const
{
    // Whole screen pixels, as the layer is drawn: the top-left corner
    // rounded, the size that of the scaled image.
    const Layer& layer = m_composition.layer(index);
    const QPointF topLeft = photoToView(QPointF(layer.position));
    return QRect(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))),
                 scaledSize(layer.shownSize(), d->zoom));
}

QTransform CanvasView::layerToView(int index) const
{
    const Layer& layer = m_composition.layer(index);
    const QSize shown = layer.shownSize();
    const double f = d->zoom / 100.0;
    // Maps image pixels to the shown size on each axis, guarded against a zero-sized image: a
    // 1000-pixel-wide image shown 500 wide at 200% maps one image pixel to one screen pixel.
    const double sx = layer.image.width() > 0 ? double(shown.width()) / layer.image.width() : 1.0;
    const double sy = layer.image.height() > 0 ? double(shown.height()) / layer.image.height() : 1.0;
    const QPointF at = photoToView(QPointF(layer.position));
    // QTransform products apply left to right: the layer is first scaled and placed on screen,
    // then turned about its middle.
    return QTransform(sx * f, 0, 0, sy * f, at.x(), at.y()) * layerScreenTurn(index);
}

QTransform CanvasView::layerScreenTurn(int index) const
{
    const Layer& layer = m_composition.layer(index);
    if (!layer.turned())
        return {};
    // The turn pivots on the centre of the rounded screen rectangle, the same one that paintLayer
    // and paintFrame use, so the drawn picture and its grips agree.
    const QPointF centre = QRectF(layerScreenRect(index)).center();
    QTransform t;
    t.translate(centre.x(), centre.y());
    // Treated as degrees, as QTransform::rotate takes them.
    t.rotate(layer.angle);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QPointF CanvasView::turnGripCentre(int index) const
{
    const QRectF r(layerScreenRect(index));
    // The same spot paintFrame draws the grip at: kTurnGripDistance above the top middle, then
    // turned with the layer.
    return layerScreenTurn(index).map(QPointF(r.center().x(), r.top() - kTurnGripDistance));
}

void CanvasView::setHint(const QString& text, const QPoint& viewPoint)
{
    // An unchanged text and place need no repaint.
    if (text == d->hint && viewPoint == d->hintAt)
        return;
    d->hint = text;
    d->hintAt = viewPoint;
    update();
}

QString CanvasView::hint() const { return d->hint; }

void CanvasView::setSelectionOutlineShown(bool shown)
{
    if (shown == d->outlineShown)
        return;
    d->outlineShown = shown;
    update();
}

bool CanvasView::selectionOutlineShown() const { return d->outlineShown; }

void CanvasView::advanceOutline()
{
    const Selection& selection = m_composition.selection();
    if (!d->outlineShown || !selection.hasArea() || !isVisible())
        return;
    // Cycles from 0 to 7, one dash plus one gap, after which the pattern looks the same.
    d->outlinePhase = (d->outlinePhase + 1) % (2 * kOutlineDash);
    if (selection.layer() >= m_composition.layerCount())
        return;
    // Each step repaints only the selection's box on screen, grown by one at the right and bottom
    // and then by 2 pixels all round, rather than the whole view.
    const QRect bounds = layerToView(selection.layer())
                             .mapRect(QRectF(selection.bounds().adjusted(0, 0, 1, 1)))
                             .toAlignedRect();
    update(bounds.adjusted(-2, -2, 2, 2));
}

QSize CanvasView::sizeHint() const
{
    return QSize(640, 480);
}

void CanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintView(painter, rect());
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    d->background = QImage();
    QWidget::resizeEvent(event);
}

void CanvasView::paintView(QPainter& painter, const QRect& area)
{
    // A resize or new colours empty the image, and a call with another area size rebuilds it too.
    if (d->background.size() != area.size()) {
        // Rendered once per size: a full-height gradient blit is far cheaper
        // than shading every pixel on each paint.
        d->background = QImage(area.size(), QImage::Format_RGB32);
        QPainter bg(&d->background);
        QLinearGradient gradient(0, 0, 0, area.height());
        gradient.setColorAt(0, d->start);
        gradient.setColorAt(1, d->end);
        bg.fillRect(d->background.rect(), gradient);
    }
    painter.drawImage(area.topLeft(), d->background);

    painter.save();
    // Layers and overlays are placed relative to the area's corner from here on.
    painter.translate(area.topLeft());
    const int count = std::min(m_composition.layerCount(), 2);
    for (int i = count; i < 2; ++i)
        d->caches[size_t(i)] = LayerCache(); // a removed layer's pixels go at once
    if (d->beforeAfter) {
        // Layers the composition lacks become empty ScaledLayers, which paintBeforeAfter draws as
        // nothing.
        const ScaledLayer photo = count > 0 ? scaledLayer(Composition::kPhotoLayer) : ScaledLayer{};
        const ScaledLayer hair = count > 1 ? scaledLayer(Composition::kHairLayer) : ScaledLayer{};
        const ScaledLayer placed = count > 0 ? scaledPlacedPhoto() : ScaledLayer{};
        const QRect whole(QPoint(0, 0), area.size());
        // A null placed picture means the photo layer shows the photo as placed, so it serves as
        // the before side alone; otherwise the placed photo is the before side and the current
        // photo goes under the hair on the after side.
        if (placed.picture.isNull())
            paintBeforeAfter(painter, whole, photo, hair, dividerViewX());
        else
            paintBeforeAfter(painter, whole, placed, hair, dividerViewX(), photo);
        // Balances the save above; frames, selection and hint are not drawn in this mode.
        painter.restore();
        return;
    }
    // In index order, so later layers cover earlier ones.
    for (int i = 0; i < count; ++i) {
        if (m_composition.layer(i).visible)
            paintLayer(painter, i);
    }
    // A second pass, so every frame lies above all layers rather than under a later one.
    for (int i = 0; i < count; ++i) {
        const Layer& layer = m_composition.layer(i);
        if (layer.visible && layer.frame)
            paintFrame(painter, i);
    }
    paintSelection(painter);
    paintHint(painter);
    painter.restore();
}

void CanvasView::setDisplayTone(int index, const DisplayTone& tone)
{
    // Only the two drawn layers take a tone, and an equal tone skips the repaint; the new tone
    // reaches the picture at the next refreshCache because it is part of the cache key.
    if (index < 0 || index > 1 || d->tones[size_t(index)] == tone)
        return;
    d->tones[size_t(index)] = tone;
    update();
}

DisplayTone CanvasView::displayTone(int index) const
{
    return index >= 0 && index <= 1 ? d->tones[size_t(index)] : DisplayTone{};
}

void CanvasView::refreshLayerCache(int index)
{
    const Layer& layer = m_composition.layer(index);
    refreshCache(d->caches[size_t(index)], layer.image, layer.shownSize(), d->zoom, d->tones[size_t(index)]);
}


void CanvasView::paintLayer(QPainter& painter, int index)
{
    const Layer& layer = m_composition.layer(index);
    // Nothing to draw for an empty image or size, and the cache stays as it was.
    if (layer.image.isNull() || layer.shownSize().isEmpty())
        return;
    refreshLayerCache(index);
    const LayerCache& cache = d->caches[size_t(index)];

    const QPoint at = layerScreenRect(index).topLeft();
    if (layer.turned()) {
        painter.save();
        painter.setTransform(layerScreenTurn(index), true);
        // Turned pictures are smoothed, except direct ones, which stay unsmoothed as in the
        // upright direct case.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !cache.direct);
        // With useSource the cache holds no image, and the layer's own pixels are drawn.
        painter.drawImage(QRect(at, cache.scaledSize), cache.useSource ? layer.image : cache.image);
        painter.restore();
    } else if (cache.direct) {
        // Magnified far beyond the cache limit: the raster engine scales only
        // the part inside the clip, without smoothing.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(at, cache.scaledSize), cache.image);
        painter.restore();
    } else {
        // The cache is already at screen size, so it is drawn 1:1 at an integer point without
        // scaling.
        painter.drawImage(at, cache.useSource ? layer.image : cache.image);
    }
}

ScaledLayer CanvasView::scaledLayer(int index)
{
    const Layer& layer = m_composition.layer(index);
    // A hidden layer gives an empty ScaledLayer, so the before/after view leaves it out too.
    if (!layer.visible || layer.image.isNull() || layer.shownSize().isEmpty())
        return {};
    refreshLayerCache(index);
    const LayerCache& cache = d->caches[size_t(index)];
    return {cache.useSource ? layer.image : cache.image,
            QRect(layerScreenRect(index).topLeft(), cache.scaledSize), layerScreenTurn(index)};
}

ScaledLayer CanvasView::scaledPlacedPhoto()
{
    const Layer& layer = m_composition.photo();
    const QImage& placed = m_composition.placedPhoto();
    // An equal cache key means the photo layer still holds the placed pixels; the placed cache is
    // dropped to free its memory, and the caller draws the photo alone.
    if (placed.cacheKey() == layer.image.cacheKey()) {
        d->placedCache = LayerCache();
        return {};
    }
    if (!layer.visible || placed.isNull() || layer.shownSize().isEmpty())
        return {};
    LayerCache& cache = d->placedCache;
    // Kept apart from the photo's own cache so both stay valid side by side; it takes the photo
    // layer's tone and is drawn upright.
    refreshCache(cache, placed, layer.shownSize(), d->zoom, d->tones[Composition::kPhotoLayer]);
    return {cache.useSource ? placed : cache.image,
            QRect(layerScreenRect(Composition::kPhotoLayer).topLeft(), cache.scaledSize), QTransform()};
}

void CanvasView::showBeforeAfter(double dividerPhotoX)
{
    d->beforeAfter = true;
    // Also where setDividerViewX stores each new position, always with a repaint.
    d->dividerPhotoX = dividerPhotoX;
    update();
}

void CanvasView::hideBeforeAfter()
{
    if (!d->beforeAfter)
        return;
    d->beforeAfter = false;
    update();
}

bool CanvasView::beforeAfterShown() const { return d->beforeAfter; }

int CanvasView::dividerViewX() const
{
    // At 50% with origin x 100, a divider at photo x 500 falls at column 200.
    return int(std::lround(photoToView(QPointF(d->dividerPhotoX, 0)).x()));
}

void CanvasView::setDividerViewX(int x)
{
    // Converted back to photo pixels, so the divider keeps its place on the photo across zoom and
    // scroll.
    showBeforeAfter(viewToPhoto(QPointF(x, 0)).x());
}

void CanvasView::paintFrame(QPainter& painter, int index)
{
    const QRectF r = layerScreenRect(index);
    // Inset half a pixel so the 1-pixel lines fall on pixel centres and stay sharp when the layer
    // is not turned.
    const QRectF outline = r.adjusted(0.5, 0.5, -0.5, -0.5);
    const Layer& layer = m_composition.layer(index);

    painter.save();
    painter.setTransform(layerScreenTurn(index), true);
    // Antialiased only when turned, where edges cross pixels anyway.
    painter.setRenderHint(QPainter::Antialiasing, layer.turned());
    if (index == Composition::kHairLayer) {
        // The turn grip on its stalk above the top edge.
        const QPointF top(r.center().x(), r.top());
        const QPointF grip(top.x(), top.y() - kTurnGripDistance);
        painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1));
        // The stalk stops at the circle's bottom edge.
        painter.drawLine(top, grip + QPointF(0, kTurnGripRadius));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(QColor(0xFF, 0xD2, 0x4A));
        painter.drawEllipse(grip, kTurnGripRadius, kTurnGripRadius);
        // Back to the frame's own setting for the outline and the grips.
        painter.setRenderHint(QPainter::Antialiasing, layer.turned());
    }
    // A dark line with a white dash over it stays visible on any picture.
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    QPen dash(Qt::white, 1, Qt::CustomDashLine);
    dash.setDashPattern({4, 4});
    painter.setPen(dash);
    painter.drawRect(outline);

    const double half = kGripSize / 2.0;
    // Corners and edge middles give eight grips; the centre is skipped.
    const double xs[3] = {r.left(), r.center().x(), r.right()};
    const double ys[3] = {r.top(), r.center().y(), r.bottom()};
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1));
    painter.setBrush(Qt::white);
    for (int ix = 0; ix < 3; ++ix) {
        for (int iy = 0; iy < 3; ++iy) {
            if (ix == 1 && iy == 1)
                continue;
            // Floored and shifted half a pixel with size kGripSize − 1, so each stroked square
            // covers exactly kGripSize whole pixels, 7 here.
            const QRectF grip(std::floor(xs[ix] - half) + 0.5, std::floor(ys[iy] - half) + 0.5,
                              kGripSize - 1, kGripSize - 1);
            painter.drawRect(grip);
        }
    }
    painter.restore();
}

void CanvasView::paintSelection(QPainter& painter)
{
    const Selection& selection = m_composition.selection();
    // Nothing is drawn for an empty selection or for one on a layer the composition no longer has.
    if (!d->outlineShown || selection.isEmpty() || selection.layer() >= m_composition.layerCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Selection coordinates are layer pixels, so the layer's transform places them, turn included.
    painter.setTransform(layerToView(selection.layer()), true);
    // Width 0 makes a cosmetic pen: one screen pixel wide whatever the zoom.
    QPen dark(Qt::black, 0);
    QPen dash(Qt::white, 0, Qt::CustomDashLine);
    dash.setDashPattern({double(kOutlineDash), double(kOutlineDash)});
    // The phase that the timer advances slides the white dashes along the black line.
    dash.setDashOffset(d->outlinePhase);
    for (const QPen& pen : {dark, dash}) {
        painter.setPen(pen);
        // An unfinished lasso shows its open path; otherwise the selection's outline segments are
        // drawn.
        if (selection.lassoInProgress())
            painter.drawPolyline(selection.lassoPoints());
        else
            painter.drawLines(selection.outline());
    }
    painter.restore();
}

void CanvasView::paintHint(QPainter& painter)
{
    if (d->hint.isEmpty())
        return;
    painter.save();
    const QFontMetrics metrics(font());
    QRect box = metrics.boundingRect(d->hint).adjusted(-4, -2, 4, 2);
    // 16 pixels right of and below the pointer to start with.
    box.moveTopLeft(d->hintAt + QPoint(16, 16));
    // Kept inside the view near its right and bottom edges.
    if (box.right() >= width())
        box.moveRight(d->hintAt.x() - 4);
    // An overflowing edge moves the box to the other side of the pointer, 4 pixels away: left of
    // it or above it.
    if (box.bottom() >= height())
        box.moveBottom(d->hintAt.y() - 4);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(QColor(0xFF, 0xFF, 0xE1));
    // Shrunk by one so the 1-pixel border lies inside `box`, where the text is centred.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, d->hint);
    painter.restore();
}

} // namespace morvane
