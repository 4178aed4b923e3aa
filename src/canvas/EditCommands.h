#pragma once

#include <QImage>
#include <QObject>

#include <functional>

class QWidget;

namespace morvane {

struct ControllerContext;

class ColorsPage;
class Dialogs;
class MainActions;
class TryOn;
class Workspace;

// Undo, Copy and Paste of the Edit menu, the Colors page's Undo button and
// the Copy and Paste tool buttons.
class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(const ControllerContext& context, ColorsPage& colorsPage, TryOn& tryOn);

    // The current layer back to its snapshot, unless the Undo hook took
    // back something of its own.
    void undo();
    // Asked first by each Undo: true when it took back a step of its own (a
    // stroke on the hair mask while that is shown). None by default.
    void setUndoHook(std::function<bool()> hook) { m_undoHook = std::move(hook); }
    // Puts on the clipboard the selection, or the composition as shown cut
    // to the photo, or (hairstyle hidden) the current layer's image.
    void copy();
    // Makes the clipboard picture the photo of a new composition, through
    // the paste file.
    void paste();

    // What Copy puts on the clipboard now.
    QImage pictureToCopy() const;

private:
    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    TryOn& m_tryOn;
    std::function<bool()> m_undoHook;
};

} // namespace morvane
