#include "colour/NaturalColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvane {

namespace {

// Lightness is handled in whole steps of 1/16 of a CIELAB unit.
constexpr int kLightSteps = 16;
constexpr int kLightMax = 100 * kLightSteps;
// Luminance Y as a whole number 0..kYScale.
constexpr int kYScale = 65535;
// Linear light to an sRGB byte, through a table of this many steps.
constexpr int kEncodeSteps = 16384;

// CIELAB white point D65 and the sRGB matrices.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

double decodeSrgb(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double encodeSrgb(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    constexpr double d = 6.0 / 29.0;
    return f > d ? f * f * f : 3.0 * d * d * (f - 4.0 / 29.0);
}

// Tables shared by every call, built once: each byte's share of Y, the
// lightness of each Y, and linear light back to a byte.
struct Tables {
    std::array<std::array<std::uint32_t, 256>, 3> yShare{}; // red, green, blue
    std::vector<std::uint16_t> lightOfY;                    // kYScale + 2 entries
    std::vector<std::uint8_t> encode;                       // kEncodeSteps + 1 entries
    std::array<double, 256> linear{};

    Tables()
    {
        constexpr double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int v = 0; v < 256; ++v) {
            linear[size_t(v)] = decodeSrgb(v / 255.0);
            for (int c = 0; c < 3; ++c)
                yShare[size_t(c)][size_t(v)] =
                    std::uint32_t(std::lround(linear[size_t(v)] * weights[c] * kYScale));
        }
        // The three rounded shares of white can sum to one more than kYScale.
        lightOfY.resize(kYScale + 2);
        for (size_t y = 0; y < lightOfY.size(); ++y) {
            const double l = 116.0 * labF(std::min(1.0, double(y) / kYScale)) - 16.0;
            lightOfY[y] = std::uint16_t(std::lround(std::clamp(l, 0.0, 100.0) * kLightSteps));
        }
        encode.resize(kEncodeSteps + 1);
        for (int i = 0; i <= kEncodeSteps; ++i)
            encode[size_t(i)] = std::uint8_t(std::lround(encodeSrgb(double(i) / kEncodeSteps) * 255.0));
    }

    std::uint16_t lightness(QRgb p) const
    {
        return lightOfY[yShare[0][size_t(qRed(p))] + yShare[1][size_t(qGreen(p))]
                        + yShare[2][size_t(qBlue(p))]];
    }

    std::uint8_t toByte(double linearValue) const
    {
        const double clamped = std::clamp(linearValue, 0.0, 1.0);
        return encode[size_t(std::lround(clamped * kEncodeSteps))];
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

struct Lab {
    double l, a, b;
};

Lab toLab(ColourValue colour, const Tables& t)
{
    const double r = t.linear[colour & 0xff];
    const double g = t.linear[(colour >> 8) & 0xff];
    const double b = t.linear[(colour >> 16) & 0xff];
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

QRgb fromLab(const Lab& lab, const Tables& t)
{
    const double fy = (lab.l + 16.0) / 116.0;
    const double x = kWhiteX * labFInverse(fy + lab.a / 500.0);
    const double y = labFInverse(fy);
    const double z = kWhiteZ * labFInverse(fy - lab.b / 200.0);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return qRgb(t.toByte(r), t.toByte(g), t.toByte(b));
}

// Identity between the knees; beyond them the lightness approaches the
// limits ever more slowly (an exponential with slope 1 at the knee), so
// highlights and shadows stay apart instead of clipping to one value.
double softLightness(double l)
{
    constexpr double kTop = 97.0, kHighKnee = 80.0;
    constexpr double kBottom = 2.0, kLowKnee = 12.0;
    if (l > kHighKnee)
        return kTop - (kTop - kHighKnee) * std::exp(-(l - kHighKnee) / (kTop - kHighKnee));
    if (l < kLowKnee)
        return kBottom + (kLowKnee - kBottom) * std::exp((l - kLowKnee) / (kLowKnee - kBottom));
    return l;
}

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// Each pixel's lightness in steps, row after row, and the mean of the
// pixels that count, weighted by alpha (-1 when none counts).
int lightnessOfPixels(const QImage& image, const QImage& mask, const Tables& t,
                      std::vector<std::uint16_t>& light)
{
    const bool opaque = image.format() == QImage::Format_RGB32;
    const int width = image.width();
    light.resize(size_t(width) * size_t(image.height()));
    std::uint64_t sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const uchar* m = mask.isNull() ? nullptr : mask.constScanLine(y);
        std::uint16_t* row = light.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const std::uint16_t l = t.lightness(line[x]);
            row[x] = l;
            const unsigned alpha = opaque ? 255u : unsigned(qAlpha(line[x]));
            const unsigned w = m && !m[x] ? 0u : alpha;
            sum += std::uint64_t(l) * w;
            weight += w;
        }
    }
    return weight ? int((sum + weight / 2) / weight) : -1;
}

// A pixel's new colour depends on its lightness alone: one entry for each
// lightness step the shifted picture can reach, from min(0, shift).
std::vector<QRgb> coloursByLightness(const Lab& target, int shift)
{
    const Tables& t = tables();
    const int first = std::min(0, shift);
    const int last = std::max(kLightMax, kLightMax + shift);
    std::vector<QRgb> colours(size_t(last - first + 1));
    for (int s = first; s <= last; ++s) {
        const double l = softLightness(double(s) / kLightSteps);
        colours[size_t(s - first)] = fromLab({l, target.a, target.b}, t);
    }
    return colours;
}

// `shifted[l]` is the new colour of a pixel of lightness l.
void replaceColours(QImage& image, const std::vector<std::uint16_t>& light, const QRgb* shifted)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint16_t* row = light.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            line[x] = (line[x] & 0xff000000u) | (shifted[row[x]] & 0x00ffffffu);
    }
}

