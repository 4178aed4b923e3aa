#pragma once

#include <QColor>
#include <QImage>

#include <cmath>
#include <vector>

namespace morvane::test {

struct Lab {
    double l = 0, a = 0, b = 0;
};

// CIELAB (D65) of an sRGB pixel, computed directly as a reference.
inline Lab labOf(QRgb p)
{
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(p)), g = linear(qGreen(p)), b = linear(qBlue(p));
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

struct Stats {
    Lab mean;
    double spreadL = 0, spreadA = 0, spreadB = 0;
};

// Mean and standard deviation of L*, a* and b* over the pixels with alpha
// and, given `mask` (the image's size, 8-bit), where the mask is at least
// `least`.
inline Stats statsOf(const QImage& image, const QImage& mask = {}, int least = 1)
{
    std::vector<Lab> labs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && (mask.isNull() || mask.constScanLine(y)[x] >= least))
                labs.push_back(labOf(image.pixel(x, y)));
    Stats s;
    for (const Lab& v : labs) {
        s.mean.l += v.l / double(labs.size());
        s.mean.a += v.a / double(labs.size());
        s.mean.b += v.b / double(labs.size());
    }
    for (const Lab& v : labs) {
        s.spreadL += std::pow(v.l - s.mean.l, 2) / double(labs.size());
        s.spreadA += std::pow(v.a - s.mean.a, 2) / double(labs.size());
        s.spreadB += std::pow(v.b - s.mean.b, 2) / double(labs.size());
    }
    s.spreadL = std::sqrt(s.spreadL);
    s.spreadA = std::sqrt(s.spreadA);
    s.spreadB = std::sqrt(s.spreadB);
    return s;
}

inline double distance(const Lab& p, const Lab& q)
{
    return std::sqrt(std::pow(p.l - q.l, 2) + std::pow(p.a - q.a, 2) + std::pow(p.b - q.b, 2));
}

} // namespace morvane::test
