#pragma once

#include "app/Assembly.h"
#include "workspace/Workspace.h"

#include <QMainWindow>

namespace morvane {

class AboutBox;
class Dialogs;
class PreferencesDialog;

// The main window "TF_HAIR": tool bar, menus, the composition canvas and
// the thumbnail panel with its five pages. It owns the workspace and the
// assembly of pages and controllers built on it, and runs its start-up
// sequence and activations.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up sequence; a failure in it is
    // shown in the default error box and ends the sequence there.
    MainWindow(const ContentPaths& paths, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The pages, controllers and workspace of the window.
    Assembly& assembly() { return m_assembly; }

    // The dialogs created after this window.
    void setAboutBox(AboutBox* about) { m_about = about; }
    void setPreferencesDialog(PreferencesDialog* preferences);

    // Runs each time the window becomes the active window.
    void formActivate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void connectCommands();
    void openHelp();
    void buildStatusLine();
    void showAbout();
    void showPreferences();

    Workspace m_workspace;
    Dialogs& m_dialogs;
    Assembly m_assembly;
    AboutBox* m_about = nullptr;
    PreferencesDialog* m_preferences = nullptr;
};

} // namespace morvane
