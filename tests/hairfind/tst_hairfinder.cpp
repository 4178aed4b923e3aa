/*
 * Tests the own-hair finder on demo portraits and on a stored real portrait, each reframed by a
 * scale, a turn and an optional mirror. The face is found with a FaceFinder loaded once in
 * initTestCase, and the mask from findOwnHair is scored against the true hair mask by intersection
 * over union. The true mask goes through the same framing as the photo, so the two stay aligned
 * pixel for pixel. Further cases require a null mask for a head whose hair is painted over. They
 * also require that a tiny photo, a very wide photo or a box past the photo's edge gives no mask
 * or one of the photo's size, without throwing.
 */
#include "PortraitPainter.h"

#include "common/Error.h"
#include "facefit/FaceFinder.h"
#include "hairfind/HairFinder.h"

#include <QPainter>
#include <QTransform>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace morvane;

namespace {

// Overlap of the hair (>= half strength) of two masks of one size.
double intersectionOverUnion(const QImage& found, const QImage& truth)
{
    // One byte is read per pixel, so both masks must be 8-bit images at least the size of `truth`;
    // these two counts are hair in both masks and hair in either.
    qint64 both = 0;
    qint64 either = 0;
    for (int y = 0; y < truth.height(); ++y) {
        const uchar* f = found.constScanLine(y);
        const uchar* t = truth.constScanLine(y);
        for (int x = 0; x < truth.width(); ++x) {
            both += f[x] >= 128 && t[x] >= 128;
            either += f[x] >= 128 || t[x] >= 128;
        }
    }
    // Two masks with no hair give 0 instead of dividing by zero; e.g. 30 pixels in both and 40 in
    // either give 0.75.
    return either ? double(both) / either : 0;
}

// The portrait and its true hair as a photographer might have framed it:
// smaller or larger, turned, or mirrored.
struct Shot {
    QImage photo;
    QImage hair;
};

// `photo` with its true hair (and any other mask) framed the same way.
Shot frame(const QImage& photo, const QImage& hair, QColor backdrop, double scale, double turn,
           bool mirror)
{
    // Scale comes first, with a negative x factor for the mirror, then rotation.
    // QImage::transformed fits the result into a new bounding box, so a turned picture comes out
    // larger than its source.
    QTransform t;
    t.scale(mirror ? -scale : scale, scale);
    t.rotate(turn);
    // The turned picture is painted onto an opaque canvas filled with `fill`, so the area it
    // leaves uncovered takes the backdrop in the photo and black (no hair) in the mask.
    auto apply = [&](const QImage& image, QColor fill) {
        const QImage turned = image.transformed(t, Qt::SmoothTransformation);
        QImage out(turned.size(), QImage::Format_RGB32);
        out.fill(fill);
        QPainter p(&out);
        p.drawImage(0, 0, turned);
        return out;
    };
    const QImage shotPhoto = apply(photo, backdrop);
    // The mask takes the same RGB32 path as the photo so both get identical geometry, then goes
    // back to Grayscale8 for the byte-wise counts.
    const QImage shotHair =
        apply(hair.convertToFormat(QImage::Format_RGB32), Qt::black).convertToFormat(QImage::Format_Grayscale8);
    return {shotPhoto, shotHair};
}

Shot shoot(const demo::PortraitDesign& design, double scale, double turn, bool mirror)
{
    return frame(demo::paintPortrait(design), demo::paintHairMask(design), design.backdrop, scale, turn,
                 mirror);
}

QString portraitFile(const char* name)
{
    // An unset MORVANE_TEST_DATA gives an empty prefix; the loading test's QVERIFY then fails on
    // the null image.
    return qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/portraits/") + QLatin1String(name);
}

// The strongest hair the mask has over any pixel that is set in `region`.
int strongestOver(const QImage& mask, const QImage& region)
{
    // Both images are read one byte per pixel, and the mask must be at least the size of `region`;
    // 0 when no region pixel is set.
    int strongest = 0;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x)
            if (region.constScanLine(y)[x] >= 128)
                strongest = std::max(strongest, int(mask.constScanLine(y)[x]));
    return strongest;
}

} // namespace

class TestHairFinder : public QObject {
    Q_OBJECT

private slots:
    // One face model is shared by every case; each test calls find on it.
    void initTestCase() { m_faces.load(); }
    void findsTheHairOfEachDemoClient_data();
    void findsTheHairOfEachDemoClient();
    void findsTheHairOnARealPortrait_data();
    void findsTheHairOnARealPortrait();
    void noHairToFindGivesNoMask();
    void oddPicturesNeverThrow_data();
    void oddPicturesNeverThrow();

private:
    FaceFinder m_faces;
};

void TestHairFinder::findsTheHairOfEachDemoClient_data()
{
    QTest::addColumn<int>("portrait");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("mirror");
    // Three framings per demo portrait: as painted, half size and turned, and mirrored with a
    // small turn.
    for (int i = 0; i < demo::demoPortraits().size(); ++i) {
        const QByteArray name = demo::demoPortraits()[i].fileName.toUtf8();
        QTest::newRow(name + " as shipped") << i << 1.0 << 0.0 << false;
        QTest::newRow(name + " half size, turned 12 degrees") << i << 0.5 << 12.0 << false;
        QTest::newRow(name + " mirrored, turned -5 degrees") << i << 1.0 << -5.0 << true;
    }
}

