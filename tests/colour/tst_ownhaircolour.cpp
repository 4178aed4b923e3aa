/*
 * Tests colourOwnHair, which recolours the client's own hair inside a greyscale hair mask and
 * leaves the rest of the photo alone. Demo portraits are painted at half size together with their
 * true hair masks. Natural mode is judged in Lab: the masked mean must come near the target colour
 * and the lightness spread must mostly survive. Mix mode must match mixFlatColour where the mask
 * is full and lie between the photo and that mix on the soft border, and each case checks that
 * pixels with mask 0 are unchanged.
 */
#include "PortraitPainter.h"

#include "colour/OwnHairColour.h"
#include "colour/Recolour.h"
#include "support/LabReference.h"

#include <QTest>

using namespace morvane;
using test::distance;
using test::labOf;
using test::statsOf;

namespace {

// A demo client with her true hair mask, at a size that keeps the test quick.
struct Client {
    QImage photo;
    QImage hair;
};

Client client(int index)
{
    demo::PortraitDesign design = demo::demoPortraits().at(index);
    // Size and draw size are both set to half the draw size, and the head radius is halved with
    // them so the head keeps its proportion.
    design.size = design.drawSize = design.drawSize / 2;
    design.headRadius /= 2;
    return {demo::paintPortrait(design), demo::paintHairMask(design)};
}

// Every pixel where the mask is 0 is the photo's own.
bool unchangedOutside(const QImage& before, const QImage& after, const QImage& mask)
{
    // The mask is read one byte per pixel, so it must be an 8-bit image no larger than the photos.
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.constScanLine(y)[x] == 0 && before.pixel(x, y) != after.pixel(x, y))
                return false;
    return true;
}

} // namespace

class TestOwnHairColour : public QObject {
    Q_OBJECT

private slots:
    void naturalColourTakesTheColourAndKeepsTheTexture_data();
    void naturalColourTakesTheColourAndKeepsTheTexture();
    void mixColoursTheHairAndBlendsItsBorder();
    void startsFromThePhotoGiven();
    void noMaskChangesNothing();
};

void TestOwnHairColour::naturalColourTakesTheColourAndKeepsTheTexture_data()
{
    QTest::addColumn<int>("portrait");
    QTest::addColumn<QColor>("colour");
    // Two rows per demo portrait, named after its file name.
    for (int i = 0; i < demo::demoPortraits().size(); ++i) {
        const QByteArray name = demo::demoPortraits()[i].fileName.toUtf8();
        QTest::newRow(name + " copper") << i << QColor(184, 90, 40);
        QTest::newRow(name + " ash blonde") << i << QColor(200, 184, 150);
    }
}

void TestOwnHairColour::naturalColourTakesTheColourAndKeepsTheTexture()
{
    QFETCH(int, portrait);
    QFETCH(QColor, colour);
    const Client c = client(portrait);
    // Level 0 is passed, so the result is the target colour with no share of the photo's own.
    const QImage after = colourOwnHair(c.photo, c.hair, toColourValue(colour), 0, ColourMode::Natural);

    const test::Stats before = statsOf(c.photo, c.hair, 255);
    const test::Stats now = statsOf(after, c.hair, 255);
    // The mean over the masked hair must lie within 10 Lab units of the target colour.
    QVERIFY2(distance(now.mean, labOf(colour.rgb())) <= 10.0,
             qPrintable(QString::number(distance(now.mean, labOf(colour.rgb())))));
    // Keeping at least 80% of the lightness spread is how the test measures that the texture
    // survived.
    QVERIFY2(now.spreadL >= 0.8 * before.spreadL,
             qPrintable(QStringLiteral("%1 of %2").arg(now.spreadL).arg(before.spreadL)));
    QVERIFY(unchangedOutside(c.photo, after, c.hair));
}

void TestOwnHairColour::mixColoursTheHairAndBlendsItsBorder()
{
    const Client c = client(1);
    const ColourValue red = colourValue(200, 20, 20);
    const QImage after = colourOwnHair(c.photo, c.hair, red, 30, ColourMode::Mix);
    const QImage mixed = mixFlatColour(c.photo, red, 30);
    int full = 0, border = 0;
    for (int y = 0; y < c.hair.height(); ++y)
        for (int x = 0; x < c.hair.width(); ++x) {
            const int m = c.hair.constScanLine(y)[x];
            if (m == 255) {
                // Fully masked pixels must equal the flat mix exactly.
                QCOMPARE(after.pixel(x, y), mixed.pixel(x, y));
                ++full;
            } else if (m > 64 && m < 192) {
                // Part hair: between the photo's own colour and the mixed one.
                const int own = qRed(c.photo.pixel(x, y)), wanted = qRed(mixed.pixel(x, y));
                QVERIFY(qRed(after.pixel(x, y)) >= std::min(own, wanted));
                QVERIFY(qRed(after.pixel(x, y)) <= std::max(own, wanted));
                ++border;
            }
        }
    // These counts make sure the mask has enough full and border pixels for the loop's checks to
    // mean something.
    QVERIFY(full > 1000);
    QVERIFY(border > 50);
    QVERIFY(unchangedOutside(c.photo, after, c.hair));
}

// Colouring twice from the photo as placed gives the second colour alone.
void TestOwnHairColour::startsFromThePhotoGiven()
{
    const Client c = client(2);
    const QImage once = colourOwnHair(c.photo, c.hair, colourValue(40, 40, 160), 0, ColourMode::Natural);
    const QImage direct = colourOwnHair(c.photo, c.hair, colourValue(160, 40, 40), 0, ColourMode::Natural);
    // The two colours give different results, so the next comparison can tell them apart.
    QVERIFY(once != direct);
    // Repeating the second call gives the same image, so no colour from an earlier call carries
    // over.
    QCOMPARE(colourOwnHair(c.photo, c.hair, colourValue(160, 40, 40), 0, ColourMode::Natural), direct);
}

void TestOwnHairColour::noMaskChangesNothing()
{
    const Client c = client(0);
    QImage empty(c.photo.size(), QImage::Format_Grayscale8);
    empty.fill(0);
    // An all-zero mask, a null mask and a mask of the wrong size each return the photo unchanged.
    QCOMPARE(colourOwnHair(c.photo, empty, colourValue(1, 2, 3), 0, ColourMode::Natural), c.photo);
    QCOMPARE(colourOwnHair(c.photo, QImage(), colourValue(1, 2, 3), 0, ColourMode::Mix), c.photo);
    QCOMPARE(colourOwnHair(c.photo, empty.scaled(10, 10), colourValue(1, 2, 3), 0, ColourMode::Mix), c.photo);
}

QTEST_MAIN(TestOwnHairColour)
#include "tst_ownhaircolour.moc"
