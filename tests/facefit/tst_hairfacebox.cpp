/*
 * Checks how a hairstyle picture's face box is found. It can be parsed from a one-line text
 * sidecar next to the picture, located on disk whatever the letter case of either name, or written
 * back in place of an existing sidecar. When no usable sidecar exists, it is estimated from the
 * transparent face opening cut into the hair. draw paints pictures of known geometry, so the
 * opening finder can be held against the ellipse that made it. One such picture is written once
 * into a shared temporary folder; tests that add a sidecar beside it remove it again, and the rest
 * use folders of their own.
 */
#include "FaceGeometry.h"
#include "HairPainter.h"

#include "common/Error.h"
#include "facefit/FaceFit.h"
#include "facefit/FaceOpening.h"
#include "facefit/FaceSidecar.h"
#include "imaging/ImageIO.h"
#include "library/HairTypes.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvane;

namespace {

// A hairstyle of known geometry: an opaque cap and side curtains with an
// elliptic face opening cut out of them.
struct DrawnHair {
    // With these defaults the picture is 300 by 420 and the opening ellipse spans x 60 to 240 and
    // y 70 to 310; the sidecar rows below are parsed against the same 300 by 420 size, so
    // 60,70,180,180 matches the ellipse's width.
    QSize size{300, 420};
    QPointF faceCentre{150, 190};
    double faceHalfWidth = 90;
    double faceHalfHeight = 120;
    int fringeBottom = 0;    // a fringe covers the opening down to this row
    bool strandGaps = false; // thin clear gaps between locks beside the face
    bool neck = false;       // the opening runs on down into a neck channel
    bool oneSide = false;    // hair on the left of the face only
};

// Paints the hair as one rounded rectangle reaching 40 pixels past the opening on each side, 50
// above it and down to 10 short of the bottom; with the defaults that is x 20 to 280 and y 20 to
// 410.
QImage draw(const DrawnHair& d)
{
    QImage image(d.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 40));
    const double cx = d.faceCentre.x(), cy = d.faceCentre.y();
    const QRectF hair(cx - d.faceHalfWidth - 40, cy - d.faceHalfHeight - 50, 2 * d.faceHalfWidth + 80,
                      d.size.height() - (cy - d.faceHalfHeight - 50) - 10);
    p.drawRoundedRect(hair, 60, 60);
    // In Clear mode every covered pixel becomes fully transparent, so the opening, neck channel,
    // strand gaps and cut-away side become holes in the alpha rather than painted shapes.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(d.faceCentre, d.faceHalfWidth, d.faceHalfHeight);
    if (d.neck)
        p.drawRect(QRectF(cx - 0.6 * d.faceHalfWidth, cy, 1.2 * d.faceHalfWidth, d.size.height()));
    if (d.strandGaps)
        for (double x : {hair.left() + 12, hair.left() + 24, hair.right() - 14, hair.right() - 26})
            p.drawRect(QRectF(x, cy - 40, 3, 200));
    if (d.oneSide)
        p.drawRect(QRectF(cx, 0, d.size.width() - cx, d.size.height()));
    // Back to normal painting, so the fringe is opaque hair drawn over the opening already cut.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (d.fringeBottom > 0)
        p.drawRect(QRectF(cx - d.faceHalfWidth, hair.top(), 2 * d.faceHalfWidth, d.fringeBottom - hair.top()));
    return image;
}

// Truncates any earlier content and checks that every byte went out, so the sidecar holds exactly
// the given text.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

// Matches *.tmp files, hidden ones included, so a test can check that writing a sidecar left no
// such file in the folder.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Lets DrawnHair be a QTest data column, whose values are stored as QVariant.
Q_DECLARE_METATYPE(DrawnHair)

class TestHairFaceBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parsesTheSidecar_data();
    void parsesTheSidecar();
    void findsTheSidecarWhateverItsLetterCase_data();
    void findsTheSidecarWhateverItsLetterCase();
    void unusableSidecarGivesTheEstimate_data();
    void unusableSidecarGivesTheEstimate();
    void writtenSidecarReadsBack();
    void blockedWriteIsAnErrorAndLeavesNothing();
    void findsTheOpeningOfDrawnHair_data();
    void findsTheOpeningOfDrawnHair();
    void findsNoOpeningWhereNoneIsClosed_data();
    void findsNoOpeningWhereNoneIsClosed();
    void estimateComesCloseToTheDemoBoxes();

