/*
 * Checks that phone photos, as JPEG with or without an embedded camera thumbnail and as HEIC, in
 * every EXIF orientation, look the same on every route the program offers: the photo list
 * thumbnail, AbrirFoto1, a pick, a pasted file, the open dialog's preview and the side view
 * reader. A Fixture builds a workspace host over a temporary content tree with scripted dialogs.
 * It also builds a camera import controller whose volume provider is swapped for a fake one that
 * reports a single temporary phone folder. Pictures are compared by their quadrant letters rather
 * than pixel by pixel, so only how the quadrants are laid out and turned matters. Two further
 * tests cover importing a HEIC from the phone and refusing a truncated HEIC without touching the
 * canvas.
 */
#include "canvas/Composition.h"
#include "canvas/EditCommands.h"
#include "canvas/TryOn.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "imaging/PhotoReader.h"
#include "library/CameraImportController.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailView.h"
#include "platform/RemovableVolumes.h"
#include "sideview/SideViewController.h"
#include "support/ExifFixture.h"
#include "support/QuadrantPicture.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::makeQuadrantImage;
using morvane::test::photoFixture;
using morvane::test::quadrantLetters;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// Volume provider that reports exactly the volumes a test stores in list, so the camera import
// sees only the temporary phone folder.
class FakeVolumes : public VolumeProvider {
public:
    std::vector<Volume> list;
    std::vector<Volume> volumes() const override { return list; }
};

// A workspace with one hairstyle, the photo list on the Photos folder and
// the camera command on a phone whose DCIM folder is a temporary one.
struct Fixture {
    TempContent content;
    QTemporaryDir phone;
    // Tests queue open paths and answers here, and read back the errors, messages and file
    // requests it recorded.
    ScriptedDialogs dialogs;
    // Held by pointer so they can be built in the constructor body, after the content files exist;
    // host is declared before the controllers, so it is destroyed after them.
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<CameraImportController> cameraImport;
    std::unique_ptr<EditCommands> editCommands;

    Fixture()
    {
        // Settings and the hairstyle are written first; the host, both controllers and
        // host->start() all come after them.
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=Styles2"),
                               QStringLiteral("TypeButton=Long and Dark"), QStringLiteral("AutoTime=2"),
                               QStringLiteral("SalonName=S"), QStringLiteral("Language=EN")});
        content.addHairstyle(QStringLiteral("Styles2"), QStringLiteral("Long and Dark"), 1);
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        // Both controllers take references from the host, which the member order keeps alive for
        // their whole lifetime.
        cameraImport = std::make_unique<CameraImportController>(host->context(), host->photosPage(), host->tryOn());
        editCommands = std::make_unique<EditCommands>(host->context(), host->colorsPage(),
                                                      host->tryOn());
        host->start();
        auto volumes = std::make_unique<FakeVolumes>();
        // The DCIM folder must exist before the fake volume that points at the phone root is
        // handed over.
        QDir().mkpath(phone.filePath(QStringLiteral("Internal storage/DCIM")));
        volumes->list.push_back({phone.path(), true, true});
        // Installed after host->start(), so the fake provider is in place before any test clicks
        // the camera button.
        cameraImport->setVolumeProvider(std::move(volumes));
    }

    QString dcim() const { return phone.filePath(QStringLiteral("Internal storage/DCIM")); }

    // The thumbnail the photo list shows for `path`; null when not listed.
    QImage listed(const QString& path) const
    {
        ThumbnailView* view = host->photosPage().view();
        for (int i = 0; i < view->count(); ++i) {
            if (view->item(i).path == path)
                return view->item(i).image;
        }
        return {};
    }

    void openPhoto(const QString& path)
    {
        // The scripted open dialog hands back this queued path when AbrirFoto1 asks for a file.
        dialogs.openPaths.push_back(path);
        host->actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    }

    // A reference into the live composition, so it follows later changes; callers that need the
    // old picture copy it into a QImage first.
    const QImage& canvasPhoto() { return host->composition().photo().image; }
};

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, hence the remove; any failure aborts the
    // whole run with qFatal.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s", qPrintable(from));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open or a short write aborts the run, so no test goes on with a partly written
    // fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool shapedAlike(QSize a, QSize b)
{
    // True when both sizes are landscape or both are not; a square counts as not landscape, so 64
    // x 32 matches 1800 x 900 and 32 x 64 matches 40 x 40.
    return (a.width() > a.height()) == (b.width() > b.height());
}

} // namespace

