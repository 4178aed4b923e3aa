/*
 * Exercises the thumbnail library. listPhotoCandidates and listHairstyleFiles gather paths from a
 * content tree. loadThumbnails reads those paths with a given number of threads and an optional
 * check, and returns LoadedThumbnail entries that pair each path with its image. The cases cover
 * filtering by the check, keeping input order, a null image where a file fails to decode and no
 * check was given, a check that throws bad_alloc, and a cap on thread starts.
 */
#include "imaging/ImageIO.h"
#include "imaging/PngCodec.h"
#include "library/HairstyleCatalogue.h"
#include "library/ThumbnailLoader.h"
#include "support/TempContent.h"
#include "support/ThreadStartLimit.h"

#include <QFileInfo>
#include <QTest>

#include <new>

using namespace morvane;

namespace {

// Adds hairstyles 1 to count, each 4 x 4, under User / For Men, and returns their paths in number
// order; a count of 0 gives an empty list.
QStringList writeHairstyles(const test::TempContent& content, int count)
{
    QStringList paths;
    for (int n = 1; n <= count; ++n) {
        content.addHairstyle(QStringLiteral("User"), QStringLiteral("For Men"), n, QSize(4, 4));
        paths.append(content.paths().hairstyleFile(QStringLiteral("User"), QStringLiteral("For Men"), n));
    }
    return paths;
}

} // namespace

class ThumbnailLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void photoFolderKeepsOnlyVerifiedPictures()
    {
        test::TempContent content;
        content.addPhoto(QStringLiteral("ana.jpg"));
        content.addPhoto(QStringLiteral("bia.JPG"));
        content.writeFile(QStringLiteral("Photos/photo.jpg"), imaging::encodePng(test::makeHairImage({8, 8})));
        content.writeFile(QStringLiteral("Photos/notes.txt"), "not a picture");
        content.writeFile(QStringLiteral("Photos/.hidden.jpg"), imaging::encodeJpeg(test::makePhotoImage({8, 8})));
        content.writeFile(QStringLiteral("Photos/broken.jpg"), "\xff\xd8\xff\xe0 truncated");

        // After the listing and verifyFormat, only ana.jpg and bia.JPG come through, so an
        // upper-case extension is accepted and photo.jpg, notes.txt, .hidden.jpg and broken.jpg
        // all fall away.
        const QStringList candidates = listPhotoCandidates(content.paths().photosFolder());
        const auto loaded = loadThumbnails(candidates, 90, 2, &imaging::verifyFormat);
        QStringList names;
        for (const LoadedThumbnail& thumbnail : loaded) {
            names.append(QFileInfo(thumbnail.path).fileName());
            QVERIFY(!thumbnail.image.isNull());
        }
        // The result follows the candidate order, which comes from the folder listing, so the
        // names are sorted before they are compared.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("ana.jpg"), QStringLiteral("bia.JPG")}));
    }

    void orderKeptAndFailuresGivePlaceholders()
    {
        test::TempContent content;
        const QString group = QStringLiteral("Styles7");
        const QString type = QStringLiteral("Short and Light");
        QStringList paths;
        for (int n = 1; n <= 9; ++n) {
            content.addHairstyle(group, type, n, QSize(10 + n, 20));
            paths.append(content.paths().hairstyleFile(group, type, n));
        }
        content.writeFile(QStringLiteral("Styles7/Short and Light/10.PNG"), "\x89PNG\r\n\x1a\n broken");
        paths.append(content.paths().hairstyleFile(group, type, 10));

        // No check is passed here, so the unreadable tenth file is still returned in its own
        // place, with a null image.
        const auto loaded = loadThumbnails(paths, 90, 2);
        QCOMPARE(loaded.size(), std::size_t(10));
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(loaded[i].path, paths[i]);
            // Hairstyle n is 10 + n wide and entry i holds hairstyle i + 1, so entry 0 must be 11
            // wide and entry 8 must be 19 wide.
            QCOMPARE(loaded[i].image.width(), 11 + i);
        }
        QVERIFY(loaded[9].image.isNull());
    }

    // The format check may read a whole file; running out of memory there
    // costs that file its place in the list, not the program.
    void aCheckThatRunsOutOfMemoryDropsOnlyItsFile()
    {
        test::TempContent content;
        const QStringList paths = writeHairstyles(content, 8);
        auto keep = [&paths](const QString& path) {
            if (path == paths[1] || path == paths[6])
                throw std::bad_alloc();
            return true;
        };
        // With three threads, the check throws for the second and seventh paths; the other six
        // must come back with images, in input order.
        const auto loaded = loadThumbnails(paths, 90, 3, keep);
        QStringList listed;
        for (const LoadedThumbnail& thumbnail : loaded) {
            listed.append(thumbnail.path);
            QVERIFY(!thumbnail.image.isNull());
        }
        QStringList expected = paths;
        // Index 6 is removed first, because removing index 1 first would shift the seventh path
        // down to index 5.
        expected.removeAt(6);
        expected.removeAt(1);
        QCOMPARE(listed, expected);
    }

    // Threads that cannot be started leave their share to the ones that did.
    void threadsThatCannotStartLeaveTheWorkToTheOthers()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer reserves more address space than any cap allows");
#endif
        test::TempContent content;
        const QStringList paths = writeHairstyles(content, 48);
        std::vector<LoadedThumbnail> loaded;
        {
            // The cap on thread starts is held only inside this block, so the comparisons below
            // run without it.
            const test::FewThreadsLeft few;
            QVERIFY(few.isSet());
            // Confirms that fewer than 48 of the requested threads can start, so the load really
            // meets threads that fail to start.
            QVERIFY2(test::startableThreads(48) < 48, "the cap leaves room for every thread");
            loaded = loadThumbnails(paths, 90, 48);
        }
        // All 48 come back in input order at their 4 x 4 size, so the share of each thread that
        // never started was done by the others.
        QCOMPARE(loaded.size(), std::size_t(paths.size()));
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            QCOMPARE(loaded[i].path, paths[int(i)]);
            QCOMPARE(loaded[i].image.size(), QSize(4, 4));
        }
    }

    void hairstyleSearchIgnoresCaseOfPngExtension()
    {
        test::TempContent content;
        const QString group = QStringLiteral("User");
        const QString type = QStringLiteral("For Men");
        // addHairstyle writes 1.PNG here, so the listing must match both 1.PNG and 7.png while
        // leaving out readme.txt and 3.JPG.
        content.addHairstyle(group, type, 1);
        imaging::writeImage(content.root() + QStringLiteral("User/For Men/7.png"), test::makeHairImage({4, 4}));
        content.writeFile(QStringLiteral("User/For Men/readme.txt"), "x");
        content.writeFile(QStringLiteral("User/For Men/3.JPG"), "x");
        QStringList names;
        for (const QString& path : listHairstyleFiles(content.paths(), group, type))
            names.append(QFileInfo(path).fileName());
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("1.PNG"), QStringLiteral("7.png")}));
        // An empty group name, or a group with no folder, gives an empty list.
        QVERIFY(listHairstyleFiles(content.paths(), QString(), type).isEmpty());
        QVERIFY(listHairstyleFiles(content.paths(), QStringLiteral("Styles9"), type).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ThumbnailLoaderTest)
#include "tst_thumbnailloader.moc"
