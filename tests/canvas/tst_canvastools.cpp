/*
 * Tests the canvas tools end to end on the CanvasFixture workspace. It covers choosing tools by
 * button or menu, what move mode resets, and resizing and turning layers by their grips and the
 * wheel. It also covers picking the layer under the pointer, zoom commands and wheel zoom, and
 * lasso or like-colour selection with Esc whitening. Most tests send synthetic mouse, wheel and
 * key events straight to the canvas, then read the Composition, the ToolController, the CanvasView
 * and the action widgets. Two build their objects directly instead:
 * lockedLayersNeitherMoveNorResize drives a LayerInteraction over its own Composition and
 * CanvasView, and cursorsFollowTheScreenScale loads a Cursors set for a given screen scale.
 */
#include "CanvasFixture.h"

#include "widgets/Cursors.h"
#include "widgets/PageControl.h"
#include "canvas/LayerInteraction.h"
#include "canvas/Selection.h"
#include "canvas/ZoomControl.h"
#include "colour/ColorsPage.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace morvane;
using morvane::test::CanvasFixture;

namespace {

QLabel* zoomLabel(CanvasFixture& f)
{
    return f.host->actions().zoomLabel();
}

// A notch is 120 in the vertical angle delta; the rows that zoom in send negative values, and
// positive ones zoom out unless Shift turns the hair.
void sendWheel(CanvasFixture& f, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event(QPointF(at), f.canvas().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.canvas(), &event);
}

void sendKey(CanvasFixture& f, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.canvas(), &event);
}

// Custom cursors are compared by their pictures, since their shape alone is Qt::BitmapCursor.
QImage cursorPicture(const QCursor& cursor)
{
    return cursor.pixmap().toImage();
}

} // namespace

class TestCanvasTools : public QObject {
    Q_OBJECT
private slots:
    void hairTurnsByItsGripAndTheShiftedWheel();
    void aTurnedLayerResizesAlongItsOwnSides();
    void toolChoiceSwitchesButtonCursorAndMode_data();
    void toolChoiceSwitchesButtonCursorAndMode();
    void moveModeResetsTheTools();
    void gripResizeSetsTheRatiosForTheNextHairstyle_data();
    void gripResizeSetsTheRatiosForTheNextHairstyle();
    void pressPicksTheLayerUnderThePointer_data();
    void pressPicksTheLayerUnderThePointer();
    void pressTogglesTheCurrentFrameAndRecordsTheLayerPixel_data();
    void pressTogglesTheCurrentFrameAndRecordsTheLayerPixel();
    void lockedLayersNeitherMoveNorResize();
    void zoomCommandsAndWheel_data();
    void zoomCommandsAndWheel();
    void wheelKeepsThePointUnderThePointer();
    void originalSizeRestoresTheLoadedSizes();
    void lassoSelectsWhatItEnclosesAndEscWhitensIt();
    void ctrlPressSelectsARegionOfLikeColour();
    void escWithoutSelectionWhitensTheLayerOnlyInLassoMode();
    void eyedropperKeepsTheLassoOtherToolsEndIt();
    void hideSelectionTogglesOnlyTheOutline();
    void cursorsFollowTheScreenScale_data();
    void cursorsFollowTheScreenScale();
};

void TestCanvasTools::toolChoiceSwitchesButtonCursorAndMode_data()
{
    QTest::addColumn<QString>("control"); // a button or a menu item
    QTest::addColumn<int>("mode");
    // Slot numbers index the host's Cursors; rows with 0 compare the standard shape in the next
    // column instead.
    QTest::addColumn<int>("cursorSlot"); // 0: a standard cursor
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("page");   // the page made active, or empty
    QTest::newRow("haircut button") << "BT_DRAW" << int(HaircutTool) << 2 << 0 << "";
    QTest::newRow("haircut menu") << "RetoqLapis" << int(HaircutTool) << 2 << 0 << "";
    // The eyedropper and both make-up controls also bring the TabSheet3 page forward.
    QTest::newRow("eyedropper button") << "BT_CONTAGOTAS" << int(EyedropperTool) << 10 << 0 << "TabSheet3";
    QTest::newRow("blur button") << "BT_BLUR" << int(BlurTool) << 4 << 0 << "";
    QTest::newRow("smudge menu") << "RetoqSmudge" << int(SmudgeTool) << 6 << 0 << "";
    QTest::newRow("duplicate button") << "BT_CLONE" << int(DuplicateTool) << 5 << 0 << "";
    QTest::newRow("make-up button") << "BT_SPRAY" << int(MakeUpTool) << 11 << 0 << "TabSheet3";
    QTest::newRow("make-up menu") << "Maquiagem1" << int(MakeUpTool) << 11 << 0 << "TabSheet3";
    QTest::newRow("zoom") << "BT_ZOOM" << int(ZoomTool) << 0 << int(Qt::BitmapCursor) << "";
    QTest::newRow("lasso") << "BT_LACO" << int(LassoTool) << 0 << int(Qt::CrossCursor) << "";
}