private:
    // Lives as long as the test object, so the picture written in initTestCase serves every test
    // that uses m_picture.
    QTemporaryDir m_dir;
    QString m_picture; // a hairstyle of the drawn kind, 7.PNG
};

// Runs once before all tests. The upper-case .PNG pairs with the lower-case 7.fit that
// unusableSidecarGivesTheEstimate writes, so picture and sidecar there never share letter case.
void TestHairFaceBox::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath(QStringLiteral("7.PNG"));
    imaging::writeImage(m_picture, draw({}));
}

void TestHairFaceBox::parsesTheSidecar_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QRect>("box"); // null: not usable
    // Centre (150, 160), inside the 300 by 420 picture.
    const QRect good(60, 70, 180, 180);
    QTest::newRow("plain") << QByteArray("face=60,70,180,180") << good;
    QTest::newRow("CRLF, blanks around the numbers") << QByteArray("face= 60 ,70, 180,180 \r\n") << good;
    QTest::newRow("byte order mark, key in capitals") << QByteArray("\xEF\xBB\xBF" "FACE=60,70,180,180\n") << good;
    // Accepted although y + height = 650 passes the 420-row bottom; the rows below refuse a width
    // over 300 or a centre outside the picture, not a box that merely runs off an edge.
    QTest::newRow("reaches below the picture") << QByteArray("face=0,150,300,500") << QRect(0, 150, 300, 500);
    QTest::newRow("empty") << QByteArray() << QRect();
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << QRect();
    QTest::newRow("another key") << QByteArray("box=60,70,180,180") << QRect();
    QTest::newRow("three numbers") << QByteArray("face=60,70,180") << QRect();
    QTest::newRow("five numbers") << QByteArray("face=60,70,180,180,1") << QRect();
    QTest::newRow("fraction") << QByteArray("face=60.5,70,180,180") << QRect();
    QTest::newRow("negative x") << QByteArray("face=-6,70,180,180") << QRect();
    QTest::newRow("negative width") << QByteArray("face=60,70,-180,180") << QRect();
    QTest::newRow("zero width") << QByteArray("face=60,70,0,180") << QRect();
    QTest::newRow("zero height") << QByteArray("face=60,70,180,0") << QRect();
    // A width beyond the range of int must be refused, not read as some other number.
    QTest::newRow("huge") << QByteArray("face=60,70,99999999999999999999,180") << QRect();
    // Each value fits an int but their sums do not, so a centre or right edge computed from them
    // would overflow; the row must be refused.
    QTest::newRow("past int") << QByteArray("face=2147483647,2147483647,2147483647,2147483647") << QRect();
    // 301 is one over the picture's width of 300.
    QTest::newRow("wider than the picture") << QByteArray("face=0,70,301,180") << QRect();
    // Centre x = 250 + 120 / 2 = 310, past the 300-pixel width, although the box starts inside.
    QTest::newRow("centre right of the picture") << QByteArray("face=250,70,120,180") << QRect();
    // Centre y = 400 + 180 / 2 = 490, below the 420 rows.
    QTest::newRow("centre below the picture") << QByteArray("face=60,400,180,180") << QRect();
    // A second face line makes the whole text unusable rather than one box being chosen.
    QTest::newRow("two lines") << QByteArray("face=60,70,180,180\nface=1,1,1,1\n") << QRect();
}

void TestHairFaceBox::parsesTheSidecar()
{
    QFETCH(QByteArray, text);
    QFETCH(QRect, box);
    const std::optional<QRect> parsed = parseFaceSidecar(text, QSize(300, 420));
    // A null expected box means the parse must give no value at all.
    QCOMPARE(parsed.has_value(), !box.isNull());
    if (parsed)
        QCOMPARE(*parsed, box);
}

void TestHairFaceBox::findsTheSidecarWhateverItsLetterCase_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("sidecar");
    QTest::newRow("7.PNG, 7.fit") << QStringLiteral("7.PNG") << QStringLiteral("7.fit");
    QTest::newRow("7.PNG, 7.FIT") << QStringLiteral("7.PNG") << QStringLiteral("7.FIT");
    QTest::newRow("7.png, 7.Fit") << QStringLiteral("7.png") << QStringLiteral("7.Fit");
}