class PhonePhotosTest : public QObject {
    Q_OBJECT
private slots:
    void everyPathShowsWhatTheListShows_data();
    void everyPathShowsWhatTheListShows();
    void aHeicPhotoOpensListsAndImportsFromThePhone();
    void aCutHeicIsRefusedAndChangesNothing();
};

void PhonePhotosTest::everyPathShowsWhatTheListShows_data()
{
    // 24 rows: three file kinds times the eight EXIF orientation values 1 to 8.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("orientation");
    for (const char* kind : {"JPEG", "JPEG with a camera thumbnail", "HEIC"}) {
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("%s, orientation %d", kind, orientation) << QString::fromLatin1(kind) << orientation;
    }
}

// The list thumbnail, Open Photo, a pick in the list, Paste of a copied
// file, the file dialog's preview and the side view all show the picture as
// the camera meant it.
void PhonePhotosTest::everyPathShowsWhatTheListShows()
{
    QFETCH(QString, kind);
    QFETCH(int, orientation);
    Fixture f;
    // The expected letters come from turning the 64 x 32 quadrant picture as the orientation asks,
    // so every kind with the same orientation must give the same string.
    const QString expected =
        quadrantLetters(imaging::orientedForViewing(makeQuadrantImage({64, 32}), orientation));
    const QString photos = f.content.paths().photosFolder();
    QString path;
    // HEIC files come ready-made as fixtures, one per orientation; the JPEGs are encoded here and
    // wrapped in EXIF data carrying that orientation.
    if (kind == QLatin1String("HEIC")) {
        path = photos + QStringLiteral("/IMG_%1.HEIC").arg(orientation);
        copyFile(photoFixture(QStringLiteral("quadrants-turned-%1.heic").arg(orientation)), path);
    } else {
        // Wide enough for the reduced-scale decode on the canvas.
        const QByteArray jpeg =
            imaging::encodeImage(makeQuadrantImage({1800, 900}), imaging::ImageFormat::Jpeg);
        // An empty thumbnail gives the plain JPEG kind; the other kind embeds a 400 x 200 JPEG of
        // the same quadrants.
        const QByteArray thumbnail = kind == QLatin1String("JPEG")
            ? QByteArray()
            : imaging::encodeImage(makeQuadrantImage({400, 200}), imaging::ImageFormat::Jpeg);
        path = photos + QStringLiteral("/DSC_%1.jpg").arg(orientation);
        writeBytes(path, test::withExifThumbnail(jpeg, thumbnail, orientation));
    }
    // The full decode gives the reference size for the thumbnail's landscape or portrait shape and
    // for the canvas size after fitting.
    const QSize upright = imaging::PhotoReader(0, Qt::white).read(path).image.size();

    // refresh makes the page list the file that was just written.
    f.host->photosPage().refresh();
    const QImage thumbnail = f.listed(path);
    QVERIFY(!thumbnail.isNull());
    QCOMPARE(quadrantLetters(thumbnail), expected);
    QVERIFY(shapedAlike(thumbnail.size(), upright));

    f.openPhoto(path);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(quadrantLetters(f.canvasPhoto()), expected);
    // Comparing the size as well as the letters shows that the fit was worked out from the turned
    // picture's dimensions.
    QCOMPARE(f.canvasPhoto().size(), imaging::fitToWidth(upright, f.host->tryOn().freeCanvasWidth()));

    // The canvas photo is cleared before each further route, so a picture left over from the
    // previous route cannot pass the check.
    f.host->composition().photo().image = QImage();
    f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, path);
    QCOMPARE(quadrantLetters(f.canvasPhoto()), expected);

    // A copy of the file in the file manager, pasted.
    f.host->composition().photo().image = QImage();
    // The clipboard takes ownership of the mime data, hence the bare new; it carries only a file
    // URL, so Colar1 has to read the file from disk.
    auto* copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(path)});
    QGuiApplication::clipboard()->setMimeData(copied);
    f.host->actions().action(QStringLiteral("Colar1"))->trigger();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(quadrantLetters(f.canvasPhoto()), expected);

    // The dialog preview is read with a bound of 100; the side view reader is checked only for the
    // JPEG kinds.
    QCOMPARE(quadrantLetters(imaging::PhotoReader::preview(path, 100).image), expected);
    if (kind != QLatin1String("HEIC"))
        QCOMPARE(quadrantLetters(SideViewController::readSidePicture(path)), expected);
}

