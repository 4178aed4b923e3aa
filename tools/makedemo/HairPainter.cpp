/*
 * Paints the demo hair pictures from a HairDesign. Every random choice comes from one DemoRandom
 * seeded from the design and drawn in a fixed order, so moving or adding a draw changes every
 * later lock. Hair is built from Locks, point lists with a width and sheen, which drawLock fills
 * as a ribbon with strands. Front pictures lay down a body, then locks from back to front, then
 * darken and cut the face opening from facePath, with a women's fringe on top, all placed by
 * hairFrame. The side picture paints a whole opaque profile portrait instead.
 */
#include "HairPainter.h"

#include "DemoDrawing.h"
#include "DemoRandom.h"
#include "FaceGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvane::demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Five tones of one hair colour, from deep shadow up to highlight.
struct Palette {
    QColor deep, shadow, base, light, sheen;
};

Palette paletteFor(const HairDesign& d)
{
    // Dark hair is darkened less and lightened less. Example: the colour (200, 150, 100), not
    // dark, gives deep (84, 63, 42) and shadow (132, 99, 66).
    Palette p;
    p.base = d.colour;
    p.deep = scaled(d.colour, d.dark ? 0.5 : 0.42);
    p.shadow = scaled(d.colour, d.dark ? 0.72 : 0.66);
    p.light = mixColour(d.colour, QColor(255, 246, 228), d.dark ? 0.16 : 0.3);
    p.sheen = d.dark ? mixColour(d.colour, QColor(190, 178, 170), 0.5)
                     : mixColour(d.colour, QColor(255, 252, 240), 0.6);
    return p;
}

// One lock of hair: a centre line with a width; drawn as a soft ribbon with
// thin strands along it and a sheen where the light catches it.
struct Lock {
    // The lock's centre line, drawn in order from root to tip.
    std::vector<QPointF> points;
    // Must hold one value per point, or drawLock draws no sheen at all.
    std::vector<float> sheen; // 0..1 per point
    // Full width in pixels; the ribbon takes 0.4 of it on each side.
    double width = 10;
    double shade = 0.5; // 0 deep .. 1 light
    int strands = 6;
    // Width fraction at the root, before taperAt widens it.
    double startTaper = 0.55;
};

double taperAt(double t, double startTaper)
{
    // Widens from startTaper to full over the first quarter, then narrows after 0.72 down to 0.12
    // at the tip. Example with startTaper 0.55: 0.55 at t 0, 0.95 at t 0.1 and 0.12 at t 1.
    const double rise = std::min(1.0, startTaper + t * 4.0);
    const double fall = t > 0.72 ? 1.0 - std::pow((t - 0.72) / 0.28, 1.3) * 0.88 : 1.0;
    return rise * fall;
}

QColor toneColour(const Palette& pal, double tone)
{
    // 0 gives deep, 0.5 base and 1 light; 0.25 lies halfway between deep and base.
    tone = std::clamp(tone, 0.0, 1.0);
    if (tone < 0.5)
        return mixColour(pal.deep, pal.base, tone * 2.0);
    return mixColour(pal.base, pal.light, (tone - 0.5) * 2.0);
}