void TestCanvasTools::toolChoiceSwitchesButtonCursorAndMode()
{
    QFETCH(QString, control);
    QFETCH(int, mode);
    QFETCH(int, cursorSlot);
    QFETCH(int, shape);
    QFETCH(QString, page);
    CanvasFixture f;
    QSignalSpy moveMode(&f.tools(), &ToolController::moveModeEntered);
    // A control name is tried as a tool button first, then as a menu action.
    if (QToolButton* button = f.host->actions().button(control))
        button->click();
    else
        f.host->actions().action(control)->trigger();

    QCOMPARE(int(f.tools().mode()), mode);
    QVERIFY(!moveMode.isEmpty()); // every choice passes through move mode
    // toolButtonName gives the button of the chosen mode; that button must be the checked one of
    // the tool group, whether a button or a menu item made the choice.
    QToolButton* down = f.button(qPrintable(toolButtonName(ToolMode(mode))));
    QCOMPARE(f.host->actions().toolModes()->checkedButton(), down);
    if (cursorSlot)
        QCOMPARE(cursorPicture(f.canvas().cursor()), cursorPicture(f.host->cursors().cursor(cursorSlot)));
    else
        QCOMPARE(int(f.canvas().cursor().shape()), shape);
    QCOMPARE(f.tools().lassoMode(), mode == LassoTool);
    // Make-up state and the zoom label are on only for their own tools.
    QCOMPARE(f.host->state().makeUpMode, mode == MakeUpTool);
    QCOMPARE(zoomLabel(f)->isVisibleTo(&f.host->window()), mode == ZoomTool);
    if (!page.isEmpty())
        QCOMPARE(f.host->pages().currentWidget()->objectName(), page);
    if (mode == ZoomTool)
        QCOMPARE(f.composition().currentLayer(), int(Composition::kPhotoLayer));
    if (mode == LassoTool) { // the hairstyle is hidden and the photo takes the selection
        QVERIFY(!f.composition().hair().visible);
        QCOMPARE(f.composition().currentLayer(), int(Composition::kPhotoLayer));
    }
}

void TestCanvasTools::moveModeResetsTheTools()
{
    CanvasFixture f;
    f.button("BT_ZOOM")->click();
    QVERIFY(zoomLabel(f)->isVisibleTo(&f.host->window()));
    f.composition().setCurrentLayer(Composition::kHairLayer);
    Layer& hair = f.composition().hair();
    // The state move mode must undo: frame off, hair shown at half width, a pixel changed since
    // the last snapshot, and the lock button unchecked.
    hair.frame = false;
    hair.shownWidth = 40; // half of its 80 pixels
    hair.image.setPixel(5, 5, qRgba(1, 2, 3, 255));
    auto* lock = f.host->colorsPage().findChild<QToolButton*>(QStringLiteral("BT_LOCK"));
    lock->setChecked(false);
    QSignalSpy moveMode(&f.tools(), &ToolController::moveModeEntered);

    f.button("BT_SCROLL")->click();
    // Exactly one moveModeEntered per click of BT_SCROLL.
    QCOMPARE(moveMode.count(), 1);
    QCOMPARE(int(f.tools().mode()), int(MoveTool));
    QVERIFY(f.button("BT_SCROLL")->isChecked());
    QVERIFY(!zoomLabel(f)->isVisibleTo(&f.host->window()));
    // The label is hidden and reset to 100 %, and the hair ratios are recomputed from its shown
    // size: 40 / 80 = 0.5 and 60 / 60 = 1.
    QCOMPARE(zoomLabel(f)->text(), QStringLiteral("Zoom: 100%"));
    QCOMPARE(f.composition().hairWidthRatio(), 0.5);
    QCOMPARE(f.composition().hairHeightRatio(), 1.0);
    QVERIFY(f.composition().hair().frame);
    // The snapshot is retaken, so it now holds the changed pixel.
    QCOMPARE(f.composition().hairSnapshot(), f.composition().hair().image);
    QVERIFY(!f.composition().photo().locked);
    QVERIFY(lock->isChecked());
    QCOMPARE(int(f.canvas().cursor().shape()), int(Qt::OpenHandCursor));
}

