/*
 * Runs PhotoReader and the HEIF helpers end to end, on files written to a temporary folder or
 * taken from fixtures. A JPEG carries its turn in an Exif tag that the reader applies, while HEIF
 * and AVIF pictures are decoded already upright. Each check compares quadrant letters with the
 * reference picture turned by orientedForViewing. Other tests cover recognising a format from its
 * bytes, refusing cut HEIF files with a message that names the path, choosing between a HEIF's own
 * thumbnail and the full picture for previews, and laying transparency over the background colour.
 */
#include "common/Error.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/HeifCodec.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "imaging/PhotoReader.h"
#include "support/ExifFixture.h"
#include "support/QuadrantPicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::imaging;
using morvane::test::makeQuadrantImage;
using morvane::test::photoFixture;
using morvane::test::quadrantLetters;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array rather than stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write aborts the whole run, because every later check would then test the wrong
    // bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A camera JPEG: the quadrant picture stored as the sensor saw it, with the
// orientation in its Exif block (no thumbnail).
QByteArray turnedJpeg(QSize stored, int orientation)
{
    // An empty thumbnail is passed, so the Exif block holds only the orientation tag.
    return test::withExifThumbnail(encodeImage(makeQuadrantImage(stored), ImageFormat::Jpeg), {},
                                   orientation);
}

QString uprightLetters(int orientation)
{
    // The expected letters come from the unturned quadrant picture turned by the same transform.
    // It has the same 2:1 shape as the 1600 x 800 and 64 x 32 test pictures.
    return quadrantLetters(orientedForViewing(makeQuadrantImage(QSize(64, 32)), orientation));
}

} // namespace

class PhotoReaderTest : public QObject {
    Q_OBJECT
private slots:
    void aTurnedJpegIsPlacedUprightAndFitted_data();
    void aTurnedJpegIsPlacedUprightAndFitted();
    void heifPicturesComeWithTheirOwnTurn_data();
    void heifPicturesComeWithTheirOwnTurn();
    void heifContentIsKnownByItsBytes();
    void aCutOrDamagedHeifIsRefused_data();
    void aCutOrDamagedHeifIsRefused();
    void theHeifThumbnailServesOnlyWhenLargeEnough();
    void transparentPicturesAreLaidOverTheBackground();
};

void PhotoReaderTest::aTurnedJpegIsPlacedUprightAndFitted_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("freeWidth");
    // A 1600 x 800 sensor picture; the free width picks the DCT scale from
    // the upright width (800 when turned sideways), not the stored one.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (int freeWidth : {0, 190, 700}) {
            QTest::addRow("orientation %d, free width %d", orientation, freeWidth)
                << orientation << freeWidth;
        }
    }
}

void PhotoReaderTest::aTurnedJpegIsPlacedUprightAndFitted()
{
    QFETCH(int, orientation);
    QFETCH(int, freeWidth);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("IMG_0001.JPG"), turnedJpeg({1600, 800}, orientation));

    // A free width of 0 asks for no fitting, which the size and fitted checks below expect.
    const Photo photo = PhotoReader(freeWidth, Qt::white).read(path);
    // A sideways orientation turns the stored 1600 x 800 into an upright 800 x 1600, and the
    // reader reports and fits that upright size.
    const QSize upright = turnsSideways(orientation) ? QSize(800, 1600) : QSize(1600, 800);
    QCOMPARE(photo.sourceSize, upright);
    QCOMPARE(photo.orientation, orientation);
    QCOMPARE(photo.image.format(), QImage::Format_RGB32);
    QCOMPARE(photo.image.size(), freeWidth > 0 ? fitToWidth(upright, freeWidth) : upright);
    QCOMPARE(photo.fitted, freeWidth > 0);
    QCOMPARE(quadrantLetters(photo.image), uprightLetters(orientation));

    // The preview must report the same upright size and turn the picture the same way as a full
    // read.
    const Photo preview = PhotoReader::preview(path, 100);
    QCOMPARE(preview.sourceSize, upright);
    QCOMPARE(quadrantLetters(preview.image), uprightLetters(orientation));
}

void PhotoReaderTest::heifPicturesComeWithTheirOwnTurn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("orientation");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("HEIC, orientation %d", orientation)
            << QStringLiteral("quadrants-turned-%1.heic").arg(orientation) << orientation;
    }
    QTest::newRow("AVIF, orientation 8") << QStringLiteral("quadrants-turned-8.avif") << 8;
}

void PhotoReaderTest::heifPicturesComeWithTheirOwnTurn()
{
    QFETCH(QString, name);
    QFETCH(int, orientation);
    const QString path = photoFixture(name);
    QVERIFY(verifyFormat(path));
    const QSize upright = turnsSideways(orientation) ? QSize(32, 64) : QSize(64, 32);

    // readImage applies the file's own turn, so its pixels already come out upright.
    const QImage decoded = readImage(path);
    QCOMPARE(decoded.size(), upright);
    QCOMPARE(quadrantLetters(decoded), uprightLetters(orientation));

    const Photo photo = PhotoReader(20, Qt::white).read(path);
    QCOMPARE(photo.sourceSize, upright);
    // Orientation 1 is reported so that callers do not turn the picture a second time.
    QCOMPARE(photo.orientation, 1); // the file's turn is already in the pixels
    QCOMPARE(photo.image.size(), fitToWidth(upright, 20));
    QCOMPARE(quadrantLetters(photo.image), uprightLetters(orientation));
}

