/*
 * Drives the try-on flow of a full main window over a temporary content tree. It covers placing a
 * photo through AbrirFoto1 or a Photos page pick, applying a hairstyle by number, showing, hiding
 * and flipping the hair layer, and what failures leave behind. The Fixture writes settings and
 * three hairstyles of different sizes, builds the window on scripted dialogs and usually runs
 * formActivate. Tests then reach the composition, TryOn and the actions through
 * window->assembly(). Results are read from the two layers (photo and hair), the hair ratios, the
 * window title, the canvas zoom and origin, the enabled state of actions, and the errors and
 * messages the scripted dialogs recorded.
 */
#include "widgets/MainActions.h"
#include "app/MainWindow.h"
#include "widgets/PageControl.h"
#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "common/Error.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// Group and type written into the settings and used for every hairstyle file; the window title
// checks are built from them.
const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");

// A content tree with hairstyles 1 to 3 of Styles2 / Long and Dark (each a
// different size) and a main window on it, first activation done.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    // Built after the content tree is written; declared last, it is destroyed before dialogs and
    // content.
    std::unique_ptr<MainWindow> window;

    // withHairstyles false leaves the hairstyle list empty; activated false skips formActivate,
    // which models a pick that arrives before the first activation.
    explicit Fixture(bool withHairstyles = true, bool activated = true)
    {
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"),
                               QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=") + kGroup,
                               QStringLiteral("TypeButton=") + kType,
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        if (withHairstyles) {
            // The sizes 41 x 50, 60 x 30 and 80 x 90 let tests tell the hairstyles apart by the
            // hair layer's image size.
            content.addHairstyle(kGroup, kType, 1, QSize(41, 50));
            content.addHairstyle(kGroup, kType, 2, QSize(60, 30));
            content.addHairstyle(kGroup, kType, 3, QSize(80, 90));
        }
        window = std::make_unique<MainWindow>(content.paths(), dialogs);
        if (activated)
            window->formActivate();
    }

    Composition& composition() { return window->assembly().composition(); }
    TryOn& tryOn() { return window->assembly().tryOn(); }
    // The window width minus the pages panel: the limit the photo tests pass to fitToWidth.
    int freeWidth() const { return window->width() - window->assembly().pages().width(); }
    QString hairstyle(int number) const
    {
        return content.paths().hairstyleFile(kGroup, kType, number);
    }
};

} // namespace

class TestTryOn : public QObject {
    Q_OBJECT
private slots:
    void applyHairstyleSizesByTheRatiosAndSetsTheCaption_data();
    void applyHairstyleSizesByTheRatiosAndSetsTheCaption();
    void applyHairstyleKeepsTheLayerPlaceAndIgnoresTheFolder();
    void aMissingOrUndecodableHairstyleLeavesTheHairLayer();
    void placePhotoFitsAWidePhoto_data();
    void placePhotoFitsAWidePhoto();
    void photoPickKeepsTheRatiosAndStartsTheHairAtTheOrigin();
    void aPhotoPickedBeforeTheFirstActivationGetsItsHairstyle();
    void anUndecodablePhotoLeavesTheCanvas();
    void aTruncatedPhotoIsRefusedOnEveryEntry_data();
    void aTruncatedPhotoIsRefusedOnEveryEntry();
    void anEmptyHairstyleListPlacesThePhotoAlone();
    void openPhotoCancelledOrMissingChangesNothing();
    void showAndHideSetTheLayerAttributes();
    void flipMirrorsTheHairOnlyWhenItIsCurrent();
    void pickingAHairstyleBeforeAPhotoWarns();
    void pickingAHairstyleAppliesIt();
    void aHairstylePickedAfterAFailedFirstOneLandsOnThePhoto();
    void sideViewBoxIsUntickedOutsideStyles6();
};