void TestCanvasTools::gripResizeSetsTheRatiosForTheNextHairstyle_data()
{
    QTest::addColumn<bool>("photoCurrent");
    QTest::addColumn<QPoint>("grip"); // where the drag starts
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QRect>("shown"); // the resized layer's position and shown size
    // The hair layer at (20, 10), 80 x 60: its right grip at (100, 40).
    QTest::newRow("hair right edge to half, freely")
        << false << QPoint(100, 40) << QPoint(60, 40) << false << QRect(20, 10, 40, 60);
    // The corner goes from (100, 70) to (60, 65): width 80 becomes 40 and Alt keeps 4:3, so height
    // becomes 30 and the y of 65 is not used.
    QTest::newRow("hair corner with Alt keeps the aspect")
        << false << QPoint(100, 70) << QPoint(60, 65) << true << QRect(20, 10, 40, 30);
    // Dragging the left grip from 20 to 40 moves the left side only: position 40, width 100 - 40 =
    // 60.
    QTest::newRow("hair left edge keeps the right edge")
        << false << QPoint(20, 40) << QPoint(40, 40) << false << QRect(40, 10, 60, 60);
    // The photo, 200 x 150 at (0, 0), resizes in proportion.
    QTest::newRow("photo right edge in proportion")
        << true << QPoint(200, 75) << QPoint(100, 75) << false << QRect(0, 0, 100, 75);
}

void TestCanvasTools::gripResizeSetsTheRatiosForTheNextHairstyle()
{
    QFETCH(bool, photoCurrent);
    QFETCH(QPoint, grip);
    QFETCH(QPoint, to);
    QFETCH(bool, alt);
    QFETCH(QRect, shown);
    CanvasFixture f;
    Composition& c = f.composition();
    c.hair().position = QPoint(20, 10);
    if (photoCurrent)
        c.setCurrentLayer(Composition::kPhotoLayer);
    const int layer = c.currentLayer();
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;

    f.press(grip, Qt::LeftButton, modifiers);
    f.moveTo((grip + to) / 2, modifiers);
    f.moveTo(to, modifiers);
    // The hint shows the live size as "W x H" only while the button is down; the release clears
    // it.
    QCOMPARE(f.canvas().hint(), QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height()));
    f.release(to);
    QVERIFY(f.canvas().hint().isEmpty());
    QCOMPARE(c.layer(layer).shownRect(), shown);
    QCOMPARE(c.currentLayer(), layer);
    if (photoCurrent)
        return;

    // The release recomputed the ratios: the next hairstyle (60 x 40) takes the same scale.
    QCOMPARE(c.hairWidthRatio(), shown.width() / 80.0);
    QCOMPARE(c.hairHeightRatio(), shown.height() / 60.0);
    f.tryOn().ApplyHairstyle(f.content.paths().hairstyleFile(QStringLiteral("Styles2"),
                                                             QStringLiteral("Long and Dark"), 2));
    QCOMPARE(c.hair().image.size(), QSize(60, 40));
    QCOMPARE(c.hair().shownSize(), QSize(qRound(60.0 * shown.width() / 80), qRound(40.0 * shown.height() / 60)));
    QCOMPARE(c.hair().position, shown.topLeft());
}

void TestCanvasTools::pressPicksTheLayerUnderThePointer_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QPoint>("photoAt"); // after a drag by (10, 5)
    QTest::addColumn<QPoint>("hairAt");
    // Hairstyle column 0 is fully transparent; the hair layer is at (20, 10).
    QTest::newRow("through transparent hair: the photo")
        << QPoint(20, 20) << 0 << QPoint(10, 5) << QPoint(20, 10);
    // On the hair: it becomes current and the drag moves it from (20, 10) to (30, 15), while the
    // photo stays.
    QTest::newRow("on the hair") << QPoint(60, 20) << 1 << QPoint(0, 0) << QPoint(30, 15);
    QTest::newRow("photo beside the hair") << QPoint(150, 120) << 0 << QPoint(10, 5) << QPoint(20, 10);
    // On the background, the hair, current since the photo was placed, stays current.
    QTest::newRow("canvas background: nothing moves")
        << QPoint(400, 300) << 1 << QPoint(0, 0) << QPoint(20, 10);
}

