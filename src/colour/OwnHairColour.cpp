/*
 * Recolours only the hair of a photo and blends the result back by the mask's softness.
 * colourOwnHair finds the smallest rectangle holding every nonzero mask pixel, crops that
 * rectangle from a 32-bit copy of the photo, and recolours it with naturalColour or mixFlatColour.
 * It then mixes each pixel of the copy toward the recoloured one in proportion to its mask value.
 * A null photo, a mask of another size or an all-zero mask returns the photo as given.
 */
#include "colour/OwnHairColour.h"

#include "colour/NaturalColour.h"
#include "colour/Recolour.h"

#include <algorithm>

namespace morvane {

namespace {

// Pixels at least this much hair set the hair's mean lightness.
constexpr int kMostlyHair = 128;

QRect hairBounds(const QImage& mask)
{
    // Starting outside the image means the first hair pixel sets all four edges; a right edge
    // still at -1 means no pixel was hair.
    int left = mask.width(), right = -1, top = mask.height(), bottom = -1;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            if (m[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The two corners are inclusive, so a single hair pixel at (3, 5) gives a 1x1 rectangle there.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage mostlyHair(const QImage& mask)
{
    // Every pixel is set to 255 or 0: a mask value of 128 counts as hair, 127 does not.
    QImage counted(mask.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        uchar* c = counted.scanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            c[x] = m[x] >= kMostlyHair ? 255 : 0;
    }
    return counted;
}

// photo = photo + (coloured - photo) * mask / 255, channel by channel.
void blendByMask(QImage& photo, const QImage& coloured, QPoint at, const QImage& mask)
{
    for (int y = 0; y < coloured.height(); ++y) {
        // The recoloured image covers only the bounds, so each of its rows lands `at` that offset
        // in the photo, which must already be 32-bit.
        auto* dst = reinterpret_cast<QRgb*>(photo.scanLine(y + at.y())) + at.x();
        const auto* src = reinterpret_cast<const QRgb*>(coloured.constScanLine(y));
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < coloured.width(); ++x) {
            const int w = m[x];
            // Pixels outside the mask are never rewritten, so they keep their exact value.
            if (w == 0)
                continue;
            const auto mix = [w](int own, int wanted) {
                const int step = (wanted - own) * w;
                // The weight of 255 reaches the wanted value exactly: 100 toward 200 gives 100 +
                // 25627 / 255 = 200, and toward 0 the negative rounding gives 200 - 100 = 100.
                return own + (step + (step < 0 ? -127 : 127)) / 255; // to the nearest
            };
            dst[x] = qRgba(mix(qRed(dst[x]), qRed(src[x])), mix(qGreen(dst[x]), qGreen(src[x])),
                           mix(qBlue(dst[x]), qBlue(src[x])), qAlpha(dst[x]));
        }
    }
}

} // namespace

QImage colourOwnHair(const QImage& photo, const QImage& hairMask, ColourValue colour, int level,
                     ColourMode mode)
{
    if (photo.isNull() || hairMask.size() != photo.size())
        return photo;
    // One byte per pixel is needed, because blendByMask and hairBounds read the scan lines as
    // plain bytes.
    const QImage mask = hairMask.format() == QImage::Format_Grayscale8 || hairMask.format() == QImage::Format_Alpha8
        ? hairMask
        : hairMask.convertToFormat(QImage::Format_Grayscale8);
    const QRect bounds = hairBounds(mask);
    if (bounds.isEmpty())
        return photo;
    // The caller's photo is never written; formats other than RGB32 and ARGB32 become RGB32.
    QImage out = photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32
        ? photo.copy()
        : photo.convertToFormat(QImage::Format_RGB32);
    const QImage area = out.copy(bounds);
    const QImage areaMask = mask.copy(bounds);
    // Only Natural mode gets the thresholded mask, to choose which pixels set the hair's mean
    // lightness.
    const QImage coloured = mode == ColourMode::Natural
        ? naturalColour(area, colour, level, mostlyHair(areaMask))
        : mixFlatColour(area, colour, level);
    blendByMask(out, coloured, bounds.topLeft(), areaMask);
    return out;
}

} // namespace morvane
