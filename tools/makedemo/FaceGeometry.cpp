#include "FaceGeometry.h"

#include <cmath>

namespace morvane::demo {

namespace {

// In units of the head's half width, from the skull centre: the hairline
// and the chin of the painters' face outline.
constexpr double kHairline = -0.76;
constexpr double kChin = 1.58;

} // namespace

HairFrame hairFrame(const HairDesign& d)
{
    const double a = d.headRadius;
    const double v = d.volume * a;
    HairFrame f;
    if (d.cut == HairCut::Men) {
        f.margin = 12;
        // Wide enough that the face box, which reaches out to the ears, fits.
        const double side = 12 + 0.1 * a;
        f.width = int(std::ceil(2 * (1.08 * a + 0.2 * v + side)));
        f.cx = f.width / 2.0;
        f.cy = f.margin + v + d.quiff * 0.3 * a + 1.15 * a;
        f.height = int(std::ceil(f.cy + 0.62 * a + f.margin));
        return f;
    }
    f.flareX = d.flare * a * (d.cut == HairCut::Long ? 0.55 : d.cut == HairCut::Medium ? 0.4 : 0.08);
    f.ringlet = d.curl * 0.11 * a;
    f.margin = 10 + f.ringlet * 1.2 + d.wave * a * 0.08;
    f.width = int(std::ceil(2 * (a + v + f.flareX + f.margin)));
    f.cx = f.width / 2.0;
    f.cy = f.margin + v + 1.15 * a;
    f.height = int(std::ceil(f.cy + d.length * a + f.margin + f.ringlet));
    return f;
}

QRect faceBoxAround(double cx, double cy, double a)
{
    const double side = (kChin - kHairline) * a;
    return QRect(int(std::lround(cx - side / 2)), int(std::lround(cy + kHairline * a)),
                 int(std::lround(side)), int(std::lround(side)));
}

QRect hairstyleFaceBox(const HairDesign& design)
{
    const HairFrame f = hairFrame(design);
    return faceBoxAround(f.cx, f.cy, design.headRadius);
}

QRect portraitFaceBox(const PortraitDesign& d)
{
    const double sx = double(d.size.width()) / d.drawSize.width();
    const double sy = double(d.size.height()) / d.drawSize.height();
    const QRect drawn = faceBoxAround(d.drawSize.width() * d.centreX, d.drawSize.height() * d.centreY,
                                      d.headRadius);
    return QRect(int(std::lround(drawn.x() * sx)), int(std::lround(drawn.y() * sy)),
                 int(std::lround(drawn.width() * sx)), int(std::lround(drawn.height() * sy)));
}

} // namespace morvane::demo
