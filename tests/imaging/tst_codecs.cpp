/*
 * Exercises the project's image codecs end to end: PNG and JPEG encoding and decoding,
 * reduced-size JPEG decoding, the file-extension registry, format verification, the error messages
 * for broken files, and writing through the generic read and write entry points. Helpers in the
 * anonymous namespace build the inputs: synthetic gradient pictures, hand-described raw PNGs
 * paired with the ARGB they must decode to, and small GIF and BMP files whose size fields are
 * patched in place. Each data-driven slot pairs a _data function that adds named rows with a body
 * that QFETCHes one row per run. Tests that touch the disk write into a fresh QTemporaryDir, so
 * every run starts from an empty folder.
 */
#include "common/Error.h"
#include "imaging/ImageIO.h"
#include "imaging/JpegCodec.h"
#include "imaging/PngCodec.h"
#include "imaging/codecs_fixtures.h"
#include "support/TempContent.h"

#include <png.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::imaging;
using morvane::test::JpegKind;
using morvane::test::RawPng;

namespace {

// Mean absolute difference per colour channel.
double meanDifference(const QImage& a, const QImage& b)
{
    // Both images are brought to RGB32, so alpha is ignored and any input format compares by
    // colour only. Pixels of b are read at a's coordinates, so b must be at least as large as a.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // Sums the absolute error of the red, green and blue channels separately, so three
            // channels each off by 2 add 6 for that pixel.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by three channels times the pixel count. Example: every pixel off by 6 in red only
    // gives 6 / 3 = 2.
    return sum / (3.0 * x.width() * x.height());
}

// Builds a smooth picture that JPEG compresses well but not trivially. Red ramps left to right,
// green ramps top to bottom, and blue varies within 110..146 through (x * y) % 37, which adds a
// fine texture.
QImage photoLike(QSize size)
{
    // RGB32 is always opaque, so the PNG encoder can store the picture as plain RGB and the JPEG
    // tests need not account for alpha.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(),
                                      128 + ((x * y) % 37) - 18));
    return image;
}

// Quality 90 is fixed here so the fixture bytes do not depend on the default quality under test.
QByteArray someJpeg(QSize size = QSize(64, 48))
{
    return encodeJpeg(photoLike(size), 90);
}

// PNG input kinds: raw samples and the ARGB they must decode to.
struct PngCase {
    // Described at the sample level and serialised by writeRawPng, so colour types and bit depths
    // can be covered that the project's own encoder never produces.
    RawPng png;
    // Length is width * height. pngInputKinds derives the height from it.
    QList<QRgb> expected; // row by row
};

// A 4x2 image with two 4-bit palette indices per byte, high nibble first. The bytes 0x01 0x23 give
// indices 0,1,2,3 for row one, and 0x32 0x10 give 3,2,1,0 for row two. With paletteAlpha set, each
// entry's alpha must survive, including 0 and 1.
PngCase paletteCase()
{
    PngCase c;
    c.png.width = 4;
    c.png.height = 2;
    c.png.colorType = PNG_COLOR_TYPE_PALETTE;
    c.png.bitDepth = 4;
    c.png.palette = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0),
                     qRgba(10, 20, 30, 1)};
    c.png.paletteAlpha = true;
    c.png.samples = {0x01, 0x23, 0x32, 0x10};
    c.expected = {c.png.palette[0], c.png.palette[1], c.png.palette[2], c.png.palette[3],
                  c.png.palette[3], c.png.palette[2], c.png.palette[1], c.png.palette[0]};
    return c;
}