void TestHairFaceBox::findsTheSidecarWhateverItsLetterCase()
{
    QFETCH(QString, picture);
    QFETCH(QString, sidecar);
    QTemporaryDir folder;
    // Only the sidecar is written; the picture file never exists, so the lookup works from the
    // picture's name alone.
    writeText(folder.filePath(sidecar), "face=10,20,30,40\r\n");
    const QString path = folder.filePath(picture);
    // The path returned is the file on disk, in its own letter case.
    QCOMPARE(faceSidecarPath(path), folder.filePath(sidecar));
    QCOMPARE(readFaceSidecar(path, QSize(300, 420)), std::optional<QRect>(QRect(10, 20, 30, 40)));
    // The picture named in other letter case than on disk finds it too.
    QCOMPARE(readFaceSidecar(folder.filePath(QStringLiteral("7.pNg")), QSize(300, 420)),
             std::optional<QRect>(QRect(10, 20, 30, 40)));
}

void TestHairFaceBox::unusableSidecarGivesTheEstimate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("garbage") << QByteArray("not a box at all");
    QTest::newRow("negative") << QByteArray("face=-10,-20,30,40");
    QTest::newRow("zero") << QByteArray("face=0,0,0,0");
    QTest::newRow("huge") << QByteArray("face=1,1,4000000000,4000000000");
    // 4096 bytes of one letter under the sidecar's name, with no line of the expected form.
    QTest::newRow("a whole picture's bytes") << QByteArray(4096, 'x');
}

void TestHairFaceBox::unusableSidecarGivesTheEstimate()
{
    QFETCH(QByteArray, text);
    const QString sidecar = m_dir.filePath(QStringLiteral("7.fit"));
    writeText(sidecar, text);
    const QImage picture = imaging::readImage(m_picture);
    // The default drawing must give an estimate, so the comparison below cannot pass by both sides
    // being empty.
    const std::optional<QRect> estimate = estimateFaceBox(picture);
    QVERIFY(estimate);
    QCOMPARE(hairstyleFaceBox(m_picture, picture), estimate);
    // Leaves m_dir as initTestCase left it, for the next row and test.
    QVERIFY(QFile::remove(sidecar));
}

void TestHairFaceBox::writtenSidecarReadsBack()
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("3.PNG"));
    imaging::writeImage(picture, draw({}));
    // An existing sidecar in other letter case is replaced, not joined by a second one.
    writeText(folder.filePath(QStringLiteral("3.FIT")), "face=1,2,3,4\r\n");
    // Differs from the planted 1,2,3,4, so reading it back shows the new text was written.
    const QRect box(52, 61, 196, 201);
    writeFaceSidecar(picture, box);
    // Only 3.FIT remains: the write reused the existing name instead of adding 3.fit beside it.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.fit"), QStringLiteral("*.FIT")}, QDir::Files),
             QStringList{QStringLiteral("3.FIT")});
    QCOMPARE(hairstyleFaceBox(picture, imaging::readImage(picture)), std::optional<QRect>(box));
    // No temporary file is left behind by the write.
    QVERIFY(leftovers(folder.path()).isEmpty());
}

// A folder where the sidecar belongs stands for a catalogue folder the
// program may not write into (tests run as root, so permissions would not).
void TestHairFaceBox::blockedWriteIsAnErrorAndLeavesNothing()
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("4.PNG"));
    imaging::writeImage(picture, draw({}));
    // A directory under the sidecar's name makes the write fail regardless of file permissions.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("4.fit")));
    // The listing before the write, so anything the failed write leaves behind shows as a
    // difference.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    try {
        writeFaceSidecar(picture, QRect(50, 60, 200, 200));
        // Reached only if writeFaceSidecar returned normally.
        QFAIL("no error");
    } catch (const Error& error) {
        // The error must name the sidecar file.
        QVERIFY2(error.message().contains(QStringLiteral("4.fit")), qPrintable(error.message()));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The blocking directory stays, not replaced by a file.
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("4.fit"))).isDir());
    // Reading past it still works: the estimate.
    QCOMPARE(hairstyleFaceBox(picture, imaging::readImage(picture)), estimateFaceBox(imaging::readImage(picture)));
}

void TestHairFaceBox::findsTheOpeningOfDrawnHair_data()
{
    QTest::addColumn<DrawnHair>("hair");
    QTest::newRow("centred") << DrawnHair{};
    DrawnHair offCentre;
    // A wider, shorter picture with a smaller opening right of centre, so a finder that assumed a
    // centred face would miss it.
    offCentre.size = QSize(420, 380);
    offCentre.faceCentre = QPointF(250, 170);
    offCentre.faceHalfWidth = 70;
    offCentre.faceHalfHeight = 95;
    QTest::newRow("off centre, smaller") << offCentre;
    DrawnHair fringe;
    // The fringe hides the opening from its top at row 70 down to row 150.
    fringe.fringeBottom = 150;
    QTest::newRow("fringe over the forehead") << fringe;
    DrawnHair gaps;
    gaps.strandGaps = true;
    QTest::newRow("gaps between locks") << gaps;
    DrawnHair neck;
    neck.neck = true;
    // A taller picture, so the neck channel runs far below the face.
    neck.size = QSize(300, 600);
    QTest::newRow("long, with the neck") << neck;
}

