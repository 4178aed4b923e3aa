/*
 * Checks the panel maximiser, which switches the library's four thumbnail pages between a narrow
 * panel beside the canvas and a panel that fills the window. A fixture writes settings into
 * temporary content, builds a workspace host with scripted dialogs, attaches a PanelMaximizer to
 * the host's canvas and pages, and then starts the host. Tests reach each page's maximise button,
 * size spin and thumbnail view by one shared page index. They cover the column count function and
 * what maximising and restoring do to the canvas, views, spins and tool tips. They also cover how
 * the maximised cell size comes from the ThumbsSize setting and how a spin resizes one view.
 */
#include "canvas/CanvasView.h"
#include "gallery/GalleryPage.h"
#include "library/PanelMaximizer.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "previews/PreviewPage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/PageControl.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// Object names of the four pages' maximise buttons, indexed like view(): photos, styles, gallery,
// preview.
const char* const kButtons[] = {"BTMAX1", "BTMAX2", "BTMAX3", "BTMAX4"};
// Object names of the four pages' size spins, in the same page order as kButtons.
const char* const kSpins[] = {"jvSpinEdit1", "jvSpinEdit2", "jvSpinEdit3", "JvSpinEdit4"};

// The panel's maximise commands on a workspace host, its start values taken.
struct Fixture {
    // Declared first, so it is destroyed last, after the host that was built on its paths.
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    // Created with new and left to the window as its parent, so the fixture never deletes it.
    PanelMaximizer* maximizer = nullptr;

    // Extra lines are appended after the defaults. The ThumbsSize and Language defaults are added
    // only when the caller gives none, so {"ThumbsSize=120"} writes no ThumbsSize=185 and the
    // test's value is the only one.
    explicit Fixture(const QStringList& settings = {})
    {
        QStringList lines{QStringLiteral("Version=1.0"), QStringLiteral("PercColorMix=30"),
                          QStringLiteral("IntensityMakeUp=5"), QStringLiteral("StylesButton=Styles7"),
                          QStringLiteral("TypeButton=Short and Light"), QStringLiteral("AutoTime=2"),
                          QStringLiteral("SalonName=Test Salon")};
        bool size = false, language = false;
        for (const QString& line : settings) {
            size = size || line.startsWith(QLatin1String("ThumbsSize="));
            language = language || line.startsWith(QLatin1String("Language="));
        }
        if (!size)
            lines.append(QStringLiteral("ThumbsSize=185"));
        if (!language)
            lines.append(QStringLiteral("Language=EN"));
        content.writeSettings(lines + settings);
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        // A child of the window, as the program makes it.
        maximizer = new PanelMaximizer(h.context(), h.canvas(), h.pages(),
                                       h.photosPage(), h.stylesPage(), h.galleryPage(),
                                       h.previewPage());
        // The host is started only after the maximiser has been attached to its canvas and pages.
        h.start();
    }
    QWidget& window() const { return host->window(); }
    QToolButton* button(int page) const { return window().findChild<QToolButton*>(QLatin1String(kButtons[page])); }
    QSpinBox* spin(int page) const { return window().findChild<QSpinBox*>(QLatin1String(kSpins[page])); }
    // Views are gathered in the page order of kButtons and kSpins, so index 2 is the gallery's
    // view; valid indexes are 0 to 3.
    ThumbnailView* view(int page) const
    {
        WorkspaceHost& h = *host;
        const QList<ThumbnailView*> views{h.photosPage().view(), h.stylesPage().view(),
                                          h.galleryPage().view(), h.previewPage().view()};
        return views.at(page);
    }
};

} // namespace

class PanelMaximizerTest : public QObject {
    Q_OBJECT
private slots:
    void columnsFor_data();
    void columnsFor();
    void maximizeFillsWindowAndRestoreDocks();
    void maximizedSizeFromSetting_data();
    void maximizedSizeFromSetting();
    void spinSizesItsViewOnlyWhileMaximized();
    void spinAtZeroLeavesView();
    void hints_data();
    void hints();
};

// Rows pin columnsFor's result for a window width and a cell size; a zero size must give zero
// columns.
void PanelMaximizerTest::columnsFor_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("columns");
    QTest::newRow("window 1024, 185") << 1024 << 185 << 5;  // 5.54 -> 6
    QTest::newRow("half rounds down to even") << 1000 << 400 << 1; // 2.5 -> 2
    QTest::newRow("half rounds up to even") << 1400 << 400 << 3;   // 3.5 -> 4
    QTest::newRow("wider than the window") << 600 << 500 << 0;
    QTest::newRow("size 0 has none") << 1024 << 0 << 0;
}

void PanelMaximizerTest::columnsFor()
{
    QFETCH(int, width);
    QFETCH(int, size);
    QFETCH(int, columns);
    QCOMPARE(PanelMaximizer::columnsFor(width, size), columns);
}

