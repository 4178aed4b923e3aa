/*
 * Drives the Colors page commands through a ColourController and checks the swatches, layer images
 * and drawn pixels that result. Each test builds a Fixture. The Fixture writes a settings file
 * with the chosen colour-mix level, starts a WorkspaceHost over it and wires a ColourController to
 * that host's page, canvas, cursors and tools. Most tests then call placeComposition, which puts a
 * photo and the hair fixture on the canvas and takes both snapshots before any command runs.
 * Expected images come from the library's own mixFlatColour, sharpen and addDropShadow applied to
 * a fresh fixture, so exact QCOMPARE of whole images is possible.
 */
#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "canvas/ToolMode.h"
#include "colour/ColorsPage.h"
#include "colour/ColourPalette.h"
#include "colour/ColourController.h"
#include "colour/ColourRetouch.h"
#include "colour/ColourSwatch.h"
#include "colour/HsvBox.h"
#include "colour/LineWidthList.h"
#include "colour/Recolour.h"
#include "colour/TrackBar.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

constexpr QRgb kPhotoColour = 0xff5a3c1e; // (90, 60, 30)

// A hairstyle of 40 x 30: opaque brown with a transparent left quarter
// and a platinum highlight of (252, 252, 252) at (30, 5).
QImage hairFixture()
{
    // Format_ARGB32 is not premultiplied, so the transparent quarter keeps its brown channels as
    // written and whole-image comparisons see them too.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgba(120, 80, 40, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, qRgba(120, 80, 40, 0));
    // The highlight sits in the opaque part near the top edge, away from the strokes the tests
    // draw at y 15 and below.
    image.setPixel(30, 5, qRgba(252, 252, 252, 255));
    return image;
}

// The Colors page commands on a workspace whose canvas holds a 60 x 50
// photo and the hair fixture at 0, 0, the hair layer current and both
// snapshots taken.
struct Fixture {
    // Members are destroyed in reverse order, so the controller goes before the host it was built
    // from, and the content folder outlives both.
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<ColourController> controller;

    // The level becomes the PercColorMix entry; tests pass 0, 40, 50 or 100 and compare against
    // mixes at that same level.
    explicit Fixture(int colourMixLevel = 40)
    {
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=%1").arg(colourMixLevel),
                               QStringLiteral("IntensityMakeUp=0"),
                               QStringLiteral("StylesButton=Styles1"),
                               QStringLiteral("TypeButton=Short and Light"),
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        // The controller is made before host->start(), from references the host hands out, so it
        // must not outlive the host.
        controller = std::make_unique<ColourController>(host->context(), host->colorsPage(), host->canvas(),
                                                        host->cursors(), host->tools());
        host->start();
    }

    void placeComposition()
    {
        Composition& c = composition();
        // The RGB32 photo has no alpha and is larger than the 40 x 30 hair, so points such as (50,
        // 40) show only the photo.
        QImage photo(60, 50, QImage::Format_RGB32);
        photo.fill(kPhotoColour);
        c.photo().image = photo;
        c.addHairLayer();
        c.hair().image = hairFixture();
        c.setCurrentLayer(Composition::kHairLayer);
        // Snapshots are taken after both images are set, so they hold the fixtures that colour
        // applications and undo start from.
        c.takeSnapshot(Composition::kPhotoLayer);
        c.takeSnapshot(Composition::kHairLayer);
        c.notifyChanged();
    }