void TestHairFinder::findsTheHairOfEachDemoClient()
{
    QFETCH(int, portrait);
    QFETCH(double, scale);
    QFETCH(double, turn);
    QFETCH(bool, mirror);
    const Shot shot = shoot(demo::demoPortraits()[portrait], scale, turn, mirror);
    // A found face box is needed for the hair search, so a portrait without a found face fails
    // here.
    const std::optional<FoundFace> face = m_faces.find(shot.photo);
    QVERIFY(face.has_value());

    const QImage mask = findOwnHair(shot.photo, *face);
    QVERIFY(!mask.isNull());
    // The mask must match the framed photo, not the unframed portrait, in both size and format.
    QCOMPARE(mask.size(), shot.photo.size());
    QCOMPARE(mask.format(), QImage::Format_Grayscale8);
    const double iou = intersectionOverUnion(mask, shot.hair);
    qInfo("IoU %.3f", iou);
    // Painted portraits must reach 0.85; the real portrait below is held to 0.8.
    QVERIFY2(iou >= 0.85, qPrintable(QString::number(iou)));
}

void TestHairFinder::findsTheHairOnARealPortrait_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("mirror");
    QTest::newRow("as stored") << 1.0 << 0.0 << false;
    QTest::newRow("three times larger, as a phone takes it") << 3.0 << 0.0 << false;
    QTest::newRow("mirrored, head leaning 10 degrees") << 1.0 << 10.0 << true;
    QTest::newRow("twice as large, leaning -8 degrees") << 2.0 << -8.0 << false;
}

// A studio portrait of a real woman with short hair, her hair drawn by hand.
void TestHairFinder::findsTheHairOnARealPortrait()
{
    QFETCH(double, scale);
    QFETCH(double, turn);
    QFETCH(bool, mirror);
    const QImage stored(portraitFile("astronaut.jpg"));
    const QImage truth(portraitFile("astronaut-hair.png"));
    QVERIFY(!stored.isNull() && !truth.isNull());
    // Her cheeks, nose and mouth: never hair.
    QImage faceCore(stored.size(), QImage::Format_Grayscale8);
    faceCore.fill(0);
    // The rectangle is in stored-photo pixels; framing it with the same transform as the photo
    // keeps it over the same features in every row.
    QPainter(&faceCore).fillRect(QRect(197, 100, 56, 50), Qt::white);
    const QColor wall(196, 187, 181);
    const Shot shot = frame(stored, truth, wall, scale, turn, mirror);
    // Only `hair` of this shot is used: it is the face-core rectangle after framing.
    const Shot core = frame(stored, faceCore, wall, scale, turn, mirror);

    const std::optional<FoundFace> face = m_faces.find(shot.photo);
    QVERIFY(face.has_value());
    const QImage mask = findOwnHair(shot.photo, *face);
    QVERIFY(!mask.isNull());
    const double iou = intersectionOverUnion(mask, shot.hair);
    qInfo("IoU %.3f", iou);
    QVERIFY2(iou >= 0.8, qPrintable(QString::number(iou)));
    // The mask must stay below half strength everywhere over the face core, even where it only
    // partly marks hair.
    QCOMPARE_LT(strongestOver(mask, core.hair), 128);
}

void TestHairFinder::noHairToFindGivesNoMask()
{
    // The client's hair painted over in her skin's own colour: a shaved head.
    const demo::PortraitDesign& design = demo::demoPortraits().first();
    // The skin layer is opaque only where the hair mask is white, so painting it covers just the
    // hair with the skin colour.
    QImage photo = demo::paintPortrait(design);
    QImage skin(photo.size(), QImage::Format_ARGB32);
    skin.fill(design.skin);
    skin.setAlphaChannel(demo::paintHairMask(design));
    QPainter(&photo).drawImage(0, 0, skin);
    const std::optional<FoundFace> face = m_faces.find(photo);
    QVERIFY(face.has_value());
    // The face is still found; with no hair left, the finder is expected to report it with a null
    // image.
    QVERIFY(findOwnHair(photo, *face).isNull());
}

void TestHairFinder::oddPicturesNeverThrow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("box");
    QTest::newRow("one pixel") << QSize(1, 1) << QRect(0, 0, 1, 1);
    QTest::newRow("a thin strip") << QSize(16100, 24) << QRect(10, 0, 24, 24);
    // This box runs off the top and right edges of the photo.
    QTest::newRow("face past the edge") << QSize(300, 400) << QRect(250, -50, 200, 200);
}

void TestHairFinder::oddPicturesNeverThrow()
{
    QFETCH(QSize, size);
    QFETCH(QRect, box);
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(120, 90, 70));
    // Only the box is set; the other FoundFace fields keep their defaults, so the finder must cope
    // with a bare box.
    FoundFace face;
    face.box = box;
    const QImage mask = findOwnHair(photo, face);
    // Either answer passes: no mask, or a mask matching the photo's size.
    QVERIFY(mask.isNull() || mask.size() == size);
}

QTEST_MAIN(TestHairFinder)
#include "tst_hairfinder.moc"
