/*
 * Checks how the side-view window follows the try-on: which hairstyles show a side picture, how
 * the Styles page's tick box and the window stay in step, and what is reported when a picture
 * cannot be loaded. Each test builds a Fixture, which writes settings, hairstyles and side
 * pictures into temporary content. It then starts a WorkspaceHost on that content and joins a
 * SideViewController to the box, the try-on and a SideViewWindow; a PanelMaximizer is there so
 * maximising can be tried too. Tests place a photo, apply hairstyles by number and inspect the
 * window, the box, and the messages and errors gathered by ScriptedDialogs.
 */
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "imaging/ImageIO.h"
#include "library/PanelMaximizer.h"
#include "library/StylesPage.h"
#include "sideview/SideViewController.h"
#include "sideview/SideViewWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// The hairstyle type used for every hairstyle and side picture, and the text before ": " in the
// window titles the tests expect.
const QString kType = QStringLiteral("Long and Dark");

// Styles6 hairstyles 1 to 3 and 7 of "Long and Dark", side pictures for 7
// and 2 only (of different sizes), a Styles2 hairstyle 1, and the side
// view on a workspace on the Styles6 list, with its window and the panel's
// maximise command beside it.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<SideViewController> sideView;
    std::unique_ptr<PanelMaximizer> maximizer;
    std::unique_ptr<SideViewWindow> side;

    // The settings select the Styles6 group of kType, so apply(n) lays Styles6 hairstyle n until
    // chooseGroup changes the group. h.start() runs only after the controller, the maximiser and
    // the window are all joined.
    Fixture()
    {
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"),
                               QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=Styles6"),
                               QStringLiteral("TypeButton=") + kType,
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        // Hairstyle 3 exists but has no side picture, which
        // aHairstyleWithoutSidePictureChangesNothing and tickingWithoutSidePictureReportsTheFile
        // rely on.
        for (int number : {1, 2, 3, 7})
            content.addHairstyle(QStringLiteral("Styles6"), kType, number);
        content.addHairstyle(QStringLiteral("Styles2"), kType, 1);
        // The two pictures differ in size, 30 by 44 and 50 by 36, so a test can tell from the
        // window size which one is showing.
        addSidePicture(7, QSize(30, 44));
        addSidePicture(2, QSize(50, 36));
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        sideView = std::make_unique<SideViewController>(h.context(), *box(), h.tryOn());
        maximizer = std::make_unique<PanelMaximizer>(
            h.context(), h.canvas(), h.pages(), h.photosPage(),
            h.stylesPage(), h.galleryPage(), h.previewPage());
        side = std::make_unique<SideViewWindow>();
        sideView->setWindow(side.get());
        h.start();
    }

    // The fill colour depends on the number (red 140 for 7, red 40 for 2), so the two images also
    // differ in content. The file goes where sidePictureFile points for this type and number.
    void addSidePicture(int number, QSize size) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(20 * number, 90, 160));
        imaging::writeImage(content.paths().sidePictureFile(kType, number), picture);
    }
    // The box belongs to the Styles page, so each call fetches it through the host.
    QCheckBox* box() const { return host->stylesPage().sideViewBox(); }
    void placePhoto() const
    {
        // The side view does nothing until a photo is placed; tickingBeforeAPhotoOnlyChangesTheBox
        // shows the box alone toggling.
        host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, content.addPhoto("client.jpg"));
    }
    void chooseGroup(const QString& group) const { host->selectStyles(group, kType); }
    // Hairstyles are named by number plus ".png", so 7 gives "7.png".
    void apply(int number) const
    {
        host->tryOn().ApplyHairstyle(QString::number(number) + QStringLiteral(".png"));
    }
};

} // namespace

class TestSideView : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned();
    void aStyles6HairstyleWithASidePictureShowsIt();
    void anotherGroupHidesItAndTickingWarns();
    void untickedBoxIsTickedAgainByTheNextSidePicture();
    void aHairstyleWithoutSidePictureChangesNothing();
    void tickingWithoutSidePictureReportsTheFile();
    void tickingBeforeAPhotoOnlyChangesTheBox();
    void closingUnticksTheBox_data();
    void closingUnticksTheBox();
};

// Checks a bare window without a fixture. It starts hidden, stays on top, has only a close button,
// does not quit the app when closed, and sits at (679, 98). Its size comes from designedClientSize
// for the screen's logical DPI: 96 gives 222 by 318, and 120 gives 277 by 398.
void TestSideView::windowAsDesigned()
{
    SideViewWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("TF_SIDE"));
    QVERIFY(!window.isVisible());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window.pos(), QPoint(679, 98));
    QCOMPARE(SideViewWindow::designedClientSize(120), QSize(277, 398));
    QCOMPARE(SideViewWindow::designedClientSize(96), QSize(222, 318));
    // A fixed border: the client size cannot be dragged.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.size(), SideViewWindow::designedClientSize(window.screen()->logicalDotsPerInch()));
    QVERIFY(window.findChild<SidePictureView*>(QStringLiteral("Image6b")));
}

// Applying 7 shows the window at that picture's own size, with the box ticked and no dialogs.
// Applying 2 then switches the title and size to picture 2.
void TestSideView::aStyles6HairstyleWithASidePictureShowsIt()
{
    Fixture f;
    f.placePhoto();
    f.apply(7);
    QVERIFY(f.side->isVisible());
    QVERIFY(f.box()->isChecked());
    QCOMPARE(f.side->windowTitle(), QStringLiteral("Long and Dark: 7"));
    QCOMPARE(f.side->size(), QSize(30, 44));
    QCOMPARE(f.side->pictureView()->picture(),
             imaging::readImage(f.content.paths().sidePictureFile(kType, 7)));
    // The hairstyle itself was laid as usual.
    QCOMPARE(f.host->composition().hairSnapshot(), f.host->composition().hair().image);
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());

    f.apply(2);
    QCOMPARE(f.side->windowTitle(), QStringLiteral("Long and Dark: 2"));
    QCOMPARE(f.side->size(), QSize(50, 36));
}

