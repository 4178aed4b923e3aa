/*
 * Checks that removing a client's files leaves no copies behind, and that write failures name the
 * file and the reason. Each test builds a content tree and writes gallery items whose hidden
 * placement text names a photo. It plants fake thumbnails in every place the shared cache could
 * hold them, then builds the main window and drives its actions and buttons. After deleting
 * photos, gallery items or folders, by the program or by hand, or after forgetting a client, the
 * tests check which files and thumbnails are gone and which remain; forgetting is also checked
 * against the canvas, undo snapshot and face cache. The last two tests fill or block the disk with
 * tmpfs mounts where allowed, or else with a write hook, and compare the exact error text.
 */
#include "app/MainWindow.h"
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "facefit/FaceCache.h"
#include "facefit/HairFitter.h"
#include "workspace/ConsultationState.h"
#include "workspace/Workspace.h"
#include "common/FileErrors.h"
#include "common/SafeFile.h"
#include "gallery/GalleryPage.h"
#include "gallery/HiddenText.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailView.h"
#include "previews/PreviewRender.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <memory>

#include <sys/mount.h>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// With the failure record these give five places per file, the count that kept files are compared
// against.
constexpr int kSides[] = {128, 256, 512, 1024};

// Every place the shared cache may hold a picture of `file`: each size
// folder, and another program's record of a thumbnail it failed to make.
QStringList thumbnailPlaces(const ThumbnailCache& cache, const QString& file)
{
    QStringList places;
    for (int side : kSides)
        places.append(cache.pathFor(QFileInfo(file), side));
    // The failure record is filed under the same file name as the 128-pixel thumbnail.
    places.append(cache.root() + QStringLiteral("/fail/other-viewer-1.0/")
                  + QFileInfo(places.constFirst()).fileName());
    return places;
}

void plantThumbnails(const ThumbnailCache& cache, const QString& file)
{
    for (const QString& place : thumbnailPlaces(cache, file)) {
        QDir().mkpath(QFileInfo(place).path());
        QFile thumbnail(place);
        QVERIFY(thumbnail.open(QIODevice::WriteOnly));
        // Only whether each place exists is checked, so the content is a placeholder.
        thumbnail.write("png");
    }
}

QStringList thumbnailsLeft(const ThumbnailCache& cache, const QStringList& files)
{
    QStringList left;
    for (const QString& file : files) {
        for (const QString& place : thumbnailPlaces(cache, file)) {
            // Each leftover is reported as "file -> place", so a failing comparison shows which
            // thumbnail remained.
            if (QFileInfo::exists(place))
                left.append(file + QStringLiteral(" -> ") + place);
        }
    }
    return left;
}

QStringList entries(const QString& folder)
{
    // Hidden entries are included and names sorted, so a before-and-after comparison catches
    // hidden temporary files and ignores listing order.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A gallery picture whose placement text names `photo`, as Add to Gallery
// writes it.
void writeItem(const QString& path, const QString& photo)
{
    // Scale 1.0 by 1.0, size 64 by 64 and the photo path; which items name which photo decides the
    // forget test's own and shared photo counts.
    QImage picture = test::makePhotoImage(QSize(64, 64));
    Placement placement{1.0, 1.0, QSize(64, 64), photo};
    HiddenText::write(picture, PlacementText::encode(PlacementText::build(placement)));
    QDir().mkpath(QFileInfo(path).path());
    imaging::writeImage(path, picture);
}

// A content tree with photos and two clients, the main window on it, and
// a thumbnail cache of its own.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        // Empties the user thumbnail cache root, so thumbnails left by another test or run are not
        // counted.
        QDir(ThumbnailCache::userCacheRoot()).removeRecursively();
        content.writeDefaultSettings();
        content.addHairstyle(QStringLiteral("Styles7"), QStringLiteral("Short and Light"), 1);
    }
    // Separate from the constructor so each test can lay out its files before the window first
    // reads them.
    void build() { window = std::make_unique<MainWindow>(content.paths(), dialogs); }
    const ThumbnailCache& cache() const { return window->assembly().workspace().thumbnailCache(); }
    QString photo(const QString& name) const { return QDir::cleanPath(content.paths().photosFolder()) + '/' + name; }
    QString person(const QString& name) const { return content.paths().personFolder(name); }
    GalleryPage& gallery() const { return *&window->assembly().galleryPage(); }
    void openPerson(const QString& name) const
    {
        QComboBox* list = gallery().personList();
        list->setCurrentIndex(list->findText(name));
    }
    void trigger(const char* action) const { window->assembly().actions().action(QLatin1String(action))->trigger(); }
};

