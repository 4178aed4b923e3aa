/*
 * Recolours images by a flat colour mix or by naturalColour, and applies the result to the canvas.
 * mixFlatColour maps each channel through a 256-entry table computed once per call, so the
 * per-pixel work is three lookups. pasteMasked copies colour, but not alpha, wherever a mask is
 * nonzero. ApplyResultColour picks the layer, restores it from its snapshot where one exists,
 * recolours it, and calls notifyChanged.
 */
#include "colour/Recolour.h"

#include "canvas/Composition.h"
#include "colour/NaturalColour.h"

#include <array>

namespace morvane {

namespace {

// own * level / 100 + flat * (100 - level) / 100 for every own value, rounded
// to nearest with halves to even, exactly, in whole numbers.
std::array<uchar, 256> mixTable(int flat, int level)
{
    std::array<uchar, 256> table{};
    for (int own = 0; own < 256; ++own) {
        // At most 255 * 100 = 25500, so the integer arithmetic stays exact before rounding.
        const int numerator = own * level + flat * (100 - level);
        int q = numerator / 100;
        const int r = numerator % 100;
        // Halves go to the even neighbour: own 101, flat 0, level 50 gives 5050, so 50 stays 50;
        // own 103 gives 5150, and 51 is odd, so it becomes 52.
        if (r > 50 || (r == 50 && (q & 1)))
            ++q;
        table[size_t(own)] = uchar(qBound(0, q, 255));
    }
    return table;
}

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

QImage recolour(const QImage& image, ColourValue colour, int level, ColourMode mode,
               const QImage& counted = {})
{
    return mode == ColourMode::Natural ? naturalColour(image, colour, level, counted)
                                       : mixFlatColour(image, colour, level);
}

} // namespace

QImage mixFlatColour(const QImage& image, ColourValue colour, int level)
{
    if (image.isNull())
        return {};
    level = qBound(0, level, 100);
    // Formats other than the two 32-bit ones become ARGB32, so every scan line can be read as
    // QRgb.
    QImage out = isThirtyTwoBit(image.format()) ? image.copy()
                                                : image.convertToFormat(QImage::Format_ARGB32);
    const QColor flat = toQColor(colour);
    const auto red = mixTable(flat.red(), level);
    const auto green = mixTable(flat.green(), level);
    const auto blue = mixTable(flat.blue(), level);
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            // The top byte, alpha, is carried over unchanged; only red, green and blue go through
            // the tables.
            line[x] = (p & 0xff000000u) | (QRgb(red[qRed(p)]) << 16) | (QRgb(green[qGreen(p)]) << 8)
                | QRgb(blue[qBlue(p)]);
        }
    }
    return out;
}

void pasteMasked(QImage& target, const QImage& patch, QPoint at, const QImage& mask)
{
    if (target.isNull() || patch.isNull() || mask.size() != patch.size())
        return;
    // Clipping to the target means a patch hanging off an edge is pasted only where it overlaps;
    // source rows are offset back by `at`.
    const QRect area = QRect(at, patch.size()) & target.rect();
    if (area.isEmpty())
        return;
    // The target may change format here, so the caller's image can come back as ARGB32.
    if (!isThirtyTwoBit(target.format()))
        target = target.convertToFormat(QImage::Format_ARGB32);
    const QImage source = patch.convertToFormat(QImage::Format_ARGB32);
    const QImage coverage = mask.format() == QImage::Format_Alpha8
            || mask.format() == QImage::Format_Grayscale8
        ? mask : mask.convertToFormat(QImage::Format_Alpha8);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        const uchar* m = coverage.constScanLine(y - at.y());
        for (int x = area.left(); x <= area.right(); ++x) {
            const int px = x - at.x();
            // Any nonzero coverage copies the pixel whole, with no partial blend.
            if (m[px])
                dst[x] = (dst[x] & 0xff000000u) | (src[px] & 0x00ffffffu);
        }
    }
}

QImage ApplyResultColour(Composition& composition, ColourValue colour, int level,
                         const LassoArea* lasso, ColourMode mode)
{
    if (!composition.hasHairLayer())
        return {};
    if (!lasso) {
        // Without a lasso, nothing happens unless the hair layer is current.
        if (composition.currentLayer() != Composition::kHairLayer)
            return {};
        Layer& hair = composition.hair();
        // Without a snapshot, the current hair image is the base, so a second call mixes into the
        // first result.
        const QImage& base = composition.hairSnapshot().isNull() ? hair.image
                                                                 : composition.hairSnapshot();
        // No counted mask is passed here, so Natural mode gets an empty one.
        QImage mixed = recolour(base, colour, level, mode);
        hair.image = mixed;
        composition.notifyChanged();
        return mixed;
    }

    // The lasso works on the photo: put it back to its snapshot first, then
    // recolour the selected pixels only.
    Layer& photo = composition.photo();
    // The photo is restored before the size checks, so a rejected lasso still undoes an earlier
    // recolouring, and notifyChanged below reports it.
    if (!composition.photoSnapshot().isNull())
        photo.image = composition.photoSnapshot().copy();
    const QRect bounds = lasso->bounds & photo.image.rect();
    if (bounds.isEmpty() || lasso->mask.size() != lasso->bounds.size()) {
        composition.notifyChanged();
        return {};
    }
    const QImage selected = photo.image.copy(bounds);
    // The mask is cut at the clipped rectangle's offset inside the lasso: bounds starting at x =
    // -10 and clipped to x = 0 take the mask from its column 10.
    const QImage mask = lasso->mask.copy(bounds.translated(-lasso->bounds.topLeft()));
    QImage mixed = recolour(selected, colour, level, mode, mask);
    pasteMasked(photo.image, mixed, bounds.topLeft(), mask);
    composition.notifyChanged();
    return mixed;
}

} // namespace morvane
