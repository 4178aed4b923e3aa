/*
 * Geometry shared by the painters and the sidecars: the face outline each hairstyle cuts, the
 * frame a hairstyle picture is laid out in, and the face box and eye centres derived from the same
 * skull centre and half width. hairstyleFaceBox and hairstyleEyes rebuild the frame with
 * hairFrame, so they land on the opening the painter cut only while the painters also take their
 * centre from hairFrame.
 */
#include "FaceGeometry.h"

#include "DemoDrawing.h"

#include <QVector>

#include <cmath>
#include <utility>
#include <vector>

namespace morvane::demo {

namespace {

// In units of the head's half width, from the skull centre: the hairline
// and the chin of the painters' face outline.
constexpr double kHairline = -0.76;
constexpr double kChin = 1.58;

} // namespace

QPainterPath facePath(double cx, double cy, double a, bool men)
{
    // Right half of the outline in head units, top centre first. The men's outline starts at -0.7
    // instead of the hairline.
    const std::vector<std::pair<double, double>> right = men
        ? std::vector<std::pair<double, double>>{{0.0, -0.7}, {0.42, -0.68}, {0.66, -0.56},
                                                 {0.8, -0.3}, {0.85, 0.05}, {0.87, 0.45},
                                                 {0.77, 1.05}, {0.42, 1.45}}
        : std::vector<std::pair<double, double>>{{0.0, kHairline}, {0.5, -0.69}, {0.8, -0.42},
                                                 {0.9, 0.0}, {0.9, 0.45}, {0.78, 1.05},
                                                 {0.42, 1.45}};
    QVector<QPointF> points;
    for (const auto& [x, y] : right)
        points << QPointF(cx + x * a, cy + y * a);
    // The chin sits on the centre line. The mirrored left half skips the x = 0 point, which the
    // closed path reaches again by wrapping.
    points << QPointF(cx, cy + kChin * a);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        if (it->first > 0)
            points << QPointF(cx - it->first * a, cy + it->second * a);
    return smoothClosedPath(points);
}

HairFrame hairFrame(const HairDesign& d)
{
    const double a = d.headRadius;
    const double v = d.volume * a;
    HairFrame f;
    if (d.cut == HairCut::Men) {
        f.margin = 12;
        // For men, the quiff lifts the skull centre to leave room above it.
        f.width = int(std::ceil(2 * (1.08 * a + 0.2 * v + f.margin)));
        f.cx = f.width / 2.0;
        f.cy = f.margin + v + d.quiff * 0.3 * a + 1.15 * a;
        f.height = int(std::ceil(f.cy + 0.62 * a + f.margin));
        return f;
    }
    f.flareX = d.flare * a * (d.cut == HairCut::Long ? 0.55 : d.cut == HairCut::Medium ? 0.4 : 0.08);
    f.ringlet = d.curl * 0.11 * a;
    f.margin = 10 + f.ringlet * 1.2 + d.wave * a * 0.08;
    // Example: a woman's Long cut with a = 100, volume 0.3, flare 1 and no curl or wave gives
    // flareX 55, margin 10, width 390, cx 195 and cy 155; with length 3 the height is 465.
    f.width = int(std::ceil(2 * (a + v + f.flareX + f.margin)));
    f.cx = f.width / 2.0;
    f.cy = f.margin + v + 1.15 * a;
    f.height = int(std::ceil(f.cy + d.length * a + f.margin + f.ringlet));
    return f;
}

QRect faceBoxAround(double cx, double cy, double a)
{
    // The side runs from hairline to chin and measures 2.34a. For a = 100 that is a 234-pixel
    // square whose top is 76 above cy and whose bottom is the chin, 158 below.
    const double side = (kChin - kHairline) * a;
    return QRect(int(std::lround(cx - side / 2)), int(std::lround(cy + kHairline * a)),
                 int(std::lround(side)), int(std::lround(side)));
}

EyePair eyesAround(double cx, double cy, double a, double tilt)
{
    // Where the portrait painter draws them, before the head is leant.
    constexpr double kEyeSide = 0.36;
    constexpr double kEyeDrop = 0.22;
    // Rotates about the skull centre; positive degrees turn clockwise on screen because y points
    // down.
    QTransform lean;
    lean.translate(cx, cy);
    lean.rotate(tilt);
    lean.translate(-cx, -cy);
    return EyePair{QPointF(cx - kEyeSide * a, cy + kEyeDrop * a), QPointF(cx + kEyeSide * a, cy + kEyeDrop * a)}
        .mapped(lean);
}

EyePair hairstyleEyes(const HairDesign& design)
{
    const HairFrame f = hairFrame(design);
    return eyesAround(f.cx, f.cy, design.headRadius);
}

EyePair portraitEyes(const PortraitDesign& d)
{
    const EyePair drawn =
        eyesAround(d.drawSize.width() * d.centreX, d.drawSize.height() * d.centreY, d.headRadius, d.tilt);
    // The eyes are found in drawing pixels, then scaled on each axis to the written photo's size.
    return drawn.mapped(QTransform::fromScale(double(d.size.width()) / d.drawSize.width(),
                                              double(d.size.height()) / d.drawSize.height()));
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
    // The box is rounded in drawing pixels first, then each value is scaled and rounded again.
    return QRect(int(std::lround(drawn.x() * sx)), int(std::lround(drawn.y() * sy)),
                 int(std::lround(drawn.width() * sx)), int(std::lround(drawn.height() * sy)));
}

} // namespace morvane::demo