    Composition& composition() { return host->composition(); }
    ColorsPage& page() { return host->colorsPage(); }
    ColourController& colours() { return *controller; }
    ColourRetouch& retouch() { return colours().retouch(); }
    // Dereferences whatever toneBar returns for the name, so the name must be one the page knows,
    // such as spinRed or janTracker1.
    TrackBar& bar(const char* name) { return *page().toneBar(QLatin1String(name)); }
    // A user drag of a tone bar to `value`.
    void drag(const char* name, int value)
    {
        TrackBar& b = bar(name);
        // The value is set while the slider is held down and then released, so the bar sees a user
        // drag rather than a bare value change.
        b.setSliderDown(true);
        b.setSliderPosition(value);
        b.setSliderDown(false);
    }
    QRgb drawnPixel(QPoint at)
    {
        CanvasView& canvas = host->canvas();
        // The canvas is resized first so every point read lies in the painted area; the result is
        // what the view shows, tints included, not the layer image.
        canvas.resize(200, 200);
        QImage shown(canvas.size(), QImage::Format_RGB32);
        QPainter painter(&shown);
        canvas.paintView(painter, shown.rect());
        return shown.pixel(at);
    }
    void stroke(ToolMode tool, QPoint from, QPoint to, int steps = 4)
    {
        // Moves are spaced evenly with integer division: from (15, 15) to (35, 15) in 4 steps the
        // moves land at x 20, 25, 30 and 35.
        retouch().press(tool, from, Qt::LeftButton, Qt::NoModifier);
        for (int i = 1; i <= steps; ++i)
            retouch().move(tool, from + (to - from) * i / steps, Qt::LeftButton, Qt::NoModifier);
        retouch().release(tool, to, Qt::LeftButton);
    }
};

// Always starts from a fresh fixture, so a match shows that an application worked on the snapshot
// and not on hair already recoloured.
QImage opaqueSnapshotMixed(ColourValue colour, int level)
{
    return mixFlatColour(hairFixture(), colour, level);
}

} // namespace

class TestColourController : public QObject {
    Q_OBJECT
private slots:
    void gradientClickWithLockMakesAllThreeTheColour();
    void gradientClickWithoutLockBlendsBaseAndShade();
    void gradientClickBeforeAPhotoOnlyChangesTheSwatches();
    void gradientBoxPicksTheColourUnderThePress();
    void levelIsReadWhenTheColourIsApplied();
    void updateColourMakesTheMixTheNewBase();
    void photoCurrentWithoutLassoOnlyChangesTheSwatches();
    void lassoSelectionOfThePhotoIsRecoloured();
    void paletteAndBaseSwatchSetTheResult();
    void channelBarsTintTheDrawingOnly();
    void brightnessMovesTheThreeBars();
    void sharpnessIsAppliedOnceToTheSnapshot();
    void shadowThreeThenFiveGivesOneShadow();
    void haircutLeavesATransparentTrackThatUndoBringsBack();
    void strokeWithoutALeftPressStartsWhereItEntersThePicture_data();
    void strokeWithoutALeftPressStartsWhereItEntersThePicture();
    void makeUpWithIntensityZeroAfterBlurPaintsAtFifteen();
    void duplicateCopiesFromTheSourceOffset();
    void eyedropperSetsTheBaseColour();
    void smudgeTurnsClockwiseThroughFourCursors();
};

void TestColourController::gradientClickWithLockMakesAllThreeTheColour()
{
    Fixture f(40);
    f.placeComposition();
    // The lock is on by default; the test only checks it and does not set it.
    QVERIFY(f.page().lockButton()->isChecked());
    const QColor picked(30, 140, 200);
    f.colours().HSVBox1Click(picked);
    QCOMPARE(f.page().baseSwatch()->colour(), picked);
    QCOMPARE(f.page().shadeSwatch()->colour(), picked);
    QCOMPARE(f.page().resultSwatch()->colour(), picked);
    QCOMPARE(f.composition().hair().image, opaqueSnapshotMixed(toColourValue(picked), 40));
    // The hair snapshot stays the untouched fixture after a colour is applied, which is why a
    // second click gives the same image.
    QCOMPARE(f.composition().hairSnapshot(), hairFixture());
    // The same colour again: the hair is as after one application.
    f.colours().HSVBox1Click(picked);
    QCOMPARE(f.composition().hair().image, opaqueSnapshotMixed(toColourValue(picked), 40));
}

