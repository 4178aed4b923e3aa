/*
 * Measures how much of each photo pixel the hairstyle layer covers. The hair is drawn into a
 * transparent image the size of the photo, and each pixel's alpha becomes one grey byte.
 */
#include "hairfind/HairCoverage.h"

#include "canvas/Composition.h"

#include <QPainter>

namespace morvane {

QImage hairstyleCoverage(const Composition& composition)
{
    // Without a hair layer, the result is a null image, not an all-zero one.
    if (!composition.hasHairLayer())
        return {};
    const Layer& photo = composition.photo();
    const Layer& hair = composition.hair();
    QImage drawn(photo.image.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // A hidden hair layer still gives an image of the photo's size, with zero coverage everywhere.
    if (hair.visible && !hair.image.isNull()) {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Hair image pixel -> canvas -> photo image pixel.
        painter.setTransform(hair.imageToCanvas() * photo.imageToCanvas().inverted());
        painter.drawImage(0, 0, hair.image);
    }
    QImage coverage(drawn.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* out = coverage.scanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            out[x] = uchar(qAlpha(in[x]));
    }
    return coverage;
}

} // namespace morvane
