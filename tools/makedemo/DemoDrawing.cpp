/*
 * Colour and path helpers for the demo painters: colour mixing and scaling, Catmull-Rom curves
 * through point lists, a separable box blur of an alpha mask, seeded grain, and two composition
 * steps that cut or tint an image through a mask. The mask helpers read only the mask's alpha,
 * which is how blurAlpha leaves it.
 */
#include "DemoDrawing.h"

#include "DemoRandom.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace morvane::demo {

QColor mixColour(const QColor& a, const QColor& b, double t)
{
    // t is clamped, and all four channels, alpha included, are interpolated. Mixing black and
    // white at 0.25 gives a grey at a quarter of full.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

QColor scaled(const QColor& colour, double factor)
{
    // Each colour channel is multiplied, rounded and clamped, and alpha is left as it is. A
    // channel of 200 gives 100 at factor 0.5 and 255 at factor 1.5.
    auto channel = [factor](int v) { return std::clamp(int(v * factor + 0.5), 0, 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()),
                  colour.alpha());
}

namespace {

void catmullRomSegment(QPainterPath& path, const QPointF& p0, const QPointF& p1,
                       const QPointF& p2, const QPointF& p3)
{
    // Uniform Catmull-Rom tangents (p2 - p0) / 2 become Bézier control points a third of the
    // tangent from each end, hence the division by 6.
    const QPointF c1 = p1 + (p2 - p0) / 6.0;
    const QPointF c2 = p2 - (p3 - p1) / 6.0;
    path.cubicTo(c1, c2, p2);
}

} // namespace

QPainterPath smoothClosedPath(const QVector<QPointF>& points)
{
    QPainterPath path;
    const int n = int(points.size());
    if (n < 3)
        return path;
    path.moveTo(points[0]);
    // Indices wrap, so there are n segments and the last one runs from the final point back to the
    // first. Fewer than three points give an empty path.
    for (int i = 0; i < n; ++i)
        catmullRomSegment(path, points[(i - 1 + n) % n], points[i], points[(i + 1) % n],
                          points[(i + 2) % n]);
    path.closeSubpath();
    return path;
}

QPainterPath smoothOpenPath(const QVector<QPointF>& points)
{
    QPainterPath path;
    const int n = int(points.size());
    if (n < 2)
        return path;
    path.moveTo(points[0]);
    for (int i = 0; i + 1 < n; ++i) {
        // At each end the missing neighbour is the end point itself, which makes the end tangent
        // half the neighbouring chord.
        const QPointF p0 = i > 0 ? points[i - 1] : points[i];
        const QPointF p3 = i + 2 < n ? points[i + 2] : points[i + 1];
        catmullRomSegment(path, p0, points[i], points[i + 1], p3);
    }
    return path;
}

void blurAlpha(QImage& image, int radius, int passes)
{
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = qAlpha(row[x]);
    }
    // One buffer, sized for the longer side, holds the original row or column. Results are written
    // back in place while the running sum still needs the old values.
    std::vector<int> line(std::size_t(std::max(w, h)));
    const int window = 2 * radius + 1;
    auto blurLine = [&](int* data, int count, int stride) {
        for (int i = 0; i < count; ++i)
            line[i] = data[std::size_t(i) * stride];
        int sum = 0;
        // Edges repeat their end pixel. Example: with radius 1, the row 0, 255, 0 starts with a
        // sum of 255, and every output is 85 because integer division truncates.
        for (int i = -radius; i <= radius; ++i)
            sum += line[std::clamp(i, 0, count - 1)];
        for (int i = 0; i < count; ++i) {
            data[std::size_t(i) * stride] = sum / window;
            sum += line[std::min(i + radius + 1, count - 1)] - line[std::max(i - radius, 0)];
        }
    };
    // Each pass blurs all rows, then all columns of the rows' result.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            blurLine(alpha.data() + std::size_t(y) * w, w, 1);
        for (int x = 0; x < w; ++x)
            blurLine(alpha.data() + x, h, w);
    }
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, alpha[std::size_t(y) * w + x]);
    }
}

void addGrain(QImage& image, int amplitude, quint64 seed)
{
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The xorshift state is seeded from DemoRandom. The OR with 1 keeps it from being zero, since
    // xorshift would then stay at zero for good.
    std::uint64_t state = DemoRandom(seed).next() | 1;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // One value in -amplitude..amplitude is added to all three channels, and amplitude 0
            // leaves the image unchanged. Alpha is lost in the RGB32 conversion.
            const int n = int((state >> 24) % unsigned(2 * amplitude + 1)) - amplitude;
            const QRgb p = row[x];
            row[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                          std::clamp(qBlue(p) + n, 0, 255));
        }
    }
}

void cutAway(QImage& image, const QImage& mask)
{
    QPainter p(&image);
    // DestinationOut scales the image's alpha by one minus the mask's alpha; the mask's colour
    // plays no part.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.drawImage(0, 0, mask);
}

void shadeInside(QImage& image, QImage mask, const QColor& colour, double opacity)
{
    {
        // The mask is a copy, so recolouring it leaves the caller's mask alone. This painter ends
        // at the closing brace, before the mask is drawn.
        QPainter m(&mask);
        m.setCompositionMode(QPainter::CompositionMode_SourceIn);
        m.fillRect(mask.rect(), colour);
    }
    QPainter p(&image);
    // SourceAtop paints only where the image already has alpha, and it leaves that alpha as it
    // was.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.setOpacity(opacity);
    p.drawImage(0, 0, mask);
}

} // namespace morvane::demo