void TestTryOn::applyHairstyleSizesByTheRatiosAndSetsTheCaption_data()
{
    QTest::addColumn<double>("widthRatio");
    QTest::addColumn<double>("heightRatio");
    QTest::addColumn<QSize>("shown"); // 0: the image's own size
    // Hairstyle 1 is 41 x 50: 20.5 and 12.5 round to even.
    QTest::newRow("no ratios yet") << 0.0 << 0.0 << QSize(0, 0);
    QTest::newRow("own size") << 1.0 << 1.0 << QSize(41, 50);
    QTest::newRow("halves to even") << 0.5 << 0.25 << QSize(20, 12);
    QTest::newRow("larger") << 1.5 << 2.0 << QSize(62, 100); // 61.5 -> 62
}

void TestTryOn::applyHairstyleSizesByTheRatiosAndSetsTheCaption()
{
    QFETCH(double, widthRatio);
    QFETCH(double, heightRatio);
    QFETCH(QSize, shown);
    Fixture f;
    // Placing the photo already applies hairstyle 1, so the call below replaces an existing hair
    // layer.
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    // The ratios are set after the placement, so only ApplyHairstyle's scaling is measured.
    f.composition().setHairRatios(widthRatio, heightRatio);
    f.tryOn().ApplyHairstyle(QStringLiteral("1.PNG"));

    const Layer& hair = f.composition().hair();
    // The image keeps its own size; only shownWidth and shownHeight take the ratios.
    QCOMPARE(hair.image.size(), QSize(41, 50));
    QCOMPARE(QSize(hair.shownWidth, hair.shownHeight), shown);
    QCOMPARE(f.composition().hairstyleImageSize(), QSize(41, 50));
    QCOMPARE(f.composition().currentLayer(), int(Composition::kHairLayer));
    QVERIFY(!hair.frame);
    // The snapshot is refreshed together with the image.
    QCOMPARE(f.composition().hairSnapshot(), hair.image);
    QCOMPARE(f.tryOn().currentHairstyleNumber(), QStringLiteral("1"));
    // The title is the base caption followed by the group, the type and the hairstyle number.
    QCOMPARE(f.window->windowTitle(),
             f.window->assembly().state().baseCaption + QStringLiteral(" - Styles2 - Long and Dark: 1"));
}

void TestTryOn::applyHairstyleKeepsTheLayerPlaceAndIgnoresTheFolder()
{
    Fixture f;
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    // Position and visibility are set beforehand to show that ApplyHairstyle replaces only the
    // image and keeps the layer's place and state.
    f.composition().hair().position = QPoint(7, 9);
    f.composition().hair().visible = false;
    // Only the number counts: the file is read from the current group and type.
    f.tryOn().ApplyHairstyle(QStringLiteral("/somewhere/else/3.png"));
    const Layer& hair = f.composition().hair();
    QCOMPARE(hair.image.size(), QSize(80, 90));
    QCOMPARE(hair.position, QPoint(7, 9));
    QVERIFY(!hair.visible);
    // Still two layers: the existing hair layer is reused, not added again.
    QCOMPARE(f.composition().layerCount(), 2);
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral(": 3")));
}

void TestTryOn::aMissingOrUndecodableHairstyleLeavesTheHairLayer()
{
    Fixture f;
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    const QImage before = f.composition().hair().image;
    const QString title = f.window->windowTitle();

    // A number with no file in the group throws Error, and so does a file that exists but holds no
    // picture, whose message names the file.
    QVERIFY_THROWS_EXCEPTION(Error, f.tryOn().ApplyHairstyle(QStringLiteral("9.PNG")));
    f.content.writeFile(QStringLiteral("Styles2/Long and Dark/4.PNG"), "not a picture");
    try {
        f.tryOn().ApplyHairstyle(QStringLiteral("4.PNG"));
        QFAIL("no error for an undecodable hairstyle");
    } catch (const Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("4.PNG")), qPrintable(error.message()));
    }
    // After both failures the image, title and number are still those of hairstyle 1, placed with
    // the photo.
    QCOMPARE(f.composition().hair().image, before);
    QCOMPARE(f.window->windowTitle(), title);
    QCOMPARE(f.tryOn().currentHairstyleNumber(), QStringLiteral("1"));
}

