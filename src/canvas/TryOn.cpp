/*
 * Lays catalogue hairstyles and new photos onto the shared composition and handles the Open Photo,
 * Show Hairstyle, Hide Hairstyle and Flip commands, each of which runs inside guarded. PlacePhoto
 * decodes the photo before changing anything. It then records the photo in the consultation state,
 * cuts the composition back to the photo layer, takes a photo snapshot, and passes the first
 * listed hairstyle to ApplyHairstyle. ApplyHairstyle reads the hairstyle picture, adds and sizes
 * the hair layer, and fits it to the face when asked. It then retitles the window, emits its
 * signals and takes a hair snapshot. The workspace holds the composition and consultation state;
 * TryOn keeps only the hairstyle number, path, flip flag, placed flag and loaded size.
 */
#include "canvas/TryOn.h"

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "common/Error.h"
#include "facefit/HairFitter.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "imaging/PhotoReader.h"
#include "library/HairstyleNumbers.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace morvane {

TryOn::TryOn(const ControllerContext& context, CanvasView& canvas, PageControl& pages)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_canvas(&canvas)
    , m_pages(&pages)
{
    setObjectName(QStringLiteral("TryOn"));
    // The hidden label is parented to the window and starts from the path the consultation state
    // already holds; it exists before connectCommands so no command can reach a null label.
    m_photoPathLabel = new QLabel(context.workspace.consultationState().photo().path, &context.window);
    m_photoPathLabel->setObjectName(QStringLiteral("LbFN"));
    m_photoPathLabel->hide();
    connectCommands();
}

void TryOn::connectCommands()
{
    // Each command is looked up by action name, and its member pointer is captured by value and
    // run through guarded with the dialogs and the window as parent.
    auto connectCommand = [this](const char* action, void (TryOn::*command)()) {
        connect(m_actions.action(QLatin1String(action)), &QAction::triggered, this, [this, command] {
            guarded(m_dialogs, &m_window, [this, command] { (this->*command)(); });
        });
    };
    connectCommand("AbrirFoto1", &TryOn::openPhoto);
    connectCommand("Inserir1", &TryOn::showHairstyle);
    connectCommand("ApagarCabelo1", &TryOn::hideHairstyle);
    connectCommand("Flip1", &TryOn::flip);
}

QString TryOn::currentPhotoPath() const
{
    return m_workspace.consultationState().photo().path;
}

void TryOn::setCurrentPhotoPath(const QString& path)
{
    // Writes the consultation state and the label together so both name the same file.
    m_workspace.consultationState().setPhotoPath(path);
    m_photoPathLabel->setText(path);
}

void TryOn::forgetPhoto()
{
    // The signal goes out last, so listeners see the composition, caption and photo tools already
    // reset.
    m_workspace.composition().clear();
    forgetHairstyle();
    m_hairstyleNumber.clear();
    m_photoPlaced = false;
    m_loadedPhotoSize = QSize(0, 0);
    m_photoPathLabel->setText(QStringLiteral("LbFN"));
    m_window.setWindowTitle(m_workspace.state().baseCaption);
    m_workspace.EnablePhotoTools(false);
    emit m_workspace.photoForgotten();
}

void TryOn::forgetHairstyle()
{
    m_hairstylePath.clear();
    m_hairFlipped = false;
}

QString TryOn::currentHairstyleNumber() const
{
    return m_hairstyleNumber;
}

QSize TryOn::loadedPhotoSize() const
{
    return m_loadedPhotoSize;
}

int TryOn::freeCanvasWidth() const
{
    // Can be zero or negative when the page control is as wide as the window; PlacePhoto clamps it
    // to at least 1. Example: window 1024, pages 305 gives 719.
    return m_window.width() - m_pages->width();
}

QStringList TryOn::openPhotoFilters()
{
    // Only the formats the program reads: PCX, WMF, EMF, CUR and AVI files
    // would be offered and then refused.
    return {
        QStringLiteral("All graphics (*.jpg *.jpeg *.gif *.tif *.tiff *.png *.bmp *.ico *.heic "
                       "*.heif *.avif)"),
        QStringLiteral("JPEG files (*.jpg *.jpeg)"),
        QStringLiteral("GIF files (*.gif)"),
        QStringLiteral("TIFF files (*.tif *.tiff)"),
        QStringLiteral("PNG files (*.png)"),
        QStringLiteral("BMP files (*.bmp)"),
        QStringLiteral("ICO files (*.ico)"),
        QStringLiteral("HEIC and AVIF files (*.heic *.heif *.avif)"),
    };
}

