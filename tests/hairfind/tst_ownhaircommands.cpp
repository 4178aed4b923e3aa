/*
 * Drives the own-hair commands through a whole workspace: Hide Own Hair, colouring the photo's
 * hair from the Colors page with the Own Hair toggle, the colour preview series, the mask view's
 * painted strokes, and the no-face message. Settings lines for the colour target and for hiding
 * after each automatic fit are also read and written. Each test builds a Fixture that writes
 * settings into a temporary content folder, then wires the colour controller, target setting,
 * own-hair controller and mask view to a host before starting it. place() puts a photo on the
 * canvas and snapshots both layers so Undo returns there. The face cache's search counters check
 * that one photo is searched only once across commands.
 */
#include "FaceGeometry.h"
#include "PortraitPainter.h"

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/EditCommands.h"
#include "canvas/LayerMerge.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "previews/ColourSeries.h"
#include "previews/PreviewRuns.h"
#include "colour/ColorsPage.h"
#include "colour/ColourController.h"
#include "colour/ColourSwatch.h"
#include "colour/ColourTargetSetting.h"
#include "colour/LineWidthList.h"
#include "colour/OwnHairColour.h"
#include "facefit/FaceCache.h"
#include "facefit/FaceSidecar.h"
#include "facefit/HairFitter.h"
#include "hairfind/OwnHairController.h"
#include "hairfind/OwnHairMaskView.h"
#include "imaging/ImageIO.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QToolButton>
#include "support/HairMeasures.h"

#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");
// The exact message text the scripted dialogs must record, in English or, when the state's
// portuguese flag is set, in Portuguese.
const QString kNoFace = QStringLiteral("No face was found on this photo: the client's hair cannot be found.");
const QString kNoFacePt =
    QStringLiteral("Nenhum rosto foi encontrado nesta foto: o cabelo da cliente não pode ser encontrado.");

// The own-hair commands on a workspace: the Colors page's controller with
// its Own Hair toggle, Hide Own Hair and the mask view.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<ColourController> colours;
    std::unique_ptr<ColourTargetSetting> target;
    std::unique_ptr<OwnHairController> ownHair;
    std::unique_ptr<OwnHairMaskView> maskView;

    // `extraSettings` are appended after the defaults, so a test adds lines such as
    // ColorTarget=... or HideOwnHair=... on top of them.
    explicit Fixture(const QStringList& extraSettings = {})
    {
        QStringList settings{"Version=1.0", "ThumbsSize=185", "PercColorMix=0", "IntensityMakeUp=5",
                             "StylesButton=" + kGroup, "TypeButton=" + kType, "AutoTime=2",
                             "SalonName=S", "Language=EN"};
        // The settings are in the content folder before the host or any controller is built.
        content.writeSettings(settings + extraSettings);
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        colours = std::make_unique<ColourController>(host->context(), host->colorsPage(), host->canvas(), host->cursors(),
                                                     host->tools());
        target = std::make_unique<ColourTargetSetting>(host->context(), host->colorsPage());
        ownHair = std::make_unique<OwnHairController>(host->context(), *target);
        // Picks reach the own-hair controller through this callback, which captures the Fixture
        // rather than the controller itself.
        colours->setOwnHairColouring([this](ColourValue colour, int level, ColourMode mode) {
            return ownHair->colourIfTargeted(colour, level, mode);
        });
        maskView = std::make_unique<OwnHairMaskView>(host->context(), host->canvas(), host->colorsPage(),
                                                     host->tools(), *ownHair);
        // The host starts only after every controller is attached.
        host->start();
        host->window().resize(1200, 900);
    }

    Composition& composition() { return host->composition(); }
    FaceCache& cache() { return host->workspace().hairFitter().photoCache(); }
    QAction* action(const char* name) { return host->actions().action(QLatin1String(name)); }
    QImage photo() { return composition().photo().image; }
    void undo() { host->tools().edit().undo(); }

    // `photo` on the canvas under a hairstyle that covers `covered` (photo pixels) opaquely.
    void place(const QImage& picture, const QRect& covered = {})
    {
        Composition& c = composition();
        // The old hairstyle is removed first, and a fresh one is added once the new photo is in.
        c.removeHairLayer();
        c.photo().image = picture.convertToFormat(QImage::Format_RGB32);
        c.forgetPlacedPhoto();
        c.photo().shownWidth = picture.width();
        c.addHairLayer();
        QImage hair(picture.size(), QImage::Format_ARGB32);
        hair.fill(Qt::transparent);
        // `!covered.isEmpty()` stops the loops for the default empty rect; otherwise every pixel
        // inside it, edges included, is set opaque, e.g. QRect(200, 0, 200, 100) fills x 200 to
        // 399 and y 0 to 99.
        for (int y = covered.top(); y <= covered.bottom() && !covered.isEmpty(); ++y)
            for (int x = covered.left(); x <= covered.right(); ++x)
                hair.setPixel(x, y, qRgba(120, 80, 40, 255));
        c.hair().image = hair;
        c.setCurrentLayer(Composition::kHairLayer);
        // Snapshots are taken after the new content is in, so Undo returns to this photo, not to
        // the one before.
        c.takeSnapshot(Composition::kPhotoLayer);
        c.takeSnapshot(Composition::kHairLayer);
        c.notifyChanged();
        host->workspace().EnablePhotoTools(true);
    }
    void ownHairOn()
    {
        QToolButton* toggle = host->colorsPage().ownHairButton();
        // It is clicked only when unchecked, so calling this twice keeps the toggle on instead of
        // turning it off.
        if (!toggle->isChecked())
            toggle->click();
    }
    // A pick in the gradient box (the lock down: the result is the colour picked).
    void pick(const QColor& colour) { colours->HSVBox1Click(colour); }
};

