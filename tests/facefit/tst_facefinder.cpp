/*
 * Qt Test suite for face finding on photos: FaceFinder runs on painted demo portraits, on faceless
 * pictures and on tilted, scaled or mirrored portraits, and its eyes then drive a hairstyle fit,
 * while chooseFace ranking, FaceCache's search counting and cascade-loading errors are checked on
 * their own. One FaceFinder, loaded in initTestCase before any other slot runs, serves every test
 * except missingCascadeIsAClearError, which builds its own. Portrait files written into the shared
 * temporary folder by one data row are read back by the next row for the same portrait.
 */
#include "FaceGeometry.h"
#include "PortraitPainter.h"

#include "canvas/Composition.h"
#include "common/Error.h"
#include "facefit/FaceCache.h"
#include "facefit/FaceChoice.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceFit.h"
#include "imaging/ImageIO.h"
#include "imaging/PhotoReader.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace morvane;

// Registers the candidate vector with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(std::vector<morvane::FaceCandidate>)

namespace {

// Intersection over union of two boxes, from 0 to 1. Two 10x10 boxes offset 5 px sideways share 50
// of 150 px, giving 1/3; disjoint boxes share nothing and give 0, and two empty boxes give 0
// instead of dividing by zero.
double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    const double shared = common.width() * common.height();
    const double total = a.width() * a.height() + b.width() * b.height() - shared;
    return total > 0 ? shared / total : 0;
}

// Scales each axis on its own, because reading a photo onto a canvas may change its width and
// height by different ratios.
QRectF scaledBox(const QRect& box, double sx, double sy)
{
    return QRectF(box.x() * sx, box.y() * sy, box.width() * sx, box.height() * sy);
}

// Hills under a sky with a low sun: round shapes, soft gradients, no face.
QImage landscape()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 500);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(220, 200, 170));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(850, 380), 90);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(850, 380), 90, 90);
    p.setBrush(QColor(60, 110, 60));
    // Both hill centres lie below the 800 px bottom edge, so only their upper arcs show.
    p.drawEllipse(QPointF(300, 900), 700, 420);
    p.setBrush(QColor(40, 90, 50));
    p.drawEllipse(QPointF(1000, 950), 600, 420);
    return image;
}

QImage noise()
{
    QImage image(640, 480, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so a failing row can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = grey(rng);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

// The demo portrait drawn with its head turned away: the back of the head.
QImage backOfHead()
{
    demo::PortraitDesign design = demo::demoPortraits().last();
    QImage image = demo::paintPortrait(design);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect face = demo::portraitFaceBox(design);
    p.setPen(Qt::NoPen);
    p.setBrush(design.hair);
    // Widens the face box by 20 px on each side, 60 px above and 10 px below, then fills it with
    // the hair colour so no facial feature stays visible.
    p.drawEllipse(face.adjusted(-20, -60, 20, 10));
    return image;
}

} // namespace

class TestFaceFinder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findsTheFaceOnEachDemoPortrait_data();
    void findsTheFaceOnEachDemoPortrait();
    void findsNoFaceWhereThereIsNone_data();
    void findsNoFaceWhereThereIsNone();
    void prefersAFaceWithEyesOverASurerOrBiggerOne_data();
    void prefersAFaceWithEyesOverASurerOrBiggerOne();
    void hairstyleEyesLandOnALeaningClientsEyes_data();
    void hairstyleEyesLandOnALeaningClientsEyes();
    void searchesOncePerPhoto();
    void missingCascadeIsAClearError();

private:
    // Lives as long as the test object, so files written by one row stay on disk for later rows.
    QTemporaryDir m_dir;
    FaceFinder m_finder;
};

void TestFaceFinder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_finder.load();
}