// One toggle cycle driven through the buttons: one page's button maximises, another page's button
// restores, and each change is counted once on maximizedChanged.
void PanelMaximizerTest::maximizeFillsWindowAndRestoreDocks()
{
    Fixture f;
    QVERIFY(f.maximizer);
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    // Added after the host started, so view 0 lists it only if maximising re-lists the folder,
    // which is checked below.
    f.content.addPhoto(QStringLiteral("anna.jpg"));
    QSignalSpy changes(f.maximizer, &PanelMaximizer::maximizedChanged);

    f.button(2)->click(); // the Gallery page's button maximises the whole panel
    QVERIFY(f.maximizer->isMaximized());
    QVERIFY(f.host->state().panelMaximized);
    QCOMPARE(changes.count(), 1);
    QVERIFY(f.host->canvas().isHidden());
    QVERIFY(!f.host->canvas().isEnabled());
    // The pages' width follows layout, so it is polled until it equals the central widget's width.
    QTRY_COMPARE(f.host->pages().width(), f.host->window().centralWidget()->width());
    // Every view gets the ThumbsSize cell of 185 and the column count for the window width.
    const int columns = PanelMaximizer::columnsFor(f.window().width(), 185);
    for (int page = 0; page < 4; ++page) {
        QCOMPARE(f.view(page)->cellSize(), QSize(185, 185));
        QCOMPARE(f.view(page)->columns(), columns);
        QVERIFY(!f.spin(page)->isHidden());
    }
    // Maximising refreshed the photo list.
    QCOMPARE(f.view(0)->count(), 1);

    f.button(0)->click();
    QVERIFY(!f.maximizer->isMaximized());
    QCOMPARE(changes.count(), 2);
    QVERIFY(f.host->canvas().isVisible());
    QVERIFY(f.host->canvas().isEnabled());
    // Restoring brings back the fixed panel width and, on every page, 90-pixel cells in 3 columns
    // with the spins hidden.
    QTRY_COMPARE(f.host->pages().width(), PanelMaximizer::kRestoredWidth);
    for (int page = 0; page < 4; ++page) {
        QCOMPARE(f.view(page)->cellSize(), QSize(90, 90));
        QCOMPARE(f.view(page)->columns(), 3);
        QVERIFY(f.spin(page)->isHidden());
    }
}

void PanelMaximizerTest::maximizedSizeFromSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("size");
    // The setting is rounded half to even and held to 1..500: 120.5 gives 120, 121.5 gives 122,
    // 100000 gives 500 and 0 gives 1.
    QTest::newRow("whole number") << QStringLiteral("120") << 120;
    QTest::newRow("half rounds to even, down") << QStringLiteral("120.5") << 120;
    QTest::newRow("half rounds to even, up") << QStringLiteral("121.5") << 122;
    QTest::newRow("huge value held") << QStringLiteral("100000") << 500;
    QTest::newRow("zero held") << QStringLiteral("0") << 1;
}

void PanelMaximizerTest::maximizedSizeFromSetting()
{
    QFETCH(QString, setting);
    QFETCH(int, size);
    // The row's value is the only ThumbsSize line, because the fixture adds its default only when
    // none is given; no value may raise an error dialog.
    Fixture f({QStringLiteral("ThumbsSize=") + setting});
    QVERIFY(f.dialogs.errors.isEmpty());
    f.maximizer->toggle();
    for (int page = 0; page < 4; ++page)
        QCOMPARE(f.view(page)->cellSize(), QSize(size, size));
}

void PanelMaximizerTest::spinSizesItsViewOnlyWhileMaximized()
{
    Fixture f;
    // Restored: the spin changes nothing.
    f.spin(0)->setValue(150);
    QCOMPARE(f.view(0)->cellSize(), QSize(90, 90));

    // While maximised, a spin sets only its own view's cell width, keeps the height and recomputes
    // that view's columns.
    f.maximizer->toggle();
    f.spin(0)->setValue(120);
    QCOMPARE(f.view(0)->cellSize(), QSize(120, 185)); // the height stays
    QCOMPARE(f.view(0)->columns(), PanelMaximizer::columnsFor(f.window().width(), 120));
    QCOMPARE(f.view(1)->cellSize(), QSize(185, 185)); // the other pages keep theirs
    f.spin(3)->setValue(300);
    QCOMPARE(f.view(3)->cellSize(), QSize(300, 185));
    QCOMPARE(f.view(0)->cellSize(), QSize(120, 185));

    // Maximising again starts from the setting, not from the spin.
    f.maximizer->toggle();
    // After restoring and maximising again, spin 0 still reads 120 while every view is back at
    // 185, so a spin can differ from its view.
    f.maximizer->toggle();
    QCOMPARE(f.spin(0)->value(), 120);
    QCOMPARE(f.view(0)->cellSize(), QSize(185, 185));
    QCOMPARE(f.view(3)->cellSize(), QSize(185, 185));
}

void PanelMaximizerTest::spinAtZeroLeavesView()
{
    Fixture f;
    f.maximizer->toggle();
    // A value of 0 leaves the cell and the column count as they were, while 1 is applied as a
    // 1-pixel width.
    f.spin(1)->setValue(0);
    QCOMPARE(f.view(1)->cellSize(), QSize(185, 185));
    QCOMPARE(f.view(1)->columns(), PanelMaximizer::columnsFor(f.window().width(), 185));
    f.spin(1)->setValue(1);
    QCOMPARE(f.view(1)->cellSize(), QSize(1, 185));
    QCOMPARE(f.spin(3)->minimum(), 60);
}

void PanelMaximizerTest::hints_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("startHint");
    QTest::newRow("English") << QStringLiteral("EN") << QStringLiteral("Maximize");
    QTest::newRow("Portuguese") << QStringLiteral("BR") << QStringLiteral("Maximizar");
}

void PanelMaximizerTest::hints()
{
    QFETCH(QString, language);
    QFETCH(QString, startHint);
    Fixture f({QStringLiteral("Language=") + language});
    for (int page = 0; page < 4; ++page)
        QCOMPARE(f.button(page)->toolTip(), startHint);
    // A click on any page's button updates the tool tips of all four buttons.
    f.button(1)->click();
    for (int page = 0; page < 4; ++page)
        QCOMPARE(f.button(page)->toolTip(), QStringLiteral("Minimize"));
    f.button(3)->click();
    for (int page = 0; page < 4; ++page)
        QCOMPARE(f.button(page)->toolTip(), QStringLiteral("Maximize"));
}

QTEST_MAIN(PanelMaximizerTest)
#include "tst_panelmaximizer.moc"