// own * level / 100 + new * (100 - level) / 100, rounded, for each channel.
void blendColours(QImage& image, const std::vector<std::uint16_t>& light, const QRgb* shifted,
                  int level)
{
    const unsigned own = unsigned(level), taken = unsigned(100 - level);
    // (v + 50) / 100 as a multiply and shift, exact for v below 43000.
    const auto blend = [own, taken](unsigned o, unsigned n) {
        return (((o * own + n * taken + 50u) * 5243u) >> 19);
    };
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint16_t* row = light.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const QRgb n = shifted[row[x]];
            line[x] = (p & 0xff000000u) | (blend(unsigned(qRed(p)), unsigned(qRed(n))) << 16)
                | (blend(unsigned(qGreen(p)), unsigned(qGreen(n))) << 8)
                | blend(unsigned(qBlue(p)), unsigned(qBlue(n)));
        }
    }
}

} // namespace

LabColour labColour(ColourValue colour)
{
    const Lab lab = toLab(colour, tables());
    return {lab.l, lab.a, lab.b};
}

QImage naturalColour(const QImage& image, ColourValue colour, int level, const QImage& mask)
{
    if (image.isNull())
        return {};
    level = qBound(0, level, 100);
    QImage out = isThirtyTwoBit(image.format()) ? image.copy()
                                                : image.convertToFormat(QImage::Format_ARGB32);
    if (level == 100)
        return out;
    const bool maskFits = mask.size() == out.size()
        && (mask.format() == QImage::Format_Alpha8 || mask.format() == QImage::Format_Grayscale8);
    const QImage counted = maskFits ? mask : QImage();

    const Tables& t = tables();
    const Lab target = toLab(colour, t);
    const int targetSteps = int(std::lround(target.l * kLightSteps));
    std::vector<std::uint16_t> light;
    const int mean = lightnessOfPixels(out, counted, t, light);
    const int shift = mean < 0 ? 0 : targetSteps - mean;

    const std::vector<QRgb> colours = coloursByLightness(target, shift);
    const QRgb* shifted = colours.data() + (shift - std::min(0, shift));
    if (level == 0)
        replaceColours(out, light, shifted);
    else
        blendColours(out, light, shifted, level);
    return out;
}

} // namespace morvane