void TestTryOn::placePhotoFitsAWidePhoto_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("extraWidth"); // beyond the free width; -1: a 4000 x 3000 photo
    QTest::addColumn<bool>("fitted");
    // A photo exactly the free width keeps zoom 250; one pixel more brings fitting for JPEG and
    // PNG alike.
    QTest::newRow("exactly the free width") << "exact.jpg" << 0 << false;
    QTest::newRow("one pixel wider, JPEG") << "wider.jpg" << 1 << true;
    QTest::newRow("one pixel wider, PNG") << "wider.png" << 1 << true;
    QTest::newRow("narrow") << "narrow.png" << -200 << false;
    // extraWidth -1 selects a 4000 x 3000 photo in the test below; every other row is 301 pixels
    // tall.
    QTest::newRow("24 MP camera photo") << "camera.jpg" << -1 << true;
}

void TestTryOn::placePhotoFitsAWidePhoto()
{
    QFETCH(QString, name);
    QFETCH(int, extraWidth);
    QFETCH(bool, fitted);
    Fixture f;
    // The window is shown and exposed so the canvas has the real width and height that the fitted
    // zoom depends on.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    CanvasView* canvas = &f.window->assembly().canvas();
    // A zoom and an origin other than the defaults reveal what AbrirFoto1 resets: in every row the
    // origin returns to 0,0, and the zoom changes only in the fitted rows.
    canvas->setZoom(250);
    canvas->setViewOrigin(QPointF(30, 40));

    const int freeWidth = f.freeWidth();
    const QSize size = extraWidth == -1 ? QSize(4000, 3000) : QSize(freeWidth + extraWidth, 301);
    const QString path = f.content.addPhoto(name, size);
    f.dialogs.openPaths.push_back(path);
    f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    const Layer& photo = f.composition().photo();
    const QSize expected = imaging::fitToWidth(size, freeWidth);
    QCOMPARE(photo.image.size(), expected);
    QCOMPARE(photo.shownSize(), expected);
    QCOMPARE(f.tryOn().loadedPhotoSize(), expected);
    QCOMPARE(f.tryOn().currentPhotoPath(), path);
    QCOMPARE(canvas->viewOrigin(), QPointF(0, 0));
    if (fitted) {
        // The fitted zoom is the percentage at which the whole photo fits the canvas, the smaller
        // of the two ratios times 100: a 800 x 600 canvas and a 1000 x 400 photo give min(0.8,
        // 1.5) x 100 = 80.
        const double fit = std::min(double(canvas->width()) / expected.width(),
                                    double(canvas->height()) / expected.height()) * 100.0;
        QCOMPARE(canvas->zoom(), fit);
    } else {
        QCOMPARE(canvas->zoom(), 250.0);
    }
    // The first hairstyle at its own size (Open Photo sets the ratios to 1)
    // at the photo's top-left corner; move mode is on.
    QCOMPARE(f.composition().layerCount(), 2);
    QCOMPARE(f.composition().hair().shownSize(), QSize(41, 50));
    QCOMPARE(f.composition().hair().position, QPoint(0, 0));
    QCOMPARE(f.composition().hairWidthRatio(), 1.0);
    // Flip1 switches on once a hair layer exists; it is off before any photo in the next test.
    QVERIFY(f.window->assembly().actions().button(QStringLiteral("BT_SCROLL"))->isChecked());
    QVERIFY(f.window->assembly().actions().action(QStringLiteral("Flip1"))->isEnabled());
}