void PhotoReaderTest::heifContentIsKnownByItsBytes()
{
    QCOMPARE(formatOfContent(fileBytes(photoFixture(QStringLiteral("quadrants-turned-1.heic")))),
             ImageFormat::Heif);
    QCOMPARE(formatOfContent(fileBytes(photoFixture(QStringLiteral("quadrants-turned-8.avif")))),
             ImageFormat::Heif);

    QTemporaryDir dir;
    // A generic HEIF file names "mif1" as its main brand.
    QByteArray generic = fileBytes(photoFixture(QStringLiteral("quadrants-turned-1.heic")));
    // Bytes 8 to 11 of an ISO base media file hold the major brand of its leading file type box;
    // only that brand changes.
    generic.replace(8, 4, "mif1");
    const QString genericPath = writeFile(dir, QStringLiteral("camera.heif"), generic);
    QVERIFY(verifyFormat(genericPath));
    // This fixture is stored unturned, so its letters read in plain order.
    QCOMPARE(quadrantLetters(readImage(genericPath)), QStringLiteral("RGBY"));

    // A JPEG named .heic is not a HEIC photo, and the program writes none.
    const QString renamed = writeFile(dir, QStringLiteral("IMG_0002.HEIC"), turnedJpeg({64, 32}, 1));
    // The format is decided by the bytes, so the .HEIC name does not let this JPEG pass.
    QVERIFY(!verifyFormat(renamed));
    QVERIFY_THROWS_EXCEPTION(Error, readImage(renamed));
    QVERIFY_THROWS_EXCEPTION(Error, writeImage(dir.filePath(QStringLiteral("out.heic")),
                                               makeQuadrantImage({8, 8})));
    // A refused write must not leave a partial file behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.heic"))));
}

void PhotoReaderTest::aCutOrDamagedHeifIsRefused_data()
{
    const QByteArray whole = fileBytes(photoFixture(QStringLiteral("magenta-thumbnail-turned-6.heic")));
    QVERIFY(whole.size() > 1000);
    // The file type box's length pointing past the end of the file.
    QByteArray boxTooLong = whole;
    // The file type box size is a big-endian 32-bit count, so a top byte of 0x7f makes it claim at
    // least 2,130,706,432 bytes.
    boxTooLong[0] = char(0x7f);
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("file type box only") << whole.left(32);
    QTest::newRow("cut in the boxes") << whole.left(200);
    QTest::newRow("cut in the pixel data") << whole.left(whole.size() / 2);
    QTest::newRow("last bytes missing") << whole.left(whole.size() - 10);
    QTest::newRow("box longer than the file") << boxTooLong;
}

void PhotoReaderTest::aCutOrDamagedHeifIsRefused()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("IMG_0003.HEIC"), bytes);
    try {
        PhotoReader(100, Qt::white).read(path);
        QFAIL("a damaged HEIC was read");
    } catch (const Error& error) {
        // The message must start with the fixed prefix and the path in native form; the cause
        // after it may vary. The full message is printed on failure.
        QVERIFY2(error.message().startsWith(QStringLiteral("Cannot read the image file ")
                                            + QDir::toNativeSeparators(path) + QStringLiteral(": ")),
                 qPrintable(error.message()));
    }
}

void PhotoReaderTest::theHeifThumbnailServesOnlyWhenLargeEnough()
{
    // A 480 x 320 picture stored turned (orientation 6) whose own thumbnail,
    // 240 long, is magenta: the list can tell which one it got.
    const QString path = photoFixture(QStringLiteral("magenta-thumbnail-turned-6.heic"));
    const QByteArray data = fileBytes(path);
    // heifSize reports the upright size: the stored 480 x 320 picture, turned by orientation 6,
    // becomes 320 x 480.
    QCOMPARE(heifSize(data, path), QSize(320, 480));

    const QImage thumbnail = decodeHeifThumbnail(data, path, 200);
    // The thumbnail also comes back upright. A request for 200 is served from it, but 241, one
    // more than its 240 long side, gives a null image.
    QCOMPARE(thumbnail.size(), QSize(160, 240));
    QCOMPARE(quadrantLetters(thumbnail), QStringLiteral("MMMM"));
    QVERIFY(decodeHeifThumbnail(data, path, 241).isNull());

    // A preview asked for at 200 gets the magenta thumbnail but still reports the full picture's
    // upright size.
    const Photo preview = PhotoReader::preview(path, 200);
    QCOMPARE(quadrantLetters(preview.image), QStringLiteral("MMMM"));
    QCOMPARE(preview.sourceSize, QSize(320, 480));
    // At 300 the thumbnail is not used, so the real picture is decoded and its quadrants show.
    QCOMPARE(quadrantLetters(PhotoReader::preview(path, 300).image), uprightLetters(6));
}

void PhotoReaderTest::transparentPicturesAreLaidOverTheBackground()
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setPixel(0, 0, qRgba(10, 20, 30, 255));
    // The picture is flattened onto the (200, 100, 50) background. The opaque pixel keeps its
    // colour, a fully transparent pixel becomes the background, and the result has no alpha
    // channel.
    const Photo photo = PhotoReader(0, QColor(200, 100, 50)).fit(picture);
    QCOMPARE(photo.image.format(), QImage::Format_RGB32);
    QCOMPARE(photo.image.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(photo.image.pixel(3, 1), qRgb(200, 100, 50));
    // A null image is refused with an Error rather than turned into an empty photo.
    QVERIFY_THROWS_EXCEPTION(Error, PhotoReader(0, Qt::white).fit(QImage()));
}

QTEST_GUILESS_MAIN(PhotoReaderTest)
#include "tst_photoreader.moc"
