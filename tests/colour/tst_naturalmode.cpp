/*
 * Tests that the Colors page's natural-colour toggle follows the ColorMode settings key, writes it
 * back, and decides whether each recolouring path uses naturalColour or mixFlatColour. ModeFixture
 * builds only the page and its ColourModeSetting from a settings file written first. WindowFixture
 * builds a full main window whose canvas holds a textured hair layer over a photo, with snapshots
 * of both layers taken. Expected pictures are recomputed with the same recolouring functions from
 * the untouched texture, so each comparison shows which formula ran and which image it started
 * from.
 */
#include "app/MainWindow.h"
#include "canvas/Composition.h"
#include "colour/ColorsPage.h"
#include "colour/ColourModeSetting.h"
#include "colour/ColourPalette.h"
#include "colour/ColourSwatch.h"
#include "colour/HsvBox.h"
#include "colour/NaturalColour.h"
#include "colour/Recolour.h"
#include "colour/TrackBar.h"
#include "imaging/ImageIO.h"
#include "previews/ColourSeries.h"
#include "previews/PreviewRender.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// The mix level written as PercColorMix by settingsLines; expected images are recomputed at this
// level.
constexpr int kLevel = 30;

// The extra line is appended only when non-empty, so a default string leaves the ColorMode key out
// entirely, unlike the "ColorMode=" row, which writes it with an empty value.
QStringList settingsLines(const QString& extra = {})
{
    QStringList lines{QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                      QStringLiteral("PercColorMix=%1").arg(kLevel), QStringLiteral("IntensityMakeUp=0"),
                      QStringLiteral("StylesButton=Styles1"),
                      QStringLiteral("TypeButton=Short and Light"), QStringLiteral("AutoTime=2"),
                      QStringLiteral("SalonName=S"), QStringLiteral("Language=EN")};
    if (!extra.isEmpty())
        lines << extra;
    return lines;
}

// Light and shade in both directions, so the natural formula and the flat
// mix give clearly different pictures; a transparent left edge.
QImage texturedHair(QSize size = QSize(48, 36))
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The modulo keeps shade in 40..199, so shade * 2 / 3 and shade / 3 stay in byte
            // range; for example x = 4, y = 0 gives 68 and x = 0, y = 1 gives 53, so lightness
            // changes along both axes.
            const int shade = 40 + (x * 7 + y * 13) % 160;
            image.setPixel(x, y, qRgba(shade, shade * 2 / 3, shade / 3, x < 4 ? 0 : 255));
        }
    }
    return image;
}

// The Colors page with its mode setting, built from a workspace.
struct ModeFixture {
    TempContent content;
    ScriptedDialogs dialogs;
    // Declared after content because it takes content's paths, and members are built in
    // declaration order.
    Workspace workspace{content.paths()};
    QMainWindow window;
    MainActions actions{&window};
    ColorsPage page{&window};
    // Held by pointer so it can be made in the constructor body, after the settings file it reads
    // has been written.
    std::unique_ptr<ColourModeSetting> setting;

    explicit ModeFixture(const QString& modeLine = {})
    {
        content.writeSettings(settingsLines(modeLine));
        setting = std::make_unique<ColourModeSetting>(ControllerContext{workspace, window, dialogs, actions},
                                                      page);
    }
    QToolButton& toggle() { return *page.naturalButton(); }
};

// A main window with a textured hair layer over a textured photo, the hair
// current and both snapshots taken.
struct WindowFixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    explicit WindowFixture(const QString& modeLine)
    {
        content.writeSettings(settingsLines(modeLine));
        window = std::make_unique<MainWindow>(content.paths(), dialogs);
        Composition& c = composition();
        c.photo().image = test::makePhotoImage(QSize(64, 48)).convertToFormat(QImage::Format_RGB32);
        c.addHairLayer();
        c.hair().image = texturedHair();
        c.hair().position = QPoint(8, 6);
        // With the hair current, page recolourings act on the hair layer rather than the photo.
        c.setCurrentLayer(Composition::kHairLayer);
        // Both snapshots record the starting pictures; the tests expect recolourings to start from
        // these rather than from the current images.
        c.takeSnapshot(Composition::kPhotoLayer);
        c.takeSnapshot(Composition::kHairLayer);
        c.notifyChanged();
        window->formActivate();
    }
    Composition& composition() { return window->assembly().composition(); }
    ColorsPage& page() { return *&window->assembly().colorsPage(); }
};

// Chooses the function the page should use for the mode; only naturalColour takes the mask.
QImage recoloured(const QImage& image, ColourValue colour, int level, ColourMode mode,
                  const QImage& mask = {})
{
    return mode == ColourMode::Natural ? naturalColour(image, colour, level, mask)
                                       : mixFlatColour(image, colour, level);
}

} // namespace

