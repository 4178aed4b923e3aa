#pragma once

#include "gallery/GalleryFolder.h"

#include <QObject>
#include <QString>

#include <functional>

class QImage;
class QToolButton;

namespace morvane {

struct ControllerContext;

class GalleryPage;
class Dialogs;
class MainActions;
class PageControl;
class PhotosPage;
class TryOn;
class Workspace;

// The gallery's commands in the main window: the person folders (create,
// open, delete), the deletion of gallery items, Save with its two ways
// (a gallery item in gallery mode, otherwise Save As to any picture file),
// Add to Gallery, and reopening an item on the canvas.
class GalleryController : public QObject {
    Q_OBJECT
public:
    // Connects the Gallery page's buttons and list, the Gallery menu, the
    // Save button and the Save As and Add to Gallery commands.
    GalleryController(const ControllerContext& context, PageControl& pages, GalleryPage& page,
                      PhotosPage& photosPage, TryOn& tryOn);

    // The open person folder (not open when no entry of the list is current).
    GalleryFolder openFolder() const;
    // Writes a finished picture into the open person folder as the next
    // free item (no layer file, no placement text) and refreshes the view;
    // without an open folder it says so and writes nothing. Returns whether
    // a picture was written.
    bool savePictureAsItem(const QImage& picture);

    // RefrescaGaleria: fills the gallery view from a person folder.
    void RefrescaGaleria(const QString& person);
    void cbGalleryChange();
    void BT_FOLDERClick();     // create a person folder
    void BT_DELGALLERYClick(); // delete the selected items
    void BT_DELDIRClick();     // delete the open person folder
    void BT_SALVARClick();     // Save: a gallery item in gallery mode, else Save As
    void BT_GALLERYClick();    // Add to Gallery; with Shift held, the before/after picture
    // Save Before/After...: the photo beside the composition, through the save dialog.
    void saveBeforeAfter();
    // Reopens the gallery item at `index` of the view on the canvas.
    void reopenItem(int index);

    // The save dialog's file types, JPEG first.
    static QStringList saveFilters();

signals:
    // Delete Gallery folder is about to delete everything of `person`.
    void personFolderDeleting(const QString& person);

private:
    void gallerySave();
    void saveAs();
    void addBeforeAfterToGallery();
    void saveThroughDialog(const QString& command, const std::function<QImage()>& makePicture);
    void reopenWithLayerFile(const QString& picturePath, const QString& layerPath);
    void reopenAsPhoto(const QString& picturePath);
    void restorePlacement(const QString& text);
    void informNoFolderOpen();
    void runGuarded(const std::function<void()>& handler);
    void connectButton(QToolButton* button, void (GalleryController::*handler)());

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    MainActions& m_actions;
    PageControl* m_pages;
    PhotosPage* m_photosPage;
    TryOn& m_tryOn;
    GalleryPage& m_page;
};

} // namespace morvane
