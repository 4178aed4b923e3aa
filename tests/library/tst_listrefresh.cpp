/*
 * Checks that a photo or hairstyle list, when refreshed or shown again, reads only the image files
 * that changed, and that a progress dialog appears only when enough thumbnails must be made. Each
 * test builds real image files in a temporary folder, opens them through PhotosPage, StylesPage or
 * MainWindow, and then compares QImage cache keys. An unchanged cache key means the listed
 * thumbnail is the same image object, so nothing was read again. ProgressWatch records the dialog
 * label texts at show and hide, so a test can see whether a dialog ran and what it counted.
 */
#include "app/MainWindow.h"
#include "imaging/ImageIO.h"
#include "library/LoadProgress.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailView.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;

namespace {

QImage solid(QRgb colour)
{
    // 48 by 32 pixels in one colour, so any pixel, the centre included, gives back the fill
    // colour.
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void writeAged(const QString& path, const QImage& image)
{
    imaging::writeImage(path, image);
    // Settled files only are taken into the thumbnail cache.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Sets the modification time a minute back, so the file counts as settled at once and the test
    // needs no wait.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
}

// The label texts a progress dialog had when it was shown and when it went.
struct ProgressWatch : QObject {
    QStringList shown;
    QStringList closed;
    ProgressWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<QProgressDialog*>(object)) {
            if (event->type() == QEvent::Show)
                shown.append(dialog->labelText());
            else if (event->type() == QEvent::Hide)
                closed.append(dialog->labelText());
        }
        return false;
    }
};

QColor centre(const QImage& image)
{
    // For the 48 by 32 test images this samples (24, 16).
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestListRefresh : public QObject {
    Q_OBJECT
private slots:
    void refreshReadsOnlyWhatChanged_data();
    void refreshReadsOnlyWhatChanged();
    void startUpFillsThePhotoListOnce();
    void slowRefreshShowsProgress();
    void cachedRefreshShowsNoProgress();
    void hairstyleProgress();
    void progressTexts_data();
    void progressTexts();
};

void TestListRefresh::refreshReadsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("kept"); // b.bmp's thumbnail is the one listed before: nothing was read
    const QStringList both{QStringLiteral("a.bmp"), QStringLiteral("b.bmp")};
    // Only the row with no change keeps b.bmp's old image object; in every other row, even delete
    // and add where b.bmp itself is untouched, a new one is expected.
    QTest::newRow("nothing") << QString() << both << true;
    QTest::newRow("b rewritten") << QStringLiteral("rewrite") << both << false;
    // Same size and same time yet expected to be read again, so those two values alone must not
    // decide that a file is unchanged.
    QTest::newRow("b replaced by a file of the same size and time") << QStringLiteral("replace") << both << false;
    QTest::newRow("a deleted") << QStringLiteral("delete") << QStringList{QStringLiteral("b.bmp")} << false;
    QTest::newRow("c added") << QStringLiteral("add")
                             << QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")}
                             << false;
}

void TestListRefresh::refreshReadsOnlyWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.bmp"));
    const QString b = folder.filePath(QStringLiteral("b.bmp"));
    writeAged(a, solid(qRgb(200, 0, 0)));
    writeAged(b, solid(qRgb(0, 0, 200)));
    PhotosPage page;
    QVERIFY(page.openFolder(folder.path()));
    ThumbnailView& view = *page.view();
    QCOMPARE(view.count(), 2);
    auto find = [&view](const QString& path) {
        for (int i = 0; i < view.count(); ++i) {
            if (view.item(i).path == path)
                return view.item(i).image;
        }
        return QImage();
    };
    const qint64 before = find(b).cacheKey();
    // Every row expects a refresh to clear the selection, the no-change row included.
    view.setSelected(0, true);

    const QImage green = solid(qRgb(0, 200, 0));
    if (change == QLatin1String("rewrite")) {
        imaging::writeImage(b, green);
    } else if (change == QLatin1String("replace")) {
        const QString other = folder.filePath(QStringLiteral("other.bmp"));
        imaging::writeImage(other, green);
        // Both test images have the same dimensions and format, so the files match in size, and
        // only the content tells them apart.
        QCOMPARE(QFileInfo(other).size(), QFileInfo(b).size());
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Copies b.bmp's aged time onto the new file before it takes b.bmp's name.
        QVERIFY(file.setFileTime(QFileInfo(b).lastModified(), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(QFile::remove(b));
        QVERIFY(QFile::rename(other, b));
    } else if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(a));
    } else if (change == QLatin1String("add")) {
        writeAged(folder.filePath(QStringLiteral("c.bmp")), solid(qRgb(90, 90, 90)));
    }
    page.refresh();

    QStringList names;
    for (int i = 0; i < view.count(); ++i)
        names.append(QFileInfo(view.item(i).path).fileName());
    names.sort();
    QCOMPARE(names, listed);
    QVERIFY(view.selectedIndexes().isEmpty());
    QCOMPARE(find(b).cacheKey() == before, kept);
    const bool bChanged = change == QLatin1String("rewrite") || change == QLatin1String("replace");
    // Shows whether the pixels were read again: green only where b.bmp's content was replaced,
    // blue where b.bmp kept its file.
    QCOMPARE(centre(find(b)), bChanged ? QColor(0, 200, 0) : QColor(0, 0, 200));
}