// Ten 1-bit pixels span two bytes read from the most significant bit down. 0b10110000 supplies
// 1,0,1,1,0,0,0,0, and the top two bits of 0b01000000 supply 0,1. The six low bits of that byte
// are row padding and must be ignored.
PngCase grey1Case()
{
    PngCase c;
    c.png.width = 10;
    c.png.height = 1;
    c.png.colorType = PNG_COLOR_TYPE_GRAY;
    c.png.bitDepth = 1;
    c.png.samples = {0b10110000, 0b01000000};
    for (int bit : {1, 0, 1, 1, 0, 0, 0, 0, 0, 1})
        c.expected.append(bit ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
    return c;
}

// Bit depth is left at the RawPng default. Only samples equal to trnsGrey become transparent: 77
// gets alpha 0 while its grey value is kept, and 0 and 200 stay opaque.
PngCase grey8TrnsCase()
{
    PngCase c;
    c.png.width = 3;
    c.png.height = 1;
    c.png.colorType = PNG_COLOR_TYPE_GRAY;
    c.png.trnsGrey = 77;
    c.png.samples = {0, 77, 200};
    c.expected = {qRgba(0, 0, 0, 255), qRgba(77, 77, 77, 0), qRgba(200, 200, 200, 255)};
    return c;
}

// Samples alternate grey, alpha, and the grey is copied to all three colour channels.
PngCase greyAlphaCase()
{
    PngCase c;
    c.png.width = 2;
    c.png.height = 1;
    c.png.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    c.png.samples = {10, 0, 250, 99};
    c.expected = {qRgba(10, 10, 10, 0), qRgba(250, 250, 250, 99)};
    return c;
}

// Each channel takes two big-endian bytes, and the expected value is the high byte, not a rounded
// rescale. For example, 0x00ff must become 0x00 even though 255/65535 of full scale would round to
// 1, and 0x8001 becomes 0x80.
PngCase rgba16Case()
{
    PngCase c;
    c.png.width = 2;
    c.png.height = 1;
    c.png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    c.png.bitDepth = 16;
    c.png.samples = {0xab, 0xcd, 0x12, 0x34, 0x00, 0xff, 0x80, 0x01,
                     0xff, 0xff, 0x00, 0x00, 0x7f, 0x7f, 0x01, 0x00};
    c.expected = {qRgba(0xab, 0x12, 0x00, 0x80), qRgba(0xff, 0x00, 0x7f, 0x01)};
    return c;
}

// Only a pixel matching all three tRNS components becomes transparent: (1,2,3) gets alpha 0, while
// (4,5,6) stays opaque.
PngCase rgbTrnsCase()
{
    PngCase c;
    c.png.width = 2;
    c.png.height = 1;
    c.png.colorType = PNG_COLOR_TYPE_RGB;
    c.png.trnsRed = 1;
    c.png.trnsGreen = 2;
    c.png.trnsBlue = 3;
    c.png.samples = {1, 2, 3, 4, 5, 6};
    c.expected = {qRgba(1, 2, 3, 0), qRgba(4, 5, 6, 255)};
    return c;
}

// 11x9 is not a multiple of 8, so several Adam7 passes have partial rows and columns. Every
// formula keeps its channel within a byte at these sizes: red up to 200, green up to 200, alpha up
// to (10 + 88) * 2 = 196.
PngCase interlacedCase()
{
    PngCase c;
    c.png.width = 11;
    c.png.height = 9;
    c.png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    c.png.interlaced = true;
    for (int y = 0; y < c.png.height; ++y) {
        for (int x = 0; x < c.png.width; ++x) {
            const QRgb p = qRgba(x * 20, y * 25, (x * y) & 0xff, (x + y * 11) * 2);
            c.png.samples.insert(c.png.samples.end(),
                                 {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)),
                                  std::uint8_t(qBlue(p)), std::uint8_t(qAlpha(p))});
            c.expected.append(p);
        }
    }
    return c;
}

// A failed or short write aborts the whole test run through qFatal instead of failing one test,
// because every later assertion would be meaningless.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Uses Qt's own image writer, so the BMP, TIFF and ICO fixtures do not depend on the project's
// encoder.
QByteArray qtEncoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot encode %s", format);
    return out;
}

// A one-pixel GIF, byte by byte: 2-colour table, the pixel has index 1.
QByteArray tinyGif()
{
    return QByteArray::fromHex("474946383961010001008000" "00ff000000ff00"
                               "2c00000000010001000002024401003b");
}

// Writes width and height as little-endian 16-bit values at both offsets. Values above 65535 lose
// their high bits, and the patched header is inconsistent with the tiny pixel payload, which the
// oversized-GIF rows rely on never being read.
QByteArray gifOfSize(int width, int height)
{
    QByteArray gif = tinyGif();
    for (int at : {6, 24}) { // logical screen and image descriptor
        gif[at] = char(width & 0xff);
        gif[at + 1] = char(width >> 8);
        gif[at + 2] = char(height & 0xff);
        gif[at + 3] = char(height >> 8);
    }
    return gif;
}

QByteArray bmpHeader(qint32 width, qint32 height)
{
    // Starts from a real 4x4 BMP written by Qt, then overwrites the signed 32-bit little-endian
    // width and height at offsets 18 and 22 of the header. The pixel data stays 4x4, so only the
    // header's declared size changes.
    QByteArray bmp = qtEncoded(QImage(QSize(4, 4), QImage::Format_RGB32), "bmp");
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = char((width >> (8 * i)) & 0xff);
        bmp[22 + i] = char((height >> (8 * i)) & 0xff);
    }
    return bmp;
}

} // namespace

// Slots run in declaration order. Each xxx_data slot feeds the slot of the same name without the
// suffix.
class CodecsTest : public QObject {
    Q_OBJECT

private slots:
    void pngRoundTripKeepsAlphaExactly();
    void pngWriterOptions();
    void pngInputKinds_data();
    void pngInputKinds();

    void jpegQualityAndRoundTrip();
    void jpegColourSpaces_data();
    void jpegColourSpaces();
    void jpegReducedSize_data();
    void jpegReducedSize();
    void jpegReducedDecodeMatchesPlannedSize();
    void truncatedJpegPolicy();

    void registry_data();
    void registry();
    void verification_data();
    void verification();
    void brokenFiles_data();
    void brokenFiles();

