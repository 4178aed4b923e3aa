/*
 * Tests the layer file format. A composition is encoded and decoded in memory to check that every
 * layer attribute comes back, and known bytes at fixed offsets are inspected. Damaged fixture
 * files must fail with a message naming the file and the fault. A program-written fixture is
 * applied to a canvas, replacing its layers and snapshots, and one test patches a turn out of
 * range and recomputes the checksum so that only the range check can refuse it.
 */
#include "canvas/Composition.h"
#include "common/Error.h"
#include "gallery/LayerFile.h"
#include "support/TempContent.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace morvane;

namespace {

QString fixture(const QString& name)
{
    // The fixtures are read from a directory named by the MORVANE_TEST_DATA environment variable.
    return qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/gallery/") + name;
}

void compareLayers(const Layer& actual, const Layer& expected)
{
    QCOMPARE(actual.image.size(), expected.image.size());
    QCOMPARE(actual.image.hasAlphaChannel(), expected.image.hasAlphaChannel());
    // Both images are converted to one format so pixels are compared regardless of how each was
    // stored; whether each has alpha is compared separately above.
    const QImage::Format format =
        expected.image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QCOMPARE(actual.image.convertToFormat(format), expected.image.convertToFormat(format));
    QCOMPARE(actual.position, expected.position);
    QCOMPARE(actual.shownWidth, expected.shownWidth);
    QCOMPARE(actual.shownHeight, expected.shownHeight);
    QCOMPARE(actual.visible, expected.visible);
    QCOMPARE(actual.frame, expected.frame);
    QCOMPARE(actual.locked, expected.locked);
    QCOMPARE(actual.angle, expected.angle);
}

} // namespace

class TestLayerFile : public QObject {
    Q_OBJECT
private slots:
    void everyAttributeComesBack_data();
    void everyAttributeComesBack();
    void eachLayerIsCompressedAtZlibsDefaultLevel();
    void aBrokenFileIsRefusedWithAClearError_data();
    void aBrokenFileIsRefusedWithAClearError();
    void loadingPutsBothLayersAndTheirSnapshotsOnTheCanvas();
    void aTurnOutOfRangeIsRefused();
};

void TestLayerFile::everyAttributeComesBack_data()
{
    QTest::addColumn<bool>("withHair");
    QTest::addColumn<bool>("hairVisible");
    QTest::addColumn<int>("current");
    QTest::addColumn<double>("angle");
    // The angles cover both directions and a half turn, the largest turn accepted.
    QTest::newRow("photo alone") << false << false << 0 << 0.0;
    QTest::newRow("hair shown, current") << true << true << 1 << 0.0;
    QTest::newRow("hair hidden, photo current") << true << false << 0 << 0.0;
    QTest::newRow("hair turned clockwise") << true << true << 1 << 12.34;
    QTest::newRow("hair turned the other way") << true << true << 1 << -29.5;
    QTest::newRow("hair upside down") << true << true << 1 << 180.0;
}

void TestLayerFile::everyAttributeComesBack()
{
    QFETCH(bool, withHair);
    QFETCH(bool, hairVisible);
    QFETCH(int, current);
    QFETCH(double, angle);
    Composition saved;
    saved.photo().image = test::makePhotoImage(QSize(33, 21));
    saved.photo().shownWidth = 66;
    saved.photo().shownHeight = 42;
    saved.photo().locked = true;
    if (withHair) {
        saved.addHairLayer();
        Layer& hair = saved.hair();
        hair.image = test::makeHairImage(QSize(17, 23));
        hair.position = QPoint(-5, 12);
        hair.shownWidth = 9;
        hair.shownHeight = 30;
        hair.visible = hairVisible;
        hair.frame = false;
        // Tying locked to the opposite of visible gives both combinations across the rows.
        hair.locked = !hairVisible;
        hair.angle = angle;
    }
    saved.setCurrentLayer(current);

    // The name is used only in error messages; the round trip never touches the disk.
    const LayerFileContent back =
        LayerFile::decode(LayerFile::encode(saved), QStringLiteral("item.lyr"));
    QCOMPARE(int(back.layers.size()), saved.layerCount());
    QCOMPARE(back.currentLayer, current);
    for (int index = 0; index < saved.layerCount(); ++index)
        compareLayers(back.layers[size_t(index)], saved.layer(index));
    // The photo layer comes back opaque as RGB32, and the hair layer with alpha as ARGB32.
    QCOMPARE(back.layers[0].image.format(), QImage::Format_RGB32);
    if (withHair) {
        QCOMPARE(back.layers[1].image.format(), QImage::Format_ARGB32);
        QVERIFY(!back.layers[1].frame);
    }
}

void TestLayerFile::eachLayerIsCompressedAtZlibsDefaultLevel()
{
    Composition saved;
    saved.photo().image = test::makePhotoImage(QSize(8, 8));
    const QByteArray file = LayerFile::encode(saved);
    QVERIFY(file.startsWith("IMAGEENLAYERS"));
    // After the file header, the layer counts and the photo layer's 36
    // bytes of attributes and sizes comes its zlib stream; 78 9C marks the
    // default level.
    const int stream = LayerFile::kHeaderLength + 8 + 36;
    QCOMPARE(quint8(file[stream]), quint8(0x78));
    QCOMPARE(quint8(file[stream + 1]), quint8(0x9C));
}

