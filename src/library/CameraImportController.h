#pragma once

#include <QObject>

class QWidget;

#include <memory>

namespace morvane {

struct ControllerContext;

class Dialogs;
class MainActions;
class PhotosPage;
class TryOn;
class Workspace;
class VolumeProvider;

// The camera commands of the Photos page: Camera Directory (BT_DCIM and the
// Image menu's CapturaTWAIN1) opens the DCIM folder of the first removable
// volume in the photo browser and enables BT_TRANSFER; BT_TRANSFER copies
// the photo on the canvas into the Photos folder.
class CameraImportController : public QObject {
    Q_OBJECT
public:
    // Uses the system's volumes until another provider is given.
    CameraImportController(const ControllerContext& context, PhotosPage& photosPage, const TryOn& tryOn);
    ~CameraImportController() override;

    void setVolumeProvider(std::unique_ptr<VolumeProvider> volumes);

    // BT_DCIMClick. CapturaTWAIN1Click clicks BT_DCIM.
    void BT_DCIMClick();
    // BT_TRANSFERClick: after a Yes, the photo file on the canvas is copied
    // into Photos under a name no earlier copy has. Does nothing without a
    // hairstyle on a photo.
    void BT_TRANSFERClick();

private:
    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    PhotosPage* m_photosPage;
    const TryOn& m_tryOn;
    std::unique_ptr<VolumeProvider> m_volumes;
};

} // namespace morvane
