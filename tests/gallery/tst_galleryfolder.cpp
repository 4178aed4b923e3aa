/*
 * Tests how GalleryFolder keeps a person's gallery folder, where each item is a numbered picture
 * n.png paired with a layer file n.lyr. The helpers write files under Gallery/Ana through
 * TempContent and age them by moving back their modification time. They also save items filled by
 * test::WriterItem, which can later be identified both from the picture and from the layer file.
 * Several tests set global testing switches (a before-commit hook, a clock skew, a mode without
 * links or exclusive renames) and reset them afterwards, or the tests that follow would inherit
 * them. The crash test runs a separate writer program that ends itself after a chosen save step.
 */
#include "canvas/Composition.h"
#include "common/Error.h"
#include "common/SafeFile.h"
#include "gallery/GalleryFolder.h"
#include "gallery/HiddenText.h"
#include "gallery/LayerFile.h"
#include "gallery/writer/GalleryWriterItems.h"
#include "imaging/ImageIO.h"
#include "support/TempContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace morvane;
using morvane::test::TempContent;

namespace {

// touch writes under the fixed path Gallery/Ana/, so this must stay "Ana" for touch and
// personFolder(kPerson) to name the same folder.
const QString kPerson = QStringLiteral("Ana");

void touch(const TempContent& content, const QString& name, const QByteArray& bytes = "x")
{
    // The path is relative to the content root, so the person folder must already exist; each test
    // makes it first, except the deletion test, which relies on writeFile.
    content.writeFile(QStringLiteral("Gallery/Ana/") + name, bytes);
}

QStringList entries(const QString& folder)
{
    // Hidden is needed so the dot-named temporary files are listed. After sorting they come before
    // the numbered files, as the expected lists in the leftover tests show.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

// Makes every file of a folder look as if written `minutes` ago.
void age(const QString& folder, int minutes)
{
    // Eleven minutes, for example, gives a time 660 seconds before now.
    const QDateTime then = QDateTime::currentDateTime().addSecs(-60 * minutes);
    for (const QString& name : entries(folder)) {
        QFile file(QDir(folder).filePath(name));
        // setFileTime works only on an open file, so each file is opened just for it. A failing
        // QVERIFY here leaves only this helper; the test records the failure and runs on.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(then, QFileDevice::FileModificationTime));
    }
}

void saveWriterItem(const GalleryFolder& folder, int writer, int index)
{
    Composition canvas;
    const test::WriterItem item(writer, index);
    item.fill(canvas);
    // The hair image becomes the picture, and the number of pictures now listed is passed as the
    // listed count from which saveItem picks a free number.
    folder.saveItem(canvas, canvas.hair().image, item.placementText(), int(folder.pictureFiles().size()));
}

// The items the view would list; each must be whole and beside its own
// layer file. Returns their writers and indexes.
QList<std::pair<int, int>> shownItems(const GalleryFolder& folder)
{
    QList<std::pair<int, int>> shown;
    for (const QString& picture : folder.pictureFiles()) {
        // A picture that does not verify is left out rather than counted, so it cannot make the
        // folder look as if it held a whole item.
        if (!imaging::verifyFormat(picture))
            continue;
        const test::ItemIdentity identity = test::identify(picture);
        // An empty list makes the caller's isEmpty and size checks fail. So does a picture whose
        // identity is missing or differs from the identity in its layer file.
        if (!identity.byPicture || identity.byPicture != identity.byLayerFile) {
            qWarning("%s is not a whole item", qPrintable(picture));
            return {};
        }
        shown.append(*identity.byPicture);
    }
    // Sorted so the result can be compared with a literal list; pairs order by writer, then by
    // index.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Whether the folder holds nothing but pairs n.png and n.lyr.
bool onlyWholeItems(const QString& folder)
{
    const QStringList names = entries(folder);
    for (const QString& name : names) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^(\\d+)\\.(png|lyr)$")).match(name);
        if (!match.hasMatch())
            return false;
        const QString partner = match.captured(1)
            + (match.captured(2) == QLatin1String("png") ? QStringLiteral(".lyr") : QStringLiteral(".png"));
        if (!names.contains(partner))
            return false;
    }
    return true;
}

} // namespace

class TestGalleryFolder : public QObject {
    Q_OBJECT
private slots:
    void theItemNumberNeverBelongsToAnExistingItem_data();
    void theItemNumberNeverBelongsToAnExistingItem();
    void aSavedPictureLeavesEarlierItemsAlone();
    void anItemIsALayerFileAndAMarkedPicture();
    void aPictureThatCannotBeWrittenLeavesNoHalfItem();
    void folderCreation_data();
    void folderCreation();
    void deletingItemsTakesTheirLayerFiles();
    void aSaveCutShortAtAnyStepLeavesNoHalfItem_data();
    void aSaveCutShortAtAnyStepLeavesNoHalfItem();
    void leftoversGoOnlyOnceOldEnough();
    void leftoversAreJudgedByTheFoldersClock_data();
    void leftoversAreJudgedByTheFoldersClock();
    void aShareWithoutLinksOrExclusiveRenameStillNeverReplaces();
    void deletingTheFolderTakesLeftoversOfAnyAge();
};

void TestGalleryFolder::theItemNumberNeverBelongsToAnExistingItem_data()
{
    // listed is the count passed to nextItemNumber and number the expected result. The count is
    // only a starting point: numbers taken by any picture or lone layer file are passed over.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("number");
    QTest::newRow("empty folder") << QStringList{} << 0 << 1;
    QTest::newRow("three items") << QStringList{"1.png", "1.lyr", "2.png", "2.lyr", "3.png"} << 3 << 4;
    // Counting from 3 gives 4, which 4.png and 4.lyr hold, so 5 follows.
    QTest::newRow("a gap in the middle") << QStringList{"1.png", "2.png", "4.png", "4.lyr"} << 3 << 5;
    // 2.lyr alone still holds number 2, so the count of 1 leads to 3.
    QTest::newRow("a layer file left alone") << QStringList{"1.png", "2.lyr"} << 1 << 3;
    // A picture in upper case still holds its number.
    QTest::newRow("letter case of a copied item") << QStringList{"1.png", "2.PNG"} << 1 << 3;
    // From 2 upward, 2, 3 and 4 are taken, so 5 comes out; the free number 1 below the count is
    // never reached.
    QTest::newRow("several taken in a row") << QStringList{"2.png", "3.png", "4.png", "6.png"} << 1 << 5;
}

void TestGalleryFolder::theItemNumberNeverBelongsToAnExistingItem()
{
    QFETCH(QStringList, files);
    QFETCH(int, listed);
    QFETCH(int, number);
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    for (const QString& file : files)
        touch(content, file);
    // The folder is built after the files are written, so it sees them all.
    QCOMPARE(GalleryFolder(content.paths(), kPerson).nextItemNumber(listed), number);
}

void TestGalleryFolder::aSavedPictureLeavesEarlierItemsAlone()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    touch(content, QStringLiteral("1.png"));
    touch(content, QStringLiteral("3.png"), "third item");
    const GalleryFolder folder(content.paths(), kPerson);
    // Item 2 was deleted: two are listed, so the count says 3, which is taken.
    const QString path = folder.savePicture(test::makePhotoImage(QSize(10, 8)), 2);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("4.png"));
    QCOMPARE(imaging::readImage(path).size(), QSize(10, 8));
    // The file still holds its own bytes, so the save claimed a new number instead of replacing
    // item 3.
    QFile third(folder.picturePath(3));
    QVERIFY(third.open(QIODevice::ReadOnly));
    QCOMPARE(third.readAll(), QByteArray("third item"));
}

