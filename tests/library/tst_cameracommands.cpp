/*
 * Drives the photos page's camera commands end to end through a hosted workspace whose dialogs are
 * scripted. Each test builds a Fixture, which writes settings and one hairstyle into a temporary
 * content tree, starts the host, attaches a CameraImportController to the host's photos page and
 * try-on canvas, and gives it a fake list of volumes made of temporary folders. Tests then click
 * the camera and transfer buttons and check the folder shown, whether transfer is enabled, the
 * messages and errors the dialogs recorded, and the bytes that reach the Photos folder. Answers
 * are queued before the clicks that ask and are used in order.
 */
#include "canvas/TryOn.h"
#include "common/FileErrors.h"
#include "imaging/ImageIO.h"
#include "library/CameraImportController.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailView.h"
#include "platform/RemovableVolumes.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// Compared whole as the information text, so any change in wording fails every
// noCameraShowsTheMessage row.
const QString kNoCamera = QStringLiteral("Your camera is not attached or there is no DCIM directory.");
const QString kQuestion = QStringLiteral("Do you want to transfer this photo from your camera?");

// Stands in for the system's volume listing: volumes() returns list exactly as filled, so each
// test fixes which roots the controller scans and in what order.
class FakeVolumes : public VolumeProvider {
public:
    std::vector<Volume> list;
    std::vector<Volume> volumes() const override { return list; }
};

// Gives an empty array when the file cannot be opened, so a copy that was never made compares
// unequal to the non-empty original instead of stopping the test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The camera commands on a workspace with one hairstyle, and volumes made of folders of a
// temporary tree: "name:r" removable, "name:f" fixed, "name:rd" removable
// with a DCIM folder holding IMG_0042.JPG.
struct Fixture {
    TempContent content;
    QTemporaryDir drives;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<CameraImportController> cameraImport;
    QString cameraPhoto;

    explicit Fixture(const QStringList& volumes)
    {
        // StylesButton and TypeButton name the same group and type as the hairstyle added next, so
        // the starting selection exists in the tree.
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=Styles2"),
                               QStringLiteral("TypeButton=Long and Dark"),
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        content.addHairstyle(QStringLiteral("Styles2"), QStringLiteral("Long and Dark"), 1);
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        // The controller works on the host's own page and canvas, which is how clicks on the
        // page's camera and transfer buttons reach it.
        cameraImport = std::make_unique<CameraImportController>(
            host->context(), host->photosPage(),
            host->tryOn());
        host->start();
        auto fake = std::make_unique<FakeVolumes>();
        for (const QString& volume : volumes) {
            // A spec such as "card:rd" splits at the first colon: "card" becomes a folder under
            // drives and "rd" is its kind.
            const QString root = drives.filePath(volume.section(QLatin1Char(':'), 0, 0));
            const QString kind = volume.section(QLatin1Char(':'), 1);
            QDir().mkpath(root);
            // Only "rd" volumes get a DCIM folder with a 64x48 photo; cameraPhoto keeps the last
            // such path, so specs with two "rd" entries would point at the second.
            if (kind == QLatin1String("rd")) {
                QDir().mkpath(root + QStringLiteral("/DCIM"));
                cameraPhoto = root + QStringLiteral("/DCIM/IMG_0042.JPG");
                imaging::writeImage(cameraPhoto, test::makePhotoImage(QSize(64, 48)));
            }
            // Every kind except "f" counts as removable, so plain "r" and "rd" differ only in
            // having DCIM; the portable-device flag is left at its default.
            fake->list.push_back({root, kind != QLatin1String("f")});
        }
        // Ownership of the fake moves to the controller; fake is null after this line, so later
        // changes must go through the controller.
        cameraImport->setVolumeProvider(std::move(fake));
    }

    PhotosPage* page() const { return &host->photosPage(); }
    QToolButton* transfer() const { return page()->transferButton(); }
    // Where a transfer lands: a file name joined to the content tree's Photos folder.
    QString inPhotos(const QString& name) const { return QDir(content.paths().photosFolder()).filePath(name); }
};

} // namespace

class TestCameraCommands : public QObject {
    Q_OBJECT
private slots:
    void cameraFolderOpensAndEnablesTransfer();
    void noCameraShowsTheMessage_data();
    void noCameraShowsTheMessage();
    void transferCopiesThePhotoOnTheCanvas();
    void transferWithoutAPhotoDoesNothing();
    void transferErrors_data();
    void transferErrors();
};

void TestCameraCommands::cameraFolderOpensAndEnablesTransfer()
{
    Fixture f({QStringLiteral("root:f"), QStringLiteral("card:rd")});
    QVERIFY(!f.transfer()->isEnabled());
    f.page()->cameraButton()->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    // Compared as canonical paths, so a trailing slash or a symlink in the temporary path does not
    // make equal folders differ.
    QCOMPARE(QDir(f.page()->folder()).canonicalPath(), QFileInfo(f.cameraPhoto).canonicalPath());
    QCOMPARE(f.page()->view()->count(), 1);
    QCOMPARE(f.page()->view()->item(0).path, f.cameraPhoto);
    QVERIFY(f.transfer()->isEnabled());

    // Another folder picked in the tree keeps it; the Photos folder button disables it.
    QVERIFY(f.page()->openFolder(f.drives.path()));
    QVERIFY(f.transfer()->isEnabled());
    f.page()->findChild<QToolButton*>(QStringLiteral("BT_FOTOSDIR"))->click();
    QVERIFY(!f.transfer()->isEnabled());

    // The Image menu's Camera Directory does what the button does.
    f.host->actions().action(QStringLiteral("CapturaTWAIN1"))->trigger();
    QVERIFY(f.transfer()->isEnabled());
    QCOMPARE(f.page()->view()->count(), 1);
}