// The sum of the three channel differences, from 0 to 765.
int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels of `a` and `b` that differ where `mask` is 0 / is not.
int differingOutside(const QImage& a, const QImage& b, const QImage& mask)
{
    // Uses pixel(), so any formats work; `mask` sets the range, so `a` and `b` must be at least
    // its size, and only pixels where the mask is 0 are counted.
    int count = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            count += mask.constScanLine(y)[x] == 0 && a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

class TestOwnHairCommands : public QObject {
    Q_OBJECT

private slots:
    void hideTakesOffUncoveredHairInOneUndoableStep();
    void colouringTheOwnHairThroughTheColorsPage();
    void beforeStillShowsHerAsShePlaced();
    void theColourPreviewGoesOnTheOwnHair();
    void colourTargetIsReadAndWritten_data();
    void colourTargetIsReadAndWritten();
    void theMaskIsPaintedInAndOutAndStrokesUndone();
    void hideOwnHairAfterEachAutomaticFit_data();
    void hideOwnHairAfterEachAutomaticFit();
    void aPhotoWithoutAFaceChangesNothing_data();
    void aPhotoWithoutAFaceChangesNothing();
};

void TestOwnHairCommands::hideTakesOffUncoveredHairInOneUndoableStep()
{
    Fixture f;
    const demo::PortraitDesign design = demo::demoPortraits().at(1);
    const QImage original = demo::paintPortrait(design).convertToFormat(QImage::Format_RGB32);
    const QImage hair = demo::paintHairMask(design);
    // The hairstyle covers the right half of the picture above the brows.
    const QRect face = demo::portraitFaceBox(design);
    // The width is the remainder of the halving, so an odd width is covered to the last column;
    // e.g. width 401 gives left 200 and width 201.
    const QRect covered(original.width() / 2, 0, original.width() - original.width() / 2, face.top());
    f.place(original, covered);

    f.action("HideOwnHair1")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());
    const QImage hidden = f.photo();
    // Hair beside the hairstyle's edge blends into it: a band as wide as the fill's soft edge is left out.
    QImage coveredMask(original.size(), QImage::Format_Grayscale8);
    coveredMask.fill(0);
    // Widened 40 px to the left and 40 down; e.g. covered (200, 0, 200, 100) gives a band of (160,
    // 0, 240, 140).
    const QRect band = covered.adjusted(-40, 0, 0, 40);
    for (int y = band.top(); y <= band.bottom(); ++y)
        memset(coveredMask.scanLine(y) + band.left(), 255, size_t(band.width()));
    const double left = test::shareUnchanged(original, hidden, hair, coveredMask);
    QVERIFY2(left <= 0.10, qPrintable(QString::number(left)));
    // Hair under the hairstyle stays (the fill's soft edge reaches a little in).
    const QRect deepUnder = covered.adjusted(40, 0, 0, -40);
    QCOMPARE(hidden.copy(deepUnder), original.copy(deepUnder));
    QCOMPARE(hidden.copy(test::lowerFace(face)), original.copy(test::lowerFace(face)));
    // After hiding, the photo layer is the current one.
    QCOMPARE(f.composition().currentLayer(), Composition::kPhotoLayer);

    // A later move of the hairstyle brings nothing back.
    f.composition().hair().position = QPoint(0, 200);
    f.composition().notifyChanged();
    QCOMPARE(f.photo(), hidden);

    // One undo restores the whole hide, so it was recorded as a single step.
    f.undo();
    QCOMPARE(f.photo(), original);
    // The photo is still the same photo for the cache: one search each.
    f.action("HideOwnHair1")->trigger();
    // The hide after undo reuses the cached face and hair searches for the same photo.
    QCOMPARE(f.cache().searches(), 1);
    QCOMPARE(f.cache().hairSearches(), 1);

    // Another photo is searched afresh.
    f.place(demo::paintPortrait(demo::demoPortraits().at(2)));
    f.action("HideOwnHair1")->trigger();
    QCOMPARE(f.cache().searches(), 2);
    QCOMPARE(f.cache().hairSearches(), 2);
}