void TestCanvasTools::pressPicksTheLayerUnderThePointer()
{
    QFETCH(QPoint, at);
    QFETCH(int, picked);
    QFETCH(QPoint, photoAt);
    QFETCH(QPoint, hairAt);
    CanvasFixture f;
    Composition& c = f.composition();
    c.hair().position = QPoint(20, 10);
    // The drag by (10, 5) moves whichever layer the press picked.
    f.drag(at, at + QPoint(10, 5));
    QCOMPARE(c.currentLayer(), picked);
    QCOMPARE(c.photo().position, photoAt);
    QCOMPARE(c.hair().position, hairAt);
}

void TestCanvasTools::pressTogglesTheCurrentFrameAndRecordsTheLayerPixel_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("hairRect"); // position and shown size (image 80 x 60)
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("zoom 100") << 100.0 << QRect(0, 0, 80, 60) << QPoint(30, 40) << QPoint(30, 40);
    // With the hair moved to (10, 20), view (30, 40) is its pixel (20, 20).
    QTest::newRow("moved") << 100.0 << QRect(10, 20, 80, 60) << QPoint(30, 40) << QPoint(20, 20);
    // Shown at twice its size, view (31, 41) halves to (15.5, 20.5), and the recorded pixel is
    // (15, 20).
    QTest::newRow("stretched twice") << 100.0 << QRect(0, 0, 160, 120) << QPoint(31, 41) << QPoint(15, 20);
    // At zoom 200, (61, 41) likewise halves to (30, 20).
    QTest::newRow("zoom 200") << 200.0 << QRect(0, 0, 80, 60) << QPoint(61, 41) << QPoint(30, 20);
    QTest::newRow("zoom 50, outside the image")
        << 50.0 << QRect(0, 0, 80, 60) << QPoint(45, 10) << QPoint(91, 21);
}

void TestCanvasTools::pressTogglesTheCurrentFrameAndRecordsTheLayerPixel()
{
    QFETCH(double, zoom);
    QFETCH(QRect, hairRect);
    QFETCH(QPoint, at);
    QFETCH(QPoint, pixel);
    CanvasFixture f;
    Composition& c = f.composition();
    f.canvas().setZoom(zoom);
    c.hair().position = hairRect.topLeft();
    c.hair().shownWidth = hairRect.width();
    c.hair().shownHeight = hairRect.height();
    f.button("BT_DRAW")->click(); // no interaction of its own: nothing moves
    const bool frame = c.hair().frame;

    f.press(at);
    // lastPressPoint is in the hair image's own pixels, derived from zoom, position and shown size
    // as in the data rows.
    QCOMPARE(f.tools().lastPressPoint(), pixel);
    QVERIFY(f.tools().strokeInProgress());
    // Each press toggles the current layer's frame; a second press turns it back, and neither
    // changes the shown rectangle.
    QCOMPARE(c.hair().frame, !frame);
    QVERIFY(!f.tools().keepAspect()); // the hair layer was current
    f.release(at);
    QVERIFY(!f.tools().strokeInProgress());
    f.press(at);
    QCOMPARE(c.hair().frame, frame);
    QCOMPARE(c.hair().shownRect(), hairRect);
}

void TestCanvasTools::lockedLayersNeitherMoveNorResize()
{
    Composition c;
    c.photo().image = QImage(200, 150, QImage::Format_RGB32);
    c.photo().image.fill(Qt::gray);
    c.addHairLayer();
    c.hair().image = QImage(80, 60, QImage::Format_ARGB32);
    c.hair().image.fill(qRgba(90, 60, 30, 255));
    c.hair().position = QPoint(20, 10);
    c.hair().locked = true;
    CanvasView view(c);
    view.resize(400, 300);
    // LayerInteraction is driven directly here, with positions in the view's coordinates and no
    // tool chosen.
    LayerInteraction interaction(c, view);

    interaction.press(QPointF(100, 40), false); // the right grip
    interaction.move(QPointF(60, 40), Qt::NoModifier);
    interaction.release();
    interaction.press(QPointF(50, 30), false); // the middle
    interaction.move(QPointF(70, 50), Qt::NoModifier);
    interaction.release();
    // Neither the grip drag nor the middle drag changed the locked layer.
    QCOMPARE(c.hair().shownRect(), QRect(20, 10, 80, 60));

    c.hair().locked = false;
    interaction.press(QPointF(50, 30), false);
    interaction.move(QPointF(70, 50), Qt::NoModifier);
    interaction.release();
    // Unlocked, the same middle drag of (20, 20) moves it from (20, 10) to (40, 30).
    QCOMPARE(c.hair().position, QPoint(40, 30));
}