void TestColourController::gradientClickWithoutLockBlendsBaseAndShade()
{
    // Level 0 keeps none of the hair's own colour, so an opaque pixel such as (20, 20) equals the
    // result colour exactly.
    Fixture f(0);
    f.placeComposition();
    f.page().lockButton()->setChecked(false);
    const QColor base = f.page().baseSwatch()->colour();
    f.colours().HSVBox1Click(QColor(0, 0, 128));
    // Without the lock only the result changes: it is base and the picked shade mixed at 127,
    // while base stays as it was.
    const ColourValue expected = MixColors(toColourValue(base), colourValue(0, 0, 128), 127);
    QCOMPARE(toColourValue(f.page().resultSwatch()->colour()), expected);
    QCOMPARE(f.page().baseSwatch()->colour(), base);
    // Level 0: the silhouette in the result colour, alpha kept.
    QCOMPARE(f.composition().hair().image.pixel(20, 20), toQColor(expected).rgb());
    // (2, 2) lies in the transparent left quarter, whose alpha must stay 0.
    QCOMPARE(qAlpha(f.composition().hair().image.pixel(2, 2)), 0);
}

void TestColourController::gradientClickBeforeAPhotoOnlyChangesTheSwatches()
{
    // No composition is placed, so there is no hair layer; the click must set the result swatch
    // without adding one.
    Fixture f;
    f.colours().HSVBox1Click(QColor(10, 20, 30));
    QCOMPARE(f.page().resultSwatch()->colour(), QColor(10, 20, 30));
    QCOMPARE(f.composition().layerCount(), 1);
}

void TestColourController::gradientBoxPicksTheColourUnderThePress()
{
    HsvBox box;
    box.resize(box.sizeHint());
    QSignalSpy picked(&box, &HsvBox::colourPicked);
    const auto pickedColour = [&](int i) { return picked.at(i).at(0).value<QColor>(); };

    // The hue bar: its own colour under the pointer, on the press.
    const QPoint onBar(box.width() - HsvBox::kHueBarWidth / 2, 90);
    const QColor barColour = box.colourAt(onBar);
    QTest::mousePress(&box, Qt::LeftButton, {}, onBar);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(pickedColour(0), barColour);
    QCOMPARE(box.hue(), barColour.hsvHue());
    QTest::mouseRelease(&box, Qt::LeftButton, {}, onBar);
    // The release on the bar adds no pick, so the bar picks on press only.
    QCOMPARE(picked.count(), 1);

    // The field, in the hue just chosen; a drag ends on the colour let go on.
    const QPoint inField(40, 30);
    QTest::mousePress(&box, Qt::LeftButton, {}, inField);
    QCOMPARE(picked.count(), 2);
    QCOMPARE(pickedColour(1), box.colourAt(inField));
    QCOMPARE(pickedColour(1).hsvHue(), barColour.hsvHue());
    const QPoint dragEnd(120, 100);
    // Built by hand so the move carries the left button as held; the move and the release together
    // add one pick, the colour under the release point.
    QMouseEvent move(QEvent::MouseMove, dragEnd, box.mapToGlobal(dragEnd), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, dragEnd);
    QCOMPARE(picked.count(), 3);
    QCOMPARE(pickedColour(2), box.colourAt(dragEnd));
}

void TestColourController::levelIsReadWhenTheColourIsApplied()
{
    Fixture f(100);
    f.placeComposition();
    const QColor colour(200, 10, 10);
    f.colours().HSVBox1Click(colour);
    // At level 100 the hair keeps all its own colour, so a colour click leaves the image equal to
    // the fixture.
    QCOMPARE(f.composition().hair().image, hairFixture()); // level 100 leaves the hair
    // Moving the bar recolours nothing; the next application reads it.
    f.drag("janTracker1", 50);
    // The janTracker1 bar is the one the page exposes as colourMixLevel.
    QCOMPARE(f.page().colourMixLevel()->value(), 50);
    QCOMPARE(f.composition().hair().image, hairFixture());
    // Clicking the result swatch applies the result colour again, now reading level 50.
    f.page().resultSwatch()->click();
    QCOMPARE(f.composition().hair().image, opaqueSnapshotMixed(toColourValue(colour), 50));
}

