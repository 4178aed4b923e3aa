/*
 * Applies the client's own hair tools to the photo layer: hiding on command or after a fit, and
 * colouring or previewing colours when the Own Hair toggle is the target. The face and mask come
 * from the hair fitter's photo cache. Every change of the photo goes through rewritePhoto, which
 * takes an Undo snapshot first and clears the colouring base. m_base and m_colouredKey let
 * repeated colourings restart from the photo as it was before colouring began, for as long as the
 * photo is still the one the last colouring left.
 */
#include "hairfind/OwnHairController.h"

#include "canvas/Composition.h"
#include "colour/ColourTargetSetting.h"
#include "colour/OwnHairColour.h"
#include "facefit/FaceCache.h"
#include "hairfind/HairCoverage.h"
#include "hairfind/HairHiding.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "previews/PreviewRender.h"
#include "settings/SettingsFile.h"
#include "widgets/MainActions.h"
#include "widgets/WaitCursor.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QAction>

namespace morvane {

OwnHairController::OwnHairController(const ControllerContext& context, const ColourTargetSetting& target)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_target(target)
{
    setObjectName(QStringLiteral("OwnHairController"));
    connect(context.actions.action(QStringLiteral("HideOwnHair1")), &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { hideOwnHair(); }); });
    // With m_base null, colouringBase's size test fails for any non-empty photo, so the next
    // colouring starts from the photo as it is.
    connect(&m_workspace, &Workspace::photoForgotten, this, [this] {
        m_base = QImage();
        m_colouredKey = 0;
    });
    connect(&m_workspace, &Workspace::hairFitted, this,
            [this] { guarded(m_dialogs, &m_window, [this] { hideAfterFit(); }); });
}

// The hair fitter's cache, so a face found for a fit is not searched for again here.
FaceCache& OwnHairController::cache()
{
    return m_workspace.hairFitter().photoCache();
}

QImage OwnHairController::hairMask()
{
    const Composition& composition = m_workspace.composition();
    if (!composition.hasHairLayer())
        return {};
    const QImage& photo = composition.photo().image;
    QImage mask;
    {
        // The wait cursor lasts for this block only; it is put back to normal before the message
        // so the dialog does not appear under a busy cursor.
        const WaitCursorScope wait;
        if (!cache().faceOn(photo)) {
            showNormalCursor();
            m_dialogs.message(&m_window, MessageKind::Information,
                              inLanguage("No face was found on this photo: the client's hair cannot be found.",
                                         "Nenhum rosto foi encontrado nesta foto: o cabelo da cliente não "
                                         "pode ser encontrado."));
            // Null tells callers the stylist has already been told, so they do nothing more.
            return {};
        }
        // Found at the first call for this photo and kept by the cache afterwards; a null mask,
        // 0×0 in size, fails the size test below.
        mask = cache().hairMaskOn(photo);
    }
    if (mask.size() == photo.size())
        return mask;
    // No hair told apart around the face: none yet, the stylist may paint it in.
    QImage none(photo.size(), QImage::Format_Grayscale8);
    none.fill(0);
    return none;
}

void OwnHairController::setHairMask(const QImage& mask)
{
    cache().setHairMask(mask);
}

void OwnHairController::hideOwnHair()
{
    const QImage mask = hairMask();
    if (mask.isNull())
        return;
    Composition& composition = m_workspace.composition();
    const QImage& photo = composition.photo().image;
    QImage hidden;
    {
        const WaitCursorScope wait;
        // The dereference holds because hairMask returns a non-null mask only after faceOn found a
        // face.
        hidden = morvane::hideOwnHair(photo, *cache().faceOn(photo), mask,
                                      hairstyleCoverage(composition));
    }
    // True makes the photo layer current so Undo takes the hiding back.
    rewritePhoto(hidden, true);
}

void OwnHairController::hideAfterFit()
{
    // The setting is read from the settings file at each fit, so a change takes effect at the next
    // fit.
    if (!SettingsFile(m_workspace.paths().settingsFile()).hideOwnHairAfterFit())
        return;
    Composition& composition = m_workspace.composition();
    const QImage& photo = composition.photo().image;
    // A fit found the face: only hair may be missing.
    const std::optional<FoundFace> face = cache().faceOn(photo);
    const QImage mask = cache().hairMaskOn(photo);
    // Quietly skipped, without the dialog that hairMask would show.
    if (!face || mask.size() != photo.size())
        return;
    // False leaves the current layer as the fit left it.
    rewritePhoto(morvane::hideOwnHair(photo, *face, mask, hairstyleCoverage(composition)), false);
}

bool OwnHairController::colourIfTargeted(ColourValue colour, int level, ColourMode mode)
{
    // False lets the caller colour the hairstyle instead.
    if (!m_target.ownHair())
        return false;
    const QImage mask = hairMask();
    // True even without a mask: the stylist was already told, and the hairstyle must not be
    // coloured in its place.
    if (mask.isNull())
        return true;
    Composition& composition = m_workspace.composition();
    // Taken before rewritePhoto, which clears m_base.
    const QImage base = colouringBase();
    rewritePhoto(morvane::colourOwnHair(base, mask, colour, level, mode), true);
    // Must follow rewritePhoto, which snapshots the photo as it was just before, perhaps already
    // coloured.
    composition.setPhotoSnapshot(base); // Undo goes back to the photo before the colouring
    m_base = base;
    // The key of the new image, so the next colouring recognises the photo this one left.
    m_colouredKey = composition.photo().image.cacheKey();
    m_workspace.consultation().colourApplied({colour, mode, level, ColourTarget::OwnHair});
    return true;
}

std::optional<bool> OwnHairController::colourPreviewIfTargeted(ColourMode mode,
                                                               const std::function<void()>& start)
{
    if (!m_target.ownHair())
        return std::nullopt;
    const QImage mask = hairMask();
    if (mask.isNull())
        return false;
    // Called only once a mask exists, so nothing is started when there is no face.
    start();
    renderOwnHairColourPreviews(m_workspace.paths(), m_workspace.composition(), colouringBase(), mask, mode);
    return true;
}

QImage OwnHairController::colouringBase() const
{
    // Each colour of one colouring starts from the photo as it was before
    // it, so colours do not pile up; Undo goes back there.
    const QImage& now = m_workspace.composition().photo().image;
    // First colouring: m_colouredKey is 0, so the photo as it is. Second colouring: the key
    // matches the photo the first left, so m_base, the photo before both. Any other rewrite
    // changes or clears the key and ends this.
    return now.cacheKey() == m_colouredKey && m_base.size() == now.size() ? m_base : now;
}

void OwnHairController::rewritePhoto(const QImage& image, bool makeCurrent)
{
    Composition& composition = m_workspace.composition();
    composition.keepPlacedPhoto();
    // The snapshot is taken before the image is replaced, so Undo returns to the old photo; the
    // cache is told of the snapshot before the swap and of the new image after it.
    composition.takeSnapshot(Composition::kPhotoLayer);
    cache().follow(composition.photoSnapshot());
    composition.photo().image = image;
    cache().follow(image);
    m_colouredKey = 0;
    m_base = QImage();
    if (makeCurrent)
        composition.setCurrentLayer(Composition::kPhotoLayer); // so that Undo takes it back
    composition.notifyChanged();
}

QString OwnHairController::inLanguage(const char* english, const char* portuguese) const
{
    return QString::fromUtf8(m_workspace.state().portuguese ? portuguese : english);
}

} // namespace morvane