void TryOn::ApplyHairstyle(const QString& fileName, Placing placing)
{
    // While the panel is maximized nothing is laid and no state changes.
    if (m_workspace.state().panelMaximized)
        return;
    Composition& composition = m_workspace.composition();
    const QString styleGroup = m_workspace.state().currentStyleGroup;
    const QString hairType = m_workspace.hairType();

    // Only the bare file name carries the number; the path is rebuilt from the current style
    // group, hair type and that number, so the folder of fileName plays no part.
    const QString number = hairstyleNumberOfFileName(QFileInfo(fileName).fileName());
    // Read before anything changes: a file that is missing or cannot be
    // decoded leaves the canvas as it was.
    const QString path =
        resolveIgnoringCase(m_workspace.paths().hairstyleFile(styleGroup, hairType, number));
    QImage hairstyle = imaging::readImage(path);
    // The hair layer always receives an ARGB32 image.
    if (hairstyle.format() != QImage::Format_ARGB32)
        hairstyle = hairstyle.convertToFormat(QImage::Format_ARGB32);
    // These fields change only after the picture was read.
    m_hairstyleNumber = number;
    m_hairstylePath = path;
    m_hairFlipped = false;

    // The layer is added and made current before its image and shown size are set from the
    // hairstyle's size.
    composition.addHairLayer();
    composition.setCurrentLayer(Composition::kHairLayer);
    Layer& hair = composition.hair();
    hair.image = hairstyle;
    composition.setHairstyleImageSize(hairstyle.size());
    const QSize shown = composition.shownSizeForHairstyle(hairstyle.size());
    hair.shownWidth = shown.width();
    hair.shownHeight = shown.height();
    // A fit that cannot run (no cascades) leaves the hairstyle laid as
    // without fitting; the failure is reported once the hairstyle is complete.
    std::exception_ptr fitFailure;
    // KeepScale, or automatic fitting off, skips the fitter and keeps the shown size set just
    // above.
    bool fitted = false;
    try {
        HairFitter& fitter = m_workspace.hairFitter();
        if (placing == Placing::FitWhenOn && fitter.autoFit())
            fitted = fitter.fitHair(composition, path, false);
    } catch (...) {
        // The failure is held so the caption, signal and snapshot below still run; it is rethrown
        // at the end.
        fitFailure = std::current_exception();
    }
    composition.notifyChanged();

    // Example: base caption "Studio", group "Short", type "Straight", number "12" gives "Studio -
    // Short - Straight: 12".
    m_window.setWindowTitle(m_workspace.state().baseCaption + QStringLiteral(" - ") + styleGroup
                            + QStringLiteral(" - ") + hairType + QStringLiteral(": ") + number);

    emit m_workspace.hairstyleApplied(styleGroup, hairType, number);

    // The snapshot follows hairstyleApplied and precedes clearing the frame, which is then shown
    // by a second notifyChanged.
    composition.takeSnapshot(Composition::kHairLayer);
    composition.hair().frame = false;
    composition.notifyChanged();
    // hairFitted is emitted only when fitHair returned true, after the snapshot.
    if (fitted)
        emit m_workspace.hairFitted();
    if (fitFailure)
        std::rethrow_exception(fitFailure);
}

