#pragma once

#include <QObject>

class QWidget;

namespace morvane {

struct ControllerContext;

struct ClientErasure;
class Dialogs;
class GalleryPage;
class MainActions;
class PhotosPage;
class PreviewPage;
class TryOn;
class Workspace;

// Forget Client (Gallery menu): erases everything the program keeps of the
// open person folder's client, after a confirmation that names the folder
// and counts what goes, and then says what was removed.
class ForgetClientController : public QObject {
    Q_OBJECT
public:
    ForgetClientController(const ControllerContext& context, GalleryPage& galleryPage,
                           PhotosPage& photosPage, PreviewPage& previewPage, TryOn& tryOn);

    void forgetClient();

private:
    QString question(const ClientErasure& erasure) const;
    // Whether the canvas shows a photo that goes with her.
    bool canvasShowsHer(const ClientErasure& erasure) const;

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    GalleryPage& m_galleryPage;
    PhotosPage& m_photosPage;
    PreviewPage& m_previewPage;
    TryOn& m_tryOn;
};

} // namespace morvane
