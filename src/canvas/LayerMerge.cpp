/*
 * Builds the merged canvas picture and the before/after comparison from a Composition's photo and
 * hair layers. Each layer's image is first resampled with Lanczos 3 to its shown size, then drawn
 * with QPainter at its position, the hair through its turn transform when turned. mergeLayers
 * paints both into a transparent image spanning the union of the photo's shown rectangle and the
 * hair's covered rectangle. mergedCutToPhoto crops that to the photo's rectangle, and
 * beforeAndAfter pairs the crop with the placed photo alone, which beforeAfterPicture then sets
 * side by side.
 */
#include "canvas/LayerMerge.h"

#include "canvas/Composition.h"
#include "imaging/Resample.h"

#include <QPainter>

namespace morvane {

namespace {

QImage photoAtShownSize(const Layer& photo)
{
    // Converting to RGB32 before resampling makes the photo opaque, so any alpha in its image is
    // dropped.
    const QImage image = photo.image.convertToFormat(QImage::Format_RGB32);
    return imaging::resampleLanczos3(image, photo.shownSize());
}

} // namespace

QImage hairAtShownSize(const Composition& composition)
{
    const Layer& hair = composition.hair();
    const QImage image = hair.image.convertToFormat(QImage::Format_ARGB32);
    return imaging::resampleLanczos3(image, hair.shownSize());
}

void drawShownLayer(QPainter& painter, const Layer& layer, const QImage& atShownSize)
{
    if (!layer.turned()) {
        painter.drawImage(layer.position, atShownSize);
        return;
    }
    painter.save();
    // The true argument combines the turn with the painter's existing transform, so the
    // translation set by mergeLayers still applies to the turned layer.
    painter.setTransform(layer.turn(), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawImage(layer.position, atShownSize);
    painter.restore();
}

QImage mergeLayers(const Composition& composition, QRect* area)
{
    const Layer& photo = composition.photo();
    QRect united = photo.shownRect();
    if (composition.hasHairLayer())
        united |= composition.hair().coveredRect();
    if (area)
        *area = united;
    if (united.isEmpty())
        return {};

    // Painted in the premultiplied format and converted to plain ARGB32 only on return.
    QImage merged(united.size(), QImage::Format_ARGB32_Premultiplied);
    merged.fill(Qt::transparent);
    QPainter painter(&merged);
    // Shifting by the union's top-left maps photo coordinates onto the image: a union starting at
    // (-30,-10) puts the photo's origin at (30,10).
    painter.translate(-united.topLeft());
    painter.drawImage(photo.position, photoAtShownSize(photo));
    if (composition.hasHairLayer())
        drawShownLayer(painter, composition.hair(), hairAtShownSize(composition));
    painter.end();
    return merged.convertToFormat(QImage::Format_ARGB32);
}

QImage mergedCutToPhoto(const Composition& composition)
{
    QRect area;
    const QImage merged = mergeLayers(composition, &area);
    const QRect photoRect = composition.photo().shownRect();
    if (merged.isNull() || photoRect.isEmpty())
        return {};
    // The photo rectangle is moved into the merged image's coordinates the same way: with area at
    // (-30,-10) and the photo at (0,0), the crop starts at (30,10).
    return merged.copy(photoRect.translated(-area.topLeft()))
        .convertToFormat(QImage::Format_RGB32);
}

BeforeAfter beforeAndAfter(const Composition& composition)
{
    const Layer& photo = composition.photo();
    if (photo.image.isNull() || photo.shownSize().isEmpty())
        return {};
    Layer asPlaced = photo;
    // The before half uses the placed photo instead of the layer's current image, while keeping
    // the layer's position and shown size.
    asPlaced.image = composition.placedPhoto();
    return {photoAtShownSize(asPlaced).convertToFormat(QImage::Format_RGB32), mergedCutToPhoto(composition)};
}

QImage beforeAfterPicture(const Composition& composition)
{
    const BeforeAfter pictures = beforeAndAfter(composition);
    if (pictures.before.isNull())
        return {};
    const QSize size = pictures.before.size();
    QImage picture(size.width() * 2, size.height(), QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.drawImage(0, 0, pictures.before);
    painter.drawImage(size.width(), 0, pictures.after);
    painter.end();
    return picture;
}

} // namespace morvane
