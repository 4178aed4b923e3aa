#pragma once

#include "widgets/Cursors.h"
#include "workspace/Workspace.h"

#include <QMainWindow>

#include <memory>

namespace morvane {
class CanvasView;
class ColorsPage;
class Dialogs;
class GalleryPage;
class MainActions;
class PageControl;
class PhotosPage;
class PreviewPage;
class StylesPage;
class ToolController;
class TryOn;
} // namespace morvane

namespace morvane::test {

// What a subsystem is built on, without the main window: a workspace on a
// content tree, a plain window holding the actions and tool bar, the
// canvas, the five pages and the hidden message labels, the cursors, and
// the composition operations with the canvas tools. A test builds the
// controller it exercises on top, passing what the controller takes.
class WorkspaceHost {
public:
    WorkspaceHost(const ContentPaths& paths, Dialogs& dialogs);
    ~WorkspaceHost();

    // The start values the program takes from the settings file and the
    // content tree: the Colors page levels, the start style group and hair
    // type with their hairstyle list, the photo list, the person folders,
    // the language with the window's texts in it, and the photo commands
    // enabled as the canvas calls for.
    void start();
    // Makes `styleGroup` and `hairType` current and lists their hairstyles.
    void selectStyles(const QString& styleGroup, const QString& hairType);

    QMainWindow& window() { return m_window; }
    Workspace& workspace() { return m_workspace; }
    Dialogs& dialogs() const { return m_dialogs; }
    Composition& composition() { return m_workspace.composition(); }
    Workspace::State& state() { return m_workspace.state(); }
    MainActions& actions() const { return *m_actions; }
    CanvasView& canvas() const { return *m_canvas; }
    PageControl& pages() const { return *m_pages; }
    PhotosPage& photosPage() const { return *m_photos; }
    StylesPage& stylesPage() const { return *m_styles; }
    ColorsPage& colorsPage() const { return *m_colors; }
    GalleryPage& galleryPage() const { return *m_gallery; }
    PreviewPage& previewPage() const { return *m_preview; }
    const Cursors& cursors() const { return m_cursors; }
    TryOn& tryOn() const { return *m_tryOn; }
    ToolController& tools() const { return *m_tools; }

    // The text of message label `number`.
    QString messageText(int number) const;

private:
    void buildLayout();

    Dialogs& m_dialogs;
    // Before the window: the pages and controllers on it hold the workspace.
    Workspace m_workspace;
    QMainWindow m_window;
    Cursors m_cursors;
    std::unique_ptr<MainActions> m_actions;
    CanvasView* m_canvas = nullptr;
    PageControl* m_pages = nullptr;
    PhotosPage* m_photos = nullptr;
    StylesPage* m_styles = nullptr;
    ColorsPage* m_colors = nullptr;
    GalleryPage* m_gallery = nullptr;
    PreviewPage* m_preview = nullptr;
    TryOn* m_tryOn = nullptr;
    ToolController* m_tools = nullptr;
};

} // namespace morvane::test
