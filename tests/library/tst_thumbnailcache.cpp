/*
 * Checks the thumbnail cache shared with desktop file managers and the loader that uses it. Each
 * fixture makes a temporary folder holding one JPEG, dated an hour in the past, with a
 * ThumbnailCache rooted beside it. load() runs loadThumbnails on that one photo with an 84-pixel
 * box, one thread and format checking, and cached() gives the cache file the loader uses. Tests
 * write, damage, block or replace cache files and photos, then check whether the returned picture
 * is the cached one or one decoded from the photo. Each source is drawn in its own colour,
 * compared within a JPEG tolerance.
 */
#include "imaging/ImageIO.h"
#include "imaging/JpegCodec.h"
#include "imaging/PngCodec.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailLoader.h"
#include "support/ExifFixture.h"
#include "support/TempContent.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>

using namespace morvane;

namespace {

// The photo's colour; cache files written by the tests use kOtherColour, so the centre pixel tells
// which source a thumbnail came from.
const QRgb kPhotoColour = qRgb(200, 30, 30);
const QRgb kOtherColour = qRgb(30, 200, 30);
// The cell box; its width is passed to pathFor and store, and gives cache files under normal in
// these tests.
const QSize kBox(84, 84);

QImage plain(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A per-channel difference under 24 absorbs JPEG and scaling loss: qRgb(200,30,30) and
// qRgb(190,40,20) are near, differing by 10 in each channel.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 && qAbs(qBlue(a) - qBlue(b)) < 24;
}

QRgb middle(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// A folder with a photo whose time lies in the past (a thumbnail is only
// stored once the file has settled) and a cache beside it.
struct Fixture {
    // Declared first because photo and cache are initialised from its path, and members are
    // initialised in declaration order.
    QTemporaryDir dir;
    QString photo = dir.filePath(QStringLiteral("client.jpg"));
    ThumbnailCache cache{dir.filePath(QStringLiteral("cache/thumbnails"))};

    Fixture() { writePhoto(plain({400, 300}, kPhotoColour), -3600); }

    // Writes a JPEG at quality 90. secondsFromNow sets the modification time: negative for the
    // past, 0 for the current moment.
    void writePhoto(const QImage& image, int secondsFromNow) const
    {
        writeBytes(imaging::encodeJpeg(image, 90), secondsFromNow);
    }

    // Truncate drops old bytes when the new content is shorter. The file is reopened because
    // setFileTime needs an open file, and the time is set after writing because the write itself
    // moves it.
    void writeBytes(const QByteArray& bytes, int secondsFromNow) const
    {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                                 QFileDevice::FileModificationTime));
    }

    // keep is the format check, so a photo whose content fails verifyFormat gives no entry in the
    // result.
    std::vector<LoadedThumbnail> load(const QSize& box = kBox) const
    {
        ThumbnailRequest request;
        request.box = box;
        request.cache = &cache;
        request.keep = &imaging::verifyFormat;
        request.threads = 1;
        return loadThumbnails({photo}, request);
    }

    // The cache path for this photo at the box's width; it is derived from the photo's URI, not
    // its content.
    QString cached() const { return cache.pathFor(QFileInfo(photo), kBox.width()); }

    // A thumbnail as another program writes it: its own colour, the given keys.
    void writeForeignThumbnail(const QList<QPair<QByteArray, QByteArray>>& text,
                               const QSize& size = QSize(128, 96)) const
    {
        QDir().mkpath(QFileInfo(cached()).path());
        imaging::PngOptions options;
        options.text = text;
        QFile file(cached());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(imaging::encodePng(plain(size, kOtherColour), options));
    }

    QByteArray uri() const { return QUrl::fromLocalFile(photo).toEncoded(); }
    // Seconds since the epoch, the form in which the Thumb::MTime key is compared.
    QByteArray mtime() const
    {
        return QByteArray::number(QFileInfo(photo).lastModified().toSecsSinceEpoch());
    }
};

} // namespace

class ThumbnailCacheTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh photo yields an 84x63 thumbnail, 400x300 fitted into 84x84. The cache stores a PNG
    // under normal, named by the MD5 of the file URI and tagged with URI, time and byte size.
    void storedAsTheDesktopExpects()
    {
        Fixture f;
        const auto loaded = f.load();
        QCOMPARE(loaded.size(), std::size_t(1));
        QCOMPARE(loaded[0].image.size(), QSize(84, 63)); // the size shown, not the decoded one
        QVERIFY(near(middle(loaded[0].image), kPhotoColour));

        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(f.uri(), QCryptographicHash::Md5).toHex());
        QCOMPARE(f.cached(), f.dir.filePath(QStringLiteral("cache/thumbnails/normal/%1.png").arg(md5)));
        QFile file(f.cached());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const auto text = imaging::pngText(data, f.cached());
        QCOMPARE(text.value("Thumb::URI"), f.uri());
        QCOMPARE(text.value("Thumb::MTime"), f.mtime());
        QCOMPARE(text.value("Thumb::Size"), QByteArray::number(QFileInfo(f.photo).size()));
        // The stored PNG is 128x96, the 400x300 photo scaled to the normal folder's 128 pixels.
        QCOMPARE(imaging::decodePng(data, f.cached()).size(), QSize(128, 96));
        // Owner, group and others as the standard asks: 0600 files, 0700 folders.
        auto mode = [](const QString& path) { return QFileInfo(path).permissions() & 0x7077; };
        QCOMPARE(mode(f.cached()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QCOMPARE(mode(QFileInfo(f.cached()).path()), ownerOnly);
        QCOMPARE(mode(f.cache.root()), ownerOnly);
        // Exactly one file in the folder, so no temporary or second file is left behind.
        QCOMPARE(QDir(QFileInfo(f.cached()).path()).entryList(QDir::Files), QStringList{md5 + QStringLiteral(".png")});
    }

    // File managers find a thumbnail by the MD5 of the file's URI, escaped
    // as GLib escapes file names; another escaping means another cache file.
    void uriEscapedAsFileManagersEscapeIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("brackets and semicolon") << QStringLiteral("a [1];b.jpg") << QByteArray("a%20%5B1%5D%3Bb.jpg");
        QTest::newRow("kept as they are") << QStringLiteral("a+c=d&e$f,g'h(i)j*k!l~m@n:o_p-q.jpg")
                                          << QByteArray("a+c=d&e$f,g'h(i)j*k!l~m@n:o_p-q.jpg");
        QTest::newRow("hash, question mark, percent") << QStringLiteral("#2?100%.jpg")
                                                      << QByteArray("%232%3F100%25.jpg");
        QTest::newRow("other marks") << QStringLiteral("{x}^`|\\\"<>.jpg")
                                     << QByteArray("%7Bx%7D%5E%60%7C%5C%22%3C%3E.jpg");
        QTest::newRow("accented letters") << QStringLiteral("Ana Conceição.JPG")
                                          << QByteArray("Ana%20Concei%C3%A7%C3%A3o.JPG");
    }

    void uriEscapedAsFileManagersEscapeIt()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, escaped);
        Fixture f;
        const QString folder = f.dir.path();
        // The temporary folder must need no escaping, so any difference in the URI comes from the
        // file name alone.
        QVERIFY2(!folder.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9/._-]"))), qPrintable(folder));
        const QString photo = f.dir.filePath(name);
        // Renaming keeps the photo's past modification time, so the thumbnail is still stored.
        QVERIFY(QFile::rename(f.photo, photo));
        ThumbnailRequest request;
        request.box = kBox;
        request.cache = &f.cache;
        QCOMPARE(loadThumbnails({photo}, request).size(), std::size_t(1));

        // encodeName gives the folder in local 8-bit form. Joined with the escaped name it forms
        // the URI whose MD5 names the file; for example, a [1];b.jpg becomes a%20%5B1%5D%3Bb.jpg.
        const QByteArray uri = "file://" + QFile::encodeName(folder) + '/' + escaped;
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
        const QString cached = f.dir.filePath(QStringLiteral("cache/thumbnails/normal/%1.png").arg(md5));
        QCOMPARE(f.cache.pathFor(QFileInfo(photo), kBox.width()), cached);
        QFile file(cached);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(imaging::pngText(file.readAll(), cached).value("Thumb::URI"), uri);
    }

    // Whether a thumbnail already in the cache is shown instead of the photo.
    void cachedThumbnailUsedOnlyWhileItMatches_data()
    {
        QTest::addColumn<QByteArray>("uri");   // "=" for the photo's own
        QTest::addColumn<QByteArray>("mtime"); // "=" for the photo's own
        QTest::addColumn<QByteArray>("size");  // "=" for the photo's own, empty for none
        QTest::addColumn<bool>("used");
        QTest::addColumn<QSize>("picture"); // the cached PNG's size
        const QSize normal(128, 96);
        QTest::newRow("made by another program") << QByteArray("=") << QByteArray("=") << QByteArray() << true
                                                 << normal;
        QTest::newRow("with matching size") << QByteArray("=") << QByteArray("=") << QByteArray("=") << true
                                            << normal;
        QTest::newRow("photo edited since") << QByteArray("=") << QByteArray("12345") << QByteArray() << false
                                            << normal;
        QTest::newRow("photo replaced, same time") << QByteArray("=") << QByteArray("=") << QByteArray("7") << false
                                                   << normal;
        QTest::newRow("another file's") << QByteArray("file:///elsewhere.jpg") << QByteArray("=") << QByteArray()
                                        << false << normal;
        // Larger than the "normal" folder's 128 pixels: no thumbnail of it.
        QTest::newRow("wider than its folder") << QByteArray("=") << QByteArray("=") << QByteArray() << false
                                               << QSize(129, 96);
        QTest::newRow("taller than its folder") << QByteArray("=") << QByteArray("=") << QByteArray() << false
                                                << QSize(60, 3000);
    }

    // The foreign PNG is expected to be shown only when its URI and time match the photo, its size
    // key is absent or matches, and it fits in 128 pixels; otherwise the photo is decoded.
    void cachedThumbnailUsedOnlyWhileItMatches()
    {
        QFETCH(QByteArray, uri);
        QFETCH(QByteArray, mtime);
        QFETCH(QByteArray, size);
        QFETCH(bool, used);
        QFETCH(QSize, picture);
        Fixture f;
        // Thumb::URI and Thumb::MTime are always written; Thumb::Size only when the row gives one.
        QList<QPair<QByteArray, QByteArray>> text{{"Thumb::URI", uri == "=" ? f.uri() : uri},
                                                  {"Thumb::MTime", mtime == "=" ? f.mtime() : mtime}};
        if (!size.isEmpty())
            text.append({"Thumb::Size", size == "=" ? QByteArray::number(QFileInfo(f.photo).size()) : size});
        f.writeForeignThumbnail(text, picture);

        const auto loaded = f.load();
        QCOMPARE(loaded.size(), std::size_t(1));
        QCOMPARE(near(middle(loaded[0].image), kOtherColour), used);
        QCOMPARE(near(middle(loaded[0].image), kPhotoColour), !used);
        // A stale thumbnail is made again from the photo.
        const auto again = f.load();
        // A used thumbnail is used again on a second load, and a rejected one is not shown on the
        // second load either.
        QCOMPARE(near(middle(again[0].image), kOtherColour), used);
    }

    void editedPhotoNeverShowsItsOldThumbnail()
    {
        Fixture f;
        QVERIFY(near(middle(f.load()[0].image), kPhotoColour));
        // Sixty seconds back is a new time, so the cached thumbnail's Thumb::MTime no longer
        // matches and the new colour must come through.
        f.writePhoto(plain({400, 300}, kOtherColour), -60);
        QVERIFY(near(middle(f.load()[0].image), kOtherColour));
        // Changed again within the same second as the last thumbnail: the
        // settling rule keeps such a file out of the cache.
        f.writePhoto(plain({400, 300}, kPhotoColour), 0);
        QVERIFY(near(middle(f.load()[0].image), kPhotoColour));
        f.writePhoto(plain({400, 300}, kOtherColour), 0);
        QVERIFY(near(middle(f.load()[0].image), kOtherColour));
    }

    void damagedCacheFilesAreMadeAgain_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        QTest::newRow("not a PNG") << QByteArray("thumbnail");
        QTest::newRow("empty") << QByteArray();
    }

    // Unreadable cache content is ignored: the photo is decoded and the file is rewritten. The
    // damaged contents are at most 16 bytes, so a size above 100 shows a new file.
    void damagedCacheFilesAreMadeAgain()
    {
        QFETCH(QByteArray, content);
        Fixture f;
        QDir().mkpath(QFileInfo(f.cached()).path());
        QFile file(f.cached());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(near(middle(f.load()[0].image), kPhotoColour));
        QVERIFY(QFileInfo(f.cached()).size() > 100);
    }

    void unwritableCacheCostsOnlySpeed_data()
    {
        QTest::addColumn<QString>("fileInTheWay");
        QTest::newRow("root is a file") << QStringLiteral("cache/thumbnails");
        QTest::newRow("flavour folder is a file") << QStringLiteral("cache/thumbnails/normal");
        QTest::newRow("parent is a file") << QStringLiteral("cache");
    }

    // A plain file stands where a cache folder should be, so store returns false, yet loading
    // still returns the photo's own thumbnail.
    void unwritableCacheCostsOnlySpeed()
    {
        QFETCH(QString, fileInTheWay);
        Fixture f;
        const QString blocker = f.dir.filePath(fileInTheWay);
        // The blocker's parent folders are made first; for cache/thumbnails/normal this creates
        // cache/thumbnails.
        QDir().mkpath(QFileInfo(blocker).path());
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("in the way");
        file.close();
        QVERIFY(!f.cache.store(QFileInfo(f.photo), kBox.width(), plain({200, 150}, kPhotoColour)));
        const auto loaded = f.load();
        QCOMPARE(loaded.size(), std::size_t(1));
        QVERIFY(near(middle(loaded[0].image), kPhotoColour));
    }

    // The photo becomes a PNG under the same name, with its earlier modification time put back,
    // and is still dropped despite the cached entry; a removed photo also gives an empty result.
    void listedFilesAreStillVerified()
    {
        Fixture f;
        f.load(); // a thumbnail for the photo is cached now
        const QDateTime time = QFileInfo(f.photo).lastModified();
        // The same name, now a PNG; and a photo that is gone.
        f.writeBytes(imaging::encodePng(plain({400, 300}, kPhotoColour)), -3600);
        QFile touched(f.photo);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(time, QFileDevice::FileModificationTime));
        touched.close();
        QVERIFY(f.load().empty());
        QVERIFY(QFile::remove(f.photo));
        QVERIFY(f.load().empty());
    }

    // The shown size picks the picture: 84x56 is 3:2, so that row uses a 600x400 JPEG whose 4:3
    // embedded thumbnail has black bars; the other rows use 400x300.
    void cameraThumbnailUsedWhenLargeEnough_data()
    {
        QTest::addColumn<QSize>("thumbnail");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("large enough") << QSize(160, 120) << QSize(84, 84) << 1 << true << QSize(84, 63);
        // Orientation 6 turns the picture, so the shown size swaps to 63x84.
        QTest::newRow("turned right") << QSize(160, 120) << QSize(84, 84) << 6 << true << QSize(63, 84);
        QTest::newRow("bars of another aspect cut off") << QSize(160, 120) << QSize(84, 84) << 1 << true
                                                        << QSize(84, 56);
        // A 180 box is larger than the 160-pixel embedded thumbnail, so the photo itself is
        // decoded to 180x135.
        QTest::newRow("too small for the cell") << QSize(160, 120) << QSize(180, 180) << 1 << false
                                                << QSize(180, 135);
    }

    void cameraThumbnailUsedWhenLargeEnough()
    {
        QFETCH(QSize, thumbnail);
        QFETCH(QSize, box);
        QFETCH(int, orientation);
        QFETCH(bool, used);
        QFETCH(QSize, shown);
        Fixture f;
        const QSize picture = shown.width() * 2 == shown.height() * 3 ? QSize(600, 400) : QSize(400, 300);
        QImage embedded = plain(thumbnail, kOtherColour);
        // 107 rows of content starting at row 6 leave 6 black rows above and 7 below in the
        // 120-row thumbnail; each memcpy copies one row of 160 four-byte RGB32 pixels.
        if (picture == QSize(600, 400)) { // a 3:2 picture in a 4:3 thumbnail: black bars
            embedded.fill(Qt::black);
            QImage middlePart = plain({160, 107}, kOtherColour);
            for (int y = 0; y < 107; ++y)
                std::memcpy(embedded.scanLine(6 + y), middlePart.constScanLine(y), 160 * 4);
        }
        f.writeBytes(test::withExifThumbnail(imaging::encodeJpeg(plain(picture, kPhotoColour), 90),
                                             imaging::encodeJpeg(embedded, 90), orientation),
                     -3600);
        const auto loaded = f.load(box);
        QCOMPARE(loaded.size(), std::size_t(1));
        const QImage& image = loaded[0].image;
        QCOMPARE(image.size(), shown);
        QCOMPARE(near(middle(image), kOtherColour), used);
        // Corner pixels show that the whole image, not just its centre, came from one source.
        if (picture == QSize(400, 300)) { // no bars whose edges JPEG blurs
            QVERIFY(near(image.pixel(0, 0), used ? kOtherColour : kPhotoColour));
            QVERIFY(near(image.pixel(image.width() - 1, image.height() - 1), used ? kOtherColour : kPhotoColour));
        }
    }

    // A transparent hairstyle PNG, dated a minute back so it is stored, is loaded twice; the
    // second load comes from the cache and must keep alpha within 8 of the first at three points
    // on the middle row.
    void hairstylesKeepTheirAlphaThroughTheCache()
    {
        test::TempContent content;
        content.addHairstyle(QStringLiteral("Styles1"), QStringLiteral("For Men"), 1, QSize(300, 400));
        const QString path = content.paths().hairstyleFile(QStringLiteral("Styles1"), QStringLiteral("For Men"), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        file.close();
        QTemporaryDir dir;
        const ThumbnailCache cache(dir.filePath(QStringLiteral("thumbnails")));
        ThumbnailRequest request;
        request.box = kBox;
        request.cache = &cache;
        const QImage first = loadThumbnails({path}, request)[0].image;
        QVERIFY(QFileInfo::exists(cache.pathFor(QFileInfo(path), kBox.width())));
        const QImage second = loadThumbnails({path}, request)[0].image;
        // 300x400 fitted into 84x84 gives 63x84.
        QCOMPARE(first.size(), QSize(63, 84));
        QCOMPARE(second.size(), first.size());
        QVERIFY(second.hasAlphaChannel());
        for (const QPoint at : {QPoint(0, 42), QPoint(31, 42), QPoint(62, 42)})
            QVERIFY(qAbs(qAlpha(second.pixel(at)) - qAlpha(first.pixel(at))) <= 8);
    }
};

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ThumbnailCacheTest)
#include "tst_thumbnailcache.moc"