void TestHairFaceBox::findsTheOpeningOfDrawnHair()
{
    QFETCH(DrawnHair, hair);
    const std::optional<FaceOpening> opening = findFaceOpening(draw(hair));
    QVERIFY(opening);
    // Tolerances: centre x within 1.5 pixels, width within 3 of 2 * faceHalfWidth, centre y within
    // a tenth of the half height, which is 12 pixels with the defaults.
    QVERIFY2(qAbs(opening->centre.x() - hair.faceCentre.x()) <= 1.5,
             qPrintable(QString::number(opening->centre.x())));
    QVERIFY2(qAbs(opening->width - 2 * hair.faceHalfWidth) <= 3, qPrintable(QString::number(opening->width)));
    // The cheek band lies about the ellipse's middle (below a fringe it
    // may only start lower).
    QVERIFY2(qAbs(opening->centre.y() - hair.faceCentre.y()) <= 0.1 * hair.faceHalfHeight,
             qPrintable(QString::number(opening->centre.y())));
}

void TestHairFaceBox::findsNoOpeningWhereNoneIsClosed_data()
{
    QTest::addColumn<QImage>("picture");
    DrawnHair oneSide;
    oneSide.oneSide = true;
    QTest::newRow("hair on one side") << draw(oneSide);
    QImage opaque(200, 200, QImage::Format_ARGB32);
    opaque.fill(qRgba(90, 60, 40, 255));
    QTest::newRow("opaque") << opaque;
    QImage clear(200, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QTest::newRow("transparent") << clear;
    // The same drawing without an alpha channel, so the opening cannot be told apart from the
    // hair.
    QTest::newRow("no alpha") << draw({}).convertToFormat(QImage::Format_RGB32);
    QTest::newRow("null") << QImage();
}

void TestHairFaceBox::findsNoOpeningWhereNoneIsClosed()
{
    QFETCH(QImage, picture);
    // Neither the opening nor a face box built from it may be given.
    QVERIFY(!findFaceOpening(picture));
    QVERIFY(!estimateFaceBox(picture));
}

// The estimate against the exact boxes the demo generator writes, on every
// hair type of a few style groups.
void TestHairFaceBox::estimateComesCloseToTheDemoBoxes()
{
    // Groups 0, 2, 3 and 6, every hair type, three numbers each; each design gives both an exact
    // box and a painted picture.
    for (int group : {0, 2, 3, 6}) {
        for (int type = 0; type < hairTypeNames().size(); ++type) {
            for (int number = 1; number <= 3; ++number) {
                const demo::HairDesign design = demo::designHairstyle(group, type, number);
                const QRect exact = demo::hairstyleFaceBox(design);
                const std::optional<QRect> estimate = estimateFaceBox(demo::paintHairstyle(design));
                const QString name = QStringLiteral("%1/%2/%3").arg(group).arg(type).arg(number);
                QVERIFY2(estimate, qPrintable(name));
                // A fringe hides the top of the cheeks, so the height is
                // the looser of the two.
                const QPointF shift = QRectF(*estimate).center() - QRectF(exact).center();
                // For an exact width of 180, the estimate's centre x must be within 3.6 pixels,
                // centre y within 18 and width within 9; all limits scale with the exact width,
                // and the height is not compared.
                QVERIFY2(std::abs(shift.x()) <= 0.02 * exact.width() && std::abs(shift.y()) <= 0.1 * exact.width()
                             && std::abs(estimate->width() - exact.width()) <= 0.05 * exact.width(),
                         qPrintable(QStringLiteral("%1: exact %2,%3 %4, estimate %5,%6 %7")
                                        .arg(name)
                                        .arg(exact.x())
                                        .arg(exact.y())
                                        .arg(exact.width())
                                        .arg(estimate->x())
                                        .arg(estimate->y())
                                        .arg(estimate->width())));
            }
        }
    }
}

QTEST_MAIN(TestHairFaceBox)
#include "tst_hairfacebox.moc"