void TestTryOn::photoPickKeepsTheRatiosAndStartsTheHairAtTheOrigin()
{
    Fixture f;
    QVERIFY(!f.window->assembly().actions().action(QStringLiteral("Flip1"))->isEnabled());
    const QString first = f.content.addPhoto("first.jpg");
    emit f.window->assembly().photosPage().photoPicked(first); // the Photos page's pick
    QVERIFY(f.dialogs.errors.isEmpty());
    // Before any Open Photo the ratios are 0: the hairstyle at its own size.
    QCOMPARE(f.composition().hairWidthRatio(), 0.0);
    QCOMPARE(f.composition().hair().shownSize(), QSize(41, 50));
    QCOMPARE(f.tryOn().currentPhotoPath(), first);
    QVERIFY(f.window->assembly().actions().action(QStringLiteral("Flip1"))->isEnabled());

    // A shown size of 82 x 25 on the 41 x 50 hairstyle makes recomputeHairRatios store 82 / 41 = 2
    // and 25 / 50 = 0.5.
    f.composition().hair().position = QPoint(12, 5);
    f.composition().hair().shownWidth = 82;
    f.composition().hair().shownHeight = 25;
    f.composition().recomputeHairRatios();

    const QString second = f.content.addPhoto("second.jpg", QSize(50, 70));
    // A pick keeps those ratios and the shown size but moves the hair back to the photo's origin.
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, second);
    QCOMPARE(f.composition().hairWidthRatio(), 2.0);
    QCOMPARE(f.composition().hairHeightRatio(), 0.5);
    QCOMPARE(f.composition().hair().shownSize(), QSize(82, 25));
    QCOMPARE(f.composition().hair().position, QPoint(0, 0));
    QCOMPARE(f.composition().photo().image.size(), QSize(50, 70));
    QCOMPARE(f.tryOn().currentPhotoPath(), second);
}

void TestTryOn::aPhotoPickedBeforeTheFirstActivationGetsItsHairstyle()
{
    // The photos are listed when the window is created, the hairstyles at
    // its first activation; the click that activates the window may reach
    // the Photos page first.
    Fixture f(true, false);
    const QString photo = f.content.addPhoto("first.jpg");
    // The pick reaches TryOn before formActivate, yet the hair layer must already carry hairstyle
    // 1.
    emit f.window->assembly().photosPage().photoPicked(photo);
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.composition().hasHairLayer());
    QCOMPARE(f.tryOn().currentHairstyleNumber(), QStringLiteral("1"));

    // The later activation keeps that hair layer and lists all three hairstyles.
    f.window->formActivate();
    QVERIFY(f.composition().hasHairLayer());
    QCOMPARE(f.window->assembly().stylesPage().view()->count(), 3);
}

void TestTryOn::anUndecodablePhotoLeavesTheCanvas()
{
    Fixture f;
    const QString good = f.content.addPhoto("good.jpg");
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, good);
    f.composition().hair().position = QPoint(3, 4);
    const QImage photoBefore = f.composition().photo().image;

    // Eleven bytes that do not decode as a picture, saved under a .jpg name.
    f.content.writeFile(QStringLiteral("Photos/broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0garbage", 11));
    const QString broken = f.content.paths().photosFolder() + QStringLiteral("/broken.jpg");
    f.dialogs.openPaths.push_back(broken);
    f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();

    // AbrirFoto1 reports the failure once, and the composition and the TryOn state stay as the
    // earlier pick left them.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(QStringLiteral("broken.jpg")),
             qPrintable(f.dialogs.errors.first()));
    QCOMPARE(f.composition().photo().image, photoBefore);
    QCOMPARE(f.composition().layerCount(), 2);
    QCOMPARE(f.composition().hair().position, QPoint(3, 4));
    QCOMPARE(f.tryOn().currentPhotoPath(), good);
    QCOMPARE(f.composition().hairWidthRatio(), 0.0); // Open Photo's first steps did not run
}

