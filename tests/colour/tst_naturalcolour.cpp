/*
 * Checks naturalColour, which recolours a hair image toward a target colour at a level, mostly
 * through Lab statistics of the result rather than exact pixels. A seeded texturedHair builds a
 * 160 x 200 strand pattern with soft oval alpha for every test. The tests cover the lightness
 * spread, mean and hue spread at level 0, a per-pixel blend between the level-0 result and the
 * input at level L, lightness order for a light colour on dark hair, and that transparent or
 * masked-out pixels do not change the result.
 */
#include "colour/NaturalColour.h"
#include "support/LabReference.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace morvane;
using morvane::test::Lab;
using morvane::test::labOf;
using morvane::test::statsOf;
using morvane::test::Stats;
using morvane::test::distance;

namespace {

Lab labOfColour(ColourValue c) { return labOf(toQColor(c).rgb()); }

// A hairstyle with strands: a brown whose brightness runs in waves across
// the strands, with noise and a highlight band; soft-edged oval alpha, and
// white in the fully transparent corners as many hairstyle files have.
QImage texturedHair(double brightness = 1.0)
{
    QImage image(160, 200, QImage::Format_ARGB32);
    // A fixed seed makes the noise, and so the image, the same on every call and run.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> noise(-0.08, 0.08);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (x - 80) / 78.0, dy = (y - 100) / 98.0;
            const double r = dx * dx + dy * dy;
            // r is the squared normalised distance from the centre (80, 100): alpha is 255 up to r
            // 0.75 and falls to 0 at the oval edge, e.g. r 0.9 gives 255 * 0.1 * 4 = 102.
            const int alpha = r >= 1 ? 0 : std::min(255, int(255 * (1 - r) * 4));
            if (alpha == 0) {
                line[x] = qRgba(255, 255, 255, 0);
                continue;
            }
            const double strand = std::pow(std::sin(x * 0.6 + 3 * std::sin(y * 0.05)), 2);
            const double band = std::exp(-std::pow((y - 60) / 15.0, 2)) * 0.5;
            // f scales the base brown (130, 88, 52); at brightness 1 the clamp keeps red between
            // 13 and 208.
            const double f = brightness * std::clamp(0.3 + 0.8 * strand + band + noise(rng), 0.1, 1.6);
            const auto channel = [f](double v) { return std::clamp(int(v * f), 0, 255); };
            line[x] = qRgba(channel(130), channel(88), channel(52), alpha);
        }
    }
    return image;
}

} // namespace

class TestNaturalColour : public QObject {
    Q_OBJECT
private slots:
    void fullColourKeepsLightAndShade_data();
    void fullColourKeepsLightAndShade();
    void levelKeepsThatShareOfTheOwnColour_data();
    void levelKeepsThatShareOfTheOwnColour();
    void lightColourOnDarkHairDoesNotBurnOut();
    void onlyCountedPixelsSetTheMean();
};

void TestNaturalColour::fullColourKeepsLightAndShade_data()
{
    QTest::addColumn<ColourValue>("colour");
    QTest::newRow("copper") << colourValue(185, 137, 71);
    QTest::newRow("chestnut") << colourValue(98, 66, 43);
    QTest::newRow("red") << colourValue(125, 33, 22);
    QTest::newRow("ash blonde") << colourValue(183, 162, 117);
    QTest::newRow("violet") << colourValue(110, 52, 73);
}

// Level 0: the hair takes the colour, keeps its light and shade, and has one hue.
void TestNaturalColour::fullColourKeepsLightAndShade()
{
    QFETCH(ColourValue, colour);
    const QImage hair = texturedHair();
    // Level 0 gives the full new colour with none of the pixel's own kept.
    const QImage result = naturalColour(hair, colour, 0);
    QCOMPARE(result.size(), hair.size());
    QCOMPARE(result.format(), hair.format());

    const Stats before = statsOf(hair);
    const Stats after = statsOf(result);
    const Lab target = labOfColour(colour);
    QVERIFY(after.spreadL >= 0.8 * before.spreadL);
    // The mean must lie within 10 Lab units of the target, while lightness spread keeps at least
    // 80 % of the input's.
    QVERIFY(distance(after.mean, target) <= 10.0);
    // The hair's own a*/b* spread is 4/8; saturated reds clip a little in
    // the deepest shadows.
    QVERIFY(after.spreadA <= 5.0);
    QVERIFY(after.spreadB <= 5.0);
    for (int y = 0; y < hair.height(); ++y)
        for (int x = 0; x < hair.width(); ++x)
            QCOMPARE(qAlpha(result.pixel(x, y)), qAlpha(hair.pixel(x, y)));
}

void TestNaturalColour::levelKeepsThatShareOfTheOwnColour_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0;
    QTest::newRow("50") << 50;
    QTest::newRow("100") << 100;
    QTest::newRow("above 100 is 100") << 130;
}