void TestCanvasTools::zoomCommandsAndWheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("label");
    QTest::newRow("zoom in") << 100.0 << "ZoomIn1" << 105.0 << "Zoom: 105%";
    QTest::newRow("zoom out") << 100.0 << "ZoomOut1" << 95.0 << "Zoom: 95%";
    QTest::newRow("zoom out at 5: 0 is not applied") << 5.0 << "ZoomOut1" << 5.0 << "Zoom: 5%";
    // 7.5 less 5 leaves the zoom at 2.5 with its fraction, while the label shows a whole 2 %.
    QTest::newRow("zoom out at 7.5: halves to even") << 7.5 << "ZoomOut1" << 2.5 << "Zoom: 2%";
    QTest::newRow("zoom tool left") << 100.0 << "tool left" << 105.0 << "Zoom: 105%";
    QTest::newRow("zoom tool right") << 100.0 << "tool right" << 95.0 << "Zoom: 95%";
    // Each notch towards the screen raises the zoom by about 8 %, in whole points even at small
    // zooms: 100 to 108, 10 to 11, 5 to 6.
    QTest::newRow("wheel towards at 100") << 100.0 << "wheel towards" << 108.0 << "Zoom: 108%";
    QTest::newRow("wheel towards at 10") << 10.0 << "wheel towards" << 11.0 << "Zoom: 11%";
    QTest::newRow("wheel towards at 5") << 5.0 << "wheel towards" << 6.0 << "Zoom: 6%";
    // Away lowers it by 8 at 100; a step from 1 to 0 is refused.
    QTest::newRow("wheel away at 100") << 100.0 << "wheel away" << 92.0 << "Zoom: 92%";
    QTest::newRow("wheel away at 1: 0 is not applied") << 1.0 << "wheel away" << 1.0 << "Zoom: 1%";
}

void TestCanvasTools::zoomCommandsAndWheel()
{
    QFETCH(double, start);
    QFETCH(QString, command);
    QFETCH(double, zoom);
    QFETCH(QString, label);
    CanvasFixture f;
    f.canvas().setZoom(start);
    // A view point on the photo at any start zoom: photo (10, 10) mapped to the view, one pixel
    // further in.
    const QPoint onPhoto = f.canvas().photoToView(QPointF(10, 10)).toPoint() + QPoint(1, 1);
    if (command.startsWith(QLatin1String("tool"))) {
        f.button("BT_ZOOM")->click();
        f.press(onPhoto, command.endsWith(QLatin1String("right")) ? Qt::RightButton : Qt::LeftButton);
    } else if (command.startsWith(QLatin1String("wheel"))) {
        sendWheel(f, onPhoto, command.endsWith(QLatin1String("towards")) ? -120 : 120);
    } else {
        f.action(qPrintable(command))->trigger();
        // The menu commands show the zoom label even outside the zoom tool.
        QVERIFY(zoomLabel(f)->isVisibleTo(&f.host->window()));
    }
    QCOMPARE(f.canvas().zoom(), zoom);
    QCOMPARE(zoomLabel(f)->text(), label);
}

void TestCanvasTools::wheelKeepsThePointUnderThePointer()
{
    CanvasFixture f;
    const QPoint at(120, 90);
    // Wheel zoom pivots on the pointer, so this photo point must still be under (120, 90) after
    // both notches.
    const QPointF under = f.canvas().viewToPhoto(QPointF(at));
    sendWheel(f, at, -120);
    sendWheel(f, at, -120);
    QCOMPARE(f.canvas().zoom(), 117.0); // 100 + 8, then 108 + 9
    QCOMPARE(f.canvas().viewToPhoto(QPointF(at)), under);

    // The menu command centres the last press point.
    f.press(QPoint(50, 40));
    f.release(QPoint(50, 40));
    // The photo point under (50, 40) before the zoom; afterwards that point must sit at the canvas
    // centre.
    const QPointF pressed = f.canvas().viewToPhoto(QPointF(50, 40));
    f.action("ZoomIn1")->trigger();
    const QPointF centre(f.canvas().width() / 2.0, f.canvas().height() / 2.0);
    QCOMPARE(f.canvas().photoToView(pressed), centre);
}