void drawLock(QPainter& p, const Lock& lock, const Palette& pal, DemoRandom& rng)
{
    const int n = int(lock.points.size());
    // Fewer than three points draw nothing and take no random draws.
    if (n < 3)
        return;
    std::vector<QPointF> normals(n);
    std::vector<double> along(n, 0.0);
    for (int i = 0; i < n; ++i) {
        // Uses central differences, one-sided at the ends. The unit normal falls back to (1, 0)
        // where the neighbours coincide.
        const QPointF d = lock.points[std::min(i + 1, n - 1)] - lock.points[std::max(i - 1, 0)];
        const double len = std::hypot(d.x(), d.y());
        normals[i] = len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF(1, 0);
        if (i > 0) {
            const QPointF s = lock.points[i] - lock.points[i - 1];
            along[i] = along[i - 1] + std::hypot(s.x(), s.y());
        }
    }
    // Arc length along the lock, kept at least 1 so that t = along / total never divides by zero.
    const double total = std::max(1.0, along[n - 1]);

    // Goes out along one side and back along the other, making a closed band.
    QPolygonF ribbon;
    ribbon.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        ribbon << lock.points[i]
                + normals[i] * (lock.width * 0.4 * taperAt(along[i] / total, lock.startTaper));
    for (int i = n - 1; i >= 0; --i)
        ribbon << lock.points[i]
                - normals[i] * (lock.width * 0.4 * taperAt(along[i] / total, lock.startTaper));
    // The ribbon is narrower than the strands' reach, so its edge hides under
    // them and it can be filled without antialiasing, which is much faster.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // The ribbon uses a darker tone than the strands' average.
    p.setBrush(withAlpha(toneColour(pal, lock.shade * 0.8), 235));
    p.drawPolygon(ribbon, Qt::WindingFill);
    p.setBrush(Qt::NoBrush);
    // The caller's painter is left with antialiasing on, no brush and, at the end, no pen.
    p.setRenderHint(QPainter::Antialiasing, true);

    for (int j = 0; j < lock.strands; ++j) {
        // Each strand takes six random draws in this order. Offsets reach 0.48 of the width, past
        // the ribbon's 0.4.
        const double offset = rng.range(-0.48, 0.48);
        // Some strands stop short of the tip; a value above 1 reaches it.
        const double endFraction = rng.range(0.8, 1.02);
        const double wobblePhase = rng.range(0, 2 * kPi);
        const double wobble = rng.range(0.2, 0.9);
        QColor colour = toneColour(pal, lock.shade + rng.range(-0.4, 0.4));
        colour.setAlpha(int(rng.range(140, 235)));
        QPolygonF line;
        line.reserve(n);
        for (int i = 0; i < n; ++i) {
            const double t = along[i] / total;
            // Points run from root to tip, so the first point past endFraction ends the strand.
            if (t > endFraction)
                break;
            line << lock.points[i]
                    + normals[i]
                        * (offset * lock.width * taperAt(t, lock.startTaper)
                           + wobble * std::sin(along[i] * 0.08 + wobblePhase));
        }
        // One-pixel pens take the fast path of the raster engine.
        p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
    }

    // Sheen: the stretches where the light catches the lock.
    if (lock.sheen.size() != std::size_t(n))
        return;
    // Finds runs of points whose sheen is at least 0.12. Runs of fewer than three points are
    // skipped, and the loop goes on after them.
    int i = 0;
    while (i < n) {
        if (lock.sheen[i] < 0.12f) {
            ++i;
            continue;
        }
        const int begin = i;
        float peak = 0;
        while (i < n && lock.sheen[i] >= 0.12f)
            peak = std::max(peak, lock.sheen[i++]);
        if (i - begin < 3)
            continue;
        // Each run gets one wide soft stroke and two 1-pixel lines at random offsets. Example:
        // with peak 1 and shade 0.8, the alphas are 56 and 120.
        for (int k = 0; k < 3; ++k) {
            const double offset = rng.range(-0.3, 0.3) * lock.width;
            QPolygonF line;
            for (int m = begin; m < i; ++m)
                line << lock.points[m] + normals[m] * offset;
            const double w = k == 0 ? lock.width * 0.4 : 1.0;
            const int alpha = int((k == 0 ? 70 : 150) * peak * lock.shade);
            p.setPen(QPen(withAlpha(pal.sheen, alpha), w, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.drawPolyline(line);
        }
    }
    p.setPen(Qt::NoPen);
}

QImage blankLayer(int w, int h)
{
    // QImage leaves its pixels unset, so the fill is needed.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

double bump(double x, double centre, double halfWidth)
{
    const double u = (x - centre) / halfWidth;
    // Raised cosine: 1 at the centre and 0 at or beyond halfWidth. Example: bump(0.5, 0.6, 0.42)
    // is about 0.87.
    return u <= -1 || u >= 1 ? 0.0 : 0.5 * (1 + std::cos(u * kPi));
}

// ---------------------------------------------------------------------------
// Women's cuts, front view.

QImage paintFlowingCut(const HairDesign& d)
{
    // Every draw below, including those inside drawLock, comes from this generator in order.
    DemoRandom rng(d.seed);
    const Palette pal = paletteFor(d);
    const double a = d.headRadius;
    const double v = d.volume * a;
    const bool isShort = d.cut == HairCut::Short;
    // The frame must match the one hairstyleFaceBox and hairstyleEyes rebuild, so the written face
    // box sits on the opening cut here.
    const HairFrame frame = hairFrame(d);
    const double flareX = frame.flareX;
    const double ringlet = frame.ringlet;
    const double margin = frame.margin;
    const int width = frame.width;
    const double cx = frame.cx;
    const double cy = frame.cy;
    const double ends = d.length * a;
    const int height = frame.height;
    QImage image = blankLayer(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The body of the hair under the locks, a little inside their reach so
    // the outer edge comes from the locks' tapering ends.
    {
        // Set at 0.78 of the volume, inside the outermost locks, which reach a + v.
        const double r = a + 0.78 * v;
        const double top = 1.15 * a + 0.78 * v;
        QVector<QPointF> outline;
        auto add = [&](double x, double y) { outline << QPointF(cx + x, cy + y); };
        add(0, -top);
        add(0.72 * r, -0.72 * top);
        add(r, -0.05 * a);
        if (isShort) {
            add(0.97 * r, 0.4 * ends);
            add(0.88 * r, 0.88 * ends);
            add(0.7 * a, ends * 0.95);
            add(0, ends * 0.6);
            add(-0.7 * a, ends * 0.95);
            add(-0.88 * r, 0.88 * ends);
            add(-0.97 * r, 0.4 * ends);
        } else {
            add(r + flareX * 0.3, 0.5 * ends);
            add(r + flareX * 0.6, ends - 0.6 * a);
            add(0.9 * a + flareX * 0.3, ends - 0.75 * a);
            add(0, 1.2 * a);
            add(-0.9 * a - flareX * 0.3, ends - 0.75 * a);
            add(-r - flareX * 0.6, ends - 0.6 * a);
            add(-r - flareX * 0.3, 0.5 * ends);
        }
        add(-r, -0.05 * a);
        add(-0.72 * r, -0.72 * top);
        QLinearGradient body(cx, cy - top, cx, cy + ends);
        body.setColorAt(0, pal.shadow);
        body.setColorAt(1, pal.deep);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawPath(smoothClosedPath(outline));
    }

    // A parting within 0.15 of the centre counts as central. Example: parting 0.4 with a = 100
    // gives partingX 22 px, and 64% of the locks go to the left, away from it.
    const double partingX = std::abs(d.parting) < 0.15 ? 0.0 : d.parting * 0.55 * a;
    const int fuller = d.parting > 0 ? -1 : 1; // the side away from the parting
    // One wave phase and length for all locks, so the waves line up across the hair.
    const double wavePhase = rng.range(0, 2 * kPi);
    const double waveLength = rng.range(0.75, 1.05) * a;
    // Curl thins the count: curl 1 on a long cut gives 147 locks.
    const int lockCount = int((isShort ? 160 : 210) * (1.0 - 0.3 * d.curl));

    for (int i = 0; i < lockCount; ++i) {
        // Depth rises with i, one lock per slice of [0, 1) plus jitter, so the outer, lighter
        // locks are drawn last and lie on top.
        const double depth = (i + rng.unit()) / lockCount;
        int side = rng.chance(0.5) ? 1 : -1;
        if (partingX != 0.0)
            side = rng.chance(0.64) ? fuller : -fuller;
        // The inner 35% of the locks start 80 to 100% of the head radius out.
        const double inset = depth < 0.35 ? rng.range(0.8, 1.0) : 1.0;
        const double rx = a * inset + depth * v;
        const double ry = 1.15 * a * inset + depth * v * 0.9;
        // Arc angles run from 0 at the top to about pi/2 level with the skull centre. The asin of
        // the parting offset over rx starts the lock at the parting, clamped to 0.9 so the asin
        // stays defined; up to 0.14 rad of jitter is then added.
        const double theta0 =
            std::asin(std::clamp(side * (partingX + rng.range(-0.04, 0.04) * a) / rx, -0.9, 0.9))
            + rng.range(0.0, 0.14);
        // Arcs end a little above or below the level of the skull centre, pi/2 being about 1.57.
        const double theta1 = isShort ? rng.range(1.35, 1.8) : rng.range(1.25, 1.62);
        Lock lock;
        // Sizes are given for a head radius of 120 and scale with a; curl widens locks by up to
        // half.
        lock.width = rng.range(8, 15) * (1 + 0.5 * d.curl) * a / 120;
        lock.shade = std::clamp(0.25 + 0.75 * depth + rng.gauss() * 0.08, 0.0, 1.0);
        lock.strands = rng.range(0, 1) < 0.5 ? 4 : 6;
        const double crinklePhase = rng.range(0, 2 * kPi);
        // About one point per 5 px of arc, and at least eight.
        const int arcSteps = std::max(8, int((theta1 - theta0) * rx / 5));
        for (int k = 0; k <= arcSteps; ++k) {
            const double th = theta0 + (theta1 - theta0) * k / arcSteps;
            // Curl ripples the radius by up to 3.5%, 14 times faster than the angle changes.
            const double crinkle = 1 + d.curl * 0.035 * std::sin(th * 14 + crinklePhase);
            lock.points.emplace_back(cx + side * rx * crinkle * std::sin(th),
                                     cy - ry * crinkle * std::cos(th));
            // Sheen on the crown peaks at 0.6 rad, is gone outside 0.18..1.02, and is dimmed to
            // 35% on inner locks.
            const double light = bump(th, 0.6, 0.42) * (depth > 0.3 ? 1.0 : 0.35);
            lock.sheen.push_back(float(light));
        }
        const QPointF end = lock.points.back();
        // Ellipse tangent at the arc's end, as x change per y change, so the fall starts along it.
        // A near-zero y change gives slope 0.
        const double tx = side * rx * std::cos(theta1);
        const double ty = ry * std::sin(theta1);
        const double slope = ty > 1e-6 ? tx / ty : 0.0;
        // Drop from the arc's end down to the ends line. Layering shortens locks by up to that
        // share of the ends, with ±0.06a of jitter. Falls of 4 px or less are not added.
        const double fall =
            cy + ends * (1 - d.layering * rng.unit()) + rng.range(-0.06, 0.06) * a - end.y();
        if (fall > 4) {
            // A point every 2.5 px of fall on curly hair and every 5 px otherwise, and at least
            // six.
            const int steps = std::max(6, int(fall / (d.curl > 0.2 ? 2.5 : 5)));
            const double lockPhase = rng.range(0, 2 * kPi);
            const double spread = flareX * (0.6 + 0.8 * depth);
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps;
                const double y = end.y() + fall * t;
                // The slope term is zero at both ends and largest mid-fall, so it carries the
                // arc's direction and then fades. Flare spreads outward as t^1.5, and outer locks
                // spread more.
                double x = end.x() + slope * fall * t * (1 - t) * 0.5
                    + side * spread * std::pow(t, 1.5);
                // Short ends tuck in by 0.2a. Long ends tuck in slightly at the very tip unless
                // flare is 1.
                if (isShort)
                    x -= side * 0.2 * a * std::pow(t, 3);
                else
                    x -= side * 0.12 * a * std::pow(t, 6) * (1 - d.flare);
                // Waves grow in over the first third of the fall, so the fall joins the arc
                // without a kink.
                const double ramp = std::min(1.0, t * 3);
                const double wave = std::sin(2 * kPi * (y - cy) / waveLength + wavePhase
                                             + side * 0.6 + lockPhase * 0.08);
                x += d.wave * 0.09 * a * wave * ramp;
                double yy = y;
                // Ringlets turn once per 0.42a of fall and are flattened to 0.45 vertically; their
                // radius grows over the first 40%.
                if (ringlet > 0) {
                    const double angle = 2 * kPi * fall * t / (0.42 * a) + lockPhase;
                    const double r = ringlet * std::min(1.0, t * 2.5);
                    x += r * std::sin(angle);
                    yy += r * 0.45 * std::cos(angle);
                }
                lock.points.emplace_back(x, yy);
                double light = 0;
                // Wavy hair shines at each wave crest, narrowed by the sixth power. Straight hair
                // gets one band near t 0.35, and curly hair without waves gets none.
                if (d.wave > 0.2)
                    light = 0.7 * std::pow(std::max(0.0, std::cos(2 * kPi * (y - cy) / waveLength
                                                                  + wavePhase)), 6);
                else if (d.curl < 0.2)
                    light = 0.45 * bump(t, 0.35, 0.2);
                lock.sheen.push_back(float(light * (depth > 0.4 ? 1.0 : 0.3)));
            }
        }
        drawLock(p, lock, pal, rng);
    }
    // Ended here because shadeInside and cutAway open their own painters on image, and a device
    // takes only one painter at a time.
    p.end();

    // Shade the hair where it turns in towards the face, then open the face
    // (and the neck below it) with a soft edge.
    const QPainterPath face = facePath(cx, cy, a, false);
    // Runs from below the jaw down past the bottom edge, widening with flare. It is cut together
    // with the face, so the neck opens between the falls.
    QPainterPath channel;
    channel.addPolygon(QPolygonF({QPointF(cx - 0.72 * a, cy + 0.9 * a),
                                  QPointF(cx + 0.72 * a, cy + 0.9 * a),
                                  QPointF(cx + 0.76 * a, cy + 1.9 * a),
                                  QPointF(cx + 0.84 * a + flareX * 0.5, height + 2),
                                  QPointF(cx - 0.84 * a - flareX * 0.5, height + 2),
                                  QPointF(cx - 0.76 * a, cy + 1.9 * a)}));
    {
        QImage shadow = blankLayer(width, height);
        QPainter m(&shadow);
        m.setRenderHint(QPainter::Antialiasing);
        // Stroking as well as filling spreads the shadow 0.11a past the opening. The part inside
        // is cut away next, which leaves a dark rim on the hair.
        m.setPen(QPen(Qt::black, 0.22 * a));
        m.setBrush(Qt::black);
        m.drawPath(face);
        m.drawPath(channel);
        m.end();
        blurAlpha(shadow, int(0.06 * a));
        shadeInside(image, shadow, pal.deep, 0.75);
    }
    // The hole has no pen, so it follows the outline exactly; two small blur passes soften its
    // edge.
    QImage hole = blankLayer(width, height);
    {
        QPainter m(&hole);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawPath(face);
        m.drawPath(channel);
    }
    blurAlpha(hole, 2, 2);
    // Shading comes before cutting, so the rim is darkened hair and not a halo inside the opening.
    cutAway(image, hole);

    // The fringe lies over the forehead, in front of everything else.
    if (d.fringe != Fringe::None) {
        QPainter f(&image);
        f.setRenderHint(QPainter::Antialiasing);
        const int count = d.fringe == Fringe::Blunt ? 46 : 64;
        // Swept fringes brush away from the parting, towards the fuller side.
        const int sweep = d.parting > 0 ? -1 : 1;
        for (int i = 0; i < count; ++i) {
            QPointF start, control, finish;
            if (d.fringe == Fringe::Blunt) {
                const double x = rng.range(-0.74, 0.74) * a;
                // Blunt locks end lower towards the temples: 0.24a above the skull centre in the
                // middle, and about 0.17a above it at x = ±0.74a.
                start = QPointF(cx + x * 0.75, cy - 1.02 * a + std::abs(x) * 0.15);
                control = QPointF(cx + x * 0.95, cy - 0.65 * a);
                finish = QPointF(cx + x + rng.range(-0.02, 0.02) * a,
                                 cy - (0.24 - 0.22 * std::pow(x / a, 4) + rng.range(0, 0.03)) * a);
            } else if (d.fringe == Fringe::Swept) {
                // A sheet of hair brushed across the forehead from the parting.
                const double u = rng.unit();
                const double from = partingX / a - sweep * 0.15;
                const double startX = from + sweep * u * 0.9;
                start = QPointF(cx + startX * a, cy - (1.02 - 0.1 * u) * a);
                const double reach = 0.55 + 0.4 * u;
                finish = QPointF(cx + sweep * reach * a,
                                 cy - (0.55 - 0.45 * u + rng.range(-0.04, 0.04)) * a);
                // The control point sits below the lower end, so the lock sags across the
                // forehead.
                control = QPointF(start.x() * 0.6 + finish.x() * 0.4,
                                  std::max(start.y(), finish.y()) + 0.08 * a);
            } else {
                // Curtain: parted in the middle, falling away to both temples.
                const int side = i % 2 ? 1 : -1;
                // Curtain locks alternate sides by index.
                const double u = rng.unit();
                start = QPointF(cx + side * u * 0.35 * a, cy - (1.05 - 0.1 * u) * a);
                finish = QPointF(cx + side * (0.62 + 0.32 * u) * a,
                                 cy + (-0.45 + 0.55 * u + rng.range(-0.04, 0.04)) * a);
                control = QPointF(cx + side * (0.12 + 0.3 * u) * a, cy - (0.55 - 0.1 * u) * a);
            }
            Lock lock;
            lock.width = rng.range(9, 14) * a / 120;
            lock.shade = rng.range(0.55, 1.0);
            lock.strands = 6;
            lock.startTaper = 0.3;
            // A quadratic Bézier through start, control and finish, sampled at 25 points.
            for (int k = 0; k <= 24; ++k) {
                const double t = k / 24.0;
                const QPointF q = (1 - t) * (1 - t) * start + 2 * (1 - t) * t * control + t * t * finish;
                lock.points.push_back(q);
                lock.sheen.push_back(float(0.8 * bump(t, 0.3, 0.2)));
            }
            drawLock(f, lock, pal, rng);
        }
    }
    // Returned as straight, not premultiplied, ARGB32.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// Men's cuts, front view: a close cap of short strands.

QImage paintMensCut(const HairDesign& d)
{
    DemoRandom rng(d.seed);
    const Palette pal = paletteFor(d);
    const double a = d.headRadius;
    const double v = d.volume * a;
    const HairFrame frame = hairFrame(d);
    const int width = frame.width;
    const double cx = frame.cx;
    const double cy = frame.cy;
    const int height = frame.height;
    QImage image = blankLayer(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The quiff raises the crown by up to 0.3a: fully at x = 0.35a on the right, less at the
    // centre and least on the left.
    const double lift = d.quiff * 0.3 * a;
    const double partingX = d.parting * 0.5 * a;
    QVector<QPointF> outline;
    // Points are given in head units.
    auto add = [&](double x, double y) { outline << QPointF(cx + x * a, cy + y * a); };
    const double top = 1.15 + v / a;
    add(0, -top - lift / a * 0.6);
    add(0.35, -top + 0.02 - lift / a);
    add(0.7, -0.92 * top);
    add(0.97 + 0.1 * v / a, -0.55);
    add(1.05, -0.1);
    add(1.02, 0.08);
    add(0.96, 0.14);
    // Sideburns reach 0.5a below the centre; the hairline then rises to 0.4a above it at the
    // middle of the forehead.
    add(0.95, 0.5);
    add(0.84, 0.5);
    add(0.6, -0.25);
    add(0, -0.4);
    add(-0.6, -0.25);
    add(-0.84, 0.5);
    add(-0.95, 0.5);
    add(-0.96, 0.14);
    add(-1.02, 0.08);
    add(-1.05, -0.1);
    add(-0.97 - 0.1 * v / a, -0.55);
    add(-0.7, -0.92 * top);
    add(-0.35, -top + 0.02 - lift / a * 0.3);
    const QPainterPath cap = smoothClosedPath(outline);

    QLinearGradient body(cx, cy - top * a, cx, cy + 0.5 * a);
    body.setColorAt(0, pal.shadow);
    body.setColorAt(0.6, pal.shadow);
    body.setColorAt(1, withAlpha(pal.deep, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cap);

    const QRectF box = cap.boundingRect();
    // A fixed count, whatever the head size.
    const int strands = 2600;
    for (int i = 0; i < strands; ++i) {
        QPointF at;
        // Rejection sampling takes up to 12 tries to land inside the cap; after 12 misses the last
        // point is used as it is.
        for (int tries = 0; tries < 12; ++tries) {
            at = QPointF(rng.range(box.left(), box.right()), rng.range(box.top(), box.bottom()));
            if (cap.contains(at))
                break;
        }
        const double rx = (at.x() - cx) / a;
        const double ry = (at.y() - cy) / a;
        // Top: combed away from the parting (or lifted at the front); sides:
        // down and a little back.
        const double topWeight = std::clamp((-0.35 - ry) / 0.4, 0.0, 1.0);
        const int away = at.x() >= cx + partingX ? 1 : -1;
        QPointF dir;
        // A strong quiff points the top strands up, fanned out by x. Otherwise they comb sideways
        // away from the parting, drooping more towards the sides.
        if (d.quiff > 0.4)
            dir = QPointF(0.35 * rx, -1.0);
        else
            dir = QPointF(away * 1.0, 0.25 + 0.3 * std::abs(rx));
        // Blends towards the sides' direction, which points down with a slight outward lean.
        dir = dir * topWeight + QPointF(0.12 * (rx > 0 ? 1 : -1), 1.0) * (1 - topWeight);
        const double len = std::hypot(dir.x(), dir.y());
        dir /= len;
        // Top strands run 14 to 30 px, lengthened by volume, and side strands 6 to 13 px, both for
        // a head radius of 120.
        const double length = (topWeight * rng.range(14, 30) * (1 + 0.6 * d.volume)
                               + (1 - topWeight) * rng.range(6, 13))
            * a / 120;
        // A random sideways offset of up to 3 px bends each strand.
        const QPointF bend(-dir.y() * rng.range(-3, 3), dir.x() * rng.range(-3, 3));
        QPainterPath path;
        path.moveTo(at - dir * length * 0.5);
        path.quadTo(at + bend, at + dir * length * 0.5);
        QColor colour = toneColour(pal, rng.range(0.25, 0.95) * (0.65 + 0.35 * topWeight));
        colour.setAlpha(int(rng.range(150, 240)));
        p.strokePath(path, QPen(colour, rng.range(0.9, 1.7), Qt::SolidLine, Qt::RoundCap));
        // Sheen falls only on top strands in a band around 0.95a above the centre. chance is drawn
        // only when the first two tests pass, so those tests decide how many draws follow.
        if (topWeight > 0.5 && std::abs(ry + 0.95) < 0.18 && rng.chance(0.3)) {
            p.strokePath(path, QPen(withAlpha(pal.sheen, 120), 1.0, Qt::SolidLine, Qt::RoundCap));
        }
    }
    p.end();

    const QPainterPath face = facePath(cx, cy, a, true);
    QPainterPath ears;
    // The ears are cut out but not shaded.
    ears.addEllipse(QPointF(cx + 1.06 * a, cy + 0.42 * a), 0.11 * a, 0.32 * a);
    ears.addEllipse(QPointF(cx - 1.06 * a, cy + 0.42 * a), 0.11 * a, 0.32 * a);
    {
        QImage shadow = blankLayer(width, height);
        QPainter m(&shadow);
        m.setRenderHint(QPainter::Antialiasing);
        // A thinner, softer and fainter shadow than on the women's cuts.
        m.setPen(QPen(Qt::black, 0.12 * a));
        m.setBrush(Qt::black);
        m.drawPath(face);
        m.end();
        blurAlpha(shadow, int(0.04 * a));
        shadeInside(image, shadow, pal.deep, 0.5);
    }
    QImage hole = blankLayer(width, height);
    {
        QPainter m(&hole);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawPath(face);
        m.drawPath(ears);
    }
    blurAlpha(hole, 2, 2);
    cutAway(image, hole);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage paintHairstyle(const HairDesign& design)
{
    // Every cut other than Men goes to the flowing painter.
    return design.cut == HairCut::Men ? paintMensCut(design) : paintFlowingCut(design);
}

} // namespace morvane::demo

namespace morvane::demo {

namespace {

// The profile head faces left; (sx, sy) is the skull's centre, r its radius.
QPainterPath profileHead(double sx, double sy, double r)
{
    // The outline in skull radii around (sx, sy), clockwise from the crown. Negative x is the face
    // side, with the leftmost point at (-1.3, 0.76).
    const std::vector<std::pair<double, double>> shape{
        {0.0, -1.0},   {0.72, -0.72}, {1.0, 0.0},     {0.9, 0.55},   {0.55, 0.98},
        {0.1, 1.22},   {-0.55, 1.52}, {-0.9, 1.45},   {-1.0, 1.31},  {-1.03, 1.16},
        {-0.98, 1.08}, {-1.07, 1.0},  {-1.05, 0.9},   {-1.18, 0.83}, {-1.3, 0.76},
        {-1.13, 0.5},  {-1.06, 0.36}, {-1.07, 0.22},  {-1.0, -0.18}, {-0.76, -0.68}};
    QVector<QPointF> points;
    for (const auto& [x, y] : shape)
        points << QPointF(sx + x * r, sy + y * r);
    return smoothClosedPath(points);
}

} // namespace

QImage paintSidePicture(const HairDesign& d)
{
    // The same fixed size for every design.
    constexpr int kWidth = 300;
    constexpr int kHeight = 400;
    // The seed is mixed with a fixed constant, so the side picture does not reuse the front
    // picture's seed as it is.
    DemoRandom rng(d.seed ^ 0x51DE51DEull);
    const Palette pal = paletteFor(d);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient backdrop(0, 0, 0, kHeight);
    backdrop.setColorAt(0, QColor(246, 243, 238));
    backdrop.setColorAt(1, QColor(222, 218, 212));
    // Covers every pixel opaquely, which the unfilled image needs.
    p.fillRect(image.rect(), backdrop);
    QRadialGradient glow(QPointF(150, 150), 220);
    glow.setColorAt(0, QColor(255, 255, 255, 90));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // Skull radius 68 at (168, 132), 8 px lower for men; every part below is placed from these
    // values.
    const double r = 68;
    const double sx = 168;
    const double sy = 132 + (d.cut == HairCut::Men ? 8 : 0);
    const QColor skin(226, 184, 156);
    const QColor skinShade(196, 146, 118);

    // A salon cape over the shoulders.
    {
        // Cape, neck and head are drawn in that order, each covering the one before.
        QPainterPath cape;
        cape.moveTo(10, kHeight);
        cape.cubicTo(20, 330, 70, 318, sx - 0.62 * r, sy + 2.55 * r);
        cape.lineTo(sx + 0.62 * r, sy + 2.45 * r);
        cape.cubicTo(250, 318, 292, 340, 296, kHeight);
        cape.closeSubpath();
        QLinearGradient g(0, sy + 2.4 * r, 0, kHeight);
        g.setColorAt(0, QColor(86, 92, 104));
        g.setColorAt(1, QColor(52, 56, 66));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(cape);
    }
    // Neck, then the head.
    {
        QPainterPath neck;
        neck.moveTo(sx - 0.55 * r, sy + 1.3 * r);
        neck.cubicTo(sx - 0.5 * r, sy + 1.9 * r, sx - 0.7 * r, sy + 2.3 * r, sx - 0.66 * r, sy + 2.6 * r);
        neck.lineTo(sx + 0.62 * r, sy + 2.5 * r);
        neck.cubicTo(sx + 0.5 * r, sy + 2.0 * r, sx + 0.45 * r, sy + 1.4 * r, sx + 0.55 * r, sy + 0.9 * r);
        neck.closeSubpath();
        QLinearGradient g(sx - 0.6 * r, 0, sx + 0.6 * r, 0);
        g.setColorAt(0, skinShade);
        g.setColorAt(1, scaled(skinShade, 0.92));
        p.setBrush(g);
        p.drawPath(neck);
    }
    const QPainterPath head = profileHead(sx, sy, r);
    {
        QLinearGradient g(sx - 1.3 * r, 0, sx + r, 0);
        g.setColorAt(0, skin.lighter(106));
        g.setColorAt(0.55, skin);
        g.setColorAt(1, skinShade);
        p.setBrush(g);
        p.drawPath(head);
        // Cheek and jaw shading.
        QRadialGradient cheek(QPointF(sx - 0.6 * r, sy + 0.85 * r), 0.5 * r);
        cheek.setColorAt(0, QColor(220, 120, 110, 60));
        cheek.setColorAt(1, QColor(220, 120, 110, 0));
        p.setBrush(cheek);
        p.drawPath(head);
        p.setPen(QPen(withAlpha(skinShade.darker(120), 120), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(head);
    }
    // Ear.
    {
        const QPointF ear(sx + 0.12 * r, sy + 0.52 * r);
        p.setPen(QPen(withAlpha(skinShade.darker(125), 200), 1.2));
        p.setBrush(skinShade.lighter(108));
        p.drawEllipse(ear, 0.2 * r, 0.32 * r);
        p.setPen(QPen(withAlpha(skinShade.darker(140), 170), 1.6));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: starting at 30 degrees and spanning 250.
        p.drawArc(QRectF(ear.x() - 0.11 * r, ear.y() - 0.2 * r, 0.22 * r, 0.38 * r), 30 * 16, 250 * 16);
    }
    // Eye, brow, nostril and lips.
    {
        const QPointF eye(sx - 0.86 * r, sy + 0.4 * r);
        QPainterPath lid;
        lid.moveTo(eye + QPointF(-0.15 * r, 0));
        lid.quadTo(eye + QPointF(0.0, -0.09 * r), eye + QPointF(0.12 * r, 0.01 * r));
        lid.quadTo(eye + QPointF(0.0, 0.06 * r), eye + QPointF(-0.15 * r, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 240, 235));
        p.drawPath(lid);
        p.setBrush(QColor(80, 60, 45));
        p.drawEllipse(eye + QPointF(-0.08 * r, -0.005 * r), 0.045 * r, 0.05 * r);
        p.setPen(QPen(QColor(50, 35, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath lash;
        lash.moveTo(eye + QPointF(-0.16 * r, -0.005 * r));
        lash.quadTo(eye + QPointF(0.0, -0.1 * r), eye + QPointF(0.12 * r, 0.0));
        p.drawPath(lash);
        QPainterPath brow;
        brow.moveTo(eye + QPointF(-0.2 * r, -0.17 * r));
        brow.quadTo(eye + QPointF(0.0, -0.24 * r), eye + QPointF(0.2 * r, -0.17 * r));
        // The brow's tint comes from the hair colour.
        p.setPen(QPen(withAlpha(scaled(d.colour, 0.6), 210), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(brow);
        p.setPen(QPen(withAlpha(skinShade.darker(150), 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath nostril;
        nostril.moveTo(sx - 1.13 * r, sy + 0.86 * r);
        nostril.quadTo(sx - 1.0 * r, sy + 0.84 * r, sx - 1.0 * r, sy + 0.76 * r);
        p.drawPath(nostril);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(196, 104, 102));
        QPainterPath lips;
        lips.moveTo(sx - 1.08 * r, sy + 1.0 * r);
        lips.quadTo(sx - 1.02 * r, sy + 0.96 * r, sx - 0.9 * r, sy + 1.02 * r);
        lips.lineTo(sx - 0.92 * r, sy + 1.09 * r);
        lips.quadTo(sx - 1.06 * r, sy + 1.2 * r, sx - 1.05 * r, sy + 1.1 * r);
        lips.quadTo(sx - 1.02 * r, sy + 1.06 * r, sx - 1.08 * r, sy + 1.0 * r);
        p.drawPath(lips);
    }

    // The hair: locks from the hairline over the skull to the back, falling
    // down the back as long as the cut is.
    const double v = d.volume * r;
    const bool men = d.cut == HairCut::Men;
    // ends is a y coordinate: 0.95r below the skull centre for men, and length times r below it
    // for others.
    const double ends = sy + (men ? 0.95 : d.length) * r;
    const int lockCount = men ? 170 : int(150 * (1.0 - 0.25 * d.curl));
    const double ringlet = d.curl * 0.11 * r;
    // Lock sizes are given for radius 120; here they are 1.25 times that scale, about 0.71 for r =
    // 68.
    const double lockScale = r / 120.0 * 1.25;
    {
        // The body of the hair under the locks.
        const double out = 1.0 + 0.8 * v / r;
        // The hair's lower edge in skull radii, 0.3 above ends.
        const double fallEnd = (ends - sy) / r - 0.3;
        std::vector<std::pair<double, double>> shape{{-0.86, -0.5}, {-0.6, -0.02}, {-0.3, 0.3}};
        // The men's outline steps round the ear. Short falls, with fallEnd under 0.9, close
        // straight across; long ones flare back by the flare.
        if (men) {
            shape.insert(shape.end(), {{-0.25, 0.55}, {-0.13, 0.55}, {-0.08, 0.22}, {0.3, 0.28},
                                       {0.36, 0.88}, {0.7, 0.82}});
        } else if (fallEnd < 0.9) {
            shape.insert(shape.end(), {{-0.14, 0.6}, {0.2, fallEnd}, {0.8, fallEnd + 0.05}});
        } else {
            shape.insert(shape.end(), {{-0.12, 0.6}, {0.05, 0.85}, {0.3, fallEnd},
                                       {0.85 + 0.3 * d.flare, fallEnd}});
        }
        // Then the outline goes back up over the skull at out radii and round to the start.
        shape.insert(shape.end(), {{out, 0.2}, {0.72 * out, -0.72 * out}, {0.0, -out},
                                   {-0.62 * out, -0.82 * out}});
        QVector<QPointF> points;
        for (const auto& [x, y] : shape)
            points << QPointF(sx + 0.05 * r + x * r, sy + y * r);
        p.setPen(Qt::NoPen);
        p.setBrush(mixColour(pal.shadow, pal.base, 0.6));
        p.drawPath(smoothClosedPath(points));

        // Locks over the side of the head: from the hairline at the temple
        // back over and behind the ear.
        const double bottom = men ? 0.6 : std::max(0.5, fallEnd + 0.2);
        // These locks carry no sheen values, so drawLock draws no sheen on them.
        for (int i = 0; i < 110; ++i) {
            const double u = rng.unit();
            const QPointF start(sx + 0.05 * r + (-0.84 + 0.55 * u) * r,
                                sy + (-0.45 + 0.72 * u) * r);
            const QPointF finish(sx + 0.05 * r + rng.range(0.1, 0.8) * r,
                                 sy + (men ? rng.range(0.3, 0.85) : bottom + rng.range(-0.1, 0.05)) * r);
            const QPointF control(sx + rng.range(-0.1, 0.3) * r, start.y() + 0.05 * r);
            Lock lock;
            lock.width = rng.range(8, 13) * lockScale * (men ? 0.7 : 1.0);
            lock.shade = rng.range(0.4, 0.75);
            lock.strands = 5;
            lock.startTaper = 0.3;
            for (int k = 0; k <= 20; ++k) {
                const double t = k / 20.0;
                lock.points.push_back((1 - t) * (1 - t) * start + 2 * (1 - t) * t * control
                                      + t * t * finish);
            }
            drawLock(p, lock, pal, rng);
        }
    }
    // The main locks sweep round a centre 0.05r behind the skull centre, from phi0 at the front
    // hairline over the top to phi1 behind, with angles measured in y-down coordinates.
    for (int i = 0; i < lockCount; ++i) {
        const double depth = (i + rng.unit()) / lockCount;
        // Inner locks sit 55 to 100% of r out, while outer ones approach r plus the volume.
        const double inset = rng.range(0.55, 1.0) * (1 - depth) + depth;
        const double rad = r * inset + depth * v * (men ? 0.7 : 1.0) + 2;
        // Inner locks start lower at the front, along the hairline down the
        // temple; outer ones start at the top of the forehead.
        const double phi0 = -2.55 - (1 - inset) * 1.0 + rng.range(0.0, 0.12);
        const double phi1 = men ? rng.range(0.2, 0.9) : rng.range(0.0, 0.5);
        Lock lock;
        lock.width = rng.range(8, 14) * lockScale * (men ? 0.7 : 1.0);
        lock.shade = std::clamp(0.3 + 0.7 * depth + rng.gauss() * 0.08, 0.0, 1.0);
        lock.strands = men ? 4 : 5;
        const int steps = std::max(8, int((phi1 - phi0) * rad / 4));
        for (int k = 0; k <= steps; ++k) {
            const double phi = phi0 + (phi1 - phi0) * k / steps;
            // The lock index is the phase, so neighbouring locks ripple out of step without taking
            // a draw.
            const double crinkle = 1 + d.curl * 0.04 * std::sin(phi * 12 + i);
            lock.points.emplace_back(sx + 0.05 * r + rad * crinkle * std::cos(phi),
                                     sy + rad * crinkle * std::sin(phi));
            // Sheen peaks at -1.75 rad, near the crown.
            lock.sheen.push_back(float(bump(phi, -1.75, 0.5) * (depth > 0.3 ? 1.0 : 0.3)));
        }
        const QPointF end = lock.points.back();
        // Layering shortens a lock by at most 6%.
        const double fall = ends * (1 - 0.06 * d.layering * rng.unit()) + rng.range(-0.05, 0.05) * r
            - end.y();
        // Men's locks end with their arc.
        if (!men && fall > 4) {
            const int fallSteps = std::max(6, int(fall / (d.curl > 0.2 ? 2.5 : 4)));
            const double phase = rng.range(0, 2 * kPi);
            for (int k = 1; k <= fallSteps; ++k) {
                const double t = double(k) / fallSteps;
                const double y = end.y() + fall * t;
                // Flare pushes the fall back, outer locks more; short cuts pull forward near the
                // tip.
                double x = end.x() + d.flare * 0.35 * r * std::pow(t, 1.4) * (0.5 + depth)
                    - (d.cut == HairCut::Short ? 0.2 * r * std::pow(t, 3) : 0.0);
                x += d.wave * 0.08 * r * std::sin(2 * kPi * (y - sy) / (0.9 * r) + phase * 0.1)
                    * std::min(1.0, t * 3);
                double yy = y;
                if (ringlet > 0) {
                    const double angle = 2 * kPi * fall * t / (0.42 * r) + phase;
                    x += ringlet * std::sin(angle) * std::min(1.0, t * 2.5);
                    yy += ringlet * 0.45 * std::cos(angle);
                }
                lock.points.emplace_back(x, yy);
                // Zeros keep one sheen value per point; without them the whole lock would lose its
                // sheen.
                lock.sheen.push_back(0.0f);
            }
        }
        drawLock(p, lock, pal, rng);
    }
    if (d.fringe != Fringe::None) {
        for (int i = 0; i < 26; ++i) {
            const double u = rng.unit();
            // Fringe locks run from above the forehead forward and down over it, and blunt ones
            // end 0.1r higher.
            const QPointF start(sx - (0.45 + 0.25 * u) * r, sy - (0.98 - 0.1 * u) * r);
            const QPointF finish(sx - (1.02 + 0.06 * u) * r,
                                 sy - ((d.fringe == Fringe::Blunt ? 0.02 : -0.08) + 0.25 * u) * r);
            const QPointF control(sx - 1.12 * r, sy - 0.8 * r);
            Lock lock;
            lock.width = rng.range(7, 11) * lockScale;
            lock.shade = rng.range(0.55, 1.0);
            lock.strands = 5;
            lock.startTaper = 0.3;
            for (int k = 0; k <= 18; ++k) {
                const double t = k / 18.0;
                lock.points.push_back((1 - t) * (1 - t) * start + 2 * (1 - t) * t * control
                                      + t * t * finish);
                lock.sheen.push_back(float(0.8 * bump(t, 0.35, 0.25)));
            }
            drawLock(p, lock, pal, rng);
        }
    }
    p.end();
    // Returned opaque, as RGB32.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace morvane::demo