class TestNaturalMode : public QObject {
    Q_OBJECT
private slots:
    void settingsKeySetsTheToggle_data();
    void settingsKeySetsTheToggle();
    void toggleWritesTheKeyAndKeepsTheOthers();
    void toggleThatCannotBeWrittenGoesBack();
    void everyRecolouringOfThePageFollowsTheMode_data();
    void everyRecolouringOfThePageFollowsTheMode();
    void updateColourLaysANaturalColourOverTheLast();
    void lassoOnThePhotoFollowsTheMode();
    void colourPreviewWritesTheSeriesInTheModeSet();
};

void TestNaturalMode::settingsKeySetsTheToggle_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("down");
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("Natural") << QStringLiteral("ColorMode=Natural") << true;
    QTest::newRow("Mix") << QStringLiteral("ColorMode=Mix") << false;
    // Only the exact value "Natural" turns the toggle on; other spellings fall back to Mix.
    QTest::newRow("lower case") << QStringLiteral("ColorMode=natural") << false;
    QTest::newRow("empty") << QStringLiteral("ColorMode=") << false;
}

void TestNaturalMode::settingsKeySetsTheToggle()
{
    QFETCH(QString, line);
    QFETCH(bool, down);
    ModeFixture f(line);
    QCOMPARE(f.toggle().isChecked(), down);
    QCOMPARE(f.page.colourMode(), down ? ColourMode::Natural : ColourMode::Mix);
    // Unknown or empty values give Mix without reporting an error.
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestNaturalMode::toggleWritesTheKeyAndKeepsTheOthers()
{
    ModeFixture f;
    // Queried after each click, so the checks see what that click wrote to the file.
    const SettingsFile settings(f.content.paths().settingsFile());
    f.toggle().click();
    QVERIFY(f.toggle().isChecked());
    QCOMPARE(settings.colourMode(), ColourMode::Natural);
    // The other keys keep their values after the toggle rewrites the file.
    QCOMPARE(settings.read(QStringLiteral("PercColorMix")), QString::number(kLevel));
    QCOMPARE(settings.read(QStringLiteral("SalonName")), QStringLiteral("S"));
    f.toggle().click();
    QCOMPARE(settings.colourMode(), ColourMode::Mix);
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestNaturalMode::toggleThatCannotBeWrittenGoesBack()
{
    ModeFixture f(QStringLiteral("ColorMode=Natural"));
    // A folder where the settings file should be: the write fails however
    // the test runs.
    const QString path = f.content.paths().settingsFile();
    // Replacing the file with a folder of the same name makes the next write fail whatever the
    // file permissions are.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    // Starting from Natural, this click tries to switch to Mix and write that out.
    f.toggle().click();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(QStringLiteral("Unable to write")),
             qPrintable(f.dialogs.errors.first()));
    // The failed write puts the toggle and the page's mode back to Natural, with one error
    // reported.
    QVERIFY(f.toggle().isChecked());
    QCOMPARE(f.page.colourMode(), ColourMode::Natural);
}

void TestNaturalMode::everyRecolouringOfThePageFollowsTheMode_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("natural");
    // Four paths in both modes give eight rows.
    for (const char* path : {"gradient box", "palette", "base swatch", "result swatch"}) {
        QTest::addRow("%s, natural", path) << QString::fromLatin1(path) << true;
        QTest::addRow("%s, mix", path) << QString::fromLatin1(path) << false;
    }
}

void TestNaturalMode::everyRecolouringOfThePageFollowsTheMode()
{
    QFETCH(QString, path);
    QFETCH(bool, natural);
    WindowFixture f(natural ? QStringLiteral("ColorMode=Natural") : QString());
    ColorsPage& page = f.page();
    QCOMPARE(page.naturalButton()->isChecked(), natural);
    const QColor colour(180, 40, 90);
    if (path == QLatin1String("gradient box")) {
        emit page.gradientBox()->colourPicked(colour); // the lock is down: the result is the colour
    } else if (path == QLatin1String("palette")) {
        emit page.resultPalette()->picked(colour);
    } else if (path == QLatin1String("base swatch")) {
        // The base swatch is set and then clicked; the test expects the click to make this colour
        // the result.
        page.baseSwatch()->setColour(colour);
        page.baseSwatch()->click();
    } else {
        // Setting white with signals on may recolour the hair; the expected image below still
        // starts from the snapshot, so that white picture must not stay underneath.
        page.resultSwatch()->setColour(Qt::white);
        // Signals are blocked so that setting the colour alone does nothing; only the click
        // applies it.
        page.resultSwatch()->blockSignals(true);
        page.resultSwatch()->setColour(colour);
        page.resultSwatch()->blockSignals(false);
        page.resultSwatch()->click();
    }
    // Every path leaves the result swatch showing the picked colour.
    QCOMPARE(page.resultSwatch()->colour(), colour);
    const Composition& c = f.composition();
    const QImage expected = recoloured(texturedHair(), toColourValue(colour), kLevel,
                                       natural ? ColourMode::Natural : ColourMode::Mix);
    QCOMPARE(c.hair().image, expected);
    // The snapshot is left as it was, so the next recolouring starts from the same texture.
    QCOMPARE(c.hairSnapshot(), texturedHair());
    QVERIFY(f.dialogs.errors.isEmpty());
}