void TestColourController::updateColourMakesTheMixTheNewBase()
{
    Fixture f(50);
    f.placeComposition();
    const QColor colour(0, 90, 180);
    f.colours().HSVBox1Click(colour);
    const QImage once = f.composition().hair().image;
    // Update colour makes the recoloured hair the new snapshot, so the next application mixes onto
    // it and undo returns to it.
    f.page().updateColourButton()->click();
    QCOMPARE(f.composition().hairSnapshot(), once);
    f.colours().ApplyResultColour();
    QCOMPARE(f.composition().hair().image, mixFlatColour(once, toColourValue(colour), 50));
    // Undo goes back to the updated colour, not to the original hair.
    f.page().undoButton()->click();
    QCOMPARE(f.composition().hair().image, once);
}

void TestColourController::photoCurrentWithoutLassoOnlyChangesTheSwatches()
{
    Fixture f(0);
    f.placeComposition();
    // With the photo current and no lasso, the click changes neither layer.
    f.composition().setCurrentLayer(Composition::kPhotoLayer);
    f.colours().HSVBox1Click(QColor(1, 2, 3));
    QCOMPARE(f.page().resultSwatch()->colour(), QColor(1, 2, 3));
    QCOMPARE(f.composition().hair().image, hairFixture());
    QCOMPARE(f.composition().photo().image.pixel(5, 5), kPhotoColour);
}

void TestColourController::lassoSelectionOfThePhotoIsRecoloured()
{
    Fixture f(0);
    f.placeComposition();
    Composition& c = f.composition();
    c.hair().visible = false;
    c.setCurrentLayer(Composition::kPhotoLayer);
    // Lasso mode plus a mask on the photo layer makes the click recolour the selected photo
    // pixels, the hair being hidden.
    f.host->state().lassoMode = true;
    QImage mask(c.photo().image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    // The mask covers x 20..25 and y 20..29; the checks probe its corners (20, 20) and (25, 29)
    // and the pixels just outside at x 26 and x 19.
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 26; ++x)
            mask.scanLine(y)[x] = 255;
    c.selection().selectMask(Composition::kPhotoLayer, mask);
    // A second round checks that a repeated application hits the same pixels; afterwards the photo
    // snapshot still holds the old colour.
    for (int round = 0; round < 2; ++round) {
        f.colours().HSVBox1Click(QColor(200, 30, 60));
        const QImage& photo = c.photo().image;
        QCOMPARE(photo.pixel(20, 20), qRgb(200, 30, 60));
        QCOMPARE(photo.pixel(25, 29), qRgb(200, 30, 60));
        QCOMPARE(photo.pixel(26, 25), kPhotoColour);
        QCOMPARE(photo.pixel(19, 20), kPhotoColour);
    }
    QCOMPARE(c.hair().image, hairFixture());
    QCOMPARE(c.photoSnapshot().pixel(20, 20), kPhotoColour);
}

void TestColourController::paletteAndBaseSwatchSetTheResult()
{
    Fixture f(0);
    f.placeComposition();
    // A new result colour (here from the base swatch) is applied at once and
    // becomes the make-up colour.
    f.page().baseSwatch()->setColour(QColor(9, 99, 199));
    f.page().baseSwatch()->click();
    QCOMPARE(f.page().resultSwatch()->colour(), QColor(9, 99, 199));
    QCOMPARE(f.retouch().airbrush().colour(), colourValue(9, 99, 199));
    QCOMPARE(f.composition().hair().image.pixel(20, 20), qRgb(9, 99, 199));
    // A pick from the drop-down palette, its red cell.
    ColourPalette& palette = *f.page().resultPalette();
    // indexOf gives -1 if the palette has no pure red, which the next check catches.
    const int red = int(palette.colours().indexOf(QColor(255, 0, 0)));
    QVERIFY(red >= 0);
    // The palette takes a pick on mouse release over a cell.
    QTest::mouseRelease(&palette, Qt::LeftButton, {}, palette.cellRect(red).center());
    QCOMPARE(f.page().resultSwatch()->colour(), QColor(255, 0, 0));
    QCOMPARE(f.composition().hair().image.pixel(20, 20), qRgb(255, 0, 0));
}

