/*
 * Checks the before/after output apart from any window. beforeAfterPicture must build an RGB32
 * picture twice as wide as the photo's shown size. Its left half is the photo resampled with
 * Lanczos3 to that size, and its right half is mergedCutToPhoto of the same composition.
 * paintBeforeAfter is checked pixel by pixel against two reference paintings, the photo alone and
 * the photo with the hair. These must show left and right of the divider respectively.
 */
#include "canvas/BeforeAfterPaint.h"
#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "imaging/Resample.h"

#include <QPainter>
#include <QTest>

using namespace morvane;

namespace {

// Red rises 5 per column and green 3 per row, with blue fixed at 90, so a shift or a wrong scale
// changes the colours compared; pixel (10, 4) is qRgb(50, 12, 90).
QImage photoPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5) & 0xff, (y * 3) & 0xff, 90));
    return image;
}

// Opaque red on the left half, see-through on the right.
QImage hairPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgba(220, 30, 40, 255));
    return image;
}

} // namespace

class TestBeforeAfter : public QObject {
    Q_OBJECT
private slots:
    void pictureIsThePhotoBesideTheComposition_data();
    void pictureIsThePhotoBesideTheComposition();
    void noPhotoPictureNoPicture();
    void dividerShowsThePhotoLeftAndTheCompositionRight_data();
    void dividerShowsThePhotoLeftAndTheCompositionRight();
};

void TestBeforeAfter::pictureIsThePhotoBesideTheComposition_data()
{
    QTest::addColumn<QPoint>("hairAt");
    QTest::addColumn<QSize>("photoShown"); // empty: the photo's own size
    QTest::newRow("hair within the photo") << QPoint(10, 5) << QSize();
    QTest::newRow("hair beyond the top left") << QPoint(-6, -8) << QSize();
    QTest::newRow("hair beyond the bottom right") << QPoint(40, 30) << QSize();
    // Shown at 75 x 60, the expected picture is 150 x 60 and its left half is the 50 x 40 photo
    // resampled upward.
    QTest::newRow("photo shown larger") << QPoint(10, 5) << QSize(75, 60);
}

void TestBeforeAfter::pictureIsThePhotoBesideTheComposition()
{
    QFETCH(QPoint, hairAt);
    QFETCH(QSize, photoShown);
    Composition composition;
    composition.photo().image = photoPicture(QSize(50, 40));
    composition.photo().shownWidth = photoShown.width();
    composition.photo().shownHeight = photoShown.height();
    composition.addHairLayer();
    composition.hair().image = hairPicture(QSize(24, 20));
    composition.hair().position = hairAt;

    // The size both halves take; with the empty data size it is the photo's own 50 x 40, so the
    // picture is 100 x 40.
    const QSize shown = composition.photo().shownSize();
    const QImage picture = beforeAfterPicture(composition);
    QCOMPARE(picture.size(), QSize(shown.width() * 2, shown.height()));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const QImage before = imaging::resampleLanczos3(composition.photo().image, shown);
    QCOMPARE(picture.copy(QRect(QPoint(0, 0), shown)), before.convertToFormat(QImage::Format_RGB32));
    const QImage after = picture.copy(QRect(QPoint(shown.width(), 0), shown));
    QCOMPARE(after, mergedCutToPhoto(composition));
    // The hair's left half is opaque red, and in every row it overlaps the photo, so the right
    // half cannot equal the left.
    QVERIFY(after != picture.copy(QRect(QPoint(0, 0), shown))); // the hair shows on the right only
}

void TestBeforeAfter::noPhotoPictureNoPicture()
{
    Composition composition;
    composition.photo().image = QImage();
    QVERIFY(beforeAfterPicture(composition).isNull());
}

void TestBeforeAfter::dividerShowsThePhotoLeftAndTheCompositionRight_data()
{
    QTest::addColumn<int>("divider");
    QTest::addColumn<QSize>("photoOnScreen"); // the rectangle's size; the picture is 150 x 100
    QTest::newRow("through the hair") << 90 << QSize(150, 100);
    QTest::newRow("left of everything") << 3 << QSize(150, 100);
    QTest::newRow("right of everything") << 190 << QSize(150, 100);
    QTest::newRow("pictures stretched") << 90 << QSize(180, 110);
}

// The photo everywhere, the hair only right of the divider; the line itself
// is white in its middle.
void TestBeforeAfter::dividerShowsThePhotoLeftAndTheCompositionRight()
{
    QFETCH(int, divider);
    QFETCH(QSize, photoOnScreen);
    const QRect area(0, 0, 200, 120);
    // The photo is drawn at (10, 10) in the data row's rectangle; at 180 x 110 it is stretched
    // from its 150 x 100 picture.
    const ScaledLayer photo{photoPicture(QSize(150, 100)), QRect(QPoint(10, 10), photoOnScreen)};
    const ScaledLayer hair{hairPicture(QSize(80, 60)), QRect(QPoint(60, 20), QSize(80, 60))};
    const QRgb background = qRgb(1, 2, 3);

    QImage view(area.size(), QImage::Format_RGB32);
    view.fill(background);
    QPainter painter(&view);
    paintBeforeAfter(painter, area, photo, hair, divider);
    painter.end();

    QImage photoAlone(area.size(), QImage::Format_RGB32);
    photoAlone.fill(background);
    // The copy is taken while it holds only the background; QImage detaches when the painter opens
    // photoAlone, so the two references are painted separately.
    QImage composition = photoAlone;
    QPainter p(&photoAlone);
    p.drawImage(photo.rect, photo.picture);
    p.end();
    p.begin(&composition);
    p.drawImage(photo.rect, photo.picture);
    p.drawImage(hair.rect, hair.picture);
    p.end();

    // Skipped: columns within 2 of the divider for the line, and a square of half-side
    // kDividerGrip + 8 about the divider and the area's centre row, 59, for the grip.
    const int grip = kDividerGrip + 8; // the round grip in the middle, with its outline
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (std::abs(x - divider) <= 2 || (std::abs(x - divider) <= grip
                                               && std::abs(y - area.center().y()) <= grip))
                continue;
            const QRgb expected = x < divider ? photoAlone.pixel(x, y) : composition.pixel(x, y);
            if (view.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
    // Rows 0 and 119 lie far from the grip, so the line's middle column shows bare white there.
    QCOMPARE(view.pixel(divider, 0), qRgb(255, 255, 255));
    QCOMPARE(view.pixel(divider, area.height() - 1), qRgb(255, 255, 255));
}

QTEST_GUILESS_MAIN(TestBeforeAfter)
#include "tst_beforeafter.moc"