void TestLayerFile::aBrokenFileIsRefusedWithAClearError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << "truncated.lyr" << "is truncated";
    QTest::newRow("one byte altered") << "altered.lyr" << "its checksum does not match";
    QTest::newRow("a picture renamed") << "not-a-layer-file.lyr" << "is not a layer file";
    QTest::newRow("newer version") << "newer-version.lyr" << "has version 2";
    QTest::newRow("three layers") << "three-layers.lyr" << "holds 3 layers";
    // The count is reported in full as 2147483648, not wrapped to a negative number.
    QTest::newRow("2^31 layers") << "2g-layers.lyr" << "holds 2147483648 layers";
    QTest::newRow("absurd size") << "absurd-size.lyr" << "declares a picture of 100000 x 4 pixels";
    QTest::newRow("more pixels than the data can hold")
        << "more-pixels-than-held.lyr" << "declares more pixels than it holds";
    QTest::newRow("pixels do not match the size") << "inconsistent-pixels.lyr" << "holds a damaged picture";
    QTest::newRow("data after the end") << "trailing-data.lyr" << "has data after its end";
    // This file does not exist, so the message comes from opening it rather than from parsing.
    QTest::newRow("missing") << "no-such-file.lyr" << "Cannot open the layer file";
}

void TestLayerFile::aBrokenFileIsRefusedWithAClearError()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    try {
        LayerFile::load(fixture(file));
        QFAIL("loaded");
    } catch (const Error& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        // Besides the fault, each message must name the file, as given to load.
        QVERIFY2(error.message().contains(file), qPrintable(error.message()));
    }
}

void TestLayerFile::loadingPutsBothLayersAndTheirSnapshotsOnTheCanvas()
{
    // The fixture written by the program: a 6 x 4 photo and a 3 x 2
    // hairstyle at -1, 2 shown at 6 x 4, without frame.
    const LayerFileContent content = LayerFile::load(fixture(QStringLiteral("item.lyr")));
    Composition canvas;
    // The canvas starts with a larger photo and a hair snapshot, so the checks below show both are
    // replaced rather than kept.
    canvas.photo().image = test::makePhotoImage(QSize(50, 40));
    canvas.addHairLayer();
    canvas.setHairSnapshot(test::makeHairImage(QSize(9, 9)));
    LayerFile::apply(content, canvas);

    QCOMPARE(canvas.layerCount(), 2);
    QCOMPARE(canvas.currentLayer(), 1);
    QCOMPARE(canvas.photo().image.size(), QSize(6, 4));
    QCOMPARE(canvas.photo().image.pixel(2, 3), qRgb(60, 120, 160));
    QCOMPARE(canvas.hair().image.pixel(2, 1), qRgba(122, 81, 40, 160));
    QCOMPARE(canvas.hair().position, QPoint(-1, 2));
    QCOMPARE(canvas.hair().shownSize(), QSize(6, 4));
    QCOMPARE(canvas.hair().angle, 0.0); // written before layers could turn: upright
    QVERIFY(!canvas.hair().frame);
    // Applying the file resets both snapshots to the loaded images.
    QCOMPARE(canvas.hairSnapshot(), canvas.hair().image);
    QCOMPARE(canvas.photoSnapshot(), canvas.photo().image);
}

// The turn sits in the three bytes after the hair layer's alpha flag; a
// value beyond half a turn is damage, as a position out of range is.
void TestLayerFile::aTurnOutOfRangeIsRefused()
{
    Composition saved;
    saved.photo().image = test::makePhotoImage(QSize(8, 8));
    saved.addHairLayer();
    saved.hair().image = test::makeHairImage(QSize(4, 4));
    saved.hair().angle = 10;
    QByteArray file = LayerFile::encode(saved);
    const QByteArray turn("\xE8\x03\x00", 3); // 1000 hundredths
    // The search starts after the header, so only the body can match the turn's bytes.
    const qsizetype at = file.indexOf(turn, LayerFile::kHeaderLength);
    QVERIFY(at > 0);
    file.replace(at, 3, QByteArray("\x51\x46\x00", 3)); // 18001 hundredths
    const QByteArray body = file.mid(LayerFile::kHeaderLength);
    // The checksum of the altered body is written back in little-endian order beside the magic.
    // Without it, decoding would stop at "its checksum does not match" and never reach the range
    // check.
    qToLittleEndian<quint32>(LayerFile::checksum(body), file.data() + LayerFile::kMagicLength + 8);
    QVERIFY_THROWS_EXCEPTION(Error, LayerFile::decode(file, QStringLiteral("turned.lyr")));
    try {
        // Decoded a second time to read the message of the exception checked above.
        LayerFile::decode(file, QStringLiteral("turned.lyr"));
    } catch (const Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("out of every reasonable range")),
                 qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestLayerFile)
#include "tst_layerfile.moc"