void TestListRefresh::startUpFillsThePhotoListOnce()
{
    test::TempContent content;
    content.writeDefaultSettings();
    content.addHairstyle(QStringLiteral("Styles7"), QStringLiteral("Short and Light"), 1);
    content.addPhoto(QStringLiteral("anna.jpg"));
    test::ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    ThumbnailView& view = *window.assembly().photosPage().view();
    QCOMPARE(view.count(), 1);
    // The key of the thumbnail made while the window was being built.
    const qint64 opened = view.item(0).image.cacheKey();

    // Activating the window must not list the folder again: same count, same image object, and no
    // message shown.
    window.formActivate();
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.item(0).image.cacheKey(), opened);
    QVERIFY(dialogs.messages.isEmpty());
}

void TestListRefresh::slowRefreshShowsProgress()
{
    QTemporaryDir folder;
    QTemporaryDir cacheRoot;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        writeAged(folder.filePath(QLatin1String(name)), test::makePhotoImage(QSize(300, 200)));
    // A fresh cache folder, so on the first open every thumbnail must be made.
    auto cache = std::make_shared<const ThumbnailCache>(cacheRoot.path());
    ProgressWatch watch;
    PhotosPage page(nullptr, nullptr, cache);
    // Three files and a threshold of 3, so the first open shows the dialog: it opens at 0 of 3 and
    // closes at 3 of 3.
    page.setProgressThreshold(3);
    QVERIFY(page.openFolder(folder.path()));

    QCOMPARE(page.view()->count(), 3);
    QCOMPARE(watch.shown, QStringList{QStringLiteral("Loading photos 0 of 3")});
    QCOMPARE(watch.closed, QStringList{QStringLiteral("Loading photos 3 of 3")});

    // Below the threshold no dialog shows.
    writeAged(folder.filePath(QStringLiteral("4.jpg")), test::makePhotoImage(QSize(300, 200)));
    // Only 4.jpg is new, one image against a threshold of 3, so the dialog count stays at 1.
    page.refresh();
    QCOMPARE(page.view()->count(), 4);
    QCOMPARE(watch.shown.size(), 1);
}

void TestListRefresh::cachedRefreshShowsNoProgress()
{
    QTemporaryDir folder;
    QTemporaryDir cacheRoot;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        writeAged(folder.filePath(QLatin1String(name)), test::makePhotoImage(QSize(300, 200)));
    auto cache = std::make_shared<const ThumbnailCache>(cacheRoot.path());
    {
        PhotosPage first(nullptr, nullptr, cache);
        first.setProgressThreshold(100);
        QVERIFY(first.openFolder(folder.path()));
        QCOMPARE(first.view()->count(), 3);
    }
    ProgressWatch watch;
    PhotosPage second(nullptr, nullptr, cache);
    second.setProgressThreshold(1);
    QVERIFY(second.openFolder(folder.path()));
    QCOMPARE(second.view()->count(), 3);
    // With threshold 1 a dialog would show for even one image made, so none showing means all
    // three came from the cache.
    QVERIFY(watch.shown.isEmpty());
}

void TestListRefresh::hairstyleProgress()
{
    QTemporaryDir folder;
    QStringList files;
    // Written in reverse order; the list is expected to put 1.png first.
    for (const char* name : {"2.png", "1.png"}) {
        files.append(folder.filePath(QLatin1String(name)));
        writeAged(files.last(), test::makeHairImage(QSize(60, 80)));
    }
    ProgressWatch watch;
    StylesPage page;
    page.setPortuguese(true);
    page.setProgressThreshold(2);
    page.showHairstyles(files);
    QCOMPARE(page.view()->count(), 2);
    QCOMPARE(page.view()->item(0).caption, QStringLiteral("1"));
    // Two hairstyles against a threshold of 2, with the label in Portuguese.
    QCOMPARE(watch.closed, QStringList{QStringLiteral("Carregando cabelos 2 de 2")});

    // The same files again: nothing to make, the order kept.
    page.showHairstyles(files);
    QCOMPARE(page.view()->count(), 2);
    QCOMPARE(page.view()->item(0).caption, QStringLiteral("1"));
    // Still one dialog after the second call.
    QCOMPARE(watch.shown.size(), 1);
}

void TestListRefresh::progressTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QString>("text");
    // The kind goes through the data table as an int and is cast back in progressTexts.
    QTest::newRow("photos") << int(LoadProgress::Kind::Photos) << false << QStringLiteral("Loading photos 57 of 200");
    QTest::newRow("fotos") << int(LoadProgress::Kind::Photos) << true << QStringLiteral("Carregando fotos 57 de 200");
    QTest::newRow("hairstyles") << int(LoadProgress::Kind::Hairstyles) << false
                                << QStringLiteral("Loading hairstyles 57 of 200");
    QTest::newRow("cabelos") << int(LoadProgress::Kind::Hairstyles) << true
                             << QStringLiteral("Carregando cabelos 57 de 200");
}

void TestListRefresh::progressTexts()
{
    QFETCH(int, kind);
    QFETCH(bool, portuguese);
    QFETCH(QString, text);
    QCOMPARE(LoadProgress::text(LoadProgress::Kind(kind), portuguese, 57, 200), text);
}

QTEST_MAIN(TestListRefresh)
#include "tst_listrefresh.moc"
