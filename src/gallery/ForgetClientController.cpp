/*
 * Carries out the Forget Client command for the open person folder. The erasure is planned under a
 * wait cursor, then the user is asked with counts taken from that plan. If the canvas shows one of
 * the client's photos it is cleared before anything is deleted. After erasing, the gallery, photos
 * and preview pages are updated only for what actually went, and the user is told the removed
 * counts plus any failures.
 */
#include "gallery/ForgetClientController.h"

#include "common/FileErrors.h"
#include "gallery/ClientErasure.h"
#include "canvas/TryOn.h"
#include "gallery/GalleryPage.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "previews/PreviewPage.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace morvane {

namespace {

constexpr int kNoFolderOpen = 21;

} // namespace

ForgetClientController::ForgetClientController(const ControllerContext& context,
                                               GalleryPage& galleryPage, PhotosPage& photosPage,
                                               PreviewPage& previewPage, TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_galleryPage(galleryPage)
    , m_photosPage(photosPage)
    , m_previewPage(previewPage)
    , m_tryOn(tryOn)
{
    setObjectName(QStringLiteral("ForgetClientController"));
    // Errors thrown while planning or erasing go to the dialogs through guarded.
    connect(context.actions.action(QStringLiteral("ForgetClient1")), &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { forgetClient(); }); });
}

QString ForgetClientController::question(const ClientErasure& erasure) const
{
    const bool pt = m_workspace.state().portuguese;
    // The counts come from the plan, before anything is deleted; %3 counts files and links alike.
    QString text = (pt ? QStringLiteral("Esquecer o cliente \"%1\"?\n\nSerão apagados para sempre:\n"
                                        "- a pasta %2 com %3 arquivo(s)\n"
                                        "- %4 foto(s) em Photos usada(s) só por este cliente\n"
                                        "- %5 imagem(ns) de prévia feita(s) dessas fotos\n"
                                        "e todas as miniaturas delas.")
                       : QStringLiteral("Forget the client \"%1\"?\n\nThis deletes for good:\n"
                                        "- the folder %2 with its %3 file(s)\n"
                                        "- %4 photo(s) in Photos used only by this client\n"
                                        "- %5 preview picture(s) made from those photos\n"
                                        "and all their thumbnails."))
                       .arg(erasure.person, shownPath(erasure.folder), QString::number(erasure.folderFiles.size()),
                            QString::number(erasure.photos.size()), QString::number(erasure.previews.size()));
    // Photos kept for another client are mentioned only when there are any.
    if (!erasure.keptPhotos.isEmpty()) {
        text += (pt ? QStringLiteral("\n%1 foto(s) usada(s) também por outro cliente ficam.")
                    : QStringLiteral("\n%1 photo(s) also used by another client are kept."))
                    .arg(erasure.keptPhotos.size());
    }
    return text;
}

bool ForgetClientController::canvasShowsHer(const ClientErasure& erasure) const
{
    if (!m_tryOn.photoOnCanvas())
        return false;
    // Both sides are made absolute and cleaned, so different spellings of one path compare equal.
    const QString photo = QDir::cleanPath(QFileInfo(m_workspace.consultationState().photo().path).absoluteFilePath());
    // The trailing '/' stops a folder "Ana" from matching a photo below "Anabel".
    const QString folder = QDir::cleanPath(QFileInfo(erasure.folder).absoluteFilePath()) + QLatin1Char('/');
    if (photo.startsWith(folder))
        return true;
    // Also true when the canvas photo is one of the Photos files that go.
    for (const QString& erased : erasure.photos)
        if (QDir::cleanPath(QFileInfo(erased).absoluteFilePath()) == photo)
            return true;
    return false;
}

void ForgetClientController::forgetClient()
{
    const QString person = m_workspace.consultationState().openPerson();
    if (person.isEmpty()) {
        m_dialogs.message(&m_window, MessageKind::Information, m_workspace.message(kNoFolderOpen));
        return;
    }
    // Planned inside a lambda so the wait cursor ends before the confirmation dialog appears.
    const ClientErasure erasure = [&] {
        const WaitCursorScope wait;
        return ClientErasure::plan(m_workspace.paths(), person);
    }();
    // plan() leaves `folder` empty both for a missing folder and for a name that leads out of the
    // gallery.
    if (erasure.folder.isEmpty())
        return; // the folder is gone already: nothing of it to forget
    if (m_dialogs.message(&m_window, MessageKind::Confirmation, question(erasure), MessageButtons::YesNo)
        != Answer::Yes)
        return;

    ClientErasure::Report report;
    {
        const WaitCursorScope wait;
        // Her photo leaves the canvas with all that memory keeps of it.
        if (canvasShowsHer(erasure))
            m_tryOn.forgetPhoto();
        report = erasure.erase(m_workspace.thumbnailCache());
        // The items are cleared whatever the outcome; the person leaves the list only when the
        // folder itself went.
        m_galleryPage.clearItems();
        if (report.folderRemoved)
            m_galleryPage.removePerson(person);
        // Each page is refreshed only when something it shows was removed.
        if (report.photos > 0)
            m_photosPage.refresh();
        if (report.previews > 0)
            m_previewPage.view()->clear();
    }

    const bool pt = m_workspace.state().portuguese;
    // The counts are what was actually removed, which may fall short of what the question
    // announced.
    QString text = (pt ? QStringLiteral("Cliente \"%1\" esquecido: %2 arquivo(s) da pasta, %3 foto(s) e "
                                        "%4 imagem(ns) de prévia apagados, com suas miniaturas.")
                       : QStringLiteral("Client \"%1\" forgotten: %2 file(s) of the folder, %3 photo(s) and "
                                        "%4 preview picture(s) removed, with their thumbnails."))
                       .arg(person, QString::number(report.folderFiles), QString::number(report.photos),
                            QString::number(report.previews));
    if (report.failures.isEmpty()) {
        m_dialogs.message(&m_window, MessageKind::Information, text);
        return;
    }
    // A failure turns the report into a warning that lists one path and reason per line.
    text += (pt ? QStringLiteral("\n\nNão foi possível apagar:\n") : QStringLiteral("\n\nThese could not be removed:\n"))
            + report.failures.join(QLatin1Char('\n'));
    m_dialogs.message(&m_window, MessageKind::Warning, text);
}

} // namespace morvane
