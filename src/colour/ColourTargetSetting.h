#pragma once

#include <QObject>

class QWidget;

namespace morvane {

class ColorsPage;
struct ControllerContext;
class Dialogs;
class Workspace;

// Keeps the Colors page's Own Hair toggle and the ColorTarget key of the
// settings file together: the key sets the toggle at start, each change of
// the toggle is written at once, and a change that cannot be written is
// taken back.
class ColourTargetSetting : public QObject {
    Q_OBJECT
public:
    ColourTargetSetting(const ControllerContext& context, ColorsPage& page);

    // Recolourings go to the client's own hair on the photo.
    bool ownHair() const { return m_ownHair; }

private:
    void write(bool ownHair);
    void show(bool ownHair);

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    ColorsPage& m_page;
    bool m_ownHair = false;
};

} // namespace morvane
