/*
 * Checks the before/after view as a user meets it in the main window. Fixture builds a MainWindow
 * over temporary content with default settings and scripted dialogs. placeComposition then gives
 * it a 200 x 100 photo and a 160 x 60 hair layer at (20, 20), shown at 100 % from the view origin,
 * so a view pixel is the photo pixel at the same place. Tests trigger BeforeAfter1,
 * SaveBeforeAfter1 and a Shift-click on BT_GALLERY, and they drive the divider with QTest mouse
 * events. They compare grabbed pixels and written files, and they check that layerState stays as
 * it was.
 */
#include "app/MainWindow.h"
#include "canvas/BeforeAfterPaint.h"
#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryPage.h"
#include "imaging/ImageIO.h"
#include "library/ThumbnailView.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// Two distinct opaque colours; grabs are converted to RGB32, so pixels compare exactly against
// them.
constexpr QRgb kPhoto = 0xff3c5a78;
constexpr QRgb kHair = 0xffb4285a;

// A 200 x 100 photo of one colour and an opaque 160 x 60 hair layer of
// another at (20, 20), shown at 100 % from the photo's corner.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        content.writeDefaultSettings();
        window = std::make_unique<MainWindow>(content.paths(), dialogs);
        window->formActivate();
    }

    void placeComposition()
    {
        Composition& c = composition();
        QImage photo(200, 100, QImage::Format_RGB32);
        photo.fill(kPhoto);
        c.photo().image = photo;
        c.addHairLayer();
        QImage hair(160, 60, QImage::Format_ARGB32);
        hair.fill(kHair);
        c.hair().image = hair;
        c.hair().position = QPoint(20, 20);
        // Hair is made current and both layers get snapshots, so layerState has snapshots to
        // compare and the view can be shown to leave them alone.
        c.setCurrentLayer(Composition::kHairLayer);
        c.takeSnapshot(Composition::kPhotoLayer);
        c.takeSnapshot(Composition::kHairLayer);
        // Listeners learn of the new layers here; after this and formActivate, BeforeAfter1 and
        // SaveBeforeAfter1 are enabled, as commandNeedsAComposition checks.
        c.notifyChanged();
        window->formActivate();
        CanvasView& view = canvas();
        // At zoom 100 with origin (0, 0) the photo covers view x 0 to 199 and y 0 to 99, and the
        // hair x 20 to 179 and y 20 to 79; the tests' coordinates rely on this.
        view.resize(400, 300);
        view.setZoom(100);
        view.setViewOrigin(QPointF(0, 0));
    }

    Composition& composition() { return window->assembly().composition(); }
    CanvasView& canvas() { return *&window->assembly().canvas(); }
    QAction& command(const char* name) { return *window->assembly().actions().action(QLatin1String(name)); }
    // grab renders the widget's current painting; RGB32 drops alpha so pixels match the constants.
    QImage drawn() { return canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Layers, snapshots and what is current: all that the view must not touch.
    QList<QImage> layerState()
    {
        Composition& c = composition();
        return {c.photo().image, c.hair().image, c.photoSnapshot(), c.hairSnapshot()};
    }
};

} // namespace

class TestBeforeAfterView : public QObject {
    Q_OBJECT
private slots:
    void commandNeedsAComposition();
    void photoLeftOfTheDividerCompositionRight();
    void draggingMovesTheDividerAndNothingElse();
    void viewEnds_data();
    void viewEnds();
    void losingTheHairLayerEndsTheView();
    void saveWritesThePhotoBesideTheComposition_data();
    void saveWritesThePhotoBesideTheComposition();
    void shiftAddToGalleryWritesAPictureWithoutLayerFile();
    void shiftAddToGalleryWithoutFolderSaysSo();
};

void TestBeforeAfterView::commandNeedsAComposition()
{
    Fixture f;
    // Before placeComposition the command and its button are disabled, and F6 is already the
    // command's shortcut.
    QVERIFY(!f.command("BeforeAfter1").isEnabled());
    QVERIFY(!f.window->assembly().actions().button(QStringLiteral("BT_BEFOREAFTER"))->isEnabled());
    QCOMPARE(f.command("BeforeAfter1").shortcut(), QKeySequence(Qt::Key_F6));
    f.placeComposition();
    QVERIFY(f.command("BeforeAfter1").isEnabled());
    QVERIFY(f.command("SaveBeforeAfter1").isEnabled());
}