    void otherFormatsRoundTrip_data();
    void otherFormatsRoundTrip();
    void writeErrorsNameTheFile();
};

// The fixture image carries varied alpha. Transparent pixel colours survive because the decoder
// returns non-premultiplied ARGB32.
void CodecsTest::pngRoundTripKeepsAlphaExactly()
{
    QImage hair = morvane::test::makeHairImage(QSize(37, 23));
    hair.setPixel(0, 0, qRgba(12, 34, 56, 0)); // colour under full transparency is kept too
    const QImage back = decodePng(encodePng(hair), QStringLiteral("hair.png"));
    QCOMPARE(back.format(), QImage::Format_ARGB32);
    QCOMPARE(back, hair);

    // Opaque pictures are stored as RGB (colour type 2 in IHDR) and come back opaque.
    const QImage photo = photoLike(QSize(20, 10));
    const QByteArray rgb = encodePng(photo);
    // Offset 25 is the colour-type byte of IHDR: an 8-byte signature, then a 4-byte length, a
    // 4-byte chunk type, 4-byte width, 4-byte height and 1-byte bit depth.
    QCOMPARE(int(rgb[25]), PNG_COLOR_TYPE_RGB);
    QCOMPARE(decodePng(rgb, QStringLiteral("photo.png")), photo.convertToFormat(QImage::Format_ARGB32));
    // A premultiplied source is written un-premultiplied.
    const QImage pm = hair.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied input is compared with its own un-premultiplied conversion, not with hair,
    // because premultiplying already lost the colour of fully transparent pixels.
    QCOMPARE(decodePng(encodePng(pm), QStringLiteral("pm.png")), pm.convertToFormat(QImage::Format_ARGB32));
}

// Level 0 stores the data without deflate compression, so on a 200x150 gradient it must be more
// than twice the size of level 9. Every option set still has to decode to the exact same pixels.
void CodecsTest::pngWriterOptions()
{
    const QImage image = photoLike(QSize(200, 150));
    // The second PngOptions field is toggled here only to check that decoding is unaffected by it.
    const QByteArray stored = encodePng(image, PngOptions{0, false});
    const QByteArray best = encodePng(image, PngOptions{9, false});
    const QByteArray fast = encodePng(image, PngOptions{1, true});
    QVERIFY(stored.size() > best.size() * 2);
    for (const QByteArray& data : {stored, best, fast})
        QCOMPARE(decodePng(data, QStringLiteral("x.png")), image.convertToFormat(QImage::Format_ARGB32));
}

// Each row carries the serialised PNG, its width and the expected ARGB values row by row. The
// height is not a column because it follows from the list length.
void CodecsTest::pngInputKinds_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QRgb>>("expected");
    const QList<std::pair<const char*, PngCase>> cases = {
        {"palette 4-bit with tRNS", paletteCase()}, {"grey 1-bit", grey1Case()},
        {"grey 8-bit with tRNS", grey8TrnsCase()},  {"grey and alpha", greyAlphaCase()},
        {"RGBA 16-bit", rgba16Case()},              {"RGB with tRNS", rgbTrnsCase()},
        {"interlaced RGBA", interlacedCase()},
    };
    // The case name doubles as the QTest row name, so a failure reports which colour type broke.
    for (const auto& [name, c] : cases)
        QTest::newRow(name) << morvane::test::writeRawPng(c.png) << c.png.width << c.expected;
}

void CodecsTest::pngInputKinds()
{
    QFETCH(QByteArray, png);
    QFETCH(int, width);
    QFETCH(QList<QRgb>, expected);
    const QImage image = decodePng(png, QStringLiteral("kind.png"));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.width(), width);
    // Integer division recovers the height, e.g. 8 expected pixels at width 4 give 2 rows.
    QCOMPARE(image.height(), int(expected.size()) / width);
    QList<QRgb> actual;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            actual.append(image.pixel(x, y));
    QCOMPARE(actual, expected);
}

// The file size must strictly grow with quality 20, the default and 100, and calling with no
// quality must produce bytes identical to passing kDefaultJpegQuality.
void CodecsTest::jpegQualityAndRoundTrip()
{
    const QImage image = photoLike(QSize(320, 240));
    const QByteArray low = encodeJpeg(image, 20);
    const QByteArray standard = encodeJpeg(image);
    const QByteArray high = encodeJpeg(image, 100);
    QVERIFY(low.size() < standard.size());
    QVERIFY(standard.size() < high.size());
    QCOMPARE(standard, encodeJpeg(image, kDefaultJpegQuality));

    const QImage back = decodeJpeg(standard, QStringLiteral("photo.jpg"));
    QCOMPARE(back.format(), QImage::Format_RGB32);
    QCOMPARE(back.size(), image.size());
    // The error is printed on failure, because the 5.0 bound is a tolerance on lossy compression,
    // not an exact value.
    QVERIFY2(meanDifference(back, image) < 5.0, qPrintable(QString::number(meanDifference(back, image))));
    // The quality-20 file must be measurably worse than the default, which shows that the quality
    // argument reaches the encoder.
    QVERIFY(meanDifference(decodeJpeg(low, QStringLiteral("low.jpg")), image)
            > meanDifference(back, image));
    // Alpha is dropped, the colours stay.
    QImage withAlpha = image.convertToFormat(QImage::Format_ARGB32);
    // Compared with the opaque source: encoding an ARGB32 input must not blend its alpha into the
    // colours.
    QVERIFY(meanDifference(decodeJpeg(encodeJpeg(withAlpha), QStringLiteral("a.jpg")), image) < 5.0);
}