void TestGalleryFolder::anItemIsALayerFileAndAMarkedPicture()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    Composition canvas;
    canvas.photo().image = test::makePhotoImage(QSize(20, 16));
    canvas.addHairLayer();
    canvas.hair().image = test::makeHairImage(QSize(12, 10));
    const GalleryFolder folder(content.paths(), kPerson);
    // A listed count of 0 gives number 1. The hair image is the picture, with the placement text
    // stored inside it.
    const QString path = folder.saveItem(canvas, canvas.hair().image, QStringLiteral("1.1-12*10$/p.jpg"), 0);

    QCOMPARE(entries(folder.path()), (QStringList{"1.lyr", "1.png"}));
    QCOMPARE(path, folder.picturePath(1));
    const QImage picture = imaging::readImage(path);
    QCOMPARE(picture.size(), QSize(12, 10));
    QCOMPARE(HiddenText::read(picture), QByteArray("1.1-12*10$/p.jpg"));
    // The layer file holds the whole composition: the photo layer and the hair layer.
    QCOMPARE(int(LayerFile::load(folder.layerFilePath(1)).layers.size()), 2);
}

void TestGalleryFolder::aPictureThatCannotBeWrittenLeavesNoHalfItem()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    Composition canvas;
    canvas.photo().image = test::makePhotoImage(QSize(20, 16));
    setBeforeCommitHookForTesting([](const QString& path) {
        if (path.endsWith(QStringLiteral(".png")))
            throw Error(QStringLiteral("Unable to write to ") + path);
    });
    const GalleryFolder folder(content.paths(), kPerson);
    QVERIFY_THROWS_EXCEPTION(Error, folder.saveItem(canvas, canvas.photo().image, QString(), 0));
    // Cleared so later tests save without the throwing hook.
    setBeforeCommitHookForTesting({});
    QCOMPARE(entries(folder.path()), QStringList());
}

