/*
 * Connects the Photos page's camera and transfer buttons, plus the CapturaTWAIN1 action, to two
 * handlers that each run inside guarded with the dialogs and the window. The camera handler asks
 * the volume provider for a DCIM folder, opens it in the page and then enables the transfer
 * button. The transfer handler needs a two-layer composition and a Yes before it copies the canvas
 * photo into the photos folder. A volume provider set through setVolumeProvider is used from the
 * next camera click on.
 */
#include "library/CameraImportController.h"

#include "canvas/TryOn.h"
#include "common/Error.h"
#include "library/CameraImport.h"
#include "library/PhotosPage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/RemovableVolumes.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace morvane {

namespace {

constexpr int kTransferQuestion = 22;
constexpr int kNoCameraMessage = 23;

} // namespace

CameraImportController::CameraImportController(const ControllerContext& context,
                                               PhotosPage& photosPage, const TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_photosPage(&photosPage)
    , m_tryOn(tryOn)
    , m_volumes(std::make_unique<SystemVolumeProvider>())
{
    setObjectName(QStringLiteral("CameraImportController"));
    PhotosPage* page = &photosPage;
    // Turns a handler's member pointer into a slot, so both buttons share the same guarded
    // wrapping of their handler.
    auto run = [this](void (CameraImportController::*handler)()) {
        return [this, handler] { guarded(m_dialogs, &m_window, [this, handler] { (this->*handler)(); }); };
    };
    connect(page->cameraButton(), &QToolButton::clicked, this, run(&CameraImportController::BT_DCIMClick));
    connect(page->transferButton(), &QToolButton::clicked, this,
            run(&CameraImportController::BT_TRANSFERClick));
    // The action only clicks the camera button, so it reaches BT_DCIMClick by the same guarded
    // slot.
    connect(context.actions.action(QStringLiteral("CapturaTWAIN1")), &QAction::triggered,
            page->cameraButton(), &QToolButton::click);
}

CameraImportController::~CameraImportController() = default;

void CameraImportController::setVolumeProvider(std::unique_ptr<VolumeProvider> volumes)
{
    // The provider given before is destroyed here.
    m_volumes = std::move(volumes);
}

void CameraImportController::BT_DCIMClick()
{
    PhotosPage* page = m_photosPage;
    const std::optional<QString> folder = findCameraFolder(*m_volumes);
    // A folder the page fails to open gets the same message as no folder at all, and the transfer
    // button keeps its previous state.
    if (!folder || !page->openFolder(*folder)) {
        m_dialogs.message(&m_window, MessageKind::Information,
                          m_workspace.message(kNoCameraMessage));
        return;
    }
    page->transferButton()->setEnabled(true);
}

void CameraImportController::BT_TRANSFERClick()
{
    // Any layer count other than exactly two returns without asking anything.
    if (m_workspace.composition().layerCount() != 2)
        return;
    const Answer answer = m_dialogs.message(&m_window, MessageKind::Confirmation,
                                            m_workspace.message(kTransferQuestion),
                                            MessageButtons::YesNo);
    if (answer != Answer::Yes)
        return;
    const QString source = m_tryOn.currentPhotoPath();
    // A pasted picture has no file of its own: the path then still holds
    // the label's design caption, which must not be read as a file beside
    // whatever the working folder happens to be.
    if (QFileInfo(source).isRelative())
        throw Error(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(source));
    // The new file's path is not used here; an Error thrown by the copy leaves through the guarded
    // wrapper.
    transferPhoto(source, m_workspace.paths().photosFolder());
}

} // namespace morvane