// Every row is a flat 40x24 picture whose expected RGB is checked at three points. The colour
// passed to writeFlatJpeg supplies four components, which the CMYK kinds use as C, M, Y, K.
void CodecsTest::jpegColourSpaces_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("greyscale") << morvane::test::writeFlatJpeg(JpegKind::Grey, 40, 24, qRgb(90, 0, 0))
                               << qRgb(90, 90, 90);
    // Adobe CMYK is stored inverted: red = C * K / 255.
    QTest::newRow("Adobe CMYK") << morvane::test::writeFlatJpeg(JpegKind::AdobeCmyk, 40, 24, qRgba(200, 100, 50, 255))
                                << qRgb(200, 100, 50);
    // Inverted storage with K = 128: each channel is 255 * 128 / 255 = 128.
    QTest::newRow("Adobe CMYK with black") << morvane::test::writeFlatJpeg(JpegKind::AdobeCmyk, 40, 24, qRgba(255, 255, 255, 128))
                                           << qRgb(128, 128, 128);
    QTest::newRow("YCCK") << morvane::test::writeFlatJpeg(JpegKind::Ycck, 40, 24, qRgba(200, 100, 50, 255))
                          << qRgb(200, 100, 50);
    // Non-inverted CMYK converts as (255 - C) * (255 - K) / 255. With K = 0, C = 55 gives red 200,
    // M = 155 gives green 100 and Y = 205 gives blue 50.
    QTest::newRow("plain CMYK") << morvane::test::writeFlatJpeg(JpegKind::PlainCmyk, 40, 24, qRgba(55, 155, 205, 0))
                                << qRgb(200, 100, 50);
    QTest::newRow("progressive RGB") << morvane::test::writeFlatJpeg(JpegKind::Progressive, 40, 24, qRgb(10, 200, 120))
                                     << qRgb(10, 200, 120);
}

void CodecsTest::jpegColourSpaces()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QRgb, expected);
    const QImage image = decodeJpeg(jpeg, QStringLiteral("kind.jpg"));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(40, 24));
    // Checks two opposite corners and an inner point, which catches swapped axes or a shifted
    // colour conversion at the edges. A tolerance of 3 per channel absorbs JPEG rounding, and
    // alpha must be exactly opaque.
    for (const QPoint at : {QPoint(0, 0), QPoint(39, 23), QPoint(17, 11)}) {
        const QRgb p = image.pixel(at);
        QVERIFY2(qAbs(qRed(p) - qRed(expected)) <= 3 && qAbs(qGreen(p) - qGreen(expected)) <= 3
                     && qAbs(qBlue(p) - qBlue(expected)) <= 3 && qAlpha(p) == 255,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(p, 8, 16).arg(expected, 8, 16)));
    }
}

// The decoder picks the smallest scale n/8 whose longer side reaches minSide, rounding each side
// up. Example: 6000x4000 with minSide 2000 gives 2/8 = 1500 < 2000, then 3/8 = 2250, so 2250x1500.
// A minSide of 0, or one that no scale below 8/8 reaches, keeps the full size, and the image is
// never upscaled.
void CodecsTest::jpegReducedSize_data()
{
    QTest::addColumn<QSize>("declared");
    QTest::addColumn<int>("minSide");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("full size") << QSize(6000, 4000) << 0 << QSize(6000, 4000);
    QTest::newRow("90: 1/8") << QSize(6000, 4000) << 90 << QSize(750, 500);
    QTest::newRow("750: 1/8 exactly") << QSize(6000, 4000) << 750 << QSize(750, 500);
    QTest::newRow("751: 2/8") << QSize(6000, 4000) << 751 << QSize(1500, 1000);
    QTest::newRow("800: 2/8") << QSize(6000, 4000) << 800 << QSize(1500, 1000);
    QTest::newRow("2000: 3/8") << QSize(6000, 4000) << 2000 << QSize(2250, 1500);
    QTest::newRow("5000: 7/8") << QSize(6000, 4000) << 5000 << QSize(5250, 3500);
    QTest::newRow("larger than the image: no upscale") << QSize(6000, 4000) << 7000 << QSize(6000, 4000);
    QTest::newRow("portrait: longer side counts") << QSize(4000, 6000) << 90 << QSize(500, 750);
    // 1001/8 = 125.125 and 667/8 = 83.375 both round up, giving 126x84.
    QTest::newRow("odd size rounds up") << QSize(1001, 667) << 90 << QSize(126, 84);
    // Even 7/8 of 100 is 87.5, rounded up to 88, which is below 90, so no reduced scale qualifies
    // and the picture stays 100x50.
    QTest::newRow("small picture stays whole") << QSize(100, 50) << 90 << QSize(100, 50);
}

