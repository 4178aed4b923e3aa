/*
 * Qt Test suite for AutoDisplay, which steps through the hairstyles of the current style group on
 * a timer. The Fixture writes settings for Styles2 / Long and Light and adds numbered hairstyles
 * whose image width encodes the number. It then builds a WorkspaceHost and an AutoDisplay wired to
 * the host's pages, styles page, canvas, tryOn and tools, starts the host and puts a client photo
 * on the canvas. Tests start the sequence through BT_AUTO, the menu item or start(), and call
 * tick() in place of the real timer. They then read the shown hairstyle back from the hair layer's
 * width and the caption's end.
 */
#include "autodisplay/AutoDisplay.h"
#include "canvas/Composition.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "platform/Guard.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Light");

// Hairstyle n is 10 + n pixels wide, so the hair layer tells which one is shown.
QSize sizeOf(int number)
{
    return QSize(10 + number, 20);
}

// The automatic sequence on a workspace on Styles2 / Long and Light with the
// given hairstyles and AutoTime, a photo on the canvas.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<AutoDisplay> autoDisplay;

    Fixture(const QList<int>& numbers, const QString& autoTimeLine)
    {
        QStringList settings{QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                             QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                             QStringLiteral("StylesButton=") + kGroup,
                             QStringLiteral("TypeButton=") + kType, QStringLiteral("SalonName=S"),
                             QStringLiteral("Language=EN")};
        // An empty line leaves AutoTime out of the file entirely, which the "missing" row of
        // autoTimeIsReadAtEachStart relies on.
        if (!autoTimeLine.isEmpty())
            settings.append(autoTimeLine);
        content.writeSettings(settings);
        // Each number becomes one hairstyle file in the group and type named by the settings, so
        // the Styles page lists exactly these.
        for (int number : numbers)
            content.addHairstyle(kGroup, kType, number, sizeOf(number));
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        autoDisplay = std::make_unique<AutoDisplay>(h.context(), h.pages(), h.stylesPage(), h.canvas(),
                                                    h.tryOn(), h.tools());
        h.start();
        h.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, content.addPhoto("client.jpg"));
    }

    AutoDisplay& display() const { return *autoDisplay; }
    // One tick as the timer runs it: a failure ends in the error box.
    void tick() { guarded(dialogs, &host->window(), [this] { display().Timer1Timer(); }); }
    QToolButton* button(const char* name) const
    {
        return host->actions().button(QLatin1String(name));
    }
    // The hair layer's width tells which hairstyle is on screen.
    int shownWidth() const { return host->composition().hair().image.width(); }
    // Keeps the last two fields split on " - ", e.g. "Styles2 - Long and Light: 3" out of a longer
    // caption.
    QString titleEnd() const { return host->window().windowTitle().section(QStringLiteral(" - "), -2); }
};

} // namespace

class TestAutoDisplay : public QObject {
    Q_OBJECT
private slots:
    void showsEachHairstyleThenEntersMoveMode();
    void aStartAfterTheEndBeginsAtTheFirst();
    void autoTimeIsReadAtEachStart_data();
    void autoTimeIsReadAtEachStart();
    void stoppingAndMoveModeSwitchItOff_data();
    void stoppingAndMoveModeSwitchItOff();
    void gapsAndFailuresAreNotRetried_data();
    void gapsAndFailuresAreNotRetried();
};