// A small file system that is full, mounted over a folder for as long as
// it lives; not mounted where the system does not allow it.
class FullDisk {
public:
    // Mounting needs privileges; if it fails, nothing else is done and mounted() tells the test to
    // use its fallback.
    explicit FullDisk(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted)
            return;
        QFile filler(folder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly)) {
            const QByteArray block(4096, 'x');
            // Writes 4096-byte blocks until a write or flush comes up short, leaving the 64 KB
            // file system with no room.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

class ClientPrivacyTest : public QObject {
    Q_OBJECT
private slots:
    // Clears any write hook after every test function, so a hook set by one test cannot fail later
    // writes.
    void cleanup() { setWriteStepHookForTesting({}); }
    void deletedFilesTakeTheirThumbnails_data();
    void deletedFilesTakeTheirThumbnails();
    void forgetClientErasesOnlyWhatIsTheClients_data();
    void forgetClientErasesOnlyWhatIsTheClients();
    void forgetClientTakesHerPhotoOffTheCanvas_data();
    void forgetClientTakesHerPhotoOffTheCanvas();
    void aFullDiskNamesTheGalleryFileAndTheReason();
    void writeErrorsSayWhatAndWhy_data();
    void writeErrorsSayWhatAndWhy();
};

// The ways a photo or gallery item can go; data rows carry them as int.
enum class Removal { DeletePhoto, GoneFromPhotos, DeleteGalleryItem, DeleteGalleryFolder, GoneFromGallery };

void ClientPrivacyTest::deletedFilesTakeTheirThumbnails_data()
{
    QTest::addColumn<int>("removal");
    QTest::newRow("Delete Photo(s)") << int(Removal::DeletePhoto);
    QTest::newRow("photo deleted by hand, then listed") << int(Removal::GoneFromPhotos);
    QTest::newRow("Delete Gallery photo(s)") << int(Removal::DeleteGalleryItem);
    QTest::newRow("Delete Gallery folder") << int(Removal::DeleteGalleryFolder);
    QTest::newRow("gallery item deleted by hand, then listed") << int(Removal::GoneFromGallery);
}

void ClientPrivacyTest::deletedFilesTakeTheirThumbnails()
{
    QFETCH(int, removal);
    Fixture f;
    f.content.addPhoto(QStringLiteral("a.jpg"));
    f.content.addPhoto(QStringLiteral("b.jpg"));
    writeItem(f.person(QStringLiteral("Ana")) + QStringLiteral("/1.png"), f.photo(QStringLiteral("a.jpg")));
    f.content.writeFile(QStringLiteral("Gallery/Ana/1.lyr"), "layers");
    f.build();
    const QStringList photos{f.photo(QStringLiteral("a.jpg")), f.photo(QStringLiteral("b.jpg"))};
    const QStringList item{f.person(QStringLiteral("Ana")) + QStringLiteral("/1.png"),
                           f.person(QStringLiteral("Ana")) + QStringLiteral("/1.lyr")};
    // Every file gets thumbnails before the removal, so removed and kept files can be told apart
    // afterwards.
    for (const QString& file : photos + item)
        plantThumbnails(f.cache(), file);

    QStringList gone;
    PhotosPage& page = *&f.window->assembly().photosPage();
    page.refresh();
    f.openPerson(QStringLiteral("Ana"));
    QCOMPARE(page.view()->count(), 2);
    QCOMPARE(f.gallery().view()->count(), 1);
    switch (Removal(removal)) {
    case Removal::DeletePhoto:
        // The view's order is not assumed: the row whose path is the first photo is selected.
        page.view()->setSelected(page.view()->item(0).path == photos[0] ? 0 : 1);
        f.dialogs.answers = {Answer::Yes};
        f.window->findChild<QToolButton*>(QStringLiteral("BTDELETE"))->click();
        gone = photos.mid(0, 1);
        break;
    case Removal::GoneFromPhotos:
        QVERIFY(QFile::remove(photos[0]));
        // The file is removed outside the program, so only the next listing can notice it is gone.
        page.refresh();
        gone = photos.mid(0, 1);
        break;
    case Removal::DeleteGalleryItem:
        f.dialogs.answers = {Answer::Yes};
        f.trigger("Deletegalleryphotos1");
        // Both the picture and its .lyr file must go.
        gone = item;
        break;
    case Removal::DeleteGalleryFolder:
        f.dialogs.answers = {Answer::Yes, Answer::Yes};
        f.trigger("Deletegalleryfolder1");
        QVERIFY(!QFileInfo::exists(f.person(QStringLiteral("Ana"))));
        gone = item;
        break;
    case Removal::GoneFromGallery:
        QVERIFY(QFile::remove(item[0]));
        // Clearing the selection first makes reopening the folder list it again.
        f.gallery().personList()->setCurrentIndex(-1);
        f.openPerson(QStringLiteral("Ana"));
        // Only the picture was removed by hand; 1.lyr stays and keeps its thumbnails.
        gone = item.mid(0, 1);
        break;
    }
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    for (const QString& file : gone)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QCOMPARE(thumbnailsLeft(f.cache(), gone), QStringList());
    // What is still there keeps its thumbnails.
    QStringList kept = photos + item;
    for (const QString& file : gone)
        kept.removeAll(file);
    for (const QString& file : kept)
        QCOMPARE(thumbnailsLeft(f.cache(), {file}).size(), int(std::size(kSides)) + 1);
}

void ClientPrivacyTest::forgetClientErasesOnlyWhatIsTheClients_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void ClientPrivacyTest::forgetClientErasesOnlyWhatIsTheClients()
{
    QFETCH(bool, confirmed);
    Fixture f;
    QTemporaryDir outside;
    const QString outsidePhoto = outside.filePath(QStringLiteral("elsewhere.jpg"));
    // A copy of x.jpg outside the content tree, named by one of the client's items and the target
    // of a symlink in her folder; neither makes it hers to erase.
    QFile(f.content.addPhoto(QStringLiteral("x.jpg"))).copy(outsidePhoto);
    const QString own = f.content.addPhoto(QStringLiteral("own.jpg"));
    QVERIFY(QDir().mkpath(f.content.paths().photosFolder() + QStringLiteral("/2024")));
    // A photo in a subfolder of Photos, used only by this client, named by an item in a subfolder
    // of hers.
    const QString sub = f.content.addPhoto(QStringLiteral("2024/visit.jpg"));
    // shared is named by both clients' items, other only by the second client's; both are kept.
    const QString shared = f.content.addPhoto(QStringLiteral("shared.jpg"));
    const QString other = f.content.addPhoto(QStringLiteral("other.jpg"));
    const QString ana = f.person(QStringLiteral("Ana"));
    writeItem(ana + QStringLiteral("/1.png"), own);
    f.content.writeFile(QStringLiteral("Gallery/Ana/1.lyr"), "layers");
    writeItem(ana + QStringLiteral("/2.png"), shared);
    writeItem(ana + QStringLiteral("/3.png"), outsidePhoto);
    writeItem(ana + QStringLiteral("/old/4.png"), sub);
    f.content.writeFile(QStringLiteral("Gallery/Ana/notes.txt"), "allergic to ammonia");
    f.content.writeFile(QStringLiteral("Gallery/Ana/consultation-1.pdf"), "%PDF");
    QVERIFY(QFile::link(outsidePhoto, ana + QStringLiteral("/link.jpg")));
    writeItem(f.person(QStringLiteral("Bia")) + QStringLiteral("/1.png"), shared);
    writeItem(f.person(QStringLiteral("Bia")) + QStringLiteral("/2.png"), other);
    // The previews were last made from Ana's photo.
    const ContentPaths paths = f.content.paths();
    for (int n : {1, 2})
        imaging::writeImage(paths.previewFile(n), test::makePhotoImage(QSize(8, 8)));
    // Records own as the source of the two previews, so they count as made from the client's
    // photos.
    recordPreviewSource(paths, own);

    f.build();
    QStringList anaFiles;
    // The client folder's eight entries, counting the symlink and old/4.png in a subfolder: the 8
    // in the expected question.
    for (const char* name : {"1.png", "1.lyr", "2.png", "3.png", "old/4.png", "notes.txt", "consultation-1.pdf", "link.jpg"})
        anaFiles.append(ana + '/' + QLatin1String(name));
    // What forgetting must remove: the folder's files, the 2 photos only she used and the 2
    // previews.
    const QStringList erased = anaFiles + QStringList{own, sub, paths.previewFile(1), paths.previewFile(2)};
    const QStringList kept{shared, other, outsidePhoto, f.person(QStringLiteral("Bia")) + QStringLiteral("/1.png")};
    for (const QString& file : erased + kept)
        plantThumbnails(f.cache(), file);

    f.openPerson(QStringLiteral("Ana"));
    f.dialogs.answers = {confirmed ? Answer::Yes : Answer::No};
    f.trigger("ForgetClient1");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    const QStringList texts = f.dialogs.messageTexts();
    // Confirming adds a second message, the report of what was removed.
    QCOMPARE(texts.size(), confirmed ? 2 : 1);
    // Counts: 8 folder files, 2 own photos (own.jpg and 2024/visit.jpg), 2 previews, and 1 shared
    // photo kept; the outside photo is not counted.
    QCOMPARE(texts[0], QStringLiteral("Forget the client \"Ana\"?\n\nThis deletes for good:\n"
                                      "- the folder Gallery/Ana with its 8 file(s)\n"
                                      "- 2 photo(s) in Photos used only by this client\n"
                                      "- 2 preview picture(s) made from those photos\n"
                                      "and all their thumbnails.\n"
                                      "1 photo(s) also used by another client are kept."));
    // Declining must leave every file and every planted thumbnail in place.
    if (!confirmed) {
        for (const QString& file : erased + kept)
            QVERIFY2(QFileInfo::exists(file) || QFileInfo(file).isSymLink(), qPrintable(file));
        QCOMPARE(thumbnailsLeft(f.cache(), erased).size(), erased.size() * (int(std::size(kSides)) + 1));
        return;
    }
    QCOMPARE(texts[1], QStringLiteral("Client \"Ana\" forgotten: 8 file(s) of the folder, 2 photo(s) and "
                                      "2 preview picture(s) removed, with their thumbnails."));
    QVERIFY(!QFileInfo::exists(ana));
    QCOMPARE(f.gallery().personList()->findText(QStringLiteral("Ana")), -1);
    for (const QString& file : erased)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    // The preview folder is left empty.
    QCOMPARE(entries(paths.previewFolder()), QStringList());
    QCOMPARE(thumbnailsLeft(f.cache(), erased), QStringList());
    for (const QString& file : kept) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(thumbnailsLeft(f.cache(), {file}).size(), int(std::size(kSides)) + 1);
    }
}

