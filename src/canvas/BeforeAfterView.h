#pragma once

#include <QCursor>
#include <QObject>

class QShortcut;
class QWidget;

namespace morvane {

struct ControllerContext;

class CanvasView;
class Composition;
class Dialogs;
class MainActions;
class ToolController;
class Workspace;

// Before/After (F6): the canvas shows the photo without the hair left of a
// divider the stylist drags, the composition right of it. It only draws:
// no layer, snapshot or file changes. A second F6 or Esc ends it, so does
// choosing any tool, and the loss of the hair layer.
class BeforeAfterView : public QObject {
    Q_OBJECT
public:
    BeforeAfterView(const ControllerContext& context, CanvasView& canvas, ToolController& tools);

    bool isShown() const;
    void toggle();
    void show();
    // `restoreCursor` false: a tool was chosen and has set its own cursor.
    void end(bool restoreCursor = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectEnds(MainActions& actions, ToolController& tools);
    void followLayers();
    void press(const QPoint& at);
    void move(const QPoint& at, bool leftHeld);
    bool nearDivider(const QPoint& at) const;
    void showState(bool shown);

    QWidget& m_window;
    Dialogs& m_dialogs;
    MainActions& m_actions;
    CanvasView& m_canvas;
    Composition& m_composition;
    QShortcut* m_escape = nullptr;
    QCursor m_toolCursor;
    bool m_dragging = false;
};

} // namespace morvane