void TestAutoDisplay::showsEachHairstyleThenEntersMoveMode()
{
    Fixture f({1, 2, 3, 4, 5}, QStringLiteral("AutoTime=2"));
    QSignalSpy moveMode(&f.host->tools(), &ToolController::moveModeEntered);
    // The Photos page, the photo layer and a hidden hair layer are set up first, so the start must
    // switch all three.
    f.host->pages().setCurrentIndex(0);
    f.host->composition().setCurrentLayer(Composition::kPhotoLayer);
    f.host->composition().hair().visible = false;

    f.button("BT_AUTO")->click();
    QVERIFY(f.display().isRunning());
    QVERIFY(f.button("BT_AUTO")->isChecked());
    // AutoTime is given in seconds and converted to milliseconds: 2 becomes 2000.
    QCOMPARE(f.display().timer()->interval(), 2000);
    QVERIFY(f.display().timer()->isActive());
    QCOMPARE(f.host->composition().currentLayer(), int(Composition::kHairLayer));
    QVERIFY(f.host->composition().hair().visible);

    ThumbnailView* list = f.host->stylesPage().view();
    for (int number = 1; number <= 5; ++number) {
        // The frame is set before each tick so the check below proves each tick clears it again.
        f.host->composition().hair().frame = true;
        f.tick();
        QCOMPARE(f.shownWidth(), sizeOf(number).width());
        QCOMPARE(f.titleEnd(), kGroup + QStringLiteral(" - ") + kType + QStringLiteral(": ")
                                   + QString::number(number));
        // Hairstyle n is selected at list row n - 1, and the Styles page (index 1) becomes
        // current.
        QCOMPARE(list->selectedIndexes(), QList<int>{number - 1});
        QCOMPARE(f.host->pages().currentIndex(), 1);
        QVERIFY(!f.host->composition().hair().frame);
        QCOMPARE(f.host->actions().zoomLabel()->text(), QStringLiteral("Zoom: 100%"));
        QVERIFY(waitCursorShown());
        QVERIFY(f.display().isRunning());
    }
    QCOMPARE(moveMode.count(), 0);

    // The tick after the fifth hairstyle ends the run: the timer stops, BT_AUTO is unchecked, move
    // mode is entered once and the wait cursor goes away.
    f.tick();
    QVERIFY(!f.display().isRunning());
    QVERIFY(!f.display().timer()->isActive());
    QVERIFY(!f.button("BT_AUTO")->isChecked());
    QCOMPARE(moveMode.count(), 1);
    QVERIFY(!waitCursorShown());
    QCOMPARE(f.shownWidth(), sizeOf(5).width()); // the last one stays
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestAutoDisplay::aStartAfterTheEndBeginsAtTheFirst()
{
    Fixture f({1, 2}, QStringLiteral("AutoTime=2"));
    QAction* menu = f.host->actions().action(QStringLiteral("AutomaticHairstylesSequence1"));
    menu->trigger();
    // With two hairstyles, the third tick is the one that ends the run.
    for (int tick = 0; tick < 3; ++tick)
        f.tick();
    QVERIFY(!f.display().isRunning());

    // The settings file is read again at this start.
    f.content.writeSettings({QStringLiteral("AutoTime=7")});
    menu->trigger();
    QCOMPARE(f.display().counter(), 1);
    QCOMPARE(f.display().timer()->interval(), 7000);
    f.tick();
    QCOMPARE(f.shownWidth(), sizeOf(1).width());
    QCOMPARE(f.titleEnd(), kGroup + QStringLiteral(" - ") + kType + QStringLiteral(": 1"));
}

void TestAutoDisplay::autoTimeIsReadAtEachStart_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("timerActive");
    QTest::addColumn<QString>("error");
    // Zero or a negative time still counts as running but never starts the timer. 3000000 seconds
    // would be 3e9 ms, more than INT_MAX, so the interval is capped at INT_MAX. A value that
    // cannot be converted does not start the run and reports one error.
    QTest::newRow("zero: started, never fires") << "AutoTime=0" << true << false << "";
    QTest::newRow("negative: the same") << "AutoTime=-3" << true << false << "";
    QTest::newRow("huge: the longest interval") << "AutoTime=3000000" << true << true << "";
    QTest::newRow("not a number") << "AutoTime=2.5" << false << false
                                  << "'2.5' is not a valid integer value.";
    QTest::newRow("missing") << "" << false << false << "'' is not a valid integer value.";
}

void TestAutoDisplay::autoTimeIsReadAtEachStart()
{
    QFETCH(QString, line);
    QFETCH(bool, running);
    QFETCH(bool, timerActive);
    QFETCH(QString, error);
    Fixture f({1, 2}, line);
    f.button("BT_AUTO")->click();
    QCOMPARE(f.display().isRunning(), running);
    QCOMPARE(f.display().timer()->isActive(), timerActive);
    QCOMPARE(f.button("BT_AUTO")->isChecked(), running);
    QCOMPARE(f.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (timerActive)
        QCOMPARE(f.display().timer()->interval(), INT_MAX);
    // For a run that started, a second click on BT_AUTO must stop it and uncheck the button.
    if (running) {
        f.button("BT_AUTO")->click();
        QVERIFY(!f.display().isRunning());
        QVERIFY(!f.button("BT_AUTO")->isChecked());
    }
}

void TestAutoDisplay::stoppingAndMoveModeSwitchItOff_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("BT_AUTO") << "button";
    QTest::newRow("the menu item") << "menu";
    QTest::newRow("move mode") << "move";
    QTest::newRow("Show Hairstyle") << "show";
    QTest::newRow("another tool chosen") << "tool";
}