void ClientPrivacyTest::forgetClientTakesHerPhotoOffTheCanvas_data()
{
    QTest::addColumn<QString>("onCanvas");
    QTest::addColumn<bool>("forgotten");
    // Only a photo that the client alone used is taken off the canvas; a shared one stays.
    QTest::newRow("her own photo") << QStringLiteral("own.jpg") << true;
    QTest::newRow("a photo another client shares") << QStringLiteral("shared.jpg") << false;
}

// Nothing of her stays in memory either: her photo on the canvas, its Undo
// copies, its face and hair, and the photo's name go with her files.
void ClientPrivacyTest::forgetClientTakesHerPhotoOffTheCanvas()
{
    QFETCH(QString, onCanvas);
    QFETCH(bool, forgotten);
    Fixture f;
    const QString own = f.content.addPhoto(QStringLiteral("own.jpg"));
    const QString shared = f.content.addPhoto(QStringLiteral("shared.jpg"));
    writeItem(f.person(QStringLiteral("Ana")) + QStringLiteral("/1.png"), own);
    writeItem(f.person(QStringLiteral("Ana")) + QStringLiteral("/2.png"), shared);
    writeItem(f.person(QStringLiteral("Bia")) + QStringLiteral("/1.png"), shared);
    f.build();
    Assembly& assembly = f.window->assembly();
    const QString photo = f.photo(onCanvas);
    assembly.tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto, photo);
    Composition& composition = assembly.workspace().composition();
    QVERIFY(assembly.tryOn().photoOnCanvas());
    // An undo snapshot of the photo exists before the client is forgotten.
    QVERIFY(!composition.photoSnapshot().isNull());
    // Fills the face cache for the placed photo, so its clearing can be checked.
    assembly.workspace().hairFitter().photoCache().faceOn(composition.photo().image);

    f.openPerson(QStringLiteral("Ana"));
    // Records photoToolsEnabled emissions from the forget onwards.
    QSignalSpy photoTools(&assembly.workspace(), &Workspace::photoToolsEnabled);
    f.dialogs.answers = {Answer::Yes};
    f.trigger("ForgetClient1");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    QCOMPARE(assembly.tryOn().photoOnCanvas(), !forgotten);
    // The commands that need a photo are switched off with it.
    QCOMPARE(!photoTools.isEmpty() && !photoTools.last().at(0).toBool(), forgotten);
    QCOMPARE(composition.photoSnapshot().isNull(), forgotten);
    QCOMPARE(assembly.workspace().consultationState().photo().path,
             forgotten ? QStringLiteral("LbFN") : photo);
    if (forgotten) {
        // Once forgotten, the composition has one layer holding a 1 by 1 image, and the cache
        // holds no placed photo.
        QCOMPARE(composition.layerCount(), 1);
        QCOMPARE(composition.photo().image.size(), QSize(1, 1));
        QCOMPARE(assembly.workspace().hairFitter().photoCache().placedPhoto(), QImage());
    }
}