void CodecsTest::jpegReducedSize()
{
    QFETCH(QSize, declared);
    QFETCH(int, minSide);
    QFETCH(QSize, decoded);
    // Only the header's declared size is rewritten, so jpegSize and jpegDecodedSize are tested on
    // headers alone, without decoding 6000x4000 pixels.
    const QByteArray header = morvane::test::withJpegSize(someJpeg(QSize(16, 16)), declared.width(), declared.height());
    QCOMPARE(jpegSize(header, QStringLiteral("big.jpg")), declared);
    QCOMPARE(jpegDecodedSize(header, QStringLiteral("big.jpg"), minSide), decoded);
}

void CodecsTest::jpegReducedDecodeMatchesPlannedSize()
{
    const QImage image = photoLike(QSize(1001, 667));
    const QByteArray jpeg = encodeJpeg(image);
    // The real decode at minSide 90 must land on exactly the size jpegDecodedSize predicts from
    // the header alone.
    const QImage thumb = decodeJpeg(jpeg, QStringLiteral("t.jpg"), 90);
    QCOMPARE(thumb.size(), QSize(126, 84));
    QCOMPARE(thumb.size(), jpegDecodedSize(jpeg, QStringLiteral("t.jpg"), 90));
    QCOMPARE(thumb.format(), QImage::Format_RGB32);
    // A smoothly scaled copy of the source is the reference. The 6.0 tolerance covers both JPEG
    // loss and the difference between the decoder's reduction and Qt's scaling.
    const QImage reference = image.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(meanDifference(thumb, reference) < 6.0);

    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("t.JPEG"), jpeg);
    // The upper-case .JPEG extension must still route through the JPEG decoder and honour the
    // reduction.
    QCOMPARE(readImage(path, ReadOptions{90}).size(), QSize(126, 84));
    // Other formats decode whole; the caller scales.
    const QString png = writeTemp(dir, QStringLiteral("t.png"), encodePng(image));
    QCOMPARE(readImage(png, ReadOptions{90}).size(), image.size());
}

// A JPEG with only its end marker missing decodes normally. A file cut inside the scan is rejected
// unless Truncated::KeepPartial is passed together with a reduced size. A file cut before any
// pixel rows is rejected in every mode.
void CodecsTest::truncatedJpegPolicy()
{
    const QImage image = photoLike(QSize(640, 480));
    const QByteArray jpeg = encodeJpeg(image);
    const QString name = QStringLiteral("cut.jpg");

    // Only the end marker missing: every pixel is there.
    QCOMPARE(decodeJpeg(jpeg.left(jpeg.size() - 2), name).size(), image.size());

    // Cut in the middle of the scan: refused at any scale, kept as a
    // thumbnail only when asked for.
    const QByteArray half = jpeg.left(jpeg.size() / 2);
    // The three minSide values cover full size, a reduced scale and a larger scale, and all must
    // reject the half file when partial output was not requested.
    for (int minSide : {0, 60, 400}) {
        try {
            decodeJpeg(half, name, minSide);
            QFAIL("a truncated JPEG decoded");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot read the image file cut.jpg: the file is truncated"));
        }
    }
    const QImage thumb = decodeJpeg(half, name, 60, Truncated::KeepPartial);
    // 640x480 reduced for minSide 60 gives 1/8 = 80x60.
    QCOMPARE(thumb.size(), QSize(80, 60));
    const QImage reference = image.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only the top 10 rows are compared, since rows past the cut point have no decoded data.
    QVERIFY(meanDifference(thumb.copy(0, 0, 80, 10), reference.copy(0, 0, 80, 10)) < 6.0);

    // Cut before any row of pixels: refused either way, also when progressive.
    const QByteArray progressive = morvane::test::writeFlatJpeg(JpegKind::Progressive, 300, 200, qRgb(1, 2, 3));
    // The first cut keeps 40 bytes after the start-of-scan marker, before any complete row. The
    // progressive file, cut 60 bytes before its end, still lacks the refinement passes and has no
    // finished rows either.
    for (const QByteArray& cut : {jpeg.left(jpeg.indexOf("\xff\xda") + 40), progressive.left(progressive.size() - 60)}) {
        QVERIFY_THROWS_EXCEPTION(Error, decodeJpeg(cut, name));
        QVERIFY_THROWS_EXCEPTION(Error, decodeJpeg(cut, name, 60, Truncated::KeepPartial));
    }
}

