/*
 * Holds the canvas layer model. Layer derives its shown size, rectangle, centre and turn from its
 * position, shown size and angle. Composition keeps the layers, the current index, the background
 * colour, undo snapshots, the photo as placed and the hair ratios. layer() and setCurrentLayer
 * throw Error on a bad index, so hair() must wait for a true hasHairLayer(). Structural changes
 * emit changed themselves, while edits made through layer() need notifyChanged.
 */
#include "canvas/Composition.h"

#include "common/Error.h"

#include <cmath>

namespace morvane {

namespace {

const QColor kDefaultBackground(0xAD, 0xD8, 0xE6);

// Round to nearest, halves to even (the default floating-point rounding mode).
int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; under the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(value));
}

QImage blankImage(QSize size, QImage::Format format, const QColor& colour)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

Layer defaultPhotoLayer(const QColor& background)
{
    Layer photo;
    // Before the first photo: a blank image in the background colour.
    photo.image = blankImage(QSize(1, 1), QImage::Format_RGB32, background);
    return photo;
}

} // namespace

QSize Layer::shownSize() const
{
    // A shown side of 0 or less falls back to the image's own side, so a layer never stretched is
    // drawn at one image pixel per photo pixel.
    return QSize(shownWidth > 0 ? shownWidth : image.width(),
                 shownHeight > 0 ? shownHeight : image.height());
}

QRect Layer::shownRect() const
{
    return QRect(position, shownSize());
}

QPointF Layer::shownCentre() const
{
    const QSize shown = shownSize();
    return QPointF(position.x() + shown.width() / 2.0, position.y() + shown.height() / 2.0);
}

QTransform Layer::turn() const
{
    if (!turned())
        return {};
    const QPointF centre = shownCentre();
    QTransform t;
    // Translating to the centre, rotating and translating back turns about the shown rectangle's
    // middle; for a 100 x 50 layer at 10,10 the pivot is 60,35.
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QTransform Layer::imageToCanvas() const
{
    const QSize shown = shownSize();
    const double sx = image.width() > 0 ? double(shown.width()) / image.width() : 1.0;
    const double sy = image.height() > 0 ? double(shown.height()) / image.height() : 1.0;
    // The scale and offset act before the turn: a 50 x 50 image shown at 100 x 100 from 20,0 maps
    // pixel 10,10 to 40,20, which is then turned. A zero-sized image side gets scale 1, so there
    // is no division by zero.
    return QTransform(sx, 0, 0, sy, position.x(), position.y()) * turn();
}

QRect Layer::coveredRect() const
{
    if (!turned())
        return shownRect();
    // mapRect gives the bounding box of the turned rectangle, and toAlignedRect widens it to whole
    // pixels so no partly covered pixel is left out.
    return turn().mapRect(QRectF(shownRect())).toAlignedRect();
}

double normalAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its argument, so the value lies in (-360, 360) before folding. For
    // example, 540 gives 180 and is kept, -180 becomes 180, and 190 becomes -170.
    double a = std::fmod(degrees, 360.0);
    if (a <= -180)
        a += 360;
    else if (a > 180)
        a -= 360;
    return a;
}

Composition::Composition(QObject* parent)
    : QObject(parent)
    , m_background(kDefaultBackground)
{
    // The photo layer is present from the start, and removeHairLayer and clear shrink only to one
    // layer, so photo() never throws.
    m_layers.push_back(defaultPhotoLayer(m_background));
}

int Composition::layerCount() const
{
    return static_cast<int>(m_layers.size());
}

Layer& Composition::layer(int index)
{
    if (index < 0 || index >= layerCount())
        throw Error(QStringLiteral("The canvas has no layer %1").arg(index));
    return m_layers[static_cast<size_t>(index)];
}

const Layer& Composition::layer(int index) const
{
    return const_cast<Composition*>(this)->layer(index);
}

int Composition::currentLayer() const
{
    return m_current;
}

void Composition::setCurrentLayer(int index)
{
    if (index < 0 || index >= layerCount())
        throw Error(QStringLiteral("The canvas has no layer %1").arg(index));
    if (m_current == index)
        return;
    m_current = index;
    emit changed();
}

QColor Composition::backgroundColour() const
{
    return m_background;
}

void Composition::setBackgroundColour(const QColor& colour)
{
    if (m_background == colour)
        return;
    m_background = colour;
    emit changed();
}