void TestBeforeAfterView::photoLeftOfTheDividerCompositionRight()
{
    Fixture f;
    f.placeComposition();
    QCOMPARE(f.drawn().pixel(60, 50), kHair);
    f.command("BeforeAfter1").trigger();
    QVERIFY(f.canvas().beforeAfterShown());
    QVERIFY(f.command("BeforeAfter1").isChecked());
    QVERIFY(f.window->assembly().actions().button(QStringLiteral("BT_BEFOREAFTER"))->isChecked());
    // The divider starts at half the photo's width of 200.
    QCOMPARE(f.canvas().dividerViewX(), 100); // the middle of the photo
    const QImage shown = f.drawn();
    QCOMPARE(shown.pixel(60, 50), kPhoto);
    // Just beyond the grip's reach on either side, at y 30 inside the hair: the left shows the
    // photo alone, the right shows the hair.
    QCOMPARE(shown.pixel(100 - kDividerGrip - 8, 30), kPhoto);
    QCOMPARE(shown.pixel(100 + kDividerGrip + 8, 30), kHair);
    QCOMPARE(shown.pixel(170, 70), kHair);
    // (190, 90) is below and right of the hair, which ends at x 179 and y 79, so the photo shows
    // even right of the divider.
    QCOMPARE(shown.pixel(190, 90), kPhoto); // right of the divider, beyond the hair
}

void TestBeforeAfterView::draggingMovesTheDividerAndNothingElse()
{
    Fixture f;
    f.placeComposition();
    const QList<QImage> before = f.layerState();
    const QPoint hairAt = f.composition().hair().position;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.command("BeforeAfter1").trigger();
    CanvasView& view = f.canvas();

    // A drag on the hair away from the divider moves nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&view, QPoint(80, 70));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, 70));
    // A press 50 pixels left of the divider at 100 moves neither the divider nor, as layerState
    // shows later, the hair; the cursor stays an arrow rather than a tool cursor.
    QCOMPARE(view.dividerViewX(), 100);
    QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);

    // 3 pixels from the divider is near enough for the horizontal-resize cursor and for a press to
    // take the divider.
    QTest::mouseMove(&view, QPoint(103, 50));
    QCOMPARE(view.cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(103, 50));
    QTest::mouseMove(&view, QPoint(120, 52));
    QTest::mouseMove(&view, QPoint(153, 55));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(153, 55));
    // The divider ends at the release x, 153, not at 100 plus the 50 the pointer travelled from
    // 103, so it follows the pointer's position.
    QCOMPARE(view.dividerViewX(), 153);
    const QImage shown = f.drawn();
    QCOMPARE(shown.pixel(140, 50), kPhoto);
    QCOMPARE(shown.pixel(170, 50), kHair);

    // Neither the divider drag nor the earlier drag on the hair changed any layer, snapshot, hair
    // position or the current layer.
    QCOMPARE(f.layerState(), before);
    QCOMPARE(f.composition().hair().position, hairAt);
    QCOMPARE(f.composition().currentLayer(), int(Composition::kHairLayer));
}

void TestBeforeAfterView::viewEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F6 again") << QStringLiteral("F6");
    QTest::newRow("Esc") << QStringLiteral("Esc");
    QTest::newRow("haircut button") << QStringLiteral("BT_DRAW");
    QTest::newRow("move button") << QStringLiteral("BT_SCROLL");
    QTest::newRow("zoom button") << QStringLiteral("BT_ZOOM");
    QTest::newRow("Retouch menu") << QStringLiteral("Manchar1");
}