// Hidden or coloured, her own hair is part of the "after": Before/After, its
// saved picture and the sheet show her as she came on the "before" side.
void TestOwnHairCommands::beforeStillShowsHerAsShePlaced()
{
    Fixture f;
    const demo::PortraitDesign design = demo::demoPortraits().at(1);
    const QImage original = demo::paintPortrait(design).convertToFormat(QImage::Format_RGB32);
    const QRect face = demo::portraitFaceBox(design);
    // A smaller coverage than in the hide test: the right half of the upper half of the space
    // above the face.
    const QRect covered(original.width() / 2, 0, original.width() / 2, face.top() / 2);
    f.place(original, covered);
    // The hair is hidden and then coloured, so the "after" differs from the original in two ways.
    f.action("HideOwnHair1")->trigger();
    f.ownHairOn();
    f.pick(QColor(40, 160, 200));
    const QImage changed = f.photo();
    QVERIFY(changed != original);

    // `before` must be the photo as placed, with neither change.
    const BeforeAfter pictures = beforeAndAfter(f.composition());
    QCOMPARE(pictures.before, original);
    // Only the left half is compared: the hairstyle, opaque over part of the right half, is drawn
    // into `after`.
    QVERIFY(pictures.after.copy(0, 0, original.width() / 2, original.height())
            == changed.copy(0, 0, original.width() / 2, original.height()));

    // On the canvas: left of the divider her own hair, right of it the change.
    CanvasView& canvas = f.host->canvas();
    // A fixed zoom and origin make the photoToView positions used below predictable for the
    // grabbed image.
    canvas.setZoom(50);
    canvas.setViewOrigin(QPointF(0, 0));
    // The divider sits at the photo's horizontal middle.
    canvas.showBeforeAfter(original.width() / 2.0);
    const double divider = canvas.photoToView(QPointF(original.width() / 2.0, 0)).x();
    const QImage drawn = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage hair = demo::paintHairMask(design);
    int shownBefore = 0, shownAfter = 0, leftHair = 0, rightHair = 0;
    // Samples every third pixel above the face, keeping only full-strength hair (mask gray 255)
    // that the change altered and the hairstyle leaves uncovered.
    for (int y = 0; y < face.top(); y += 3)
        for (int x = 0; x < original.width(); x += 3) {
            if (qGray(hair.pixel(x, y)) < 255 || changed.pixel(x, y) == original.pixel(x, y)
                || covered.contains(x, y))
                continue;
            const QPoint at = canvas.photoToView(QPointF(x + 0.5, y + 0.5)).toPoint();
            // Samples outside the grab or within 6 view pixels of the divider are skipped, so the
            // divider itself does not count.
            if (!drawn.rect().contains(at) || std::abs(at.x() - divider) < 6)
                continue;
            const bool left = at.x() < divider;
            (left ? leftHair : rightHair)++;
            // A sample is shown correctly when the drawn colour is nearer the original on the left
            // and nearer the changed photo on the right; `left == nearerOriginal` covers both
            // cases.
            const bool nearerOriginal =
                colourDistance(drawn.pixel(at), original.pixel(x, y)) < colourDistance(drawn.pixel(at), changed.pixel(x, y));
            (left ? shownBefore : shownAfter) += left == nearerOriginal;
        }
    // At least 50 samples per side, so the nine-tenths share rests on enough pixels; e.g. 120 left
    // samples need 108 shown as before.
    QVERIFY(leftHair > 50);
    QVERIFY2(shownBefore >= leftHair * 9 / 10, qPrintable(QString("%1 of %2").arg(shownBefore).arg(leftHair)));
    QVERIFY(rightHair > 50);
    QVERIFY2(shownAfter >= rightHair * 9 / 10,
             qPrintable(QString("%1 of %2").arg(shownAfter).arg(rightHair)));

    // A new photo is "before" itself.
    const QImage next = demo::paintPortrait(demo::demoPortraits().at(2)).convertToFormat(QImage::Format_RGB32);
    f.place(next);
    QCOMPARE(beforeAndAfter(f.composition()).before, next);
}

