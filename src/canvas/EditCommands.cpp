/*
 * Connects Undo, Copy and Paste to the composition and the clipboard, each run inside guarded with
 * the dialogs and the main window. undo asks the optional hook before restoring the current
 * layer's snapshot. copy puts pictureToCopy both in the work image and on the clipboard. paste
 * sends the clipboard picture through the paste file and hands a copy of what is read back to
 * TryOn as a new photo.
 */
#include "canvas/EditCommands.h"

#include "canvas/ClipboardPicture.h"
#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "canvas/Selection.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "imaging/PhotoReader.h"
#include "library/ThumbnailCache.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

namespace morvane {

EditCommands::EditCommands(const ControllerContext& context, ColorsPage& colorsPage, TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_tryOn(tryOn)
{
    MainActions& a = context.actions;
    // Turns a member-function pointer into a slot that calls it inside guarded.
    auto guardedCall = [this](void (EditCommands::*command)()) {
        return [this, command] { guarded(m_dialogs, &m_window, [this, command] { (this->*command)(); }); };
    };
    QToolButton* undoButton = colorsPage.undoButton();
    // Without an Undo button on the Colors page the Undo action stays unconnected; with one, the
    // action clicks the button, so both take one path.
    if (undoButton) {
        connect(undoButton, &QToolButton::clicked, this, guardedCall(&EditCommands::undo));
        connect(a.action(QStringLiteral("Desfazer1")), &QAction::triggered, undoButton,
                &QToolButton::click);
    }
    connect(a.action(QStringLiteral("Copiar1")), &QAction::triggered, this, guardedCall(&EditCommands::copy));
    // The tool buttons trigger the actions rather than the commands, so each command is connected
    // to only one signal.
    connect(a.button(QStringLiteral("BT_COPY")), &QToolButton::clicked, a.action(QStringLiteral("Copiar1")),
            &QAction::trigger);
    connect(a.action(QStringLiteral("Colar1")), &QAction::triggered, this, guardedCall(&EditCommands::paste));
    connect(a.button(QStringLiteral("BT_PASTE")), &QToolButton::clicked, a.action(QStringLiteral("Colar1")),
            &QAction::trigger);
}

void EditCommands::undo()
{
    // A hook that answers true has taken back its own step, so the layer snapshot is left
    // untouched.
    if (m_undoHook && m_undoHook())
        return;
    m_workspace.composition().restoreCurrentLayer();
}

QImage EditCommands::pictureToCopy() const
{
    const Composition& composition = m_workspace.composition();
    const Selection& selection = composition.selection();
    // A selection is used only while its layer index still exists in the composition; otherwise
    // Copy falls through to the merged or current picture.
    if (selection.hasArea() && selection.layer() < composition.layerCount())
        return selectedPart(composition.layer(selection.layer()).image, selection);
    if (composition.hasHairLayer() && composition.hair().visible)
        return mergedCutToPhoto(composition);
    return composition.layer(composition.currentLayer()).image;
}

void EditCommands::copy()
{
    // Without a hair layer there is no composition, so Copy does nothing.
    if (!m_workspace.composition().hasHairLayer())
        return;
    const QImage picture = pictureToCopy();
    if (picture.isNull())
        return;
    m_workspace.workImage() = picture;
    // setMimeData replaces everything the clipboard held.
    QGuiApplication::clipboard()->setMimeData(pictureMimeData(picture));
}

void EditCommands::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without a picture and one whose reading gives a null image end in the same
    // message.
    QImage picture = holdsPicture(data) ? pictureFromMimeData(data) : QImage();
    if (picture.isNull()) {
        m_dialogs.message(&m_window, MessageKind::Information, m_workspace.message(2));
        return;
    }
    // The paste file is written and read back before the canvas changes,
    // so a paste that cannot write it leaves the composition as it was.
    const QString pasteFile = m_workspace.paths().pasteFile();
    // The paste file is a JPEG: a picture with transparency is laid over the
    // canvas colour first, as an opened photo is.
    const QColor background = m_workspace.composition().backgroundColour();
    imaging::writeImage(pasteFile, imaging::layOver(picture, background));
    m_workspace.thumbnailCache().forget(pasteFile); // they showed the picture pasted before
    // The work image comes from the file as read back, so it matches what the paste file holds.
    // TryOn then gets a deep copy that later changes to the work image do not reach.
    m_workspace.workImage() = imaging::PhotoReader(0, background).read(pasteFile).image;
    m_tryOn.PlacePhoto(TryOn::PhotoEntry::Paste, QString(), m_workspace.workImage().copy());
}

} // namespace morvane
