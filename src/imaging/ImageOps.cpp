/*
 * Small QImage helpers: a left-right flip, a crop clipped to the image, the bounds of all
 * non-transparent pixels and a trim to them, a size scaled down to a width limit, and alpha
 * flattened onto a background colour. trimTransparent is built from opaqueBounds and crop; the
 * other functions stand alone. A null input image gives a null image or an empty QRect.
 */
#include "imaging/ImageOps.h"

#include <QPainter>

#include <algorithm>

namespace morvane::imaging {

QImage mirrorHorizontal(const QImage& image)
{
    if (image.isNull())
        return QImage();
    return image.mirrored(true, false);
}

QImage crop(const QImage& image, const QRect& rect)
{
    const QRect clipped = rect.intersected(image.rect());
    if (image.isNull() || clipped.isEmpty())
        return QImage();
    // When the clipped rect covers the whole image, the image itself is returned, sharing its data
    // through QImage's implicit sharing instead of copying it.
    if (clipped == image.rect())
        return image;
    return image.copy(clipped);
}

namespace {

inline bool opaqueAt(const QRgb* line, int x) { return qAlpha(line[x]) != 0; }

} // namespace

QRect opaqueBounds(const QImage& image)
{
    if (image.isNull())
        return QRect();
    if (!image.hasAlphaChannel())
        return image.rect();

    // Only formats other than ARGB32 and its premultiplied form are converted, so every scanline
    // can be read as QRgb; in both kept formats a fully transparent pixel has alpha 0.
    QImage argb = image;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        argb = image.convertToFormat(QImage::Format_ARGB32);

    const int width = argb.width();
    const int height = argb.height();
    auto line = [&](int y) { return reinterpret_cast<const QRgb*>(argb.constScanLine(y)); };
    auto rowHasOpaque = [&](int y) {
        const QRgb* l = line(y);
        return std::any_of(l, l + width, [](QRgb p) { return qAlpha(p) != 0; });
    };

    int top = 0;
    while (top < height && !rowHasOpaque(top))
        ++top;
    if (top == height)
        return QRect();
    // The top row holds an opaque pixel, so the scan for the bottom row stops at top at the
    // latest.
    int bottom = height - 1;
    while (bottom > top && !rowHasOpaque(bottom))
        --bottom;

    // Columns: each row only needs looking at outside the span found so far.
    int left = width;
    int right = -1;
    // Each row checks only columns left of the current left edge and right of the current right
    // edge. Once left is 3, later rows test only columns 0 to 2.
    for (int y = top; y <= bottom; ++y) {
        const QRgb* l = line(y);
        for (int x = 0; x < left; ++x) {
            if (opaqueAt(l, x)) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (opaqueAt(l, x)) {
                right = x;
                break;
            }
        }
    }
    // Both corners are inclusive. There is at least one opaque pixel between top and bottom, so
    // left <= right.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage trimTransparent(const QImage& image)
{
    const QRect bounds = opaqueBounds(image);
    if (bounds.isEmpty())
        return QImage();
    return crop(image, bounds);
}

QSize fitToWidth(QSize imageSize, int maxWidth)
{
    if (imageSize.isEmpty())
        return imageSize;
    maxWidth = std::max(maxWidth, 1);
    if (imageSize.width() <= maxWidth)
        return imageSize;
    const long long w = imageSize.width();
    const long long h = imageSize.height();
    // Rounds h*maxWidth/w to nearest, halves up, by adding w before dividing by 2w, in 64 bits so
    // that the product cannot overflow. Example: 1000x333 fitted to 500 gives (333000+1000)/2000 =
    // 167.
    const long long height = (2 * h * maxWidth + w) / (2 * w);
    return QSize(maxWidth, static_cast<int>(std::max(height, 1LL)));
}

QImage layOver(const QImage& picture, const QColor& background)
{
    if (picture.isNull())
        return picture;
    if (!picture.hasAlphaChannel())
        return picture.format() == QImage::Format_RGB32 ? picture
                                                        : picture.convertToFormat(QImage::Format_RGB32);
    // QPainter's default source-over mode blends each pixel over the filled background colour by
    // its alpha.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(background);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    return opaque;
}

} // namespace morvane::imaging