void TestGalleryFolder::folderCreation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result"); // "created", "exists" or "refused"
    QTest::addColumn<QString>("madeFolder"); // relative to the content root
    // madeFolder names the folder a created row must leave on disk; rows that expect "exists" or
    // "refused" leave it empty.
    QTest::newRow("new") << "Maria" << "created" << "Gallery/Maria";
    QTest::newRow("exists") << "Ana" << "exists" << "";
    QTest::newRow("exists in another letter case") << "ana" << "exists" << "";
    QTest::newRow("empty name: the Gallery folder itself") << "" << "exists" << "";
    QTest::newRow("nested under an existing folder") << "Ana/2010" << "created" << "Gallery/Ana/2010";
    // Bia does not exist, so the system itself refuses and its reason is added to the message.
    QTest::newRow("nested under a missing folder") << "Bia/2010" << "refused" << "";
    // This row and the two after it would end outside Gallery, so they are refused without asking
    // the system.
    QTest::newRow("leaving the gallery") << "../Maria" << "refused" << "";
    QTest::newRow("leaving it further in") << "Ana/../../Maria" << "refused" << "";
    QTest::newRow("an absolute path") << "/tmp/morvane-gallery-escape" << "refused" << "";
}

void TestGalleryFolder::folderCreation()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QFETCH(QString, madeFolder);
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    // Kept to show that no row creates anything beside Gallery at the content root.
    const QStringList before = entries(content.root());
    try {
        const GalleryFolder::Creation creation = GalleryFolder::create(content.paths(), name);
        // Any result other than Created is read as "exists".
        QCOMPARE(creation == GalleryFolder::Creation::Created ? QStringLiteral("created")
                                                              : QStringLiteral("exists"),
                 result);
    } catch (const Error& error) {
        // An exception in a row expected to succeed fails here.
        QCOMPARE(QStringLiteral("refused"), result);
        // Where the system refused, its reason follows; a name that would
        // leave the Gallery is refused before the system is asked.
        const QString reason = result == QLatin1String("refused") && !name.contains(QLatin1String(".."))
                                       && !name.startsWith(QLatin1Char('/'))
                                   ? QStringLiteral(". No such file or directory")
                                   : QString();
        QCOMPARE(error.message(), QStringLiteral("Cannot create the folder ") + name + reason);
    }
    if (!madeFolder.isEmpty())
        QVERIFY(QFileInfo(content.root() + madeFolder).isDir());
    QCOMPARE(entries(content.root()), before);
    // A folder created at the top level appears beside Ana, so "Maria" gives {"Ana", "Maria"}. A
    // nested name such as "Ana/2010" leaves the Gallery listing unchanged.
    QCOMPARE(entries(content.paths().galleryFolder()),
             result == QLatin1String("created") && !name.contains(QLatin1Char('/'))
                 ? (QStringList{"Ana", name})
                 : QStringList{"Ana"});
    // The absolute-path row must not have created its folder outside the content.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/morvane-gallery-escape")));
}

void TestGalleryFolder::deletingItemsTakesTheirLayerFiles()
{
    TempContent content;
    for (const char* name : {"1.png", "1.lyr", "2.png", "3.png", "3.lyr", "3.jpg", "notes.txt"})
        touch(content, QLatin1String(name));
    const GalleryFolder folder(content.paths(), kPerson);
    // Item 1 goes with its layer file, and item 2 goes though it has none.
    GalleryFolder::deleteItems({folder.picturePath(1), folder.picturePath(2)});
    QCOMPARE(entries(folder.path()), (QStringList{"3.jpg", "3.lyr", "3.png", "notes.txt"}));
    // removeFolder reports failure while files remain in the folder.
    QVERIFY(!folder.removeFolder());
    // Deleting 3.png takes 3.lyr, but not 3.jpg or notes.txt, which must go by hand before the
    // folder can be removed.
    GalleryFolder::deleteItems({folder.picturePath(3)});
    QFile::remove(folder.path() + QStringLiteral("/3.jpg"));
    QFile::remove(folder.path() + QStringLiteral("/notes.txt"));
    QVERIFY(folder.removeFolder());
    QVERIFY(!QFileInfo::exists(folder.path()));
}

