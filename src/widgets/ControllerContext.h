#pragma once

#include "workspace/Workspace.h"

class QWidget;

namespace morvane {

class Dialogs;
class MainActions;

// What every controller is built with: the workspace with the consultation
// in it, the dialogs, the window that parents them, and the actions. A
// controller takes the pages and other controllers it drives beside it.
struct ControllerContext {
    Workspace& workspace;
    QWidget& window; // dialog parent, caption
    Dialogs& dialogs;
    MainActions& actions;

    ConsultationState& consultation() const { return workspace.consultationState(); }
    // Message text `number` in the interface language.
    QString text(int number) const { return workspace.message(number); }
};

} // namespace morvane