// Matching is case-insensitive and looks only at the last suffix of the file name. A dot in a
// folder name, a file named like an extension, or an image suffix followed by another suffix all
// give Unknown.
void CodecsTest::registry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::newRow("png") << "/a/7.png" << int(ImageFormat::Png);
    QTest::newRow("upper-case PNG") << "/a/7.PNG" << int(ImageFormat::Png);
    QTest::newRow("jpg") << "IMG_0042.JPG" << int(ImageFormat::Jpeg);
    QTest::newRow("jpeg") << "a.jpeg" << int(ImageFormat::Jpeg);
    QTest::newRow("jpe") << "a.Jpe" << int(ImageFormat::Jpeg);
    QTest::newRow("jfif") << "a.jfif" << int(ImageFormat::Jpeg);
    QTest::newRow("bmp") << "a.bmp" << int(ImageFormat::Bmp);
    QTest::newRow("gif") << "a.GIF" << int(ImageFormat::Gif);
    QTest::newRow("tif") << "a.tif" << int(ImageFormat::Tiff);
    QTest::newRow("tiff") << "a.TIFF" << int(ImageFormat::Tiff);
    QTest::newRow("ico") << "a.ico" << int(ImageFormat::Ico);
    QTest::newRow("heic") << "IMG_0042.HEIC" << int(ImageFormat::Heif);
    QTest::newRow("heif") << "a.heif" << int(ImageFormat::Heif);
    QTest::newRow("avif") << "a.Avif" << int(ImageFormat::Heif);
    QTest::newRow("txt") << "notes.txt" << int(ImageFormat::Unknown);
    QTest::newRow("pcx") << "a.pcx" << int(ImageFormat::Unknown);
    QTest::newRow("no extension") << "/a/png" << int(ImageFormat::Unknown);
    QTest::newRow("dot in the folder only") << "/a.png/readme" << int(ImageFormat::Unknown);
    QTest::newRow("double extension") << "a.png.txt" << int(ImageFormat::Unknown);
}

void CodecsTest::registry()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QCOMPARE(int(formatForPath(path)), format);
    // hasRegisteredExtension must agree with formatForPath on every row, i.e. registered exactly
    // when the format is not Unknown.
    QCOMPARE(hasRegisteredExtension(path), format != int(ImageFormat::Unknown));
    const QStringList all = registeredExtensions();
    // The 13 are the extensions covered by the known-format rows above: png, jpg, jpeg, jpe, jfif,
    // bmp, gif, tif, tiff, ico, heic, heif and avif.
    QCOMPARE(all.size(), 13);
    for (const QString& extension : all)
        QVERIFY(hasRegisteredExtension(QStringLiteral("x.") + extension.toUpper()));
}

// verifyFormat must accept a file only when its content matches the format of its extension and
// its declared size is acceptable. These rows place the pixel limit between 30000 x 10000 = 3e8
// and 20000 x 20000 = 4e8.
void CodecsTest::verification_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    const QByteArray jpeg = someJpeg();
    const QByteArray png = encodePng(morvane::test::makeHairImage(QSize(8, 8)));
    const QImage icon = morvane::test::makeHairImage(QSize(16, 16));
    // A JPEG whose metadata pushes the frame header past the first 64 KiB.
    QByteArray bigMetadata = jpeg.left(2);
    // Each APP1 segment declares length 0xfff0, which counts its own two length bytes, so 0xfff0 -
    // 2 filler bytes follow. Three segments put about 192 KiB before the frame header, so a check
    // that stops reading at 64 KiB would reject this valid file.
    for (int i = 0; i < 3; ++i)
        bigMetadata += QByteArray("\xff\xe1\xff\xf0", 4) + QByteArray(0xfff0 - 2, 'x');
    bigMetadata += jpeg.mid(2);

    QTest::newRow("JPEG as photo.jpg") << "photo.jpg" << jpeg << true;
    QTest::newRow("JPEG as upper-case .JPG") << "IMG_0042.JPG" << jpeg << true;
    QTest::newRow("JPEG with large metadata") << "meta.jpg" << bigMetadata << true;
    QTest::newRow("PNG as photo.jpg") << "photo.jpg" << png << false;
    QTest::newRow("PNG as 7.PNG") << "7.PNG" << png << true;
    QTest::newRow("JPEG as 7.png") << "7.png" << jpeg << false;
    QTest::newRow("text as notes.txt") << "notes.txt" << QByteArray("hello") << false;
    QTest::newRow("PNG as notes.txt") << "notes.txt" << png << false;
    QTest::newRow("empty jpg") << "empty.jpg" << QByteArray() << false;
    QTest::newRow("JPEG signature only") << "sig.jpg" << jpeg.left(4) << false;
    // Byte 16 is the first byte of the IHDR width, so changing it invalidates the chunk's CRC.
    QTest::newRow("PNG header damaged") << "crc.png" << QByteArray(png).replace(16, 1, "\x7f") << false;
    // Verification accepts a JPEG with a cut body even though readImage rejects the same kind of
    // file in brokenFiles.
    QTest::newRow("truncated JPEG body") << "cut.jpg" << jpeg.left(jpeg.size() - 100) << true;
    QTest::newRow("PNG of 100000 x 100000") << "huge.png" << morvane::test::withPngSize(png, 100000, 100000) << false;
    QTest::newRow("PNG of 30000 x 10000") << "wide.png" << morvane::test::withPngSize(png, 30000, 10000) << true;
    QTest::newRow("PNG of 20000 x 20000") << "many.png" << morvane::test::withPngSize(png, 20000, 20000) << false;
    QTest::newRow("JPEG of 65500 x 65500") << "huge.jpg" << morvane::test::withJpegSize(jpeg, 65500, 65500) << false;
    QTest::newRow("BMP") << "a.bmp" << qtEncoded(photoLike(QSize(5, 5)), "bmp") << true;
    QTest::newRow("BMP of 40000 x 40000") << "huge.bmp" << bmpHeader(40000, 40000) << false;
    QTest::newRow("GIF") << "a.gif" << tinyGif() << true;
    QTest::newRow("GIF of 40000 x 40000") << "huge.gif" << gifOfSize(40000, 40000) << false;
    QTest::newRow("TIFF as .tif") << "a.tif" << qtEncoded(icon, "tiff") << true;
    QTest::newRow("ICO") << "a.ico" << qtEncoded(icon, "ico") << true;
    QTest::newRow("BMP as a.ico") << "a.ico" << qtEncoded(icon, "bmp") << false;
}

