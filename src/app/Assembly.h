#pragma once

#include "widgets/ControllerContext.h"
#include "widgets/Cursors.h"
#include "workspace/Workspace.h"

#include <QList>

#include <functional>

#include <memory>

class QListWidget;
class QMainWindow;

namespace morvane {

class AutoDisplay;
class CameraImportController;
class CanvasView;
class ColourController;
class ColorsPage;
class Dialogs;
class GalleryController;
class GalleryPage;
class MainActions;
class PageControl;
class PhotosPage;
class PreviewPage;
class PreviewRuns;
class PrintController;
class SideViewController;
class StylesPage;
class ThumbnailView;
class ToolController;
class TryOn;

// The program's pieces and how they are joined, built on a main window:
// the workspace, the actions with menu and tool bar, the canvas and the
// five pages, the hidden message labels and hair type list, the
// composition operations and the canvas tools with the pages joined to
// them; on demand every feature's controller; and the start-up reads.
// The main window is built on it, and so are the tests of a subsystem,
// which add the one controller they exercise instead of all of them.
class Assembly {
public:
    // The owner keeps `workspace` and `window`; the workspace outlives
    // the window's pages and controllers, which hold it.
    Assembly(QMainWindow& window, Workspace& workspace, Dialogs& dialogs);
    ~Assembly();

    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    // Builds every feature's controller; each connects its own commands.
    void createControllers();
    // The start-up reads (the window's creation): settings values, the
    // start selection, the person list and the language. A failure ends
    // them there; the caller shows it.
    void start();
    // What every activation of the window derives, and on the first one the
    // hairstyle and photo lists.
    void activate();

    // Rebuilds the hairstyle list of the current style group and hair type.
    void RefrescaCabelos();
    // Enables or disables the commands that need a composition.
    void EnablePhotoTools(bool enabled);
    // What Save in the Preferences dialog changes.
    void applyPreferences(int colourMixLevel, int makeUpIntensity, double maximizedThumbnailSize);

    const ControllerContext& context() const { return m_context; }
    Workspace& workspace() const { return m_workspace; }
    const ContentPaths& paths() const { return m_workspace.paths(); }
    Dialogs& dialogs() const { return m_dialogs; }
    Workspace::State& state() const { return m_workspace.state(); }
    Composition& composition() const { return m_workspace.composition(); }
    MainActions& actions() const { return *m_actions; }
    CanvasView& canvas() const { return *m_canvas; }
    PageControl& pages() const { return *m_pages; }
    PhotosPage& photosPage() const { return *m_photos; }
    StylesPage& stylesPage() const { return *m_styles; }
    ColorsPage& colorsPage() const { return *m_colors; }
    GalleryPage& galleryPage() const { return *m_gallery; }
    PreviewPage& previewPage() const { return *m_preview; }
    // The four thumbnail views, Photos, Styles, Gallery, Preview.
    QList<ThumbnailView*> thumbnailViews() const;
    // CB_TIPO: the seven hair types; its current row is the current hair type.
    QListWidget* hairTypeList() const { return m_hairTypes; }
    const Cursors& cursors() const { return m_cursors; }
    // The composition operations: ApplyHairstyle, PlacePhoto and the commands.
    TryOn& tryOn() const { return *m_tryOn; }
    // The canvas tools: tool modes, mouse dispatch, zoom, undo and clipboard.
    ToolController& tools() const { return *m_tools; }

    // The feature controllers, once created.
    ColourController& colourController() const { return *m_colourController; }
    SideViewController& sideView() const { return *m_sideView; }
    AutoDisplay& autoDisplay() const { return *m_autoDisplay; }
    CameraImportController& cameraImport() const { return *m_cameraImport; }
    PreviewRuns& previewRuns() const { return *m_previewRuns; }
    PrintController& printing() const { return *m_printing; }
    GalleryController& galleryController() const { return *m_galleryController; }

private:
    void buildLayout();
    void joinPages();
    void applyStartSelection(const QString& stylesButton, const QString& typeButton);
    void pageChangedByUser(int index);
    void styleGroupClicked(const QString& styleGroup);
    void hairTypeClicked(int index);
    void hairstylePicked(const QString& path);
    void runGuarded(const std::function<void()>& handler);

    QMainWindow& m_window;
    Dialogs& m_dialogs;
    Workspace& m_workspace;
    std::unique_ptr<MainActions> m_actions;
    ControllerContext m_context;
    CanvasView* m_canvas = nullptr;
    PageControl* m_pages = nullptr;
    PhotosPage* m_photos = nullptr;
    StylesPage* m_styles = nullptr;
    ColorsPage* m_colors = nullptr;
    GalleryPage* m_gallery = nullptr;
    PreviewPage* m_preview = nullptr;
    QListWidget* m_hairTypes = nullptr;
    Cursors m_cursors;
    TryOn* m_tryOn = nullptr;
    ToolController* m_tools = nullptr;
    ColourController* m_colourController = nullptr;
    SideViewController* m_sideView = nullptr;
    AutoDisplay* m_autoDisplay = nullptr;
    CameraImportController* m_cameraImport = nullptr;
    PreviewRuns* m_previewRuns = nullptr;
    PrintController* m_printing = nullptr;
    GalleryController* m_galleryController = nullptr;
};

} // namespace morvane