void TestOwnHairCommands::colouringTheOwnHairThroughTheColorsPage()
{
    Fixture f;
    // Half size: a whole series of previews is written.
    const QImage portrait = demo::paintPortrait(demo::demoPortraits().at(0));
    const QImage original =
        portrait.scaled(portrait.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    f.place(original);
    const QImage hairBefore = f.composition().hair().image;

    // The toggle off: the hairstyle takes the colour, the photo stays.
    f.pick(QColor(200, 30, 40));
    QCOMPARE(f.photo(), original);
    // With the toggle off, the pick never searches for a face.
    QCOMPARE(f.cache().searches(), 0);

    f.ownHairOn();
    // The hair layer is made current and its image restored, so the next pick shows that the
    // photo, not the hairstyle, takes the colour.
    f.composition().setCurrentLayer(Composition::kHairLayer);
    f.composition().hair().image = hairBefore;
    const QColor red(200, 30, 40);
    f.pick(red);
    const QImage mask = f.ownHair->hairMask();
    QVERIFY(!mask.isNull());
    const QImage redHair = f.photo();
    // Nothing outside the found mask may change, and under a fifth of the hair may stay as it was.
    QCOMPARE(differingOutside(redHair, original, mask), 0);
    QVERIFY(test::shareUnchanged(original, redHair, mask) < 0.2);
    QCOMPARE(f.composition().hair().image, hairBefore);
    // The consultation records the colour with the own-hair target.
    QVERIFY(f.host->workspace().consultation().colour());
    QCOMPARE(f.host->workspace().consultation().colour()->target, ColourTarget::OwnHair);

    // A second colour starts from the photo as placed, so the two never pile up.
    const QColor blue(30, 60, 200);
    f.pick(blue);
    const ColourMode mode = f.host->colorsPage().colourMode();
    // The expected result is computed from `original`, not from the red photo.
    QCOMPARE(f.photo(), colourOwnHair(original, mask, toColourValue(blue), 0, mode));
    // Update Color colours the same way; so does a pick after a switch to
    // move mode, which takes a snapshot of the coloured photo.
    f.host->colorsPage().updateColourButton()->click();
    QCOMPARE(f.photo(), colourOwnHair(original, mask, toColourValue(blue), 0, mode));
    // Switching to move mode snapshots the coloured photo, yet the red pick after it must still
    // start from `original`.
    f.host->tools().BT_SCROLLClick();
    f.pick(red);
    QCOMPARE(f.photo(), colourOwnHair(original, mask, toColourValue(red), 0, mode));

    // One undo returns to the placed photo after several picks and the move-mode snapshot.
    f.undo();
    QCOMPARE(f.photo(), original);
    // All the picks shared one face search and one hair search.
    QCOMPARE(f.cache().searches(), 1);
    QCOMPARE(f.cache().hairSearches(), 1);
}

void TestOwnHairCommands::theColourPreviewGoesOnTheOwnHair()
{
    Fixture f;
    // A PreviewRuns built for the test, with its own-hair series routed to the controller the same
    // way the Fixture routes picks.
    PreviewRuns runs(f.host->context(), f.host->pages(), f.host->previewPage(), f.host->colorsPage(), f.host->tryOn());
    runs.setOwnHairSeries([&f](ColourMode mode, const std::function<void()>& start) {
        return f.ownHair->colourPreviewIfTargeted(mode, start);
    });
    // Half size: a whole series of previews is written.
    const QImage portrait = demo::paintPortrait(demo::demoPortraits().at(0));
    const QImage original =
        portrait.scaled(portrait.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    f.place(original);
    const QImage hairBefore = f.composition().hair().image;
    f.ownHairOn();
    runs.colourPreview();
    QVERIFY(f.dialogs.messages.isEmpty());
    const QImage mask = f.ownHair->hairMask();
    const ColourMode mode = f.host->colorsPage().colourMode();
    // The first and the last preview files are checked; previewFile(k) counts from 1, hence `k -
    // 1` into the series.
    for (int k : {1, int(kColourPreviewSeries.size())}) {
        const QImage preview = imaging::readImage(f.content.paths().previewFile(k));
        const QImage expected = colourOwnHair(original, mask, kColourPreviewSeries[size_t(k - 1)],
                                              kColourPreviewLevel, mode);
        QCOMPARE(preview.size(), original.size());
        // A share rather than equality, since each preview is read back from its file.
        QVERIFY(test::shareUnchanged(expected, preview, mask) > 0.95);
    }
    // The photo is left in the last colour, the hairstyle as it was; Undo takes the colour back.
    QCOMPARE(f.photo(), colourOwnHair(original, mask, kColourPreviewSeries.back(), kColourPreviewLevel, mode));
    QCOMPARE(f.composition().hair().image, hairBefore);
    f.undo();
    QCOMPARE(f.photo(), original);
}

void TestOwnHairCommands::colourTargetIsReadAndWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ownHair");
    // No line, or any value other than OwnHair, reads as not targeting the own hair.
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("hairstyle") << QStringLiteral("ColorTarget=Hairstyle") << false;
    QTest::newRow("own hair") << QStringLiteral("ColorTarget=OwnHair") << true;
    QTest::newRow("other") << QStringLiteral("ColorTarget=Photo") << false;
}

void TestOwnHairCommands::colourTargetIsReadAndWritten()
{
    QFETCH(QString, line);
    QFETCH(bool, ownHair);
    Fixture f(line.isEmpty() ? QStringList() : QStringList{line});
    QToolButton* toggle = f.host->colorsPage().ownHairButton();
    QCOMPARE(toggle->objectName(), QStringLiteral("BT_OWNHAIR"));
    QCOMPARE(toggle->isChecked(), ownHair);
    QCOMPARE(f.target->ownHair(), ownHair);
    // One click flips the target and writes it, so the file holds the opposite of what was read.
    toggle->click();
    const SettingsFile settings(f.content.paths().settingsFile());
    QCOMPARE(settings.read(QStringLiteral("ColorTarget")),
             ownHair ? QStringLiteral("Hairstyle") : QStringLiteral("OwnHair"));
    QCOMPARE(f.target->ownHair(), !ownHair);
}

void TestOwnHairCommands::theMaskIsPaintedInAndOutAndStrokesUndone()
{
    Fixture f;
    const QImage original = demo::paintPortrait(demo::demoPortraits().at(0)).convertToFormat(QImage::Format_RGB32);
    f.place(original);
    CanvasView& canvas = f.host->canvas();
    // Zoom 100 with origin 0 is used so that the mouse positions below can be given as photo
    // positions.
    canvas.setZoom(100);
    canvas.setViewOrigin(QPointF(0, 0));
    f.host->colorsPage().lineWidthList()->setLineWidth(10);

    f.action("OwnHairMask1")->trigger();
    QVERIFY(f.maskView->isShown());
    QVERIFY(f.action("OwnHairMask1")->isChecked());
    const QImage found = f.maskView->mask();
    // A stroke of hair painted in on the wall at the top left, one taken out.
    const QPoint wall(20, 20);
    // The wall point starts outside the found mask.
    QCOMPARE(qGray(found.pixel(wall)), 0);
    // A left-button drag paints hair in along 30 px of the wall.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, wall);
    QTest::mouseMove(&canvas, wall + QPoint(30, 0));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, wall + QPoint(30, 0));
    // The stroke's midpoint is set while a point 30 px below stays clear, so the stroke stays
    // within its brush width.
    QCOMPARE(qGray(f.maskView->mask().pixel(wall + QPoint(15, 0))), 255);
    QCOMPARE(qGray(f.maskView->mask().pixel(wall + QPoint(15, 30))), 0);
    const QImage paintedIn = f.maskView->mask();
    // A right click takes hair out at one point only; the far end of the first stroke stays
    // painted.
    QTest::mousePress(&canvas, Qt::RightButton, {}, wall + QPoint(10, 0));
    QTest::mouseRelease(&canvas, Qt::RightButton, {}, wall + QPoint(10, 0));
    QCOMPARE(qGray(f.maskView->mask().pixel(wall + QPoint(10, 0))), 0);
    QCOMPARE(qGray(f.maskView->mask().pixel(wall + QPoint(30, 0))), 255);
    // The strokes never touch the photo or the hairstyle.
    QCOMPARE(f.photo(), original);
    QCOMPARE(f.composition().hair().position, QPoint(0, 0));

    // Undo takes the strokes back newest first.
    f.undo();
    QCOMPARE(f.maskView->mask(), paintedIn);
    f.undo();
    QCOMPARE(f.maskView->mask(), found);
    f.undo(); // no stroke left: Undo is the canvas's again
    QCOMPARE(f.photo(), original);

    // The mended mask is what colouring uses; the command again ends the view.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, wall);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, wall);
    f.action("OwnHairMask1")->trigger();
    QVERIFY(!f.maskView->isShown());
    QVERIFY(!f.action("OwnHairMask1")->isChecked());
    f.ownHairOn();
    f.pick(QColor(30, 200, 60));
    // The wall pixel is coloured, so colouring used the mended mask, and the single hair search
    // shows no new search replaced it.
    QVERIFY(f.photo().pixel(wall) != original.pixel(wall));
    QCOMPARE(f.cache().hairSearches(), 1);
}