void PhonePhotosTest::aHeicPhotoOpensListsAndImportsFromThePhone()
{
    Fixture f;
    // Orientation 6: the canvas size checked below is 32 x 64, the quadrant picture's width and
    // height swapped.
    const QString source = photoFixture(QStringLiteral("quadrants-turned-6.heic"));
    const QString onPhone = f.dcim() + QStringLiteral("/IMG_0100.HEIC");
    copyFile(source, onPhone);

    // The camera command lists the phone's folder; a pick puts the photo on
    // the canvas upright; Transfer copies it into the Photos folder as it is.
    f.host->photosPage().cameraButton()->click();
    // Listing the phone folder must raise no message at all; its single file is captioned with its
    // name without the extension.
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messageTexts().join('\n')));
    QCOMPARE(quadrantLetters(f.listed(onPhone)), QStringLiteral("BRYG"));
    const ThumbnailView* view = f.host->photosPage().view();
    QCOMPARE(view->count(), 1);
    QCOMPARE(view->item(0).caption, QStringLiteral("IMG_0100"));
    f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, onPhone);
    QCOMPARE(f.canvasPhoto().size(), QSize(32, 64));
    QCOMPARE(quadrantLetters(f.canvasPhoto()), QStringLiteral("BRYG"));

    // The queued Yes answers the question Transfer asks; the imported file must then equal the
    // fixture byte for byte.
    f.dialogs.answers.push_back(Answer::Yes);
    f.host->photosPage().transferButton()->click();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    const QString imported = f.content.paths().photosFolder() + QStringLiteral("/IMG_0100.HEIC");
    QFile copy(imported);
    QFile original(source);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());

    // In the Photos folder it lists and opens like any photo. A file with
    // its own thumbnail (magenta here) is listed by that thumbnail.
    const QString withThumbnail = f.content.paths().photosFolder() + QStringLiteral("/IMG_0101.heic");
    copyFile(photoFixture(QStringLiteral("magenta-thumbnail-turned-6.heic")), withThumbnail);
    // The Photos folder now holds the transferred copy and a second HEIC whose embedded thumbnail
    // differs from its picture.
    f.host->photosPage().openFolder(f.content.paths().photosFolder());
    QCOMPARE(quadrantLetters(f.listed(imported)), QStringLiteral("BRYG"));
    QCOMPARE(quadrantLetters(f.listed(withThumbnail)), QStringLiteral("MMMM"));
    f.openPhoto(imported);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(quadrantLetters(f.canvasPhoto()), QStringLiteral("BRYG"));
    // Opening the imported copy also makes it the current photo path.
    QCOMPARE(f.host->tryOn().currentPhotoPath(), imported);
}

void PhonePhotosTest::aCutHeicIsRefusedAndChangesNothing()
{
    Fixture f;
    // A good photo goes on the canvas first, so there is a picture and a path to compare against
    // after the failure.
    f.openPhoto(f.content.addPhoto(QStringLiteral("before.jpg")));
    QVERIFY(f.dialogs.errors.isEmpty());
    const QImage before = f.canvasPhoto();
    const QString beforePath = f.host->tryOn().currentPhotoPath();

    QFile whole(photoFixture(QStringLiteral("magenta-thumbnail-turned-6.heic")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = f.content.paths().photosFolder() + QStringLiteral("/IMG_0200.heic");
    // Keeping the first two thirds of the bytes gives a HEIC whose start is intact but whose data
    // stops early.
    writeBytes(cut, bytes.left(bytes.size() * 2 / 3));

    f.openPhoto(cut);
    // Exactly one error, starting with the fixed text and the path in native separators; the
    // canvas picture and the current path stay as before.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(QStringLiteral("Cannot read the image file ")
                                                 + QDir::toNativeSeparators(cut)),
             qPrintable(f.dialogs.errors.first()));
    QCOMPARE(f.canvasPhoto(), before);
    QCOMPARE(f.host->tryOn().currentPhotoPath(), beforePath);

    // Not listed either: the list holds what can be placed.
    f.host->photosPage().refresh();
    // The refreshed list leaves the cut file out as well.
    QVERIFY(f.listed(cut).isNull());
}

QTEST_MAIN(PhonePhotosTest)
#include "tst_phonephotos.moc"