void TestTryOn::aTruncatedPhotoIsRefusedOnEveryEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width"); // 0: twice the free width, decoded at a reduced scale
    QTest::addColumn<bool>("openPhoto"); // File > Open Photo, else a pick on the Photos page
    // Ten rows: five cut files, each reached both through AbrirFoto1 and through a Photos page
    // pick.
    for (bool openPhoto : {true, false}) {
        const char* entry = openPhoto ? "Open Photo" : "photo pick";
        QTest::addRow("%s, JPEG wider than the canvas", entry) << "wide.jpg" << 0 << openPhoto;
        QTest::addRow("%s, JPEG narrower than the canvas", entry) << "narrow.jpg" << 300 << openPhoto;
        QTest::addRow("%s, PNG", entry) << "cut.png" << 300 << openPhoto;
        QTest::addRow("%s, BMP", entry) << "cut.bmp" << 300 << openPhoto;
        QTest::addRow("%s, TIFF", entry) << "cut.tif" << 300 << openPhoto;
    }
}

void TestTryOn::aTruncatedPhotoIsRefusedOnEveryEntry()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, openPhoto);
    Fixture f;
    const QString good = f.content.addPhoto("good.jpg");
    // A good photo is placed first to compare against.
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, good);
    const QImage photoBefore = f.composition().photo().image;

    const QSize size(width > 0 ? width : 2 * f.freeWidth(), 400);
    const QString path = f.content.addPhoto(name, size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Halving the file cuts off its second part, so the start of the file still reads.
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    // A thumbnail may still show what could be read.
    if (name.endsWith(QStringLiteral(".jpg"))) {
        // A partial read with a minimum side of 90 must still give an image, so the refusal below
        // comes from the full read.
        imaging::ReadOptions thumbnail;
        thumbnail.minSide = 90;
        thumbnail.partial = true;
        QVERIFY(!imaging::readImage(path, thumbnail).isNull());
    }

    if (openPhoto) {
        f.dialogs.openPaths.push_back(path);
        f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    } else {
        emit f.window->assembly().photosPage().photoPicked(path);
    }
    // Whichever entry is used, there is one error naming the file, and the previous photo and path
    // survive.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(name), qPrintable(f.dialogs.errors.first()));
    QCOMPARE(f.composition().photo().image, photoBefore);
    QCOMPARE(f.tryOn().currentPhotoPath(), good);
}

void TestTryOn::anEmptyHairstyleListPlacesThePhotoAlone()
{
    // Without hairstyle files, placing a photo cannot add a hair layer.
    Fixture f(false);
    f.dialogs.openPaths.push_back(f.content.addPhoto("alone.jpg"));
    f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.composition().layerCount(), 1);
    QCOMPARE(f.composition().photo().image.size(), QSize(64, 48));
    // No composition: the commands that need one stay off, as activation derives them.
    QVERIFY(!f.window->assembly().actions().action(QStringLiteral("Flip1"))->isEnabled());
    // Called directly with no hair layer, showHairstyle and flip leave the layer count at one.
    f.tryOn().showHairstyle();
    f.tryOn().flip();
    QCOMPARE(f.composition().layerCount(), 1);
}