void TestOwnHairCommands::hideOwnHairAfterEachAutomaticFit_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hides");
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("off") << QStringLiteral("HideOwnHair=0") << false;
    QTest::newRow("on") << QStringLiteral("HideOwnHair=1") << true;
}

void TestOwnHairCommands::hideOwnHairAfterEachAutomaticFit()
{
    QFETCH(QString, line);
    QFETCH(bool, hides);
    Fixture f(line.isEmpty() ? QStringList() : QStringList{line});
    // A narrow hairstyle whose face box fills most of it: the client's hair shows around it.
    f.content.addHairstyle(kGroup, kType, 1, QSize(200, 260));
    // The hairstyle's face box spans x 20 to 179 and y 40 to 239 of its 200 by 260 image.
    writeFaceSidecar(f.content.paths().hairstyleFile(kGroup, kType, 1), QRect(20, 40, 160, 200));
    f.host->selectStyles(kGroup, kType);
    // With auto fit on, placing the photo fits the hairstyle and, when HideOwnHair=1, also hides
    // the hair.
    f.host->workspace().hairFitter().setAutoFit(true);
    const QString path = f.content.paths().photosFolder() + QStringLiteral("/client.jpg");
    const QImage portrait = demo::paintPortrait(demo::demoPortraits().at(0));
    imaging::writeImage(path, portrait);

    f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, path);
    QVERIFY(f.dialogs.messages.isEmpty());
    const QImage placed = f.cache().placedPhoto();
    QVERIFY(!placed.isNull());
    // The photo differs from the placed one only when the setting asks for hiding.
    QCOMPARE(f.photo() != placed, hides);
    QCOMPARE(f.cache().searches(), 1);
    // Each next fitted hairstyle hides again on the same photo: still one search.
    f.host->tryOn().ApplyHairstyle(f.content.paths().hairstyleFile(kGroup, kType, 1));
    QCOMPARE(f.cache().searches(), 1);
    QCOMPARE(f.cache().hairSearches(), hides ? 1 : 0);
}