void ClientPrivacyTest::aFullDiskNamesTheGalleryFileAndTheReason()
{
    Fixture f;
    const QString photo = f.content.addPhoto(QStringLiteral("client.jpg"), QSize(160, 120));
    const QString ana = f.person(QStringLiteral("Ana"));
    QVERIFY(QDir().mkpath(ana));
    f.build();
    f.openPerson(QStringLiteral("Ana"));
    f.window->formActivate(); // lists the hairstyles
    f.window->assembly().tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto, photo);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    // Mounted over the empty client folder, so Add to Gallery writes into a full file system.
    FullDisk disk(ana);
    if (!disk.mounted()) {
        // Where nothing may be mounted, the disk fills up at the first write.
        setWriteStepHookForTesting([](WriteStep step, const QString& path) {
            if (step == WriteStep::TemporaryCreated)
                throw unableToWrite(path, ENOSPC);
        });
    }
    // Taken after the disk is filled, so the filler file is included and only traces of the failed
    // write would differ.
    const QStringList before = entries(ana);
    f.trigger("AddtoGallery1");
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("Unable to write to Gallery/Ana/1.png. No space left on device.")});
    QCOMPARE(entries(ana), before); // nothing half written
    // No gallery item is listed after the failed write.
    QCOMPARE(f.gallery().view()->count(), 0);
}

