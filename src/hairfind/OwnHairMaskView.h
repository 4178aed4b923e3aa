#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>

#include <vector>

class QShortcut;
class QWidget;

namespace morvane {

class CanvasView;
class ColorsPage;
class Composition;
struct ControllerContext;
class Dialogs;
class MainActions;
class OwnHairController;
class ToolController;
class Workspace;

// Image > Own Hair Mask (Ctrl+Shift+M): the client's hair mask shown as a
// tint over the photo. While it shows, the left button paints hair in and
// the right button paints it out with the Colors page's line width (in
// screen pixels), and Undo takes the last stroke back. The same command or
// Esc ends it; so do a new photo and the loss of the hair layer. The
// photo's pixels never change here: colouring and hiding use the mask.
class OwnHairMaskView : public QObject {
    Q_OBJECT
public:
    OwnHairMaskView(const ControllerContext& context, CanvasView& canvas, ColorsPage& colorsPage, ToolController& tools,
                    OwnHairController& ownHair);
    ~OwnHairMaskView() override;

    bool isShown() const { return m_tint != nullptr; }
    void toggle();
    void show();
    void end();
    // The mask as shown and painted.
    const QImage& mask() const { return m_mask; }
    // Takes back the last stroke; false when there is none (or the mask is not shown).
    bool undoStroke();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Tint;
    void beginStroke(const QPointF& viewPoint, bool hairIn);
    void strokeTo(const QPointF& viewPoint);
    void changed();
    void showState(bool shown);

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    MainActions& m_actions;
    CanvasView& m_canvas;
    ColorsPage& m_colorsPage;
    Composition& m_composition;
    OwnHairController& m_ownHair;
    QShortcut* m_escape = nullptr;
    Tint* m_tint = nullptr;
    QImage m_mask;
    std::vector<QImage> m_strokes; // the mask before each stroke, the last on top
    bool m_painting = false;
    bool m_hairIn = true;
    QPointF m_last; // photo pixels
};

} // namespace morvane