void TestFaceFinder::findsTheFaceOnEachDemoPortrait_data()
{
    QTest::addColumn<int>("portrait");
    QTest::addColumn<int>("canvasWidth"); // 0: the photo file at its own size
    const QVector<demo::PortraitDesign> all = demo::demoPortraits() + demo::everydayPortraits();
    for (int i = 0; i < all.size(); ++i) {
        const QByteArray name = all[i].fileName.toUtf8();
        QTest::newRow(name + " file") << i << 0;
        // Second row per portrait: the same file read through PhotoReader onto a canvas 1286 px
        // wide with a white background.
        QTest::newRow(name + " on a canvas") << i << 1286;
    }
}

// Through the real codec: the portrait as the demo writes it, read back as
// a photo pick reads it.
void TestFaceFinder::findsTheFaceOnEachDemoPortrait()
{
    QFETCH(int, portrait);
    QFETCH(int, canvasWidth);
    const demo::PortraitDesign design = (demo::demoPortraits() + demo::everydayPortraits())[portrait];
    const QString path = m_dir.filePath(design.fileName);
    // Written only by the first row for each portrait; the canvas row reads back the file the
    // first row wrote.
    if (!QFileInfo::exists(path))
        imaging::writeImage(path, demo::paintPortrait(design), imaging::WriteOptions{92});
    const QImage photo = canvasWidth > 0 ? imaging::PhotoReader(canvasWidth, Qt::white).read(path).image
                                         : imaging::readImage(path);

    const std::optional<FoundFace> face = m_finder.find(photo);
    QVERIFY(face.has_value());
    // The design's face box brought to the photo's size; for the file row both ratios are 1.
    const QRectF truth = scaledBox(demo::portraitFaceBox(design), double(photo.width()) / design.size.width(),
                                   double(photo.height()) / design.size.height());
    const double iou = overlap(QRectF(face->box), truth);
    // Accepts the found box when it covers at least 60 % of the combined area of both boxes.
    QVERIFY2(iou >= 0.6, qPrintable(QStringLiteral("overlap %1").arg(iou)));
    QVERIFY(face->eyesFound);
    // The left eye must lie left of the true box's centre and the right eye right of it; the loop
    // below keeps both eyes in the upper half of the box.
    QVERIFY(face->leftEye.x() < truth.center().x() && face->rightEye.x() > truth.center().x());
    for (const QPointF& eye : {face->leftEye, face->rightEye})
        QVERIFY(eye.y() > truth.top() && eye.y() < truth.center().y());
}

void TestFaceFinder::findsNoFaceWhereThereIsNone_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("landscape") << landscape();
    QTest::newRow("noise") << noise();
    QTest::newRow("back of the head") << backOfHead();
    QImage grey(800, 600, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    QTest::newRow("plain grey") << grey;
    // A 12x9 picture, smaller than any face; the next row is a single row of pixels.
    QTest::newRow("smaller than a face") << grey.copy(0, 0, 12, 9);
    QTest::newRow("one pixel high") << grey.copy(0, 0, 800, 1);
    // Too long a strip for the working copy: it shrinks to no rows at all.
    QImage strip(16100, 24, QImage::Format_RGB32);
    strip.fill(qRgb(128, 128, 128));
    QTest::newRow("wide strip") << strip;
    // Rotated by 90 degrees it becomes 24 px wide and 16100 px tall.
    QTest::newRow("tall strip") << strip.transformed(QTransform().rotate(90));
    QTest::newRow("null image") << QImage();
    // A palette image, so input that is not 32-bit RGB must also give no face.
    QTest::newRow("indexed colours") << landscape().convertToFormat(QImage::Format_Indexed8);
}

void TestFaceFinder::findsNoFaceWhereThereIsNone()
{
    QFETCH(QImage, picture);
    const std::optional<FoundFace> face = m_finder.find(picture);
    // The failure message is built only when a face was found, and it reports that face's box.
    QVERIFY2(!face, face ? qPrintable(QStringLiteral("found %1,%2 %3x%4")
                                          .arg(face->box.x())
                                          .arg(face->box.y())
                                          .arg(face->box.width())
                                          .arg(face->box.height()))
                         : "");
}

