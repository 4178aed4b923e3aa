#include "canvas/Composition.h"
#include "facefit/FaceFit.h"

#include <QtTest>

using namespace morvane;

class TestFaceFit : public QObject {
    Q_OBJECT

private slots:
    void fitsTheHairFaceBoxOntoTheFace_data();
    void fitsTheHairFaceBoxOntoTheFace();
    void faceOnAResizedPhotoLayer();
    void placedHairCarriesItsScaleToTheNextHairstyle();
    void handFitIsKeptAsTheBoxThatGivesItBack_data();
    void handFitIsKeptAsTheBoxThatGivesItBack();
};

void TestFaceFit::fitsTheHairFaceBoxOntoTheFace_data()
{
    QTest::addColumn<QRectF>("face");
    QTest::addColumn<QRect>("hairBox");
    QTest::addColumn<QSize>("hairSize");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("shown");
    // Same width: only moved, centres together.
    QTest::newRow("same size") << QRectF(300, 200, 200, 200) << QRect(50, 80, 200, 200) << QSize(300, 500)
                               << QPoint(250, 120) << QSize(300, 500);
    // Face half as wide: everything halves; the box centre (150, 180) lands on (150, 150).
    QTest::newRow("half") << QRectF(100, 100, 100, 100) << QRect(50, 80, 200, 200) << QSize(300, 500)
                          << QPoint(75, 60) << QSize(150, 250);
    QTest::newRow("double") << QRectF(400, 300, 400, 400) << QRect(50, 80, 200, 200) << QSize(300, 500)
                            << QPoint(300, 140) << QSize(600, 1000);
    // A face near the photo's corner: the hair reaches past the edges.
    QTest::newRow("past the top-left edge") << QRectF(0, 0, 120, 120) << QRect(50, 80, 200, 200)
                                            << QSize(300, 500) << QPoint(-30, -48) << QSize(180, 300);
    // 281 * 0.7 = 196.7 -> 197 and 419 * 0.7 = 293.3 -> 293; the centre is
    // placed with the scale actually shown: 80.5 - 140 * 197 / 281 = -17.65
    // and 90.5 - 160 * 293 / 419 = -21.39.
    QTest::newRow("rounding") << QRectF(10.5, 20.5, 140, 140) << QRect(40, 60, 200, 200) << QSize(281, 419)
                              << QPoint(-18, -21) << QSize(197, 293);
}

void TestFaceFit::fitsTheHairFaceBoxOntoTheFace()
{
    QFETCH(QRectF, face);
    QFETCH(QRect, hairBox);
    QFETCH(QSize, hairSize);
    QFETCH(QPoint, position);
    QFETCH(QSize, shown);
    const HairPlacement placement = fitHairToFace(face, hairBox, hairSize);
    QCOMPARE(placement.shownSize, shown);
    QCOMPARE(placement.position, position);
    // The hair's face box, as shown, sits on the face within a pixel.
    const double sx = double(shown.width()) / hairSize.width();
    const double sy = double(shown.height()) / hairSize.height();
    const QPointF boxCentre(position.x() + (hairBox.x() + hairBox.width() / 2.0) * sx,
                            position.y() + (hairBox.y() + hairBox.height() / 2.0) * sy);
    QVERIFY(std::abs(boxCentre.x() - face.center().x()) <= 0.5 + 1e-9);
    QVERIFY(std::abs(boxCentre.y() - face.center().y()) <= 0.5 + 1e-9);
}

void TestFaceFit::faceOnAResizedPhotoLayer()
{
    Layer photo;
    photo.image = QImage(1000, 800, QImage::Format_RGB32);
    photo.position = QPoint(10, -20);
    photo.shownWidth = 500;
    photo.shownHeight = 400;
    QCOMPARE(faceOnCanvas(QRect(400, 200, 200, 220), photo), QRectF(210, 80, 100, 110));
    photo.shownWidth = photo.shownHeight = 0; // the image's own size
    photo.position = QPoint(0, 0);
    QCOMPARE(faceOnCanvas(QRect(400, 200, 200, 220), photo), QRectF(400, 200, 200, 220));
}

// The ratios come out as after a release of a resize grip, so the next
// hairstyle shows at the fitted scale.
void TestFaceFit::placedHairCarriesItsScaleToTheNextHairstyle()
{
    Composition composition;
    composition.photo().image = QImage(1200, 900, QImage::Format_RGB32);
    composition.addHairLayer();
    composition.hair().image = QImage(300, 500, QImage::Format_ARGB32);
    composition.setHairstyleImageSize(QSize(300, 500));
    composition.setHairRatios(1.0, 1.0);
    QSignalSpy changed(&composition, &Composition::changed);

    const HairPlacement placement = fitHairToFace(QRectF(500, 300, 150, 150), QRect(50, 80, 200, 200),
                                                  QSize(300, 500));
    placeHair(composition, placement);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(composition.hair().shownRect(), QRect(placement.position, placement.shownSize));
    QCOMPARE(composition.hairWidthRatio(), 225.0 / 300.0);
    QCOMPARE(composition.hairHeightRatio(), 375.0 / 500.0);
    QCOMPARE(composition.shownSizeForHairstyle(QSize(280, 460)), QSize(210, 345));

    // Without a hair layer nothing happens.
    composition.removeHairLayer();
    placeHair(composition, placement);
    QCOMPARE(composition.layerCount(), 1);
}

void TestFaceFit::handFitIsKeptAsTheBoxThatGivesItBack_data()
{
    QTest::addColumn<QRectF>("face");
    QTest::addColumn<QRect>("hairShown");
    QTest::addColumn<QSize>("hairSize");
    QTest::newRow("own size") << QRectF(300, 200, 200, 200) << QRect(260, 100, 300, 500) << QSize(300, 500);
    QTest::newRow("shrunk") << QRectF(120, 90, 131, 131) << QRect(80, 20, 197, 329) << QSize(300, 500);
    QTest::newRow("stretched by hand") << QRectF(700, 300, 260, 260) << QRect(610, 140, 420, 600)
                                       << QSize(300, 500);
    QTest::newRow("past the edge") << QRectF(0, 0, 90, 90) << QRect(-40, -70, 150, 250) << QSize(300, 500);
}

void TestFaceFit::handFitIsKeptAsTheBoxThatGivesItBack()
{
    QFETCH(QRectF, face);
    QFETCH(QRect, hairShown);
    QFETCH(QSize, hairSize);
    const QRect box = faceBoxFromPlacement(face, hairShown, hairSize);
    const HairPlacement again = fitHairToFace(face, box, hairSize);
    // Fitting is uniform, so a hand fit stretched out of proportion comes
    // back at the width it had; otherwise as it was, give or take the
    // rounding to whole pixels of the box.
    QVERIFY2(std::abs(again.shownSize.width() - hairShown.width()) <= 2,
             qPrintable(QString::number(again.shownSize.width())));
    QVERIFY(std::abs(again.position.x() - hairShown.x()) <= 2);
    if (hairShown.height() * hairSize.width() == hairShown.width() * hairSize.height()) {
        QVERIFY(std::abs(again.shownSize.height() - hairShown.height()) <= 2);
        QVERIFY(std::abs(again.position.y() - hairShown.y()) <= 2);
    }
}

QTEST_MAIN(TestFaceFit)
#include "tst_facefit.moc"