void TestAutoDisplay::stoppingAndMoveModeSwitchItOff()
{
    QFETCH(QString, how);
    // Three hairstyles and two ticks leave hairstyle 2 shown. Every way of stopping must keep it,
    // uncheck BT_AUTO and enter move mode exactly once.
    Fixture f({1, 2, 3}, QStringLiteral("AutoTime=1"));
    QSignalSpy moveMode(&f.host->tools(), &ToolController::moveModeEntered);
    f.button("BT_AUTO")->click();
    f.tick();
    f.tick();
    if (how == QLatin1String("button"))
        f.button("BT_AUTO")->click();
    else if (how == QLatin1String("menu"))
        f.host->actions().action(QStringLiteral("AutomaticHairstylesSequence1"))->trigger();
    else if (how == QLatin1String("move"))
        f.button("BT_SCROLL")->click();
    else if (how == QLatin1String("show"))
        f.host->tryOn().showHairstyle();
    else
        f.button("BT_DRAW")->click();
    QVERIFY(!f.display().isRunning());
    QVERIFY(!f.display().timer()->isActive());
    QVERIFY(!f.button("BT_AUTO")->isChecked());
    QCOMPARE(moveMode.count(), 1);
    QCOMPARE(f.shownWidth(), sizeOf(2).width());
}

void TestAutoDisplay::gapsAndFailuresAreNotRetried_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("removed"); // a listed hairstyle deleted before the start; 0: none
    QTest::addColumn<QList<int>>("shown"); // after each tick until the end
    QTest::addColumn<bool>("listEmptied"); // another group without hairstyles chosen
    QTest::addColumn<int>("errors");
    QTest::newRow("gap in the numbering")
        << QList<int>{1, 2, 4} << 0 << QList<int>{1, 2, 4} << false << 0;
    // Reported once; the next tick goes on with the next hairstyle.
    QTest::newRow("file gone since the list was made")
        << QList<int>{1, 2, 3} << 2 << QList<int>{1, 1, 3} << false << 1;
    QTest::newRow("empty list") << QList<int>{1} << 0 << QList<int>{} << true << 0;
}

void TestAutoDisplay::gapsAndFailuresAreNotRetried()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, removed);
    QFETCH(QList<int>, shown);
    QFETCH(bool, listEmptied);
    QFETCH(int, errors);
    Fixture f(numbers, QStringLiteral("AutoTime=1"));
    if (listEmptied) {
        // Styles3 has no hairstyles, so choosing it empties the list before the start.
        f.host->selectStyles(QStringLiteral("Styles3"), kType);
        QCOMPARE(f.host->stylesPage().view()->count(), 0);
    }
    // The file is deleted after the list was built, so the list still names it and that tick
    // fails.
    if (removed > 0)
        QVERIFY(QFile::remove(f.content.paths().hairstyleFile(kGroup, kType, removed)));
    // Called directly rather than through BT_AUTO; for the empty list, the first tick after this
    // already ends the run.
    f.display().start();
    // Each listed hairstyle once, in the list's order, named in the caption.
    QList<int> seen;
    // Every expected tick must leave the run going and put the shown number at the end of the
    // caption. One tick more must end the run.
    for (int tick = 0; tick < shown.size(); ++tick) {
        f.tick();
        QVERIFY(f.display().isRunning());
        const int number = f.shownWidth() - sizeOf(0).width();
        seen.append(number);
        QVERIFY(f.host->window().windowTitle().endsWith(QStringLiteral(": ") + QString::number(number)));
    }
    f.tick();
    QVERIFY(!f.display().isRunning());
    // Sorted before comparing, so only which hairstyles appeared counts, not their order. For the
    // deleted file, 1 appears twice because the failed tick leaves hairstyle 1 on screen.
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, shown);
    QCOMPARE(f.dialogs.errors.size(), errors);
}

QTEST_MAIN(TestAutoDisplay)
#include "tst_autodisplay.moc"
