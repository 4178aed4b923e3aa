/*
 * Checks the Exif reader and the orientation transform. readExifPreview must return the embedded
 * thumbnail and orientation tag from a JPEG built by the fixture helpers. For every damaged or
 * foreign input it must fall back to no thumbnail and an orientation from 1 to 8.
 * orientedForViewing is checked for all eight orientation values on a tiny picture with its
 * corners marked.
 */
#include "imaging/ExifThumbnail.h"
#include "imaging/JpegCodec.h"
#include "support/ExifFixture.h"

#include <QtTest>

using namespace morvane;
using namespace morvane::imaging;

namespace {

// Encodes a flat picture at quality 90, which gives the tests real JPEG bytes to embed and
// compare.
QByteArray smallJpeg(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodeJpeg(image, 90);
}

} // namespace

class ExifThumbnailTest : public QObject {
    Q_OBJECT

private slots:
    void readsThumbnailAndOrientation()
    {
        const QByteArray thumbnail = smallJpeg({16, 12}, qRgb(0, 200, 0));
        // A red 64 x 48 main picture carries the green thumbnail and orientation 6, so a correct
        // read cannot be mistaken for the main picture.
        const QByteArray file = test::withExifThumbnail(smallJpeg({64, 48}, qRgb(200, 0, 0)), thumbnail, 6);
        const ExifPreview preview = readExifPreview(file);
        QCOMPARE(preview.orientation, 6);
        // The thumbnail must come back byte for byte as it was embedded.
        QCOMPARE(preview.thumbnail, thumbnail);
    }

    void damagedBlocksGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray jpeg = smallJpeg({8, 8}, qRgb(1, 2, 3));
        // One intact Exif payload, with a 4 x 4 thumbnail and orientation 3; the damaged rows
        // below copy it and corrupt a single byte.
        const QByteArray payload = test::exifPayload(smallJpeg({4, 4}, qRgb(0, 0, 0)), 3);
        QByteArray badOffset = payload;
        badOffset[8 + 2 + 12 + 4 + 2 + 8] = char(0xf0); // thumbnail offset beyond the block
        QByteArray loopingCount = payload;
        loopingCount[8] = char(0xff); // IFD0 claims 65280 entries
        QTest::newRow("no Exif") << jpeg;
        QTest::newRow("not a JPEG") << QByteArray("GIF89a and more bytes");
        // Only the first 30 bytes survive, which cuts the Exif block short.
        QTest::newRow("truncated block") << test::withExifPayload(jpeg, payload).left(30);
        QTest::newRow("thumbnail offset out of range") << test::withExifPayload(jpeg, badOffset);
        QTest::newRow("entry count beyond the block") << test::withExifPayload(jpeg, loopingCount);
        QTest::newRow("bad byte order") << test::withExifPayload(jpeg, QByteArray("XX\0\x2a\0\0\0\x08", 8));
        QTest::newRow("empty") << QByteArray();
    }

    void damagedBlocksGiveDefaults()
    {
        QFETCH(QByteArray, file);
        const ExifPreview preview = readExifPreview(file);
        QVERIFY(preview.thumbnail.isEmpty());
        // Any valid orientation is accepted here, not one fixed default.
        QVERIFY(preview.orientation >= 1 && preview.orientation <= 8);
    }

    // Where the stored picture's first row ends up on screen: its first
    // pixel and its last, by the orientation's definition.
    void orientationTurnsForViewing_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("firstPixelCorner"); // (0|1, 0|1): left/right, top/bottom
        QTest::addColumn<QPoint>("endOfFirstRowCorner");
        QTest::newRow("1 as stored") << 1 << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("2 mirrored") << 2 << QPoint(1, 0) << QPoint(0, 0);
        QTest::newRow("3 upside down") << 3 << QPoint(1, 1) << QPoint(0, 1);
        QTest::newRow("4 flipped") << 4 << QPoint(0, 1) << QPoint(1, 1);
        QTest::newRow("5 transposed") << 5 << QPoint(0, 0) << QPoint(0, 1);
        QTest::newRow("6 turned right") << 6 << QPoint(1, 0) << QPoint(1, 1);
        QTest::newRow("7 transversed") << 7 << QPoint(1, 1) << QPoint(1, 0);
        QTest::newRow("8 turned left") << 8 << QPoint(0, 1) << QPoint(0, 0);
    }

    void orientationTurnsForViewing()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, firstPixelCorner);
        QFETCH(QPoint, endOfFirstRowCorner);
        // Red marks the first pixel of the stored top row and green marks its last; every other
        // pixel is black.
        QImage stored(3, 2, QImage::Format_RGB32);
        stored.fill(qRgb(0, 0, 0));
        stored.setPixel(0, 0, qRgb(255, 0, 0));
        stored.setPixel(2, 0, qRgb(0, 255, 0));
        const QImage shown = orientedForViewing(stored, orientation);
        // Orientations 5 to 8 swap the axes, so the 3 x 2 picture is shown as 2 x 3.
        QCOMPARE(shown.size(), orientation >= 5 ? QSize(2, 3) : QSize(3, 2));
        // Turns a corner flag into the pixel at that corner. For orientation 6 the shown picture
        // is 2 x 3, so corner (1, 1) reads pixel (1, 2), the bottom right, where the green end of
        // the first row must land.
        auto at = [&](QPoint corner) {
            return shown.pixel(corner.x() * (shown.width() - 1), corner.y() * (shown.height() - 1));
        };
        QCOMPARE(at(firstPixelCorner), qRgb(255, 0, 0));
        QCOMPARE(at(endOfFirstRowCorner), qRgb(0, 255, 0));
    }
};

QTEST_GUILESS_MAIN(ExifThumbnailTest)
#include "tst_exifthumbnail.moc"
