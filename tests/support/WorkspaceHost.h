#pragma once

#include "app/Assembly.h"
#include "workspace/Workspace.h"

#include <QMainWindow>

namespace morvane::test {

// The workspace and the plain window the host builds on, made before the
// assembly and gone after the window's pages and controllers.
struct HostBase {
    explicit HostBase(const ContentPaths& paths) : hostWorkspace(paths) {}
    Workspace hostWorkspace;
    QMainWindow hostWindow;
};

// What a subsystem is built on, without the main window: the program's
// assembly (workspace, actions, canvas, the five pages, the hidden message
// labels, the composition operations and the canvas tools) on a plain
// window, with no feature controller. A test builds the controller it
// exercises on top, with the context and the pages it takes.
class WorkspaceHost : private HostBase, public Assembly {
public:
    WorkspaceHost(const ContentPaths& paths, Dialogs& dialogs);

    // The program's start-up reads and first activation: the Colors page
    // levels, the start style group and hair type with their hairstyle
    // list, the photo list, the person folders, the language with the
    // window's texts in it, and the photo commands enabled as the canvas
    // calls for. A failure in them throws out of start().
    void start();
    // Makes `styleGroup` and `hairType` current and lists their hairstyles.
    void selectStyles(const QString& styleGroup, const QString& hairType);

    QMainWindow& window() { return hostWindow; }
    // Message text `number` in the interface language.
    QString messageText(int number) const { return workspace().message(number); }
};

} // namespace morvane::test