void TestColourController::channelBarsTintTheDrawingOnly()
{
    Fixture f;
    f.placeComposition();
    const QPoint inside(25, 15);
    // (25, 15) lies in the opaque brown of the hair.
    QCOMPARE(f.drawnPixel(inside), qRgb(120, 80, 40));
    f.drag("spinRed", 50);
    // Red 50 adds 50 to the drawn red only: 120 becomes 170.
    QCOMPARE(f.drawnPixel(inside), qRgb(170, 80, 40));
    QCOMPARE(f.composition().hair().image, hairFixture());
    // The merged image still has the fixture brown, so channel bars change only what the canvas
    // draws.
    QCOMPARE(mergedCutToPhoto(f.composition()).pixel(inside), qRgb(120, 80, 40));
    // Back to 0: all three are 0, the tint stays; green 1 then applies 0, 1, 0.
    f.drag("spinRed", 0);
    QCOMPARE(f.drawnPixel(inside), qRgb(170, 80, 40));
    f.drag("spinGreen", 1);
    QCOMPARE(f.drawnPixel(inside), qRgb(120, 81, 40));
    // Contrast doubles the distance from 128; contrast 0 keeps it.
    f.drag("spinContrast", 10);
    // Contrast 10 on (120, 81, 40) moves each channel twice as far from 128: 112, 34, and 40 goes
    // to -48, clamped to 0.
    QCOMPARE(f.drawnPixel(inside), qRgb(112, 34, 0));
    f.drag("spinContrast", 0);
    QCOMPARE(f.drawnPixel(inside), qRgb(112, 34, 0));
    // The photo has its own adjustments: none.
    QCOMPARE(f.drawnPixel(QPoint(50, 40)), kPhotoColour);
    // A new hair layer (a new photo placed) starts without them.
    f.composition().removeHairLayer();
    f.placeComposition();
    QCOMPARE(f.drawnPixel(inside), qRgb(120, 80, 40));
}

void TestColourController::brightnessMovesTheThreeBars()
{
    Fixture f;
    f.placeComposition();
    // Brightness -40 sets all three channel bars to -40, so (120, 80, 40) draws as (80, 40, 0).
    f.drag("spinBrightness", -40);
    for (const char* name : {"spinRed", "spinGreen", "spinBlue"})
        QCOMPARE(f.bar(name).value(), -40);
    QCOMPARE(f.drawnPixel(QPoint(25, 15)), qRgb(80, 40, 0));
}

void TestColourController::sharpnessIsAppliedOnceToTheSnapshot()
{
    Fixture f;
    f.placeComposition();
    for (int value : {5, 12, 7})
        f.drag("spinSharp", value);
    QImage expected = hairFixture();
    sharpen(expected, 7);
    QCOMPARE(f.composition().hair().image, expected);
    // 0 keeps the last sharpening.
    f.drag("spinSharp", 0);
    QCOMPARE(f.composition().hair().image, expected);
}

void TestColourController::shadowThreeThenFiveGivesOneShadow()
{
    Fixture f;
    f.placeComposition();
    f.drag("spinShadow", 3);
    QCOMPARE(f.composition().hair().image, addDropShadow(hairFixture(), 3));
    // Like sharpness, each shadow value starts from the snapshot: 3 then 5 gives one shadow of 5,
    // and 0 brings back the fixture.
    f.drag("spinShadow", 5);
    QCOMPARE(f.composition().hair().image, addDropShadow(hairFixture(), 5));
    f.drag("spinShadow", 0);
    QCOMPARE(f.composition().hair().image, hairFixture());
}