void TestGalleryFolder::aSaveCutShortAtAnyStepLeavesNoHalfItem_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("thenDelete"); // the next save, or the deletion of the folder
    // A save has twelve steps: the process ends after step 1 … 12, or (13)
    // the save runs to its end.
    for (int step = 1; step <= 13; ++step) {
        // Each step is tried twice: once followed by another save, once by deleting the folder.
        QTest::addRow("cut after step %d, then a save", step) << step << false;
        QTest::addRow("cut after step %d, then the folder deleted", step) << step << true;
    }
}

void TestGalleryFolder::aSaveCutShortAtAnyStepLeavesNoHalfItem()
{
    QFETCH(int, step);
    QFETCH(bool, thenDelete);
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    const GalleryFolder folder(content.paths(), kPerson);
    // Item 1 exists before the crash, so the test can show the crashed save left it alone.
    saveWriterItem(folder, 1, 0);

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The writer program's path comes from a build macro. It takes the command, the content root,
    // the person and the step after which it ends.
    writer.start(QStringLiteral(MORVANE_GALLERY_WRITER),
                 {QStringLiteral("crash"), content.root(), kPerson, QString::number(step)});
    QVERIFY(writer.waitForFinished(60000));
    // Steps 1 to 12 end the writer with the crash code; 13 lets it finish normally with 0.
    QCOMPARE(writer.exitCode(), step <= 12 ? test::kCrashedExitCode : 0);

    // Only whole items show; the earlier one is untouched.
    const QList<std::pair<int, int>> shown = shownItems(folder);
    QVERIFY(!shown.isEmpty());
    // After sorting, writer 1's item 0 comes first. At most one more may show: the interrupted
    // save's item, if it got far enough to be whole.
    QCOMPARE(shown.first(), std::pair(1, 0));
    QVERIFY(shown.size() <= 2);

    if (thenDelete) {
        // At once: what the crash left goes with the folder.
        GalleryFolder::deleteItems(folder.pictureFiles());
        // Deletion must work at once, even though the leftovers are too young for a save to clear;
        // the message lists what stayed.
        QVERIFY2(folder.removeFolder(), qPrintable(entries(folder.path()).join(QLatin1Char(' '))));
    } else {
        // Minutes later (a younger leftover may be a save still running).
        age(folder.path(), 11);
        saveWriterItem(folder, 2, 0);
        // The next save must add exactly one shown item and clear every leftover, so only pairs
        // remain.
        QCOMPARE(shownItems(folder).size(), shown.size() + 1);
        QVERIFY2(onlyWholeItems(folder.path()), qPrintable(entries(folder.path()).join(QLatin1Char(' '))));
    }
}

void TestGalleryFolder::leftoversGoOnlyOnceOldEnough()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    const GalleryFolder folder(content.paths(), kPerson);
    // This save takes number 1. The files written after it play leftovers: a temporary file, a
    // layer file with no picture, and an unrelated name.
    saveWriterItem(folder, 1, 0);
    const QString temporary = QStringLiteral(".morvane-item.png-Ab12Cd.tmp");
    touch(content, temporary);
    touch(content, QStringLiteral("2.lyr"));
    touch(content, QStringLiteral("notes.lyr.txt"));

    // Young: they may belong to a save running on another station.
    saveWriterItem(folder, 1, 1);
    // A listing too clears leftovers, but this one removes nothing because the files are still
    // young.
    folder.pictureFiles();
    QCOMPARE(entries(folder.path()),
             (QStringList{temporary, "1.lyr", "1.png", "2.lyr", "3.lyr", "3.png", "notes.lyr.txt"}));

    age(folder.path(), 11);
    folder.pictureFiles(); // listing the folder takes the temporary file
    QCOMPARE(entries(folder.path()), (QStringList{"1.lyr", "1.png", "2.lyr", "3.lyr", "3.png", "notes.lyr.txt"}));
    // The save clears 2.lyr but still takes number 4: two items are listed and 3 is taken.
    // notes.lyr.txt stays because it is not an item name.
    saveWriterItem(folder, 1, 2); // a save takes the layer file without its picture
    QCOMPARE(entries(folder.path()),
             (QStringList{"1.lyr", "1.png", "3.lyr", "3.png", "4.lyr", "4.png", "notes.lyr.txt"}));
    QCOMPARE(shownItems(folder), (QList<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}));
}

