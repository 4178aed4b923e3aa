#pragma once

#include <QObject>

class QWidget;

namespace morvane {

struct ControllerContext;

class ColorsPage;
class Dialogs;
class Workspace;

// Keeps the Colors page's natural colour toggle and the ColorMode key of the
// settings file together: the key sets the toggle at start, and each change
// of the toggle is written at once. A change that cannot be written is
// taken back, so the toggle always shows what the file says.
class ColourModeSetting : public QObject {
    Q_OBJECT
public:
    ColourModeSetting(const ControllerContext& context, ColorsPage& page);

private:
    void write(bool natural);

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    ColorsPage& m_page;
};

} // namespace morvane
