/*
 * Runs the demo content generator once on a temporary program folder, with a small static folder
 * beside it, and then checks the tree it laid down. The checks cover the folder layout, hairstyle
 * numbering with face box sidecars, alpha and colour of the drawn hair, side pictures, the JPEG
 * photos, the settings file and the copied static files. QtTest runs the slots in declaration
 * order, and all of them share the tree and the counts of the first run held in m_first.
 * secondRunKeepsWhatExistsAndRestoresWhatIsMissing edits, deletes and renames files in that tree,
 * so it has to stay after the checks that read those files. The last test uses a folder of its
 * own.
 */
#include "DemoContent.h"

#include "common/Error.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceSidecar.h"
#include "imaging/ImageIO.h"
#include "imaging/JpegCodec.h"
#include "imaging/PngCodec.h"
#include "library/ContentPaths.h"
#include "library/HairTypes.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

using namespace morvane;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a later compare fails instead of the
    // test stopping here.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // Truncate, so writing shorter content over a generated file leaves nothing of the old bytes
    // behind.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

} // namespace

// The generator runs once on a temporary tree (it draws a few hundred
// pictures); the checks then look at what it laid down.
class TestMakeDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFolderExists();
    void hairstylesAreNumberedWithoutGaps();
    void hairstylesHaveSoftAlphaAndAnOpenFace();
    void lightAndDarkTypesDiffer();
    void everyStyles6HairstyleHasASidePicture();
    void photosAreJpegPortraits();
    void settingsFileHasNineKeysAndAutoFit();
    void staticFilesAreCopied();
    void secondRunKeepsWhatExistsAndRestoresWhatIsMissing();
    void missingStaticFolderIsAnError();

private:
    // The generated tree; it lives as long as the test object, so every slot sees the same files.
    QTemporaryDir m_program;
    // Stands in as the static folder whose files the generator copies into the program folder.
    QTemporaryDir m_static;
    // Counts of files written and kept on the first run; the second-run test checks its own counts
    // against these.
    demo::GenerationResult m_first;
};

void TestMakeDemo::initTestCase()
{
    QVERIFY(m_program.isValid() && m_static.isValid());
    writeAll(m_static.filePath(QStringLiteral("Morvane2010.html")), "<html>help</html>");
    QVERIFY(QDir(m_static.path()).mkpath(QStringLiteral("extra")));
    // A file inside a subfolder, so the copy of the static folder has to reach nested folders too.
    writeAll(m_static.filePath(QStringLiteral("extra/note.txt")), "note");
    m_first = demo::generateDemoContent(m_program.path(), m_static.path());
    QVERIFY(m_first.written > 0);
    // A fresh tree holds nothing to keep.
    QCOMPARE(m_first.kept, 0);
}

void TestMakeDemo::everyFolderExists()
{
    const ContentPaths paths(m_program.path());
    QStringList folders{paths.photosFolder(), paths.galleryFolder(), paths.previewFolder(),
                        paths.tempFolder()};
    for (const QString& group : styleGroupNames())
        for (const QString& type : hairTypeNames())
            folders << paths.hairTypeFolder(group, type);
    for (const QString& type : hairTypeNames())
        folders << QFileInfo(paths.sidePictureFile(type, 1)).path();
    for (const QString& folder : folders)
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
}

void TestMakeDemo::hairstylesAreNumberedWithoutGaps()
{
    const ContentPaths paths(m_program.path());
    for (int g = 0; g < styleGroupNames().size(); ++g) {
        for (int t = 0; t < hairTypeNames().size(); ++t) {
            const QString folder = paths.hairTypeFolder(styleGroupNames()[g], hairTypeNames()[t]);
            const QStringList files = QDir(folder).entryList(QDir::Files);
            const int count = demo::demoHairstyleCount(g, t);
            // At least 3 hairstyles per group and type, and at least 12 for group index 6 with
            // type index 0.
            QVERIFY2(count >= (g == 6 && t == 0 ? 12 : 3), qPrintable(folder));
            // Each hairstyle and its face box, nothing else.
            QCOMPARE(files.size(), 2 * count);
            for (int n = 1; n <= count; ++n) {
                QVERIFY2(files.contains(QString::number(n) + QStringLiteral(".PNG")),
                         qPrintable(folder + QStringLiteral(": ") + QString::number(n)));
                QVERIFY2(files.contains(QString::number(n) + QStringLiteral(".fit")),
                         qPrintable(folder + QStringLiteral(": ") + QString::number(n)));
            }
        }
    }
}