void TestCanvasTools::originalSizeRestoresTheLoadedSizes()
{
    CanvasFixture f;
    Composition& c = f.composition();
    c.hair().position = QPoint(30, 20);
    c.hair().shownWidth = 123;
    c.hair().shownHeight = 45;
    c.photo().shownWidth = 150;
    c.photo().shownHeight = 90;
    // BT_ORIGINAL gives both layers their image sizes back, keeps their positions and turns
    // keepAspect on.
    f.button("BT_ORIGINAL")->click();
    QCOMPARE(c.hair().shownRect(), QRect(30, 20, 80, 60));
    QCOMPARE(c.photo().shownRect(), QRect(0, 0, 200, 150));
    QVERIFY(f.tools().keepAspect());
    // The ratios wait for the next release or move mode.
    f.button("BT_SCROLL")->click();
    // Move mode recomputes the hair ratio from the restored 80-pixel width: 80 / 80 = 1.
    QCOMPARE(c.hairWidthRatio(), 1.0);
}

void TestCanvasTools::lassoSelectsWhatItEnclosesAndEscWhitensIt()
{
    CanvasFixture f;
    Composition& c = f.composition();
    // Page 0 first, so the switch to TabSheet3 can be seen to come from the lasso release.
    f.host->pages().setCurrentIndex(0);
    f.button("BT_LACO")->click();
    const QImage before = c.photo().image;

    f.press(QPoint(10, 10));
    for (const QPoint p : {QPoint(60, 10), QPoint(60, 50), QPoint(10, 50)})
        f.moveTo(p);
    QVERIFY(c.selection().lassoInProgress());
    f.release(QPoint(10, 50));

    const Selection& selection = c.selection();
    QVERIFY(selection.hasArea());
    QCOMPARE(selection.layer(), int(Composition::kPhotoLayer));
    // The closed path (10, 10), (60, 10), (60, 50), (10, 50) selects columns 10 to 59 and rows 10
    // to 49: the far edges are not included.
    QCOMPARE(selection.bounds(), QRect(QPoint(10, 10), QPoint(59, 49)));
    QCOMPARE(f.host->pages().currentWidget()->objectName(), QStringLiteral("TabSheet3"));
    QCOMPARE(c.photoSnapshot(), before); // taken at the release

    // Esc whitens only the selected pixels: the selection's corners turn white and pixels just
    // outside keep their colour.
    sendKey(f, Qt::Key_Escape);
    QCOMPARE(c.photo().image.pixel(10, 10), qRgb(255, 255, 255));
    QCOMPARE(c.photo().image.pixel(59, 49), qRgb(255, 255, 255));
    QCOMPARE(c.photo().image.pixel(9, 10), before.pixel(9, 10));
    QCOMPARE(c.photo().image.pixel(60, 49), before.pixel(60, 49));
    // Desfazer1 brings the image back to what it was before Esc.
    f.action("Desfazer1")->trigger();
    QCOMPARE(c.photo().image, before);

    // A right press removes the selection.
    f.press(QPoint(30, 30), Qt::RightButton);
    f.release(QPoint(30, 30), Qt::RightButton);
    QVERIFY(c.selection().isEmpty());
}

void TestCanvasTools::ctrlPressSelectsARegionOfLikeColour()
{
    CanvasFixture f;
    Composition& c = f.composition();
    // Two areas: the left 100 columns grey, the rest 21 levels brighter.
    c.photo().image.fill(qRgb(100, 100, 100));
    for (int y = 0; y < 150; ++y)
        for (int x = 100; x < 200; ++x)
            c.photo().image.setPixel(x, y, qRgb(121, 100, 100));
    f.button("BT_LACO")->click();
    // With Control held, a lasso-mode press selects the area of like colour around the pointer. A
    // red difference of 21 keeps the brighter right half out, so the bounds cover the left 100
    // columns in all 150 rows.
    f.press(QPoint(20, 20), Qt::LeftButton, Qt::ControlModifier);
    f.release(QPoint(20, 20));
    QCOMPARE(c.selection().bounds(), QRect(0, 0, 100, 150));
    QVERIFY(!c.selection().outline().isEmpty());
}