void TestTryOn::openPhotoCancelledOrMissingChangesNothing()
{
    Fixture f;
    QAction* open = f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"));
    // No path is queued, so the scripted dialog answers as a cancel, but the request is still
    // recorded.
    open->trigger(); // no path queued: cancelled
    QCOMPARE(f.dialogs.openRequests.size(), 1);
    const FileRequest request = f.dialogs.openRequests.first();
    QCOMPARE(request.folder, f.content.paths().photosFolder());
    QVERIFY(request.preview);
    QCOMPARE(request.nameFilters.first(),
             QStringLiteral("All graphics (*.jpg *.jpeg *.gif *.tif *.tiff *.png *.bmp *.ico *.heic "
                            "*.heif *.avif)"));
    // Eight name filters, led by the all graphics entry, opened on the Photos folder with a
    // preview.
    QCOMPARE(request.nameFilters.size(), 8);
    // Every pattern offered names a format the program reads.
    const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
    for (const QString& filter : request.nameFilters) {
        for (const QRegularExpressionMatch& m : pattern.globalMatch(filter))
            QVERIFY2(imaging::hasRegisteredExtension(QStringLiteral("x") + m.captured(1)),
                     qPrintable(filter));
    }
    QCOMPARE(f.composition().layerCount(), 1);
    QVERIFY(f.dialogs.messages.isEmpty());

    // Second attempt, through the BT_ABRIR button, with a queued path to a file that does not
    // exist.
    f.dialogs.openPaths.push_back(f.content.paths().photosFolder() + QStringLiteral("/none.jpg"));
    f.window->assembly().actions().button(QStringLiteral("BT_ABRIR"))->click();
    QCOMPARE(f.dialogs.openRequests.size(), 2);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Error);
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("File not found."));
    QCOMPARE(f.composition().layerCount(), 1);
    // No photo was placed in this test, so the current path and the ratios keep the values they
    // had.
    QCOMPARE(f.tryOn().currentPhotoPath(), QStringLiteral("LbFN"));
    QCOMPARE(f.composition().hairWidthRatio(), 0.0);
}

void TestTryOn::showAndHideSetTheLayerAttributes()
{
    Fixture f;
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    f.composition().hair().position = QPoint(5, 6);
    const QImage image = f.composition().hair().image;

    // Hiding does not remove the hair layer: it clears visible, sets locked and makes the photo
    // layer current.
    f.window->assembly().actions().action(QStringLiteral("ApagarCabelo1"))->trigger();
    const Composition& c = f.composition();
    QVERIFY(!c.hair().visible);
    QVERIFY(c.hair().locked);
    QVERIFY(!c.photo().locked);
    QCOMPARE(c.currentLayer(), int(Composition::kPhotoLayer));

    // Draw mode is switched on first so that Inserir1 can be seen to end in move mode.
    f.window->assembly().actions().button(QStringLiteral("BT_DRAW"))->setChecked(true);
    f.window->assembly().actions().action(QStringLiteral("Inserir1"))->trigger();
    QVERIFY(c.hair().visible);
    QVERIFY(!c.hair().locked);
    // Show Hairstyle locks the photo, and its last step, move mode, unlocks it again.
    QVERIFY(!c.photo().locked);
    QCOMPARE(c.currentLayer(), int(Composition::kHairLayer));
    QVERIFY(f.window->assembly().actions().button(QStringLiteral("BT_SCROLL"))->isChecked());
    // The image and the position survive the hide and show round trip.
    QCOMPARE(c.hair().image, image);
    QCOMPARE(c.hair().position, QPoint(5, 6));
}

void TestTryOn::flipMirrorsTheHairOnlyWhenItIsCurrent()
{
    Fixture f;
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    // The shown width of 30 must survive flipping: only the pixels are mirrored.
    f.composition().hair().shownWidth = 30;
    const QImage original = f.composition().hair().image;
    QAction* flip = f.window->assembly().actions().action(QStringLiteral("Flip1"));

    // Each trigger mirrors the image and refreshes the snapshot; a second trigger brings back the
    // original pixels.
    flip->trigger();
    QCOMPARE(f.composition().hair().image, imaging::mirrorHorizontal(original));
    QVERIFY(f.composition().hair().image != original);
    QCOMPARE(f.composition().hairSnapshot(), f.composition().hair().image);
    QCOMPARE(f.composition().hair().shownWidth, 30);
    flip->trigger();
    QCOMPARE(f.composition().hair().image, original);

    // Once hidden, the hair is no longer current, and Flip1 leaves its image alone.
    f.window->assembly().actions().action(QStringLiteral("ApagarCabelo1"))->trigger();
    flip->trigger();
    QCOMPARE(f.composition().hair().image, original);
}