// Level L keeps L % of the pixel's own colour beside the full new colour.
void TestNaturalColour::levelKeepsThatShareOfTheOwnColour()
{
    QFETCH(int, level);
    const ColourValue colour = colourValue(143, 52, 23);
    const QImage hair = texturedHair();
    const QImage full = naturalColour(hair, colour, 0);
    const QImage result = naturalColour(hair, colour, level);
    // At level 100 or above the result must equal the input exactly.
    if (level >= 100)
        QCOMPARE(result, hair);
    const int kept = std::min(level, 100);
    for (int y = 0; y < hair.height(); ++y) {
        for (int x = 0; x < hair.width(); ++x) {
            const QRgb own = hair.pixel(x, y), fresh = full.pixel(x, y), got = result.pixel(x, y);
            // A per-channel weighted mean, e.g. level 50 with own red 100 and new red 200 expects
            // 150; half a unit allows for rounding.
            const auto expected = [kept](int o, int n) { return (o * kept + n * (100 - kept)) / 100.0; };
            QVERIFY(std::abs(qRed(got) - expected(qRed(own), qRed(fresh))) <= 0.5);
            QVERIFY(std::abs(qGreen(got) - expected(qGreen(own), qGreen(fresh))) <= 0.5);
            QVERIFY(std::abs(qBlue(got) - expected(qBlue(own), qBlue(fresh))) <= 0.5);
            QCOMPARE(qAlpha(got), qAlpha(own));
        }
    }
}

// A near-white colour on dark hair: highlights stay above shadows and
// nothing turns flat white.
void TestNaturalColour::lightColourOnDarkHairDoesNotBurnOut()
{
    // Brightness 0.45 makes the hair dark, so a near-white target is a large lift.
    const QImage hair = texturedHair(0.45);
    const QImage result = naturalColour(hair, colourValue(240, 228, 200), 0);
    std::vector<std::pair<double, double>> lightness; // own, new
    int white = 0;
    for (int y = 0; y < hair.height(); ++y) {
        for (int x = 0; x < hair.width(); ++x) {
            if (qAlpha(hair.pixel(x, y)) == 0)
                continue;
            const QRgb p = result.pixel(x, y);
            white += qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            lightness.emplace_back(labOf(hair.pixel(x, y)).l, labOf(p).l);
        }
    }
    QCOMPARE(white, 0);
    // Sorted by own lightness, the new lightness may never drop by more than 1 from one pixel to
    // the next, so the order of light and shade survives.
    std::sort(lightness.begin(), lightness.end());
    for (size_t i = 1; i < lightness.size(); ++i)
        QVERIFY2(lightness[i].second >= lightness[i - 1].second - 1.0, "light and shade swapped");
    QVERIFY(statsOf(result).spreadL >= 0.5 * statsOf(hair).spreadL);
}

// Fully transparent pixels and pixels outside the mask do not move the
// mean, whatever colour they hold.
void TestNaturalColour::onlyCountedPixelsSetTheMean()
{
    const ColourValue colour = colourValue(144, 95, 63);
    QImage hair = texturedHair();
    // The same image with black instead of white in its fully transparent pixels.
    QImage blackCorners = hair;
    for (int y = 0; y < hair.height(); ++y)
        for (int x = 0; x < hair.width(); ++x)
            if (qAlpha(hair.pixel(x, y)) == 0)
                blackCorners.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage a = naturalColour(hair, colour, 0);
    const QImage b = naturalColour(blackCorners, colour, 0);

    // An opaque photo patch: a bright half that the mask leaves out.
    QImage patch = hair.convertToFormat(QImage::Format_RGB32);
    QImage brightHalf = patch;
    QImage mask(patch.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < patch.height(); ++y) {
        for (int x = 0; x < patch.width(); ++x) {
            if (x < 80)
                mask.setPixel(x, y, 255);
            else
                brightHalf.setPixel(x, y, qRgb(250, 250, 250));
        }
    }
    const QImage c = naturalColour(patch, colour, 0, mask);
    const QImage d = naturalColour(brightHalf, colour, 0, mask);
    const QImage unmasked = naturalColour(brightHalf, colour, 0);
    // The output keeps the RGB32 format of the input.
    QCOMPARE(c.format(), QImage::Format_RGB32);
    bool maskMatters = false;
    for (int y = 0; y < hair.height(); ++y) {
        for (int x = 0; x < hair.width(); ++x) {
            if (qAlpha(hair.pixel(x, y)) > 0)
                QCOMPARE(a.pixel(x, y), b.pixel(x, y));
            if (x < 80) {
                QCOMPARE(c.pixel(x, y), d.pixel(x, y));
                // Without the mask the bright half does change the left half, so the equality of c
                // and d really tests the mask.
                maskMatters |= unmasked.pixel(x, y) != d.pixel(x, y);
            }
        }
    }
    QVERIFY(maskMatters);
}

QTEST_GUILESS_MAIN(TestNaturalColour)
#include "tst_naturalcolour.moc"