void TestColourController::haircutLeavesATransparentTrackThatUndoBringsBack()
{
    Fixture f;
    f.placeComposition();
    // Width 5 cuts y 13..17 around the line at y 15, while y 10 and y 20 stay opaque.
    f.page().lineWidthList()->setLineWidth(5);
    f.stroke(HaircutTool, QPoint(15, 15), QPoint(35, 15));
    const QImage& cut = f.composition().hair().image;
    QCOMPARE(qAlpha(cut.pixel(25, 15)), 0);
    QCOMPARE(qAlpha(cut.pixel(25, 13)), 0);
    QCOMPARE(qAlpha(cut.pixel(25, 17)), 0);
    QCOMPARE(qAlpha(cut.pixel(25, 10)), 255);
    QCOMPARE(qAlpha(cut.pixel(25, 20)), 255);
    // The platinum highlight far from the line goes at the first step.
    QCOMPARE(qAlpha(cut.pixel(30, 5)), 0);
    f.page().undoButton()->click();
    // Undo restores the whole hair, highlight included.
    QCOMPARE(f.composition().hair().image, hairFixture());

    // With the hairstyle hidden the line stays on the photo as white paint.
    f.composition().hair().visible = false;
    f.composition().setCurrentLayer(Composition::kPhotoLayer);
    // y 40 lies below the 30-pixel hair, on the photo only.
    f.stroke(HaircutTool, QPoint(5, 40), QPoint(50, 40));
    QCOMPARE(f.composition().photo().image.pixel(30, 40), qRgb(255, 255, 255));
    QCOMPARE(f.composition().photo().image.pixel(30, 30), kPhotoColour);
}

void TestColourController::strokeWithoutALeftPressStartsWhereItEntersThePicture_data()
{
    QTest::addColumn<bool>("rightButtonPress");
    QTest::newRow("press outside the picture") << false;
    QTest::newRow("press with the right button") << true;
}

void TestColourController::strokeWithoutALeftPressStartsWhereItEntersThePicture()
{
    QFETCH(bool, rightButtonPress);
    Fixture f;
    f.placeComposition();
    f.page().lineWidthList()->setLineWidth(3);
    // A first stroke at y 5 leaves a last point that the checks below show is not joined to the
    // new stroke.
    f.stroke(HaircutTool, QPoint(15, 5), QPoint(35, 5));
    // The canvas calls the handler's press only for a press inside the
    // picture; the moves inside it come either way.
    if (rightButtonPress)
        f.retouch().press(HaircutTool, QPoint(12, 20), Qt::RightButton, Qt::NoModifier);
    // These moves reach the handler with no left press before them: in one row there is no press
    // at all, in the other only a right press.
    for (int x = 20; x <= 35; x += 5)
        f.retouch().move(HaircutTool, QPoint(x, 25), Qt::LeftButton, Qt::NoModifier);
    f.retouch().release(HaircutTool, QPoint(35, 25), Qt::LeftButton);

    const QImage& cut = f.composition().hair().image;
    // (27, 25) lies between the moves at x 25 and x 30, so it is on the new stroke.
    QCOMPARE(qAlpha(cut.pixel(27, 25)), 0);
    // Nothing joins the end of the last stroke, or the press, to the new one.
    QCOMPARE(qAlpha(cut.pixel(27, 15)), 255);
    QCOMPARE(qAlpha(cut.pixel(16, 22)), 255);
    // (18, 25) is left of the first move at x 20, so the new stroke begins at that move and not
    // earlier.
    QCOMPARE(qAlpha(cut.pixel(18, 25)), 255);
}