void TryOn::PlacePhoto(PhotoEntry entry, const QString& path, const QImage& image)
{
    Composition& composition = m_workspace.composition();
    CanvasView* canvas = m_canvas;
    // Measured before any change, from the window and page widths at this moment.
    const int freeWidth = freeCanvasWidth();

    // Decode first: a photo that cannot be read leaves everything as it was.
    if (entry == PhotoEntry::PhotoPick)
        showWaitCursor();
    // qMax keeps the reader's width at 1 or more when no free width is left.
    const imaging::PhotoReader reader(qMax(1, freeWidth), composition.backgroundColour());
    imaging::Photo photo;
    try {
        photo = entry == PhotoEntry::Paste ? reader.fit(image) : reader.read(path);
    } catch (...) {
        showNormalCursor();
        throw;
    }

    ConsultationState& consultation = m_workspace.consultationState();
    // A photo pick keeps the hair ratios; Open Photo and Paste reset them to 1.0.
    if (entry != PhotoEntry::PhotoPick)
        composition.setHairRatios(1.0, 1.0);
    // A pasted picture has no file, so only its source size is recorded and the label keeps its
    // text.
    if (entry == PhotoEntry::Paste) {
        consultation.pictureTaken(photo.sourceSize);
    } else {
        consultation.photoRead(path, photo.sourceSize, photo.orientation);
        m_photoPathLabel->setText(path);
    }

    // Checked before removeHairLayer: photo tools are switched on here only when the photo layer
    // stood alone.
    if (composition.layerCount() == 1)
        m_workspace.EnablePhotoTools(true);
    // Back to the photo layer alone with its default attributes, current.
    composition.removeHairLayer();

    Layer& layer = composition.photo();
    layer.image = photo.image;
    composition.forgetPlacedPhoto();
    layer.shownWidth = photo.image.width();
    m_photoPlaced = true;
    composition.notifyChanged();
    // The view is scaled to fit only when the reader reports it fitted the photo; the origin is
    // reset in every case.
    if (photo.fitted)
        canvas->fitToView();
    canvas->setViewOrigin(QPointF(0, 0));

    // Read after notifyChanged and any fit, so it is the shown size of the new photo layer.
    m_loadedPhotoSize = composition.photo().shownSize();
    emit m_workspace.photoPlaced(consultation.photo().path);
    // Undo on the photo goes back to this photo, never to an earlier client's.
    composition.takeSnapshot(Composition::kPhotoLayer);
    showNormalCursor();

    // With no hairstyle listed the photo stays alone on the canvas.
    const QStringList hairstyles = consultation.hairstyles();
    // The commands that need a composition follow the canvas, as every
    // activation of the window derives them, also when the hairstyle fails.
    try {
        // Only the first listed hairstyle is laid, with the default FitWhenOn placing.
        if (!hairstyles.isEmpty())
            ApplyHairstyle(hairstyles.constFirst());
    } catch (...) {
        // The photo stays placed (m_photoPlaced is true) while the tools follow whether a hair
        // layer exists.
        m_workspace.EnablePhotoTools(composition.hasHairLayer());
        throw;
    }
    m_workspace.EnablePhotoTools(composition.hasHairLayer());

    // Open Photo and Paste end in move mode; a photo pick does not, and none does when the
    // hairstyle threw.
    if (entry != PhotoEntry::PhotoPick)
        switchToMoveMode();
}

void TryOn::openPhoto()
{
    FileRequest request;
    // Removing '&' turns a menu text such as "&Open Photo" into "Open Photo".
    request.caption = m_actions.action(QStringLiteral("AbrirFoto1"))->text().remove(
        QLatin1Char('&'));
    request.folder = m_workspace.paths().photosFolder();
    request.nameFilters = openPhotoFilters();
    request.preview = true;
    const QString path = m_dialogs.openFile(&m_window, request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A path that is not an existing file shows the workspace's message 1 and places nothing.
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(&m_window, MessageKind::Error, m_workspace.message(1));
        return;
    }
    PlacePhoto(PhotoEntry::OpenPhoto, path);
}

void TryOn::showHairstyle()
{
    Composition& composition = m_workspace.composition();
    // Without a hair layer the command does nothing.
    if (!composition.hasHairLayer())
        return;
    // The photo is locked and the hair unlocked, so only the hairstyle takes edits.
    composition.photo().locked = true;
    composition.hair().locked = false;
    composition.hair().visible = true;
    composition.setCurrentLayer(Composition::kHairLayer);
    composition.notifyChanged();
    emit m_workspace.hairstyleShown();
    switchToMoveMode();
}

void TryOn::hideHairstyle()
{
    Composition& composition = m_workspace.composition();
    if (!composition.hasHairLayer())
        return;
    // Mirrors showHairstyle: the photo becomes current and editable and the selection is dropped.
    composition.hair().visible = false;
    composition.setCurrentLayer(Composition::kPhotoLayer);
    composition.hair().locked = true;
    composition.photo().locked = false;
    composition.selection().clear();
    composition.notifyChanged();
    emit m_workspace.hairstyleHidden();
}

void TryOn::flip()
{
    Composition& composition = m_workspace.composition();
    // Flip acts only on a hair layer that is present and current.
    if (!composition.hasHairLayer() || composition.currentLayer() != Composition::kHairLayer)
        return;
    showWaitCursor();
    Layer& hair = composition.hair();
    hair.image = imaging::mirrorHorizontal(hair.image);
    // Mirrored about the upright middle line, the turn goes the other way.
    hair.angle = normalAngle(-hair.angle);
    // Two flips bring the flag back to false; the snapshot records the mirrored image for Undo.
    m_hairFlipped = !m_hairFlipped;
    composition.takeSnapshot(Composition::kHairLayer);
    composition.notifyChanged();
    showNormalCursor();
}

void TryOn::switchToMoveMode()
{
    // When no button is named BT_SCROLL, the mode stays as it is.
    if (QToolButton* move = m_actions.button(QStringLiteral("BT_SCROLL")))
        move->click();
}

} // namespace morvane