// Update Color takes the first recolouring as the new starting picture, so the second colour is
// laid over it; Undo then returns to the first colour, not to the plain texture.
void TestNaturalMode::updateColourLaysANaturalColourOverTheLast()
{
    WindowFixture f(QStringLiteral("ColorMode=Natural"));
    ColorsPage& page = f.page();
    emit page.gradientBox()->colourPicked(QColor(180, 40, 90));
    page.updateColourButton()->click();
    emit page.gradientBox()->colourPicked(QColor(30, 90, 200));
    const QImage first = naturalColour(texturedHair(), toColourValue(QColor(180, 40, 90)), kLevel);
    QCOMPARE(f.composition().hair().image,
             naturalColour(first, toColourValue(QColor(30, 90, 200)), kLevel));
    // Undo goes back one step, to the hair as it was after the first colour.
    page.undoButton()->click();
    QCOMPARE(f.composition().hair().image, first);
}

void TestNaturalMode::lassoOnThePhotoFollowsTheMode()
{
    WindowFixture f(QStringLiteral("ColorMode=Natural"));
    Composition& c = f.composition();
    c.hair().visible = false;
    c.setCurrentLayer(Composition::kPhotoLayer);
    // Lasso mode makes the pick recolour the selected photo pixels instead of doing nothing with
    // the photo current.
    f.window->assembly().state().lassoMode = true;
    const QImage before = c.photo().image;
    QImage mask(before.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 10; y < 30; ++y)
        for (int x = 12; x < 40; ++x)
            mask.scanLine(y)[x] = 255;
    c.selection().selectMask(Composition::kPhotoLayer, mask);
    const QColor colour(200, 30, 60);
    emit f.page().gradientBox()->colourPicked(colour);

    // The mask covers x 12..39 and y 10..29, so its bounds are 28 by 20 at (12, 10).
    const QRect bounds(12, 10, 28, 20);
    QImage expected = before;
    // The selection's mask is passed to naturalColour as well, so only selected pixels count
    // toward its result, and it is then pasted back through the same mask.
    pasteMasked(expected,
                naturalColour(before.copy(bounds), toColourValue(colour), kLevel, mask.copy(bounds)),
                bounds.topLeft(), mask.copy(bounds));
    QCOMPARE(c.photo().image, expected);
    // Guards against a colour that would leave the photo unchanged and make the comparison
    // trivial.
    QVERIFY(c.photo().image != before);
    // The hidden hair layer is not recoloured.
    QCOMPARE(c.hair().image, texturedHair());
}

// Triggering ColorPreview1 writes one preview file per series colour, numbered from 1; each should
// be the photo with the hair coloured naturally at kColourPreviewLevel from the untouched texture.
void TestNaturalMode::colourPreviewWritesTheSeriesInTheModeSet()
{
    WindowFixture f(QStringLiteral("ColorMode=Natural"));
    ColorsPage& page = f.page();
    f.window->assembly().actions().action(QStringLiteral("ColorPreview1"))->trigger();
    QVERIFY(f.dialogs.errors.isEmpty());

    const Composition& c = f.composition();
    for (int k = 1; k <= int(kColourPreviewSeries.size()); ++k) {
        // A copy of the hair layer keeps its position and shown size; only its image is replaced.
        Layer hair = c.hair();
        hair.image = naturalColour(texturedHair(), kColourPreviewSeries[size_t(k - 1)],
                                   kColourPreviewLevel);
        const QImage written = imaging::readImage(f.content.paths().previewFile(k));
        // Both sides are converted to ARGB32 so a format difference from reading the file does not
        // fail the comparison.
        QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
                 renderPreviewPicture(c.photo(), hair).convertToFormat(QImage::Format_ARGB32));
    }
    // The page shows the last colour at the level it had; the hair has it.
    QCOMPARE(page.resultSwatch()->colour(), toQColor(kColourPreviewSeries.back()));
    // The level control still shows kLevel, although the series used kColourPreviewLevel.
    QCOMPARE(page.colourMixLevel()->value(), kLevel);
    QCOMPARE(c.hair().image,
             naturalColour(texturedHair(), kColourPreviewSeries.back(), kColourPreviewLevel));
}

QTEST_MAIN(TestNaturalMode)
#include "tst_naturalmode.moc"