void TestFaceFinder::prefersAFaceWithEyesOverASurerOrBiggerOne_data()
{
    QTest::addColumn<std::vector<FaceCandidate>>("candidates");
    QTest::addColumn<int>("chosen"); // index, -1 = none
    const QRect small(10, 10, 40, 40), big(100, 100, 300, 300), middle(200, 20, 80, 80);
    QTest::newRow("none") << std::vector<FaceCandidate>{} << -1;
    // A lone candidate is chosen even without eyes.
    QTest::newRow("one without eyes") << std::vector<FaceCandidate>{{small, 2.0, false}} << 0;
    QTest::newRow("eyes beat a surer, bigger face")
        << std::vector<FaceCandidate>{{big, 9.0, false}, {small, 1.0, true}} << 1;
    QTest::newRow("without eyes: the surest, not the biggest")
        << std::vector<FaceCandidate>{{big, 3.0, false}, {small, 5.0, false}, {middle, 4.0, false}} << 1;
    // Of the two candidates with eyes, index 2 (score 4) beats index 0 (score 3), while index 1
    // scores 9 but has no eyes.
    QTest::newRow("with eyes: the surest of those")
        << std::vector<FaceCandidate>{{big, 3.0, true}, {small, 9.0, false}, {middle, 4.0, true}} << 2;
}

void TestFaceFinder::prefersAFaceWithEyesOverASurerOrBiggerOne()
{
    QFETCH(std::vector<FaceCandidate>, candidates);
    QFETCH(int, chosen);
    const std::optional<FaceCandidate> choice = chooseFace(candidates);
    QCOMPARE(choice.has_value(), chosen >= 0);
    // Candidates are told apart by their boxes only.
    if (choice)
        QCOMPARE(choice->box, candidates[std::size_t(chosen)].box);
}

void TestFaceFinder::hairstyleEyesLandOnALeaningClientsEyes_data()
{
    QTest::addColumn<int>("portrait");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("mirrored");
    for (int portrait : {1, 2}) {
        const QByteArray name = demo::demoPortraits()[portrait].fileName.toUtf8();
        for (double tilt : {-25.0, -15.0, -8.0, 0.0, 10.0, 20.0, 25.0})
            for (double scale : {1.0, 0.45})
                for (bool mirrored : {false, true}) {
                    // Mirroring is tried only at full size, so each portrait gets 7 tilts times 3
                    // variants, 21 rows.
                    if (mirrored && scale != 1.0)
                        continue;
                    QTest::addRow("%s %+g deg x%g%s", name.constData(), tilt, scale,
                                  mirrored ? " mirrored" : "")
                        << portrait << tilt << scale << mirrored;
                }
    }
}

