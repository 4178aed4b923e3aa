/*
 * Runs two writer processes at once, each adding kItemsEach items to the same person folder, to
 * check that concurrent saves never share or lose a number. Afterwards this process lists the
 * folder, identifies each picture from itself and from its layer file, and counts every file,
 * hidden ones included.
 */
#include "common/SafeFile.h"
#include "gallery/GalleryFolder.h"
#include "gallery/writer/GalleryWriterItems.h"
#include "library/FolderListing.h"
#include "support/TempContent.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

using namespace morvane;
using morvane::test::TempContent;

namespace {

const QString kPerson = QStringLiteral("Ana");

} // namespace

// Two stations with one person folder open on a shared gallery, both
// saving at the same moments.
class TestGalleryStress : public QObject {
    Q_OBJECT
private slots:
    void twoProgramsSavingIntoOneFolderLoseNothing();
};

void TestGalleryStress::twoProgramsSavingIntoOneFolderLoseNothing()
{
    constexpr int kItemsEach = 50;
    TempContent content;
    QDir().mkdir(content.paths().personFolder(kPerson));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int writer = 1; writer <= 2; ++writer) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each writer gets its own number, so the two writers' items can be told apart.
        writers.back()->start(QStringLiteral(MORVANE_GALLERY_WRITER),
                              {QStringLiteral("add"), content.root(), kPerson, QString::number(writer),
                               QString::number(kItemsEach)});
    }
    for (auto& writer : writers) {
        // Both writers must end normally with code 0 within 240 seconds each.
        QVERIFY(writer->waitForFinished(240000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }

    const GalleryFolder folder(content.paths(), kPerson);
    const QStringList pictures = folder.pictureFiles();
    QCOMPARE(pictures.size(), 2 * kItemsEach);
    QSet<std::pair<int, int>> saved;
    for (const QString& picture : pictures) {
        const test::ItemIdentity identity = test::identify(picture);
        QVERIFY2(identity.byPicture && identity.byLayerFile, qPrintable(picture));
        // A picture beside another writer's or another index's layer file would mean two saves
        // mixed their files.
        QVERIFY2(*identity.byPicture == *identity.byLayerFile, qPrintable(picture));
        saved.insert(*identity.byPicture);
    }
    // The set would be smaller if any writer and index pair had been saved twice.
    QCOMPARE(saved.size(), 2 * kItemsEach);
    // Nothing but the items: no temporary file, no layer file alone.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4 * kItemsEach);
}

QTEST_GUILESS_MAIN(TestGalleryStress)
#include "tst_gallerystress.moc"