// Leaving Styles6 hides the window and unticks the box. Ticking by hand afterwards keeps the box
// ticked but shows only one warning, never the window.
void TestSideView::anotherGroupHidesItAndTickingWarns()
{
    Fixture f;
    f.placePhoto();
    f.apply(7);
    f.chooseGroup(QStringLiteral("Styles2"));
    f.apply(1);
    QVERIFY(!f.side->isVisible());
    QVERIFY(!f.box()->isChecked());

    f.box()->click();
    QVERIFY(f.box()->isChecked());
    QVERIFY(!f.side->isVisible());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].kind, MessageKind::Warning);
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("Only Styles 6 have side view!"));
}

// After the user unticks, the next hairstyle that has a side picture ticks the box again and shows
// the window, without errors.
void TestSideView::untickedBoxIsTickedAgainByTheNextSidePicture()
{
    Fixture f;
    f.placePhoto();
    f.apply(7);
    f.box()->click();
    QVERIFY(!f.box()->isChecked());
    QVERIFY(!f.side->isVisible());

    f.apply(2);
    QVERIFY(f.box()->isChecked());
    QVERIFY(f.side->isVisible());
    QCOMPARE(f.side->windowTitle(), QStringLiteral("Long and Dark: 2"));
    QVERIFY(f.dialogs.errors.isEmpty());

    // Ticking by hand shows the current side picture in a window that keeps its size.
    f.box()->click();
    f.side->setClientSize(QSize(90, 90));
    f.box()->click();
    QVERIFY(f.side->isVisible());
    QCOMPARE(f.side->size(), QSize(90, 90));
    QCOMPARE(f.side->pictureView()->picture().size(), QSize(50, 36));
    QCOMPARE(f.side->windowTitle(), QStringLiteral("Long and Dark: 2"));
}

// Hairstyle 3 has no side picture, so the window keeps showing picture 7 at its size and the box
// stays ticked.
void TestSideView::aHairstyleWithoutSidePictureChangesNothing()
{
    Fixture f;
    f.placePhoto(); // hairstyle 1 has no side picture: the window stays hidden
    QVERIFY(!f.side->isVisible());
    QVERIFY(f.box()->isChecked());
    f.apply(7);
    f.apply(3);
    QVERIFY(f.side->isVisible());
    QVERIFY(f.box()->isChecked());
    QCOMPARE(f.side->windowTitle(), QStringLiteral("Long and Dark: 7"));
    QCOMPARE(f.side->size(), QSize(30, 44));
}

// The current hairstyle, 3, has no side picture. Ticking keeps the box ticked, leaves the window
// hidden, and reports one error naming the file that was looked for.
void TestSideView::tickingWithoutSidePictureReportsTheFile()
{
    Fixture f;
    f.placePhoto();
    f.box()->click(); // unticked: hidden
    f.apply(3);
    f.box()->click();
    QVERIFY(f.box()->isChecked());
    QVERIFY(!f.side->isVisible());
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                             .arg(f.content.paths().sidePictureFile(kType, 3))});

    // A side picture that is not a JPEG is reported too, and nothing shows.
    f.content.writeFile(QStringLiteral("Styles6b/Long and Dark/3.JPG"), "not a picture");
    // The first click unticks the box; the second ticks it and tries the unreadable file, taking
    // the error count from 1 to 2.
    f.box()->click();
    f.box()->click();
    QCOMPARE(f.dialogs.errors.size(), 2);
    QVERIFY(!f.side->isVisible());
    // During the hairstyle's own update it is reported and the hairstyle is still laid.
    f.apply(3);
    QCOMPARE(f.dialogs.errors.size(), 3);
    QCOMPARE(f.host->tryOn().currentHairstyleNumber(), QStringLiteral("3"));
    QCOMPARE(f.host->composition().hairSnapshot(), f.host->composition().hair().image);
}

// With no photo placed, no side picture is looked up, so the box toggles with no window, message
// or error.
void TestSideView::tickingBeforeAPhotoOnlyChangesTheBox()
{
    Fixture f;
    f.box()->click();
    f.box()->click();
    QVERIFY(f.box()->isChecked());
    QVERIFY(!f.side->isVisible());
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestSideView::closingUnticksTheBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("its close box") << "close";
    QTest::newRow("Hide Hairstyle") << "hide";
    QTest::newRow("maximising the panel") << "maximize";
}

// Each way of hiding the window (its close box, Hide Hairstyle, maximising the panel) must also
// untick the box, so a ticked box never sits beside a hidden window.
void TestSideView::closingUnticksTheBox()
{
    QFETCH(QString, how);
    Fixture f;
    f.placePhoto();
    f.apply(7);
    QVERIFY(f.side->isVisible());
    if (how == QLatin1String("close"))
        f.side->close();
    else if (how == QLatin1String("hide"))
        f.host->tryOn().hideHairstyle();
    else
        f.maximizer->toggle();
    QVERIFY(!f.side->isVisible());
    QVERIFY(!f.box()->isChecked());

    // Show Hairstyle brings the window back only while the box is ticked.
    if (how == QLatin1String("hide")) {
        f.host->tryOn().showHairstyle();
        QVERIFY(!f.side->isVisible());
        f.box()->click();
        QVERIFY(f.side->isVisible());
    }
}

QTEST_MAIN(TestSideView)
#include "tst_sideview.moc"