void TestGalleryFolder::leftoversAreJudgedByTheFoldersClock_data()
{
    QTest::addColumn<int>("clockAhead"); // minutes this station's clock runs ahead
    QTest::addColumn<int>("minutesOld"); // since the leftovers were written
    QTest::addColumn<bool>("kept");
    // kept is whether the temporary file and the lone 7.lyr survive the next save.
    QTest::newRow("clocks agree, a save in progress") << 0 << 0 << true;
    QTest::newRow("clocks agree, a leftover") << 0 << 11 << false;
    // The station's own clock says the files are 11 minutes old, yet they are kept, so their age
    // is not judged by this station's clock.
    QTest::newRow("clock ahead, a save in progress") << 11 << 0 << true;
    // A clock running behind still sees 11-minute-old files removed.
    QTest::newRow("clock behind, a leftover") << -11 << 11 << false;
}

void TestGalleryFolder::leftoversAreJudgedByTheFoldersClock()
{
    QFETCH(int, clockAhead);
    QFETCH(int, minutesOld);
    QFETCH(bool, kept);
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    const GalleryFolder folder(content.paths(), kPerson);
    const QString temporary = QStringLiteral(".morvane-item.png-Ab12Cd.tmp");
    touch(content, temporary);
    touch(content, QStringLiteral("7.lyr"));
    age(folder.path(), minutesOld);
    setClockSkewForTesting(std::chrono::minutes(clockAhead));
    // The guard resets the skew even when a check below fails.
    const auto restore = qScopeGuard([] { setClockSkewForTesting({}); });
    // Only the save is expected to judge the leftovers; nothing else touches the folder between
    // ageing and the checks.
    saveWriterItem(folder, 1, 0);
    QCOMPARE(QFileInfo::exists(folder.path() + QLatin1Char('/') + temporary), kept);
    QCOMPARE(QFileInfo::exists(folder.layerFilePath(7)), kept);
}

// Some network mounts have neither hard links nor renames that refuse to
// replace: a name is then claimed by creating it exclusively.
void TestGalleryFolder::aShareWithoutLinksOrExclusiveRenameStillNeverReplaces()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    const GalleryFolder folder(content.paths(), kPerson);
    saveWriterItem(folder, 1, 0);
    setNoLinksNorExclusiveRenameForTesting(true);
    // The guard resets both switches, including the hook set below, however the test ends.
    const auto restore = qScopeGuard([] {
        setBeforeCommitHookForTesting({});
        setNoLinksNorExclusiveRenameForTesting(false);
    });
    // Another station claims number 2 by its layer file while ours is saved.
    setBeforeCommitHookForTesting([&](const QString& path) {
        // The hook fires once, just before our save commits to 2.lyr. The save must then move on
        // to another number rather than replace the other station's file.
        if (path == folder.layerFilePath(2) && !QFileInfo::exists(path))
            touch(content, QStringLiteral("2.lyr"), "the other station's");
    });
    saveWriterItem(folder, 1, 1);

    // Our item ended at number 3, and 2.lyr keeps the other station's bytes.
    QCOMPARE(entries(folder.path()), (QStringList{"1.lyr", "1.png", "2.lyr", "3.lyr", "3.png"}));
    QFile other(folder.layerFilePath(2));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("the other station's"));
    QVERIFY(QFile::remove(folder.layerFilePath(2)));
    // Items 1 and 3 are whole and belong to writer 1, indexes 0 and 1.
    QCOMPARE(shownItems(folder), (QList<std::pair<int, int>>{{1, 0}, {1, 1}}));
}

void TestGalleryFolder::deletingTheFolderTakesLeftoversOfAnyAge()
{
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    const GalleryFolder folder(content.paths(), kPerson);
    saveWriterItem(folder, 1, 0);
    // These leftovers are not aged, unlike in the leftover test; deleting the folder must still
    // take them.
    touch(content, QStringLiteral(".morvane-item.lyr-Zz34Yy.tmp"));
    touch(content, QStringLiteral("2.lyr"));
    GalleryFolder::deleteItems(folder.pictureFiles());
    QVERIFY2(folder.removeFolder(), qPrintable(entries(folder.path()).join(QLatin1Char(' '))));
    QVERIFY(!QFileInfo::exists(folder.path()));
}

QTEST_GUILESS_MAIN(TestGalleryFolder)
#include "tst_galleryfolder.moc"