void Composition::addHairLayer()
{
    // An existing hair layer is only made current; setCurrentLayer emits changed only when the
    // index actually moves.
    if (hasHairLayer()) {
        setCurrentLayer(kHairLayer);
        return;
    }
    Layer hair;
    // Blank, the photo's size, in the background colour: fully opaque.
    const QSize size = photo().image.isNull() ? QSize(1, 1) : photo().image.size();
    hair.image = blankImage(size, QImage::Format_ARGB32, m_background);
    m_layers.push_back(std::move(hair));
    m_current = kHairLayer;
    emit changed();
}

void Composition::removeHairLayer()
{
    // resize(1) drops only the hair layer. The photo keeps its image, but every attribute,
    // including any turn, goes back to its default.
    if (hasHairLayer())
        m_layers.resize(1);
    m_selection.clear(); // it belonged to the picture being replaced
    Layer& p = photo();
    p.position = QPoint(0, 0);
    p.shownWidth = 0;
    p.shownHeight = 0;
    p.visible = true;
    p.locked = false;
    p.frame = true;
    p.angle = 0;
    m_current = kPhotoLayer;
    emit changed();
}

void Composition::clear()
{
    m_layers.assign(1, defaultPhotoLayer(m_background));
    m_current = kPhotoLayer;
    m_photoSnapshot = QImage();
    m_hairSnapshot = QImage();
    m_hairSnapshotAngle = 0;
    m_placedPhoto = QImage();
    m_selection.clear();
    emit changed();
}

void Composition::clearPhotoImage()
{
    Layer& p = photo();
    // A null photo image gets the 1 x 1 blank of a new composition, because a null image has no
    // pixels to fill.
    if (p.image.isNull())
        p.image = blankImage(QSize(1, 1), QImage::Format_RGB32, m_background);
    else
        p.image.fill(m_background);
    emit changed();
}

void Composition::keepPlacedPhoto()
{
    // A kept photo that still fits is left alone, so repeated calls keep the first image; one of
    // another size no longer matches the layer and is replaced.
    if (m_placedPhoto.isNull() || m_placedPhoto.size() != photo().image.size())
        m_placedPhoto = photo().image;
}

const QImage& Composition::placedPhoto() const
{
    const QImage& now = photo().image;
    return !m_placedPhoto.isNull() && m_placedPhoto.size() == now.size() ? m_placedPhoto : now;
}

void Composition::takeSnapshot(int index)
{
    // layer() throws on a bad index before any snapshot changes. copy() detaches the snapshot, and
    // every index other than the photo's stores into the hair snapshot.
    const QImage copy = layer(index).image.copy();
    if (index == kPhotoLayer) {
        m_photoSnapshot = copy;
    } else {
        m_hairSnapshot = copy;
        m_hairSnapshotAngle = layer(index).angle;
    }
}

void Composition::restoreCurrentLayer()
{
    const QImage& snapshot = m_current == kPhotoLayer ? m_photoSnapshot : m_hairSnapshot;
    if (snapshot.isNull())
        return;
    Layer& current = layer(m_current);
    // Shared until either is written: the restored image keeps the
    // snapshot's cache key, so what is known of that picture still holds.
    current.image = snapshot;
    if (m_current == kHairLayer)
        current.angle = m_hairSnapshotAngle;
    emit changed();
}

void Composition::setHairRatios(double widthRatio, double heightRatio)
{
    m_hairWidthRatio = widthRatio;
    m_hairHeightRatio = heightRatio;
}

QSize Composition::shownSizeForHairstyle(const QSize& imageSize) const
{
    // With ratios 1.5 and 0.5, a 101 x 7 image gives 151.5, rounded to 152, and 3.5, rounded to 4.
    return QSize(roundHalfEven(imageSize.width() * m_hairWidthRatio),
                 roundHalfEven(imageSize.height() * m_hairHeightRatio));
}

void Composition::recomputeHairRatios()
{
    if (!hasHairLayer())
        return;
    const QSize shown = hair().shownSize();
    if (m_hairstyleImageSize.width() > 0)
        m_hairWidthRatio = double(shown.width()) / m_hairstyleImageSize.width();
    if (m_hairstyleImageSize.height() > 0)
        m_hairHeightRatio = double(shown.height()) / m_hairstyleImageSize.height();
}

void Composition::notifyChanged()
{
    emit changed();
}

} // namespace morvane