void TestTryOn::pickingAHairstyleBeforeAPhotoWarns()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The page at index 1 is brought forward so the styles view is on screen for the click.
    f.window->assembly().pages().setCurrentIndex(1);
    ThumbnailView* view = f.window->assembly().stylesPage().view();
    QCOMPARE(view->count(), 3);
    // Without a photo the click only warns: one warning, no hair layer, and the clicked cell stays
    // selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1).center());
    QCOMPARE(f.dialogs.messageTexts(),
             QStringList{QStringLiteral("First click on a photo, then choose a hairstyle!")});
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Warning);
    QCOMPARE(f.composition().layerCount(), 1);
    QVERIFY(view->isSelected(1));
}

void TestTryOn::pickingAHairstyleAppliesIt()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.dialogs.openPaths.push_back(f.content.addPhoto("a.jpg"));
    f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    // 82 is twice hairstyle 1's width of 41, so recomputeHairRatios gives a width ratio of 2; the
    // height ratio stays 1 from AbrirFoto1.
    f.composition().hair().shownWidth = 82; // twice the width of hairstyle 1
    f.composition().recomputeHairRatios();

    f.window->assembly().pages().setCurrentIndex(1);
    ThumbnailView* view = f.window->assembly().stylesPage().view();
    // Cell 2 is hairstyle 3 at 80 x 90, shown at 80 x 2 = 160 by 90 x 1 = 90.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2).center());
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.composition().hair().image.size(), QSize(80, 90));
    QCOMPARE(f.composition().hair().shownSize(), QSize(160, 90));
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral(" - Styles2 - Long and Dark: 3")));
    // The keys pick the neighbour as a click would.
    QTest::keyClick(view, Qt::Key_Left);
    // From hairstyle 3, the Left key selects and applies hairstyle 2.
    QCOMPARE(f.tryOn().currentHairstyleNumber(), QStringLiteral("2"));
}

void TestTryOn::aHairstylePickedAfterAFailedFirstOneLandsOnThePhoto()
{
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The first hairstyle of the list is damaged after the list was made.
    QFile first(f.hairstyle(1));
    // Overwriting the file after the fixture listed it leaves the list's first entry unreadable.
    QVERIFY(first.open(QIODevice::WriteOnly | QIODevice::Truncate));
    first.write("not a picture");
    first.close();
    f.dialogs.openPaths.push_back(f.content.addPhoto("a.jpg"));
    f.window->assembly().actions().action(QStringLiteral("AbrirFoto1"))->trigger();
    // AbrirFoto1 reports one error and ends with only the photo layer.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.composition().layerCount(), 1);

    f.window->assembly().pages().setCurrentIndex(1);
    ThumbnailView* view = f.window->assembly().stylesPage().view();
    // Picking hairstyle 3 then adds the hair layer over the photo already placed, with no warning
    // about a missing photo.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2).center());
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messageTexts().join('\n')));
    QCOMPARE(f.composition().layerCount(), 2);
    QCOMPARE(f.composition().hair().image.size(), QSize(80, 90));
    QCOMPARE(f.composition().photo().image.size(), QSize(64, 48));
}

void TestTryOn::sideViewBoxIsUntickedOutsideStyles6()
{
    Fixture f;
    QCheckBox* side = f.window->assembly().stylesPage().sideViewBox();
    QVERIFY(side->isChecked()); // ticked at start
    // A photo placed while the current group is Styles2 unticks the box, even though a Styles6
    // hairstyle now exists.
    f.content.addHairstyle(QStringLiteral("Styles6"), kType, 1);
    f.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, f.content.addPhoto("a.jpg"));
    QVERIFY(!side->isChecked());

    // After re-ticking the box, switching the state's group makes ApplyHairstyle read hairstyle 1
    // from Styles6.
    side->setChecked(true);
    f.window->assembly().state().currentStyleGroup = QStringLiteral("Styles6");
    f.tryOn().ApplyHairstyle(QStringLiteral("1.PNG"));
    QVERIFY(side->isChecked()); // Styles6 without a side picture: left as it was
}

QTEST_MAIN(TestTryOn)
#include "tst_tryon.moc"
