#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"

#include <QTest>

using morvane::Composition;

namespace {

// A 40 x 30 grey photo with a 20 x 20 hair layer: left half opaque red,
// right half fully transparent, placed at `at`.
void makeScene(Composition& c, QPoint at)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(100, 100, 100));
    c.photo().image = photo;
    c.addHairLayer();
    QImage hair(20, 20, QImage::Format_ARGB32);
    hair.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            hair.setPixelColor(x, y, QColor(255, 0, 0));
    c.hair().image = hair;
    c.hair().position = at;
}

} // namespace

class TestLayerMerge : public QObject {
    Q_OBJECT
private slots:
    void turnedHairIsMergedTurned();
    void mergeCoversBothRectangles();
    void cutToPhotoKeepsPhotoSize();
    void hiddenHairIsStillMerged();
    void photoAloneWithoutHairLayer();
};

void TestLayerMerge::mergeCoversBothRectangles()
{
    Composition c;
    makeScene(c, QPoint(-5, 20));
    QRect area;
    const QImage merged = morvane::mergeLayers(c, &area);
    QCOMPARE(area, QRect(-5, 0, 45, 40));
    QCOMPARE(merged.size(), QSize(45, 40));
    QCOMPARE(merged.format(), QImage::Format_ARGB32);
    QCOMPARE(merged.pixelColor(0, 0).alpha(), 0);                       // neither layer
    QCOMPARE(merged.pixelColor(0, 25), QColor(255, 0, 0));              // hair outside photo
    QCOMPARE(merged.pixelColor(5 + 12, 25), QColor(100, 100, 100));     // transparent hair over photo
    QCOMPARE(merged.pixelColor(44, 39).alpha(), 0);
}

void TestLayerMerge::cutToPhotoKeepsPhotoSize()
{
    Composition c;
    makeScene(c, QPoint(-5, 20));
    const QImage cut = morvane::mergedCutToPhoto(c);
    QCOMPARE(cut.size(), QSize(40, 30));
    QCOMPARE(cut.pixelColor(0, 25), QColor(255, 0, 0));
    QCOMPARE(cut.pixelColor(0, 10), QColor(100, 100, 100));
    QCOMPARE(cut.pixelColor(10, 25), QColor(100, 100, 100));
}

void TestLayerMerge::hiddenHairIsStillMerged()
{
    Composition c;
    makeScene(c, QPoint(0, 0));
    c.hair().visible = false;
    c.hair().shownWidth = 40; // stretched: the opaque half now covers x 0..19
    c.hair().shownHeight = 20;
    const QImage cut = morvane::mergedCutToPhoto(c);
    QCOMPARE(cut.pixelColor(5, 5), QColor(255, 0, 0));
    QCOMPARE(cut.pixelColor(30, 5), QColor(100, 100, 100));
}

void TestLayerMerge::photoAloneWithoutHairLayer()
{
    Composition c;
    QImage photo(8, 6, QImage::Format_RGB32);
    photo.fill(QColor(1, 2, 3));
    c.photo().image = photo;
    const QImage cut = morvane::mergedCutToPhoto(c);
    QCOMPARE(cut.size(), QSize(8, 6));
    QCOMPARE(cut.pixelColor(7, 5), QColor(1, 2, 3));
}

// Saved pictures, printing and the before/after picture all come from the
// merge: a hair layer turned a quarter clockwise shows its left half on top.
void TestLayerMerge::turnedHairIsMergedTurned()
{
    Composition c;
    makeScene(c, QPoint(10, 5)); // its middle at 20, 15
    c.hair().angle = 90;
    QRect area;
    const QImage merged = morvane::mergeLayers(c, &area);
    QCOMPARE(area, QRect(0, 0, 40, 30));
    QCOMPARE(merged.pixelColor(20, 9), QColor(255, 0, 0));
    QCOMPARE(merged.pixelColor(20, 21), QColor(100, 100, 100));
    QCOMPARE(merged.pixelColor(13, 8), QColor(255, 0, 0));
    QCOMPARE(merged.pixelColor(27, 22), QColor(100, 100, 100));
    const QImage cut = morvane::mergedCutToPhoto(c);
    QCOMPARE(cut.pixelColor(20, 9), QColor(255, 0, 0));
    QCOMPARE(cut.pixelColor(20, 21), QColor(100, 100, 100));

    // Turned by 45 degrees the hair reaches past its upright rectangle.
    c.hair().position = QPoint(30, 5);
    c.hair().angle = 45;
    morvane::mergeLayers(c, &area);
    QCOMPARE(area, QRect(0, 0, 45, 30) | c.hair().coveredRect());
    QVERIFY(c.hair().coveredRect().width() > 20 + 7);
}

QTEST_GUILESS_MAIN(TestLayerMerge)
#include "tst_layermerge.moc"
