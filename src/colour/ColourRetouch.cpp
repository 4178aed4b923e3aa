/*
 * Implements the canvas retouch tools as press, move and release handlers on the current layer's
 * image. A left press places the pen, with width and colour read from the Colors page, and for the
 * eyedropper picks a colour. A right press only sets the duplicate source or turns the smudge
 * direction. Each move runs one step of the tool and notifies the composition, and release lifts
 * the pen so the next stroke starts where it is pressed.
 */
#include "colour/ColourRetouch.h"

#include "canvas/CanvasView.h"
#include "canvas/ToolMode.h"
#include "colour/ColorsPage.h"
#include "colour/ColourSwatch.h"
#include "colour/LineWidthList.h"
#include "colour/TrackBar.h"
#include "widgets/Cursors.h"
#include "workspace/Workspace.h"

namespace morvane {

namespace {

constexpr ColourValue kWhite = 16777215;

// Cursor slots of the smudge directions north, east, south and west.
constexpr int kSmudgeCursorSlots[4] = {6, 9, 7, 8};

} // namespace

ColourRetouch::ColourRetouch(Workspace& workspace, ColorsPage& colorsPage, CanvasView& canvas,
                             const Cursors& cursors)
    : m_workspace(workspace), m_colorsPage(&colorsPage), m_canvas(&canvas), m_cursors(cursors)
{
}

// Looked up on each call, so every step paints on whichever layer is current at that moment.
QImage& ColourRetouch::currentImage()
{
    Composition& composition = m_workspace.composition();
    return composition.layer(composition.currentLayer()).image;
}

int ColourRetouch::lineWidth() const
{
    return m_colorsPage->lineWidthList()->lineWidth();
}

void ColourRetouch::press(int tool, QPoint layerPixel, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    // A right press never paints and does not place the pen.
    if (button == Qt::RightButton) {
        if (tool == DuplicateTool)
            m_cloneSource = layerPixel;
        if (tool == SmudgeTool)
            turnSmudgeDirection();
        return;
    }
    placePen(tool, layerPixel);
    if (tool == EyedropperTool)
        pickColourAt(layerPixel);
}

void ColourRetouch::placePen(int tool, QPoint at)
{
    // In lasso mode the width and colour keep their earlier values; only the position moves.
    if (!m_workspace.state().lassoMode) {
        m_penWidth = lineWidth();
        // Haircut draws white, which haircutStep can then clear as near-white pixels.
        m_penColour = tool == HaircutTool
            ? kWhite : toColourValue(m_colorsPage->resultSwatch()->colour());
    }
    m_pen = at;
    if (tool == DuplicateTool)
        m_cloneAnchor = at;
    m_penPlaced = true;
}

void ColourRetouch::move(int tool, QPoint layerPixel, Qt::MouseButtons, Qt::KeyboardModifiers)
{
    // A stroke pressed outside the picture, or with the right button, has
    // no pen yet: it starts where the pointer first enters the picture
    // rather than at the end of the last stroke.
    if (!m_penPlaced)
        placePen(tool, layerPixel);
    switch (tool) {
    case DuplicateTool:
        // The offset from anchor to source stays the same for the whole stroke, so the copied area
        // moves with the pointer.
        cloneSquare(currentImage(), layerPixel, m_cloneSource - m_cloneAnchor, lineWidth());
        break;
    case HaircutTool: haircutStep(layerPixel); break;
    case MakeUpTool: makeUpStep(layerPixel); break;
    case BlurTool:
    case SmudgeTool: softenStep(layerPixel); break;
    // Other tools, the eyedropper included, change nothing on a move, so no change notice is sent.
    default: return;
    }
    m_workspace.composition().notifyChanged();
}

void ColourRetouch::release(int, QPoint, Qt::MouseButton)
{
    m_penPlaced = false;
}

void ColourRetouch::haircutStep(QPoint to)
{
    QImage& image = currentImage();
    // If the image is still as the last haircut step left it, only the new line needs clearing;
    // otherwise, for example after another tool or on another layer, the whole image is scanned.
    const bool clearedBefore = image.cacheKey() == m_clearedImageKey;
    const QRect line = drawWhiteLine(image, m_pen, to, m_penWidth);
    m_pen = to;
    Composition& composition = m_workspace.composition();
    if (composition.hasHairLayer() && composition.hair().visible && image.hasAlphaChannel()) {
        // Every near-white pixel of the layer goes, not only those of the line.
        clearNearWhite(image, clearedBefore ? line : image.rect());
        m_clearedImageKey = image.cacheKey();
    }
}

void ColourRetouch::softenStep(QPoint at)
{
    QImage& image = currentImage();
    m_airbrush.setIntensity(kSoftenIntensity);
    m_airbrush.setSize(lineWidth());
    m_airbrush.setColour(pickColour(image, at));
    m_airbrush.paintSpot(image, at);
}

void ColourRetouch::makeUpStep(QPoint at)
{
    ColorsPage& page = *m_colorsPage;
    m_airbrush.setIntensity(page.makeUpIntensity()->value());
    m_airbrush.setSize(lineWidth());
    m_airbrush.setColour(toColourValue(page.resultSwatch()->colour()));
    m_airbrush.paintSpot(currentImage(), at);
}

void ColourRetouch::pickColourAt(QPoint at)
{
    const ColourValue colour = pickColour(currentImage(), at);
    m_penColour = colour;
    m_colorsPage->baseSwatch()->setColour(toQColor(colour));
}

void ColourRetouch::turnSmudgeDirection()
{
    int& direction = m_workspace.state().smudgeDirection;
    // Cycles through 1 to 4 and then indexes slots 0 to 3: 4 % 4 + 1 = 1, 2 % 4 + 1 = 3, and a
    // starting 0 becomes 1.
    direction = direction % 4 + 1;
    m_canvas->setCursor(m_cursors.cursor(kSmudgeCursorSlots[direction - 1]));
}

} // namespace morvane