void CodecsTest::verification()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QCOMPARE(verifyFormat(writeTemp(dir, name, content)), valid);
    // Both a file that does not exist and a folder path must yield false rather than throw.
    QVERIFY(!verifyFormat(dir.filePath(QStringLiteral("missing.jpg"))));
    QVERIFY(!verifyFormat(dir.path() + QStringLiteral("/")));
}

// The reason column is the exact text after the "Cannot read the image file <path>: " prefix. An
// empty reason means only the prefix and the general message shape are checked.
void CodecsTest::brokenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QByteArray jpeg = someJpeg();
    // Level 0 keeps the PNG large and uncompressed, so cutting it at half leaves a clear header
    // and a partial pixel stream.
    const QByteArray png = encodePng(photoLike(QSize(64, 48)), PngOptions{0, false});
    const QByteArray garbage = QByteArray::fromHex("deadbeef00112233445566778899").repeated(40);

    QTest::newRow("empty PNG") << "empty.png" << QByteArray() << "the file is empty";
    QTest::newRow("empty JPEG") << "empty.jpg" << QByteArray() << "the file is empty";
    QTest::newRow("empty BMP") << "empty.bmp" << QByteArray() << "the file is empty";
    QTest::newRow("garbage PNG") << "garbage.png" << garbage << "the content is not a PNG image";
    QTest::newRow("garbage JPEG") << "garbage.jpg" << garbage << "the content is not a JPEG image";
    QTest::newRow("garbage TIFF") << "garbage.tiff" << garbage << "the content is not a TIFF image";
    QTest::newRow("PNG named .jpg") << "photo.jpg" << png << "the content is not a JPEG image";
    // 20 bytes end inside IHDR, before its CRC.
    QTest::newRow("PNG cut in the header") << "cut.png" << png.left(20) << "the file is truncated";
    QTest::newRow("PNG cut in the pixels") << "cut.png" << png.left(png.size() / 2) << "the file is truncated";
    QTest::newRow("PNG pixels damaged") << "crc.png" << QByteArray(png).replace(png.size() / 2, 8, "garbage!") << "";
    QTest::newRow("JPEG cut in the header") << "cut.jpg" << jpeg.left(100) << "the file is truncated";
    QTest::newRow("JPEG cut in the pixels") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << "the file is truncated";
    // Overwriting 60 bytes from offset 20 with 0xff hits the header segments near the start of the
    // file.
    QTest::newRow("JPEG with damaged tables") << "bad.jpg" << QByteArray(jpeg).replace(20, 60, QByteArray(60, '\xff')) << "";
    QTest::newRow("PNG of 100000 x 100000") << "huge.png" << morvane::test::withPngSize(png, 100000, 100000)
                                            << "the image is too large (100000 x 100000 pixels)";
    QTest::newRow("PNG of 20000 x 20000") << "many.png" << morvane::test::withPngSize(png, 20000, 20000)
                                          << "the image is too large (20000 x 20000 pixels)";
    QTest::newRow("JPEG of 65500 x 65500") << "huge.jpg" << morvane::test::withJpegSize(jpeg, 65500, 65500)
                                           << "the image is too large (65500 x 65500 pixels)";
    // A few bytes declaring a 1.7 GB text chunk are a cut file, known
    // before anything is allocated for the chunk.
    QTest::newRow("PNG claiming a 1.7 GB text chunk")
        << "text.png" << png.left(33) + QByteArray("\x68\x00\x00\x0dtEXtThumb::URI\0file:///", 26)
        << "the file is truncated";
    // The BMP header carries the oversize, but the reported reason differs from the other formats'
    // "too large" text.
    QTest::newRow("BMP of 40000 x 40000") << "huge.bmp" << bmpHeader(40000, 40000)
                                          << "the BMP header is damaged";
    QTest::newRow("GIF of 40000 x 40000") << "huge.gif" << gifOfSize(40000, 40000)
                                          << "the image is too large (40000 x 40000 pixels)";
    QTest::newRow("GIF cut") << "cut.gif" << tinyGif().left(12) << "";
    QTest::newRow("not an image type") << "notes.txt" << QByteArray("hello") << "the file type is not supported";
}