void TestColourController::makeUpWithIntensityZeroAfterBlurPaintsAtFifteen()
{
    Fixture f;
    f.placeComposition();
    f.composition().setCurrentLayer(Composition::kPhotoLayer);
    f.page().lineWidthList()->setLineWidth(3);
    f.page().makeUpIntensity()->setValue(0);
    // Black as the result colour makes make-up darken the photo by its intensity.
    f.page().resultSwatch()->setColour(QColor(0, 0, 0));
    QImage& photo = f.composition().photo().image;
    // A blur on a plain area changes nothing and sets the intensity to 15.
    f.stroke(BlurTool, QPoint(5, 5), QPoint(6, 5), 1);
    QCOMPARE(photo.pixel(5, 5), kPhotoColour);
    f.stroke(MakeUpTool, QPoint(30, 30), QPoint(30, 30), 1);
    // 15 % toward black from (90, 60, 30): 76.5, 51 and 25.5, rounded to 77, 51 and 26.
    QCOMPARE(photo.pixel(30, 30), qRgb(77, 51, 26)); // 85 % of (90, 60, 30)
    f.page().makeUpIntensity()->setValue(10);
    f.stroke(MakeUpTool, QPoint(40, 30), QPoint(40, 30), 1);
    QCOMPARE(photo.pixel(40, 30), qRgb(81, 54, 27)); // 90 %
}

void TestColourController::duplicateCopiesFromTheSourceOffset()
{
    Fixture f;
    f.placeComposition();
    f.composition().setCurrentLayer(Composition::kPhotoLayer);
    QImage& photo = f.composition().photo().image;
    for (int x = 0; x < photo.width(); ++x)
        photo.setPixel(x, 10, qRgb(x, 0, 0));
    f.page().lineWidthList()->setLineWidth(1);
    // The right press sets the clone source at (10, 10); the left press at (30, 10) that the
    // stroke makes becomes the anchor, an offset of 20 columns.
    f.retouch().press(DuplicateTool, QPoint(10, 10), Qt::RightButton, Qt::NoModifier);
    f.stroke(DuplicateTool, QPoint(30, 10), QPoint(40, 10), 10);
    QCOMPARE(f.retouch().cloneSource(), QPoint(10, 10));
    QCOMPARE(f.retouch().cloneAnchor(), QPoint(30, 10));
    // Pixels 31..40 take red x - 20, copied from 20 columns left, while the anchor pixel 30 and
    // pixel 41 past the end keep their own.
    for (int x = 31; x <= 40; ++x)
        QCOMPARE(qRed(photo.pixel(x, 10)), x - 20);
    QCOMPARE(qRed(photo.pixel(30, 10)), 30);
    QCOMPARE(qRed(photo.pixel(41, 10)), 41);
}

void TestColourController::eyedropperSetsTheBaseColour()
{
    Fixture f;
    f.placeComposition();
    f.composition().setCurrentLayer(Composition::kPhotoLayer);
    f.composition().photo().image.setPixel(12, 7, qRgb(120, 80, 40));
    // The result colour is kept to show that the eyedropper changes only the base swatch and the
    // pen colour.
    const QColor result = f.page().resultSwatch()->colour();
    f.retouch().press(EyedropperTool, QPoint(12, 7), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(toColourValue(f.page().baseSwatch()->colour()), ColourValue(2642040));
    QCOMPARE(f.retouch().penColour(), ColourValue(2642040));
    QCOMPARE(f.page().resultSwatch()->colour(), result);
}

void TestColourController::smudgeTurnsClockwiseThroughFourCursors()
{
    Fixture f;
    f.placeComposition();
    WorkspaceHost& w = *f.host;
    // Each right press turns the smudge direction one step, 2, 3, 4 then 1, and shows the cursor
    // from slots 9, 7, 8 and 6.
    const struct { int direction; int slot; } turns[] = {{2, 9}, {3, 7}, {4, 8}, {1, 6}};
    for (const auto& turn : turns) {
        f.retouch().press(SmudgeTool, QPoint(5, 5), Qt::RightButton, Qt::NoModifier);
        QCOMPARE(w.state().smudgeDirection, turn.direction);
        // The cursors are compared by their pixmap images.
        QCOMPARE(w.canvas().cursor().pixmap().toImage(), w.cursors().cursor(turn.slot).pixmap().toImage());
    }
    // A right press paints nothing.
    QCOMPARE(f.composition().hair().image, hairFixture());
}

QTEST_MAIN(TestColourController)
#include "tst_colourcontroller.moc"