void ClientPrivacyTest::writeErrorsSayWhatAndWhy_data()
{
    QTest::addColumn<QString>("target"); // relative to the content root
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QString>("message");
    // Preview/blocked is a plain file, so no path can go through it as a folder: ENOTDIR.
    QTest::newRow("a file where a folder goes")
        << "Preview/blocked/1.png" << false << "Unable to write to Preview/blocked/1.png. Not a directory";
    // Preview/gone does not exist; the Portuguese wording covers only the text before the system's
    // reason.
    QTest::newRow("no such folder, in Portuguese")
        << "Preview/gone/1.png" << true << "Não foi possível gravar Preview/gone/1.png. No such file or directory";
    QTest::newRow("a read-only file system") << "Temp/ro/paste.jpg" << false
                                             << "Unable to write to Temp/ro/paste.jpg. Read-only file system";
}

void ClientPrivacyTest::writeErrorsSayWhatAndWhy()
{
    QFETCH(QString, target);
    QFETCH(bool, portuguese);
    QFETCH(QString, message);
    TempContent content;
    // Written as a file, so the first row's target folder is taken.
    content.writeFile(QStringLiteral("Preview/blocked"), "a file");
    const QString readOnly = content.root() + QStringLiteral("Temp/ro");
    QVERIFY(QDir().mkpath(readOnly));
    // A 16 KB read-only tmpfs over Temp/ro; every row tries to mount it, but only the third needs
    // it.
    const bool mounted = ::mount("tmpfs", QFile::encodeName(readOnly).constData(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    if (target.startsWith(QLatin1String("Temp/ro")) && !mounted)
        QSKIP("this machine does not allow mounting a read-only file system");
    // Paths in messages are shown relative to the content root, in the chosen language.
    setFileErrorWording(content.root(), portuguese);
    QString caught;
    try {
        writeFileAtomically(content.root() + target, "data");
    } catch (const Error& error) {
        caught = error.message();
    }
    // Reset before the comparison, so a failing row does not leave the wording set for later rows.
    setFileErrorWording({}, false);
    // Unmounted whatever the row, since every row tries to mount.
    if (mounted)
        ::umount2(QFile::encodeName(readOnly).constData(), MNT_DETACH);
    QCOMPARE(caught, message);
}

QTEST_MAIN(ClientPrivacyTest)
#include "tst_clientprivacy.moc"
