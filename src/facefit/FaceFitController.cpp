/*
 * Wires the Fit to Face and Remember Fit menu actions to the workspace's composition. Fitting
 * finds the face on the photo through the workspace's hair fitter, asks HairFitter for a placement
 * of the current hairstyle and places the hair layer. Remembering turns the layer's current place
 * back into a sidecar and writes it. Both take the hairstyle path and flip state from TryOn, and
 * report outcomes as dialogs or on the status line in the interface's language.
 */
#include "facefit/FaceFitController.h"

#include "canvas/TryOn.h"
#include "common/Error.h"
#include "facefit/FaceSidecar.h"
#include "facefit/HairFitter.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QFileInfo>
#include <QToolButton>
#include <QWidget>

namespace morvane {

// Parented to the window, so it lives as long as the window. The workspace, window, dialogs and
// TryOn are held as references and must outlive it.
FaceFitController::FaceFitController(const ControllerContext& context, TryOn& tryOn)
    : QObject(&context.window), m_workspace(context.workspace), m_window(context.window), m_dialogs(context.dialogs), m_tryOn(tryOn)
{
    setObjectName(QStringLiteral("FaceFitController"));
    QAction* fit = context.actions.action(QStringLiteral("FitToFace1"));
    connect(fit, &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { fitToFace(); }); });
    // The tool button triggers the same action rather than calling fitToFace itself, so both go
    // through the one guarded handler.
    connect(context.actions.button(QStringLiteral("BT_FIT")), &QToolButton::clicked, fit, &QAction::trigger);
    connect(context.actions.action(QStringLiteral("RememberFit1")), &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { rememberFit(); }); });
}

void FaceFitController::fitToFace()
{
    Composition& composition = m_workspace.composition();
    // Without a hair layer there is nothing to move, so it returns with no message.
    if (!composition.hasHairLayer())
        return;
    std::optional<CanvasFace> face;
    {
        // The wait cursor covers only the face search. The scope ends before any dialog below
        // opens.
        const WaitCursorScope wait;
        face = m_workspace.hairFitter().faceOnCanvas(composition);
    }
    if (!face) {
        showNoFace();
        return;
    }
    // Passing the content root lets a fit remembered in the user's tree be read before the sidecar
    // beside the picture.
    const std::optional<HairPlacement> placement =
        HairFitter::placementFor(*face, m_tryOn.currentHairstylePath(), composition.hair().image,
                                 m_tryOn.hairFlipped(), m_workspace.paths().root());
    if (!placement) {
        m_dialogs.message(&m_window, MessageKind::Information,
                          inLanguage("This hairstyle leaves no opening for the face: place it by hand.",
                                     "Este cabelo não deixa abertura para o rosto: ajuste-o à mão."));
        return;
    }
    placeHair(composition, *placement);
}

void FaceFitController::rememberFit()
{
    m_workspace.showStatus({}); // an earlier note must not stand beside this one's error
    Composition& composition = m_workspace.composition();
    const QString hairstylePath = m_tryOn.currentHairstylePath();
    if (!composition.hasHairLayer())
        return;
    // A hair layer that was not picked from the catalogue has no path, so there is no file to
    // remember the fit in.
    if (hairstylePath.isEmpty()) {
        m_dialogs.message(&m_window, MessageKind::Information,
                          inLanguage("Pick this hairstyle on the Styles tab first: a fit is remembered "
                                     "for a hairstyle of the catalogue.",
                                     "Escolha antes este cabelo na aba Cabelos: um ajuste é memorizado "
                                     "para um cabelo do catálogo."));
        return;
    }
    const std::optional<CanvasFace> face = m_workspace.hairFitter().faceOnCanvas(composition);
    if (!face) {
        showNoFace();
        return;
    }
    const std::optional<HairstyleSidecar> fit =
        HairFitter::rememberedFit(composition, *face, m_tryOn.hairFlipped());
    // A fit the picture cannot hold, for example hair dragged far off the face, is reported by
    // throwing Error rather than by a dialog.
    if (!fit)
        throw Error(QStringLiteral("The hairstyle lies too far from the face for this fit to be remembered"));
    try {
        rememberSidecar(hairstylePath, *fit, m_workspace.paths().root());
    } catch (const Error& error) {
        // The write error's own message is appended after this general one.
        throw Error(QStringLiteral("The fit of this hairstyle could not be remembered. %1")
                        .arg(error.message()));
    }
    // completeBaseName keeps everything before the last dot, so ".../12.PNG" gives "12".
    const QString number = QFileInfo(hairstylePath).completeBaseName();
    m_workspace.showStatus(inLanguage("Fit remembered for hairstyle %1", "Ajuste memorizado para o cabelo %1")
                               .arg(number));
}

QString FaceFitController::inLanguage(const char* english, const char* portuguese) const
{
    // The literals are UTF-8, so decoding them as UTF-8 keeps the Portuguese accents.
    return QString::fromUtf8(m_workspace.state().portuguese ? portuguese : english);
}

void FaceFitController::showNoFace()
{
    m_dialogs.message(&m_window, MessageKind::Information,
                      inLanguage("No face was found on this photo: place the hairstyle by hand.",
                                 "Nenhum rosto foi encontrado nesta foto: ajuste o cabelo à mão."));
}

} // namespace morvane