void TestBeforeAfterView::viewEnds()
{
    QFETCH(QString, how);
    Fixture f;
    f.placeComposition();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const Qt::CursorShape toolCursor = f.canvas().cursor().shape();
    f.command("BeforeAfter1").trigger();
    QVERIFY(f.canvas().beforeAfterShown());
    if (how == QLatin1String("F6")) {
        f.command("BeforeAfter1").trigger();
    } else if (how == QLatin1String("Esc")) {
        // keyClick on the window goes to its focus, so the window is made active first.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_Escape);
    } else if (how.startsWith(QLatin1String("BT_"))) {
        f.window->assembly().actions().button(how)->click();
    } else {
        f.window->assembly().actions().action(how)->trigger();
    }
    QVERIFY(!f.canvas().beforeAfterShown());
    QVERIFY(!f.command("BeforeAfter1").isChecked());
    QVERIFY(!f.window->assembly().actions().button(QStringLiteral("BT_BEFOREAFTER"))->isChecked());
    QCOMPARE(f.drawn().pixel(60, 50), kHair);
    // F6 and Esc give back the tool cursor held before the view; a tool button sets its own tool's
    // cursor, so only a leftover arrow is ruled out.
    if (how == QLatin1String("F6") || how == QLatin1String("Esc"))
        QCOMPARE(f.canvas().cursor().shape(), toolCursor);
    else
        QVERIFY(f.canvas().cursor().shape() != Qt::ArrowCursor);
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestBeforeAfterView::losingTheHairLayerEndsTheView()
{
    Fixture f;
    f.placeComposition();
    f.command("BeforeAfter1").trigger();
    // Removing the hair layer and notifying is enough to end the view and uncheck the command,
    // with no user action.
    f.composition().removeHairLayer();
    f.composition().notifyChanged();
    QVERIFY(!f.canvas().beforeAfterShown());
    QVERIFY(!f.command("BeforeAfter1").isChecked());
}

void TestBeforeAfterView::saveWritesThePhotoBesideTheComposition_data()
{
    QTest::addColumn<QString>("name");
    // PNG and BMP keep the colours exactly; JPEG may shift each channel by up to 12.
    QTest::addColumn<bool>("exact");
    QTest::newRow("png") << QStringLiteral("ba.png") << true;
    QTest::newRow("bmp") << QStringLiteral("ba.bmp") << true;
    QTest::newRow("jpeg") << QStringLiteral("ba.jpg") << false;
}

void TestBeforeAfterView::saveWritesThePhotoBesideTheComposition()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    Fixture f;
    f.placeComposition();
    const QList<QImage> before = f.layerState();
    const QString path = f.content.root() + QStringLiteral("/") + name;
    SaveChoice choice;
    choice.path = path;
    // The scripted dialogs answer the coming save request with this path; saveRequests records the
    // request and its caption.
    f.dialogs.saveChoices.push_back(choice);
    f.command("SaveBeforeAfter1").trigger();
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    QCOMPARE(f.dialogs.saveRequests.first().caption, QStringLiteral("Save Before/After..."));

    const QImage picture = imaging::readImage(path);
    // The 200 x 100 photo twice, side by side.
    QCOMPARE(picture.size(), QSize(400, 100));
    const auto near = [exact](QRgb a, QRgb b) {
        const int tolerance = exact ? 0 : 12;
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    QVERIFY(near(picture.pixel(100, 50), kPhoto));      // before: the photo alone
    QVERIFY(near(picture.pixel(300, 50), kHair));       // after: the hair over it
    // x 205 is x 5 of the after half, left of the hair that starts at 20.
    QVERIFY(near(picture.pixel(200 + 5, 5), kPhoto));   // after, outside the hair
    QCOMPARE(f.layerState(), before);
}

void TestBeforeAfterView::shiftAddToGalleryWritesAPictureWithoutLayerFile()
{
    Fixture f;
    // The person folder must exist before fillPersonList reads the gallery folder, so that Ana can
    // be chosen as the open person.
    QVERIFY(QDir().mkpath(f.content.paths().galleryFolder() + QStringLiteral("/Ana")));
    GalleryPage& gallery = *&f.window->assembly().galleryPage();
    gallery.fillPersonList(f.content.paths().galleryFolder());
    gallery.personList()->setCurrentIndex(gallery.personList()->findText(QStringLiteral("Ana")));
    QCOMPARE(gallery.openPerson(), QStringLiteral("Ana"));
    f.placeComposition();
    const QImage expected = beforeAfterPicture(f.composition());

    // With Shift held, BT_GALLERY writes the before/after picture as the next numbered PNG in the
    // open person's folder, with no .lyr beside it.
    QTest::mouseClick(f.window->assembly().actions().button(QStringLiteral("BT_GALLERY")), Qt::LeftButton,
                      Qt::ShiftModifier);
    QVERIFY(f.dialogs.errors.isEmpty());
    const QString folder = f.content.paths().galleryFolder() + QStringLiteral("/Ana/");
    QVERIFY(QFile::exists(folder + QStringLiteral("1.png")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("1.lyr")));
    QCOMPARE(imaging::readImage(folder + QStringLiteral("1.png")).convertToFormat(QImage::Format_RGB32),
             expected);
    QCOMPARE(gallery.view()->count(), 1);

    // A second one takes the next number; the first stays.
    QTest::mouseClick(f.window->assembly().actions().button(QStringLiteral("BT_GALLERY")), Qt::LeftButton,
                      Qt::ShiftModifier);
    QVERIFY(QFile::exists(folder + QStringLiteral("2.png")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("2.lyr")));

    // It reopens as a photo, without a hair layer.
    f.window->assembly().galleryController().reopenItem(0);
    QCOMPARE(f.composition().photo().image.size(), expected.size());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestBeforeAfterView::shiftAddToGalleryWithoutFolderSaysSo()
{
    Fixture f;
    f.placeComposition();
    QTest::mouseClick(f.window->assembly().actions().button(QStringLiteral("BT_GALLERY")), Qt::LeftButton,
                      Qt::ShiftModifier);
    // Without an open person the Shift-click shows exactly one message and writes no file at the
    // gallery folder's top level.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("First open or create a folder in the Gallery tab!"));
    QVERIFY(QDir(f.content.paths().galleryFolder()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TestBeforeAfterView)
#include "tst_beforeafterview.moc"