void TestCameraCommands::noCameraShowsTheMessage_data()
{
    QTest::addColumn<QStringList>("volumes");
    // Each row leaves the scan with nothing: no volumes, only fixed ones, or removable ones with
    // no DCIM folder.
    QTest::newRow("no volumes") << QStringList{};
    QTest::newRow("only fixed volumes") << QStringList{"root:f", "home:f"};
    QTest::newRow("only empty removable drives") << QStringList{"reader:r", "stick:r", "root:f"};
}

void TestCameraCommands::noCameraShowsTheMessage()
{
    QFETCH(QStringList, volumes);
    Fixture f(volumes);
    const QString before = f.page()->folder();
    f.page()->cameraButton()->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].kind, MessageKind::Information);
    QCOMPARE(f.dialogs.messages[0].text, kNoCamera);
    // A failed scan does not navigate: the page keeps the folder it showed before the click.
    QCOMPARE(f.page()->folder(), before);
    QVERIFY(!f.transfer()->isEnabled());
}

void TestCameraCommands::transferCopiesThePhotoOnTheCanvas()
{
    Fixture f({QStringLiteral("card:rd")});
    f.page()->cameraButton()->click();
    // Transfer copies the photo placed on the canvas, so it is placed from the camera folder
    // first; without this the click does nothing, as the next test shows.
    f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.cameraPhoto);
    const QByteArray original = readBytes(f.cameraPhoto);

    // One answer per click below: Yes copies, Yes copies again, No copies nothing.
    f.dialogs.answers = {Answer::Yes, Answer::Yes, Answer::No};
    f.transfer()->click();
    QCOMPARE(readBytes(f.inPhotos(QStringLiteral("IMG_0042.JPG"))), original);
    // Only the confirmation was shown, with Yes and No buttons; a successful copy adds no further
    // message.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(f.dialogs.messages[0].text, kQuestion);
    QCOMPARE(f.dialogs.messages[0].buttons, MessageButtons::YesNo);
    // The list still shows the camera folder.
    QCOMPARE(f.page()->view()->item(0).path, f.cameraPhoto);

    // With IMG_0042.JPG taken the copy becomes "IMG_0042 (2).JPG", and the first copy keeps its
    // bytes.
    f.transfer()->click(); // a second copy gets its own name
    QCOMPARE(readBytes(f.inPhotos(QStringLiteral("IMG_0042 (2).JPG"))), original);
    QCOMPARE(readBytes(f.inPhotos(QStringLiteral("IMG_0042.JPG"))), original);

    // The third answer is No: no "(3)" file appears and no error is recorded.
    f.transfer()->click(); // No
    QVERIFY(!QFile::exists(f.inPhotos(QStringLiteral("IMG_0042 (3).JPG"))));
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestCameraCommands::transferWithoutAPhotoDoesNothing()
{
    Fixture f({QStringLiteral("card:rd")});
    f.page()->cameraButton()->click();
    f.transfer()->click();
    QVERIFY(f.dialogs.messages.isEmpty());
    // With no photo on the canvas the click asks nothing and writes nothing.
    QVERIFY(QDir(f.content.paths().photosFolder()).isEmpty());
}

void TestCameraCommands::transferErrors_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("camera disconnected") << "source gone";
    QTest::newRow("no Photos folder") << "no photos";
    QTest::newRow("a pasted picture has no file") << "pasted";
}

void TestCameraCommands::transferErrors()
{
    QFETCH(QString, what);
    Fixture f({QStringLiteral("card:rd")});
    f.page()->cameraButton()->click();
    QString expected;
    if (what == QLatin1String("pasted")) {
        // A pasted picture is placed with an empty path, so the expected error quotes the literal
        // the program shows for it instead of a camera file.
        f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::Paste, {}, test::makePhotoImage(QSize(30, 20)));
        expected = QStringLiteral("Cannot open file \"LbFN\". No such file or directory.");
    } else {
        f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.cameraPhoto);
        if (what == QLatin1String("source gone")) {
            // The photo is placed first and then deleted, so the copy fails when it opens the
            // source.
            QVERIFY(QFile::remove(f.cameraPhoto));
            expected = QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(f.cameraPhoto);
        } else {
            // Removing the Photos folder makes the copy fail when it creates the target; shownPath
            // gives the target as the program prints paths inside its content tree.
            QVERIFY(QDir(f.content.paths().photosFolder()).removeRecursively());
            // Named as the program names a file of its content tree.
            expected = QStringLiteral("Cannot create file \"%1\". No such file or directory.")
                           .arg(shownPath(f.inPhotos(QStringLiteral("IMG_0042.JPG"))));
        }
    }
    // A single Yes carries the transfer past the question into the failing copy.
    f.dialogs.answers = {Answer::Yes};
    f.transfer()->click();
    QCOMPARE(f.dialogs.errors, QStringList{expected});
    QVERIFY(!QFile::exists(f.inPhotos(QStringLiteral("IMG_0042.JPG"))));
}

QTEST_MAIN(TestCameraCommands)
#include "tst_cameracommands.moc"