void TestMakeDemo::hairstylesHaveSoftAlphaAndAnOpenFace()
{
    const ContentPaths paths(m_program.path());
    for (const QString& group : styleGroupNames()) {
        for (const QString& type : hairTypeNames()) {
            const QString file = paths.hairstyleFile(group, type, 1);
            const QImage image = imaging::decodePng(readAll(file), file);
            QVERIFY2(image.hasAlphaChannel(), qPrintable(file));
            QVERIFY2(image.width() >= 250 && image.width() <= 640, qPrintable(file));
            int clear = 0, partial = 0, solid = 0;
            // Samples every second pixel in each direction; a 640 by 480 image gives 320 by 240 =
            // 76800 samples.
            for (int y = 0; y < image.height(); y += 2) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); x += 2) {
                    const int a = qAlpha(row[x]);
                    (a == 0 ? clear : a == 255 ? solid : partial)++;
                }
            }
            const int total = clear + partial + solid;
            // For 76800 samples, more than 9600 must be fully opaque and more than 384 partly
            // clear.
            QVERIFY2(solid > total / 8, qPrintable(file));
            QVERIFY2(partial > total / 200, qPrintable(file)); // soft edges, not cut-outs
            // The face: the lowest quarter of the middle column (below any
            // fringe) is open down to the bottom edge.
            const int x = image.width() / 2;
            const int from = image.height() * 3 / 4;
            int open = 0;
            for (int y = from; y < image.height(); ++y)
                if (qAlpha(image.pixel(x, y)) == 0)
                    ++open;
            // For a height of 400 the scan runs from row 300, and more than 90 of those 100 rows
            // must be transparent in the middle column.
            QVERIFY2(open > (image.height() - from) * 9 / 10, qPrintable(file));
            // The face box written beside it is usable and centred on the opening.
            const std::optional<HairstyleSidecar> sidecar = readSidecar(file, image.size());
            QVERIFY2(sidecar && sidecar->eyes, qPrintable(file));
            // The face box centre may be at most one pixel off the column that was checked for the
            // opening.
            QVERIFY2(qAbs(sidecar->face.center().x() - x) <= 1, qPrintable(file));
            // Level eyes either side of the opening's middle, inside the box.
            const EyePair& eyes = *sidecar->eyes;
            // The eyes' midpoint stays within one pixel of the same column, and both eyes are at
            // the same height.
            QVERIFY2(qAbs(eyes.middle().x() - x) <= 1 && eyes.left.y() == eyes.right.y(), qPrintable(file));
            QVERIFY2(QRectF(sidecar->face).contains(eyes.left) && QRectF(sidecar->face).contains(eyes.right),
                     qPrintable(file));
        }
    }
}

void TestMakeDemo::lightAndDarkTypesDiffer()
{
    const ContentPaths paths(m_program.path());
    // Mean grey of the fully opaque pixels over every third pixel of Styles1 hairstyles 1 to 3;
    // edge and clear pixels are left out so the backdrop does not weigh in.
    auto meanLightness = [&](const QString& type) {
        double sum = 0;
        qint64 count = 0;
        for (int n = 1; n <= 3; ++n) {
            const QString file = paths.hairstyleFile(QStringLiteral("Styles1"), type, n);
            const QImage image = imaging::decodePng(readAll(file), file);
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 255) {
                        sum += qGray(p);
                        ++count;
                    }
                }
        }
        // With no opaque pixels the mean is 0, which fails the light side of the check below.
        return count ? sum / count : 0.0;
    };
    for (const auto& [light, dark] :
         {std::pair{"Short and Light", "Short and Dark"}, std::pair{"Medium and Light", "Medium and Dark"},
          std::pair{"Long and Light", "Long and Dark"}}) {
        const double l = meanLightness(QString::fromLatin1(light));
        const double d = meanLightness(QString::fromLatin1(dark));
        // A gap between the two limits: light above 85 and dark below 70, for each of the three
        // length pairs.
        QVERIFY2(l > 85 && d < 70, qPrintable(QStringLiteral("%1 / %2").arg(l).arg(d)));
    }
}