void TestCanvasTools::escWithoutSelectionWhitensTheLayerOnlyInLassoMode()
{
    CanvasFixture f;
    Composition& c = f.composition();
    const QImage hair = c.hair().image;
    sendKey(f, Qt::Key_Escape);
    QCOMPARE(c.hair().image, hair); // move mode: Esc does nothing

    f.button("BT_LACO")->click();
    // In lasso mode with nothing selected, Esc whitens the whole current layer, which the lasso
    // made the photo.
    sendKey(f, Qt::Key_Escape);
    QImage white(c.photo().image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(c.photo().image, white);
}

void TestCanvasTools::eyedropperKeepsTheLassoOtherToolsEndIt()
{
    CanvasFixture f;
    Composition& c = f.composition();
    f.button("BT_LACO")->click();
    f.drag(QPoint(10, 10), QPoint(10, 10)); // a click alone selects nothing
    QVERIFY(c.selection().isEmpty());
    f.press(QPoint(10, 10));
    for (const QPoint p : {QPoint(60, 10), QPoint(60, 50), QPoint(10, 50)})
        f.moveTo(p);
    f.release(QPoint(10, 50));
    QVERIFY(c.selection().hasArea());

    // The eyedropper keeps lasso mode, and a press with it leaves the selection in place.
    f.button("BT_CONTAGOTAS")->click();
    QVERIFY(f.tools().lassoMode());
    f.press(QPoint(30, 30)); // picking a colour keeps the selection
    f.release(QPoint(30, 30));
    QVERIFY(c.selection().hasArea());

    // Blur leaves lasso mode and drops the selection.
    f.button("BT_BLUR")->click();
    QVERIFY(!f.tools().lassoMode());
    QVERIFY(c.selection().isEmpty());
    QVERIFY(!c.hair().visible); // the photo is current: the hairstyle stays hidden
    // Inserir1 makes the hairstyle visible again.
    f.action("Inserir1")->trigger();
    QVERIFY(c.hair().visible);
}

void TestCanvasTools::hideSelectionTogglesOnlyTheOutline()
{
    CanvasFixture f;
    f.button("BT_LACO")->click();
    // A Control press gives a selection whose outline is shown.
    f.press(QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    f.release(QPoint(10, 10));
    auto* hide = f.host->colorsPage().findChild<QToolButton*>(QStringLiteral("BitBtn2"));
    QVERIFY(f.canvas().selectionOutlineShown());
    // BitBtn2 hides and shows the outline, and the selected area stays throughout.
    hide->click();
    QVERIFY(!f.canvas().selectionOutlineShown());
    QVERIFY(f.composition().selection().hasArea());
    hide->click();
    QVERIFY(f.canvas().selectionOutlineShown());
}

void TestCanvasTools::cursorsFollowTheScreenScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("plain screen") << 1.0;
    QTest::newRow("scale 2") << 2.0;
    QTest::newRow("scale 1.5") << 1.5;
}

// A cursor keeps its size on a scaled screen and points with the same spot:
// the pen's tip (2, 30 of 32) and the north arrow's tip (16, 2).
void TestCanvasTools::cursorsFollowTheScreenScale()
{
    QFETCH(qreal, ratio);
    Cursors cursors;
    cursors.load(ratio);
    // The side scales with the screen: 32, 64 and 48 pixels for the three rows.
    const int side = qRound(32 * ratio);
    for (int slot = Cursors::kFirstSlot; slot <= Cursors::kLastSlot; ++slot)
        QCOMPARE(cursors.cursor(slot).pixmap().size(), QSize(side, side));
    // Hot spots scale with it and are rounded; at 1.5 the pen's is (3, 45) and slot 6's is (24,
    // 3).
    QCOMPARE(cursors.cursor(2).hotSpot(), QPoint(qRound(2 * ratio), qRound(30 * ratio)));
    QCOMPARE(cursors.cursor(6).hotSpot(), QPoint(qRound(16 * ratio), qRound(2 * ratio)));
    // Drawn at that size, not an empty picture of it.
    const QImage pen = cursors.cursor(2).pixmap().toImage();
    int drawn = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            drawn += qAlpha(pen.pixel(x, y)) > 0;
    // More drawn pixels than one row's width, so the pen is drawn at the scaled size rather than
    // left blank.
    QVERIFY(drawn > side);
}

// The turn grip above the hair's frame turns it in whole degrees about its
// middle; Shift with the wheel turns it a degree a notch (the wheel alone
// still zooms); Undo takes a turn back; moving keeps the turn.
void TestCanvasTools::hairTurnsByItsGripAndTheShiftedWheel()
{
    CanvasFixture f;
    Composition& c = f.composition();
    // The hair is moved and the change announced before its screen rectangle and turn grip are
    // read.
    c.hair().position = QPoint(40, 40);
    c.notifyChanged();
    QCOMPARE(c.currentLayer(), int(Composition::kHairLayer));
    const double zoom = f.canvas().zoom();
    const QRect upright = c.hair().shownRect();
    const QPointF middle = QRectF(f.canvas().layerScreenRect(Composition::kHairLayer)).center();
    const QPoint grip = f.canvas().turnGripCentre(Composition::kHairLayer).toPoint();
    QVERIFY(grip.y() < f.canvas().layerScreenRect(Composition::kHairLayer).top());

    // From straight above the middle to its right: a quarter turn clockwise.
    const QPoint right = (middle + QPointF(60, 0.4)).toPoint();
    // Going from straight above the middle to 60 pixels right of it is a quarter turn; angles are
    // whole degrees, so it is exactly 90.
    f.press(grip);
    f.moveTo(right);
    QCOMPARE(c.hair().angle, 90.0);
    QCOMPARE(f.canvas().hint(), QStringLiteral("90\u00B0"));
    f.release(right);
    // Turning leaves the shown rectangle as it was; the turn is held in the angle alone.
    QCOMPARE(c.hair().shownRect(), upright);
    f.action("Desfazer1")->trigger();
    QCOMPARE(c.hair().angle, 0.0);

    sendWheel(f, middle.toPoint(), 120, Qt::ShiftModifier);
    sendWheel(f, middle.toPoint(), 120, Qt::ShiftModifier);
    sendWheel(f, middle.toPoint(), 60, Qt::ShiftModifier); // half a notch: not yet
    QCOMPARE(c.hair().angle, 2.0);
    // The half notch is kept: 60 plus -420 is -360, three notches back, so 2 becomes -1.
    sendWheel(f, middle.toPoint(), -60 - 3 * 120, Qt::ShiftModifier);
    QCOMPARE(c.hair().angle, -1.0);
    // With Shift held, the wheel turned the hair and left the zoom alone.
    QCOMPARE(f.canvas().zoom(), zoom);
    QCOMPARE(c.hair().shownRect(), upright);
    f.action("Desfazer1")->trigger(); // the whole series of notches
    QCOMPARE(c.hair().angle, 0.0);

    sendWheel(f, middle.toPoint(), 120, Qt::ShiftModifier);
    // Moving keeps the 1 degree and shifts the shown rectangle by the view distance at this zoom:
    // (15, 9) times 100 / zoom.
    f.drag(middle.toPoint(), middle.toPoint() + QPoint(15, 9));
    QCOMPARE(c.hair().angle, 1.0);
    QCOMPARE(c.hair().shownRect(), upright.translated(QPointF(15 * 100.0 / zoom, 9 * 100.0 / zoom).toPoint()));
}

// The grip opposite a dragged one stays where it is on screen.
void TestCanvasTools::aTurnedLayerResizesAlongItsOwnSides()
{
    CanvasFixture f;
    Composition& c = f.composition();
    c.hair().position = QPoint(40, 40);
    c.hair().angle = 30;
    c.notifyChanged();
    // A point at fractions fx, fy of the upright screen rectangle, carried through the layer's
    // screen turn to where it shows; (0, 0) is the turned top-left corner and (1, 1) the
    // bottom-right.
    const auto corner = [&](double fx, double fy) {
        const QRectF r(f.canvas().layerScreenRect(Composition::kHairLayer));
        return f.canvas().layerScreenTurn(Composition::kHairLayer)
            .map(QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()));
    };
    const QPointF fixed = corner(0, 0);
    const QPointF from = corner(1, 1);
    const QPointF to = from + QPointF(20, 25);
    f.press(from.toPoint());
    f.moveTo(to.toPoint());
    f.release(to.toPoint());
    // The resize keeps the angle and changes the size; rounding may move the opposite corner by up
    // to 1.5 pixels.
    QCOMPARE(c.hair().angle, 30.0);
    QVERIFY(c.hair().shownSize() != QSize(80, 60));
    const QPointF after = corner(0, 0);
    QVERIFY2(std::hypot(after.x() - fixed.x(), after.y() - fixed.y()) <= 1.5,
             qPrintable(QStringLiteral("%1,%2 moved to %3,%4").arg(fixed.x()).arg(fixed.y()).arg(after.x()).arg(after.y())));
}

QTEST_MAIN(TestCanvasTools)
#include "tst_canvastools.moc"