void CodecsTest::brokenFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, name, content);
    // readImage must throw an Error. A successful decode fails the test and reports the decoded
    // size.
    try {
        const QImage image = readImage(path);
        QFAIL(qPrintable(QStringLiteral("decoded to %1 x %2").arg(image.width()).arg(image.height())));
    } catch (const Error& e) {
        const QString prefix = QStringLiteral("Cannot read the image file %1: ").arg(path);
        QVERIFY2(e.message().startsWith(prefix), qPrintable(e.message()));
        // Every reason must be non-empty and carry no trailing full stop, so it reads correctly
        // after the prefix.
        QVERIFY2(!e.message().endsWith(QLatin1Char('.')) && e.message().size() > prefix.size(),
                 qPrintable(e.message()));
        if (!reason.isEmpty())
            QCOMPARE(e.message().mid(prefix.size()), reason);
    }
}

// readFormat is the QImage format readImage must return. keepsAlpha tells whether transparency
// survives the round trip through the written format.
void CodecsTest::otherFormatsRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("readFormat");
    QTest::addColumn<bool>("keepsAlpha");
    QTest::newRow("png") << "a.png" << int(QImage::Format_ARGB32) << true;
    QTest::newRow("jpg") << "a.jpg" << int(QImage::Format_RGB32) << false;
    QTest::newRow("bmp") << "a.BMP" << int(QImage::Format_RGB32) << false;
    QTest::newRow("tiff") << "a.tiff" << int(QImage::Format_ARGB32) << true;
    QTest::newRow("ico") << "a.ico" << int(QImage::Format_ARGB32) << true;
}

void CodecsTest::otherFormatsRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, readFormat);
    QFETCH(bool, keepsAlpha);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QImage hair = morvane::test::makeHairImage(QSize(32, 24));
    writeImage(path, hair);
    // Exactly one file, with the requested name, may remain after writeImage.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name}); // no temporary left
    QVERIFY(verifyFormat(path));
    const QImage back = readImage(path);
    QCOMPARE(int(back.format()), readFormat);
    QCOMPARE(back.size(), hair.size());
    if (keepsAlpha && name.endsWith(QLatin1String(".png")))
        QCOMPARE(back, hair);
    else if (keepsAlpha) // these plugins store premultiplied colours
        QCOMPARE(back, hair.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .convertToFormat(QImage::Format_ARGB32));
    else if (!name.endsWith(QLatin1String(".jpg")))
        QCOMPARE(back, hair.convertToFormat(QImage::Format_RGB32));

    // An existing file is replaced whole.
    writeImage(path, photoLike(QSize(10, 10)));
    QCOMPARE(readImage(path).size(), QSize(10, 10));
}

// Writing to a GIF path, an unsupported extension or a missing folder each throws an Error with
// its exact text. The missing-folder message uses a different wording from the codec errors.
void CodecsTest::writeErrorsNameTheFile()
{
    QTemporaryDir dir;
    const QImage image = photoLike(QSize(8, 8));
    const QString gif = dir.filePath(QStringLiteral("a.gif"));
    const QString txt = dir.filePath(QStringLiteral("a.txt"));
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/a.png"));
    const QList<std::pair<QString, QString>> cases = {
        {gif, QStringLiteral("Cannot write the image file %1: GIF images cannot be written").arg(gif)},
        {txt, QStringLiteral("Cannot write the image file %1: the file type is not supported").arg(txt)},
        {missingFolder, QStringLiteral("Unable to write to %1. No such file or directory").arg(missingFolder)},
    };
    for (const auto& [path, message] : cases) {
        try {
            writeImage(path, image);
            QFAIL(qPrintable(path));
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
    }
    // Encoding a null QImage must throw as well.
    QVERIFY_THROWS_EXCEPTION(Error, encodeImage(QImage(), ImageFormat::Png));
    // No failed write may leave a partial or temporary file in the folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Runs the slots under a QCoreApplication, so no display or GUI application is needed.
QTEST_GUILESS_MAIN(CodecsTest)
#include "tst_codecs.moc"