void TestMakeDemo::everyStyles6HairstyleHasASidePicture()
{
    const ContentPaths paths(m_program.path());
    const QString group = QStringLiteral("Styles6");
    for (const QString& type : hairTypeNames()) {
        const int count = demo::demoHairstyleCount(styleGroupNames().indexOf(group),
                                                   hairTypeNames().indexOf(type));
        // The side picture folder holds exactly one file per Styles6 hairstyle of that type.
        QCOMPARE(QDir(QFileInfo(paths.sidePictureFile(type, 1)).path()).entryList(QDir::Files).size(),
                 count);
        for (int n = 1; n <= count; ++n) {
            QVERIFY(QFileInfo::exists(paths.hairstyleFile(group, type, n)));
            const QString side = paths.sidePictureFile(type, n);
            QCOMPARE(imaging::decodeJpeg(readAll(side), side).size(), QSize(300, 400));
        }
    }
}

void TestMakeDemo::photosAreJpegPortraits()
{
    const ContentPaths paths(m_program.path());
    const QDir photos(paths.photosFolder());
    const QStringList files = photos.entryList(QDir::Files);
    QVERIFY(files.size() >= 4);
    bool large = false;
    for (const QString& name : files) {
        const QString file = photos.filePath(name);
        const QByteArray data = readAll(file);
        const QSize size = imaging::jpegSize(data, file);
        // At least one photo must be 4000 by 3000 or larger.
        large = large || (size.width() >= 4000 && size.height() >= 3000);
        // A studio portrait: the backdrop in the corner is plain, the middle
        // (the face) is not the backdrop.
        const QImage image = imaging::decodeJpeg(data, file, 400);
        const QRgb corner = image.pixel(4, 4);
        // Sampled at two fifths of the height, where the face is expected, and compared against
        // the corner at (4, 4).
        const QRgb face = image.pixel(image.width() / 2, image.height() * 2 / 5);
        // Sum of the absolute channel differences; a plain backdrop sample at the centre keeps
        // this at or below 40.
        QVERIFY2(qAbs(qRed(corner) - qRed(face)) + qAbs(qGreen(corner) - qGreen(face))
                         + qAbs(qBlue(corner) - qBlue(face))
                     > 40,
                 qPrintable(file));
    }
    QVERIFY(large);

    // The client leaning her head, and the one taken on a phone: landscape
    // pixels tagged with orientation 6, a portrait once turned clockwise.
    FaceFinder finder;
    const QImage leaning = imaging::readImage(photos.filePath(QStringLiteral("Elena.jpg")));
    const std::optional<FoundFace> face = finder.find(leaning);
    QVERIFY(face && face->eyesFound);
    const double tilt = EyePair{face->leftEye, face->rightEye}.angle();
    // The angle found between the eyes must be within 3 of 10.
    QVERIFY2(qAbs(tilt - 10) <= 3, qPrintable(QString::number(tilt)));
    const QString phone = photos.filePath(QStringLiteral("Fatima.jpg"));
    const QByteArray stored = readAll(phone);
    // Stored landscape, 1600 by 1200, although the photo is expected to show a portrait.
    QCOMPARE(imaging::jpegSize(stored, phone), QSize(1600, 1200));
    // The stored file must contain two fixed byte sequences.
    QVERIFY(stored.contains(QByteArray("Exif\0\0II*\0", 10)));
    QVERIFY(stored.contains(QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0", 10)));
    QImage upright = imaging::decodeJpeg(stored, phone);
    // Turns the image 90 degrees only when it is still wider than tall, so the check works with or
    // without a decoder that rotates by itself.
    if (upright.width() > upright.height()) // a decoder that does not turn it itself
        upright = upright.transformed(QTransform().rotate(90));
    const std::optional<FoundFace> phoneFace = finder.find(upright);
    QVERIFY(phoneFace && phoneFace->eyesFound);
}

void TestMakeDemo::settingsFileHasNineKeysAndAutoFit()
{
    const ContentPaths paths(m_program.path());
    const QByteArray text = readAll(paths.settingsFile());
    // The number of "\r\n" pairs equals the number of '\n', so every line break is CRLF and there
    // are 11 of them.
    QCOMPARE(text.count("\r\n"), 11);
    QCOMPARE(text.count('\n'), 11);
    const SettingsFile settings(paths.settingsFile());
    const QStringList keys{QStringLiteral("Version"),      QStringLiteral("ThumbsSize"),
                           QStringLiteral("PercColorMix"), QStringLiteral("IntensityMakeUp"),
                           QStringLiteral("StylesButton"), QStringLiteral("TypeButton"),
                           QStringLiteral("AutoTime"),     QStringLiteral("SalonName"),
                           QStringLiteral("Language")};
    for (const QString& key : keys)
        QVERIFY2(!settings.read(key).isEmpty(), qPrintable(key));
    QCOMPARE(settings.read(QStringLiteral("ThumbsSize")), QStringLiteral("185"));
    QCOMPARE(settings.read(QStringLiteral("StylesButton")), QStringLiteral("Styles7"));
    QCOMPARE(settings.read(QStringLiteral("TypeButton")), QStringLiteral("Short and Light"));
    QCOMPARE(settings.read(QStringLiteral("Language")), QStringLiteral("EN"));
    // AutoFit is read on its own because it is checked for the exact value "1", not only for being
    // present.
    QCOMPARE(settings.read(QStringLiteral("AutoFit")), QStringLiteral("1"));
}

void TestMakeDemo::staticFilesAreCopied()
{
    const ContentPaths paths(m_program.path());
    QCOMPARE(readAll(paths.helpFile()), QByteArray("<html>help</html>"));
    // root() is joined without a separator here, so it is expected to end with one.
    QCOMPARE(readAll(paths.root() + QStringLiteral("extra/note.txt")), QByteArray("note"));
}

void TestMakeDemo::secondRunKeepsWhatExistsAndRestoresWhatIsMissing()
{
    const ContentPaths paths(m_program.path());
    const QByteArray edited = "[Morvane 2010]\r\nSalonName=Mine\r\n";
    writeAll(paths.settingsFile(), edited);
    writeAll(paths.helpFile(), "changed");
    const QString photo = paths.photosFolder() + QStringLiteral("/Anna.jpg");
    QVERIFY(QFile::exists(photo));
    // The photo is replaced by a file that is not an image at all; it must still count as present
    // and be left as it is.
    writeAll(photo, "the user's own file");

    const QString removed = paths.hairstyleFile(QStringLiteral("Styles3"), QStringLiteral("Long and Dark"), 2);
    const QByteArray original = readAll(removed);
    QVERIFY(QFile::remove(removed));
    // A hairstyle saved with a lower-case extension counts as present.
    const QString lower = paths.hairTypeFolder(QStringLiteral("User"), QStringLiteral("For Men"))
        + QStringLiteral("/1.png");
    // Renaming 1.PNG to 1.png; the generator must not write a new 1.PNG beside it.
    QVERIFY(QFile::rename(paths.hairstyleFile(QStringLiteral("User"), QStringLiteral("For Men"), 1), lower));

    const demo::GenerationResult second = demo::generateDemoContent(m_program.path(), m_static.path());
    // Only the deleted Styles3 hairstyle is written again; every other file of the first run is
    // counted as kept.
    QCOMPARE(second.written, 1);
    QCOMPARE(second.kept, m_first.written - 1);
    QCOMPARE(readAll(paths.settingsFile()), edited);
    QCOMPARE(readAll(paths.helpFile()), QByteArray("changed"));
    QCOMPARE(readAll(photo), QByteArray("the user's own file"));
    QVERIFY(!QFileInfo::exists(paths.hairstyleFile(QStringLiteral("User"), QStringLiteral("For Men"), 1)));
    // Drawn again from the same seed, byte for byte.
    QCOMPARE(readAll(removed), original);
}

void TestMakeDemo::missingStaticFolderIsAnError()
{
    QTemporaryDir program;
    try {
        // A static folder that does not exist; the test fails if no Error is thrown, and the
        // message must name the missing folder.
        demo::generateDemoContent(program.path(), program.filePath(QStringLiteral("nowhere")));
        QFAIL("no error");
    } catch (const Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("nowhere")), qPrintable(error.message()));
    }
}

QTEST_MAIN(TestMakeDemo)
#include "tst_makedemo.moc"