// A client photographed leaning her head, at several sizes and mirrored: a
// hairstyle laid by the eyes found puts its own eyes within 12 % of the eye
// distance of hers, its eye line within 3 degrees of hers.
void TestFaceFinder::hairstyleEyesLandOnALeaningClientsEyes()
{
    QFETCH(int, portrait);
    QFETCH(double, tilt);
    QFETCH(double, scale);
    QFETCH(bool, mirrored);
    demo::PortraitDesign design = demo::demoPortraits()[portrait];
    design.tilt = tilt;
    QImage photo = demo::paintPortrait(design);
    EyePair truth = demo::portraitEyes(design);
    if (mirrored) {
        photo = photo.mirrored(true, false);
        // The true eyes are flipped across the photo width, so they follow the mirrored image.
        truth = mirroredEyes(truth, photo.width());
    }
    if (scale != 1.0) {
        const QSize size(qRound(photo.width() * scale), qRound(photo.height() * scale));
        // The ratio comes from the rounded pixel size, so the truth matches the scaled photo
        // exactly; at 0.45, a 1001 px width becomes 450 px and the ratio is 450/1001.
        truth = truth.mapped(QTransform::fromScale(double(size.width()) / photo.width(),
                                                   double(size.height()) / photo.height()));
        photo = photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    const std::optional<FoundFace> found = m_finder.find(photo);
    QVERIFY(found);
    QVERIFY(found->eyesFound);
    Layer photoLayer;
    photoLayer.image = photo;
    // The found face is placed on a canvas through a layer holding the photo; a canvas face
    // without eyes fails here.
    const CanvasFace face = faceOnCanvas(*found, photoLayer);
    QVERIFY(face.eyes);

    // A hairstyle picture with its eyes a little off level, as drawn by hand.
    const QSize hairSize(420, 560);
    // The right eye sits 4 px lower across 102 px, about 2.2 degrees off level, so the fit must
    // also rotate the hair to match.
    const EyePair hairEyes{QPointF(160, 250), QPointF(262, 254)};
    Layer hair;
    // Only the size of the hair image matters to the fit, so its pixels stay unset.
    hair.image = QImage(hairSize, QImage::Format_ARGB32);
    const HairPlacement placement = fitHairToEyes(*face.eyes, hairEyes, hairSize);
    hair.position = placement.position;
    hair.shownWidth = placement.shownSize.width();
    hair.shownHeight = placement.shownSize.height();
    hair.angle = placement.angle;
    // Where the hairstyle's eyes land on the canvas once the layer's position, size and angle are
    // applied.
    const EyePair laid = hairEyes.mapped(hair.imageToCanvas());

    // The allowed miss grows with face size: a 100 px eye distance allows 12 px.
    const double reach = 0.12 * truth.distance();
    for (const auto& [eye, want] : {std::pair{laid.left, truth.left}, std::pair{laid.right, truth.right}}) {
        const double off = std::hypot(eye.x() - want.x(), eye.y() - want.y());
        QVERIFY2(off <= reach, qPrintable(QStringLiteral("an eye %1 px off, %2 allowed").arg(off).arg(reach)));
    }
    // The angle difference goes through normalAngle before its magnitude is compared with 3
    // degrees.
    const double lineOff = std::abs(normalAngle(laid.angle() - truth.angle()));
    QVERIFY2(lineOff <= 3.0, qPrintable(QStringLiteral("eye line %1 degrees off").arg(lineOff)));
}

void TestFaceFinder::searchesOncePerPhoto()
{
    // The cache asks the shared finder only on a miss, and searches() counts those calls.
    FaceCache cache(m_finder);
    QImage photo = demo::paintPortrait(demo::demoPortraits().last());
    const std::optional<FoundFace> first = cache.faceOn(photo);
    QVERIFY(first);
    for (int hairstyle = 0; hairstyle < 3; ++hairstyle)
        QCOMPARE(cache.faceOn(photo)->box, first->box);
    QCOMPARE(cache.searches(), 1);

    // Painted over (a retouch on the photo): searched again, and a photo
    // without a face is remembered as such.
    photo.fill(Qt::gray);
    QVERIFY(!cache.faceOn(photo));
    QVERIFY(!cache.faceOn(photo));
    // Changing the pixels forced one new search; the second lookup reused the remembered empty
    // result.
    QCOMPARE(cache.searches(), 2);
    cache.clear();
    // After clear nothing is remembered, so the same photo is searched a third time.
    QVERIFY(!cache.faceOn(photo));
    QCOMPARE(cache.searches(), 3);
}

void TestFaceFinder::missingCascadeIsAClearError()
{
    const QString folder = m_dir.filePath(QStringLiteral("no cascades"));
    // Points the finder at a folder that does not exist; find itself must raise the error, since
    // load was never called.
    FaceFinder finder(folder);
    try {
        finder.find(landscape());
        QFAIL("no error");
    } catch (const Error& error) {
        // The message must name both the folder that was searched and opencv-data.
        QVERIFY2(error.message().contains(folder) && error.message().contains(QStringLiteral("opencv-data")),
                 qPrintable(error.message()));
    }
    // A damaged file is reported the same way.
    QVERIFY(QDir().mkpath(folder));
    // A file with the frontal-face cascade's name but truncated XML, loaded explicitly below.
    QFile broken(folder + QStringLiteral("/haarcascade_frontalface_default.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<opencv_storage><cascade>broken");
    broken.close();
    QVERIFY_THROWS_EXCEPTION(Error, finder.load());
}

// Generates main for the suite; the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestFaceFinder)
#include "tst_facefinder.moc"