void TestOwnHairCommands::aPhotoWithoutAFaceChangesNothing_data()
{
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QString>("command");
    // Each command runs once in English and once in Portuguese.
    for (const char* command : {"HideOwnHair1", "OwnHairMask1", "colour", "colour preview"}) {
        QTest::newRow(command) << false << QString::fromLatin1(command);
        // The " pt" suffix keeps the two row names distinct.
        QTest::newRow(QByteArray(command).append(" pt").constData()) << true << QString::fromLatin1(command);
    }
}

void TestOwnHairCommands::aPhotoWithoutAFaceChangesNothing()
{
    QFETCH(bool, portuguese);
    QFETCH(QString, command);
    Fixture f;
    // No photo on the canvas: nothing happens, as with the other photo commands.
    f.action("HideOwnHair1")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());

    f.host->state().portuguese = portuguese;
    // A made-up picture on which no face is found.
    const QImage wall = test::makePhotoImage(QSize(400, 300));
    f.place(wall);
    const QImage before = f.photo();
    const QString earlierPreview = f.content.paths().previewFile(1);
    // A preview written beforehand must survive the failed preview run.
    imaging::writeImage(earlierPreview, wall);
    if (command == QLatin1String("colour")) {
        f.ownHairOn();
        f.pick(QColor(200, 30, 40));
    } else if (command == QLatin1String("colour preview")) {
        PreviewRuns runs(f.host->context(), f.host->pages(), f.host->previewPage(), f.host->colorsPage(), f.host->tryOn());
        runs.setOwnHairSeries([&f](ColourMode mode, const std::function<void()>& start) {
            return f.ownHair->colourPreviewIfTargeted(mode, start);
        });
        f.ownHairOn();
        runs.colourPreview();
    } else {
        f.action(command.toLatin1().constData())->trigger();
    }
    // Exactly one message, in the chosen language, while the photo, the earlier preview and the
    // mask view stay as they were.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.constFirst().text, portuguese ? kNoFacePt : kNoFace);
    QCOMPARE(f.photo(), before);
    QVERIFY(QFile::exists(earlierPreview));
    QVERIFY(!f.maskView->isShown());
    QVERIFY(!f.action("OwnHairMask1")->isChecked());
}

QTEST_MAIN(TestOwnHairCommands)
#include "tst_ownhaircommands.moc"
