/*
 * Handles the Gallery page commands and the picture saves. It covers creating and deleting person
 * folders, deleting the selected items, saving the canvas as a gallery item or a picture file,
 * adding a before/after picture, and reopening an item on the canvas. Every handler runs through
 * runGuarded, so a thrown Error reaches the dialogs. The consultation's save purpose links the two
 * save paths: BT_GALLERYClick sets it to GalleryItem, and only a completed gallerySave sets it
 * back to PictureFile. RefrescaGaleria refreshes the page and drops the thumbnails of items that
 * disappeared.
 */
#include "gallery/GalleryController.h"

#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "canvas/TryOn.h"
#include "common/Conversions.h"
#include "gallery/GalleryPage.h"
#include "gallery/HiddenText.h"
#include "gallery/LayerFile.h"
#include "gallery/NewFolderDialog.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"
#include "imaging/PhotoReader.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QToolButton>

namespace morvane {

namespace {

constexpr int kNoFolderOpen = 21;
constexpr int kDeleteItemsQuestion = 10;
constexpr int kDeleteAllQuestion = 19;
constexpr int kDeleteFolderQuestion = 20;

} // namespace

GalleryController::GalleryController(const ControllerContext& context, PageControl& pages,
                                     GalleryPage& page, PhotosPage& photosPage, TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_pages(&pages)
    , m_photosPage(&photosPage)
    , m_tryOn(tryOn)
    , m_page(page)
{
    setObjectName(QStringLiteral("GalleryController"));
    // The page gets the content paths before any refresh can list a folder.
    m_page.setContentPaths(context.workspace.paths());

    connectButton(m_page.newFolderButton(), &GalleryController::BT_FOLDERClick);
    connectButton(m_page.deleteItemsButton(), &GalleryController::BT_DELGALLERYClick);
    connectButton(m_page.deleteFolderButton(), &GalleryController::BT_DELDIRClick);
    // BT_PRINTG prints the gallery sheet, which the printing part connects.
    const std::pair<const char*, QToolButton*> menuClicks[] = {
        {"Createapersonsfolder1", m_page.newFolderButton()},
        {"Deletegalleryphotos1", m_page.deleteItemsButton()},
        {"Deletegalleryfolder1", m_page.deleteFolderButton()},
    };
    // The menu items only click the buttons, so menu and button run the same guarded handler.
    for (const auto& [item, button] : menuClicks)
        connect(context.actions.action(QLatin1String(item)), &QAction::triggered, button, &QToolButton::click);

    QToolButton* save = context.actions.button(QStringLiteral("BT_SALVAR"));
    QToolButton* addToGallery = context.actions.button(QStringLiteral("BT_GALLERY"));
    connect(save, &QToolButton::clicked, this, [this] { runGuarded([this] { BT_SALVARClick(); }); });
    connect(addToGallery, &QToolButton::clicked, this,
            [this] { runGuarded([this] { BT_GALLERYClick(); }); });
    // The save menu items likewise forward to the button clicks.
    connect(context.actions.action(QStringLiteral("Salvarcomo1")), &QAction::triggered, save, &QToolButton::click);
    connect(context.actions.action(QStringLiteral("AddtoGallery1")), &QAction::triggered, addToGallery,
            &QToolButton::click);
    connect(context.actions.action(QStringLiteral("SaveBeforeAfter1")), &QAction::triggered, this,
            [this] { runGuarded([this] { saveBeforeAfter(); }); });

    connect(m_page.personList(), &QComboBox::currentIndexChanged, this,
            [this] { runGuarded([this] { cbGalleryChange(); }); });
    connect(m_page.view(), &ThumbnailView::itemPicked, this,
            [this](int index) { runGuarded([this, index] { reopenItem(index); }); });
}

void GalleryController::connectButton(QToolButton* button, void (GalleryController::*handler)())
{
    // The member handler is captured by pointer and called inside runGuarded.
    connect(button, &QToolButton::clicked, this,
            [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

void GalleryController::runGuarded(const std::function<void()>& handler)
{
    guarded(m_dialogs, &m_window, handler);
}

GalleryFolder GalleryController::openFolder() const
{
    return GalleryFolder(m_workspace.paths(), m_workspace.consultationState().openPerson());
}

void GalleryController::informNoFolderOpen()
{
    m_dialogs.message(&m_window, MessageKind::Information, m_workspace.message(kNoFolderOpen));
}

bool GalleryController::savePictureAsItem(const QImage& picture)
{
    const GalleryFolder folder = openFolder();
    if (!folder.isOpen()) {
        informNoFolderOpen();
        return false;
    }
    // The picture is saved with the consultation's listed items, then the folder is relisted.
    folder.savePicture(picture, m_workspace.consultationState().listedItems());
    RefrescaGaleria(folder.person());
    return true;
}

void GalleryController::RefrescaGaleria(const QString& person)
{
    // Taken before the refresh; any of these paths that no longer exists afterwards has its
    // thumbnails forgotten.
    const QStringList listed = m_page.listedItems();
    m_page.refresh(person);
    // Items that left the folder since it was last listed (deleted by hand
    // or on another station) take their thumbnails with them.
    QStringList gone;
    for (const QString& path : std::as_const(listed)) {
        if (!QFileInfo::exists(path))
            gone.append(path);
    }
    m_workspace.thumbnailCache().forget(gone);
}

void GalleryController::cbGalleryChange()
{
    const QString person = m_workspace.consultationState().openPerson();
    // With no person open there is nothing to refresh.
    if (!person.isEmpty())
        RefrescaGaleria(person);
}

// ---- person folders and items -----------------------------------------------

void GalleryController::BT_FOLDERClick()
{
    NewFolderDialog dialog(m_workspace.state().portuguese, &m_window);
    m_dialogs.exec(dialog);
    // The dialog's result is stored in the workspace state whether or not it was confirmed.
    m_workspace.state().folderDialogConfirmed = dialog.confirmed();
    if (!dialog.confirmed())
        return;
    const QString name = dialog.folderName();
    // An existing name adds and selects nothing; every other outcome of create goes on to list the
    // folder.
    if (GalleryFolder::create(m_workspace.paths(), name) == GalleryFolder::Creation::AlreadyExists)
        return;
    m_page.addPerson(name);
    m_page.selectPerson(name);
    RefrescaGaleria(name);
}

void GalleryController::BT_DELGALLERYClick()
{
    const QString person = m_workspace.consultationState().openPerson();
    if (person.isEmpty()) {
        informNoFolderOpen();
        return;
    }
    // The refresh below runs whatever the answer.
    const Answer answer =
        m_dialogs.message(&m_window, MessageKind::Confirmation,
                          m_workspace.message(kDeleteItemsQuestion), MessageButtons::YesNo);
    if (answer == Answer::Yes) {
        WaitCursorScope wait;
        ThumbnailView* view = m_page.view();
        QStringList pictures;
        for (int index = 0; index < view->count(); ++index) {
            if (view->isSelected(index))
                pictures.append(view->item(index).path);
        }
        // Only the items selected in the view are deleted, along with their cached thumbnails.
        GalleryFolder::deleteItems(pictures, &m_workspace.thumbnailCache());
    }
    RefrescaGaleria(person);
}

void GalleryController::BT_DELDIRClick()
{
    const GalleryFolder folder = openFolder();
    if (!folder.isOpen()) {
        informNoFolderOpen();
        return;
    }
    // A folder already missing on disk is left without a word.
    if (!QFileInfo(folder.path()).isDir())
        return;
    Dialogs& dialogs = m_dialogs;
    const QString person = folder.person();
    // Two questions, each a message followed by the person name and '?'; No to either stops the
    // deletion.
    for (int question : {kDeleteAllQuestion, kDeleteFolderQuestion}) {
        const QString text = m_workspace.message(question) + person + QLatin1Char('?');
        if (dialogs.message(&m_window, MessageKind::Confirmation, text, MessageButtons::YesNo)
            != Answer::Yes)
            return;
    }
    // Emitted before anything is deleted, so ClientNotesController lets go of the folder and
    // cannot write its notes back.
    emit personFolderDeleting(person);
    bool removed = false;
    {
        WaitCursorScope wait;
        // The listed items and their thumbnails go first; removeFolder follows once the page is
        // cleared.
        GalleryFolder::deleteItems(m_page.listedItems(), &m_workspace.thumbnailCache());
        m_page.clearItems();
        removed = folder.removeFolder();
    }
    if (!removed) {
        dialogs.message(&m_window, MessageKind::Warning, QStringLiteral("Cannot remove directory ") + person);
        return;
    }
    m_page.removePerson(person);
}

// ---- saving ------------------------------------------------------------------

void GalleryController::BT_SALVARClick()
{
    // The save purpose decides between a gallery item and a picture file.
    if (m_workspace.consultationState().savePurpose() == SavePurpose::GalleryItem)
        gallerySave();
    else
        saveAs();
}

void GalleryController::BT_GALLERYClick()
{
    PageControl* pages = m_pages;
    pages->setCurrentIndex(pages->indexOfSheet(QStringLiteral("TabSheet4")));
    // With Shift held, the before/after picture is added to the gallery instead, and the save
    // purpose is left unchanged.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        addBeforeAfterToGallery();
        return;
    }
    // Saved as a gallery item until a gallery save goes through: one refused
    // for want of an open folder leaves the next Save a gallery save.
    m_workspace.consultationState().setSavePurpose(SavePurpose::GalleryItem);
    BT_SALVARClick();
}

void GalleryController::gallerySave()
{
    const GalleryFolder folder = openFolder();
    if (!folder.isOpen()) {
        informNoFolderOpen();
        return;
    }
    Composition& composition = m_workspace.composition();
    // A deep copy of the current layer, so later edits to that layer do not change the saved
    // picture.
    const QImage picture = composition.layer(composition.currentLayer()).image.copy();
    // The placement fields saved here are the ones restorePlacement reads back when the item is
    // reopened.
    Placement placement;
    placement.widthRatio = composition.hairWidthRatio();
    placement.heightRatio = composition.hairHeightRatio();
    placement.hairstyleSize = composition.hairstyleImageSize();
    placement.photoPath = m_tryOn.currentPhotoPath();
    m_workspace.workImage() = picture;
    folder.saveItem(composition, picture, PlacementText::build(placement),
                    m_workspace.consultationState().listedItems());

    // The layer file keeps the hairstyle as it was; the canvas hides it when
    // the photo was the layer saved.
    if (composition.hasHairLayer() && composition.currentLayer() == Composition::kPhotoLayer) {
        composition.hair().visible = false;
        composition.notifyChanged();
    }
    // Reached only after saveItem returned; an exception leaves the purpose at GalleryItem, so the
    // next Save retries as a gallery save.
    m_workspace.consultationState().setSavePurpose(SavePurpose::PictureFile);
    RefrescaGaleria(folder.person());
}

QStringList GalleryController::saveFilters()
{
    return {
        QStringLiteral("JPEG files (*.jpg *.jpeg)"),
        QStringLiteral("PNG files (*.png)"),
        QStringLiteral("BMP files (*.bmp)"),
        QStringLiteral("TIFF files (*.tif *.tiff)"),
    };
}

void GalleryController::saveAs()
{
    const Composition& composition = m_workspace.composition();
    saveThroughDialog(QStringLiteral("Salvarcomo1"), [this, &composition] {
        // With visible hair, the merge onto the photo also becomes the work image; otherwise the
        // current layer is saved alone.
        if (composition.hasHairLayer() && composition.hair().visible) {
            m_workspace.workImage() = mergedCutToPhoto(composition);
            return m_workspace.workImage();
        }
        return composition.layer(composition.currentLayer()).image;
    });
}

void GalleryController::saveBeforeAfter()
{
    const Composition& composition = m_workspace.composition();
    saveThroughDialog(QStringLiteral("SaveBeforeAfter1"),
                      [&composition] { return beforeAfterPicture(composition); });
}

void GalleryController::addBeforeAfterToGallery()
{
    const GalleryFolder folder = openFolder();
    if (!folder.isOpen()) {
        informNoFolderOpen();
        return;
    }
    const WaitCursorScope wait;
    savePictureAsItem(beforeAfterPicture(m_workspace.composition()));
}

void GalleryController::saveThroughDialog(const QString& command,
                                          const std::function<QImage()>& makePicture)
{
    SaveRequest request;
    // The dialog caption is the command's menu text with the '&' mnemonic marker removed.
    request.caption = m_actions.action(command)->text().remove(QLatin1Char('&'));
    request.folder = m_workspace.paths().photosFolder();
    request.nameFilters = saveFilters();
    request.defaultSuffix = QStringLiteral("jpg");
    request.jpegQualityOption = true;
    const SaveChoice choice = m_dialogs.saveFile(&m_window, request);
    // An empty path means the dialog was cancelled, so no picture is made.
    if (choice.path.isEmpty())
        return;

    WaitCursorScope wait;
    const QImage picture = makePicture();
    imaging::WriteOptions options;
    // The quality is set only when the dialog gave a positive value; otherwise the writer's
    // default applies.
    if (choice.jpegQuality > 0)
        options.jpegQuality = choice.jpegQuality;
    imaging::writeImage(choice.path, picture, options);
    // A file replaced here may have been listed: its thumbnails showed
    // what it held before.
    m_workspace.thumbnailCache().forget(choice.path);
    m_photosPage->refresh();
}

// ---- reopening ---------------------------------------------------------------

void GalleryController::reopenItem(int index)
{
    // Picks are ignored while the panel is maximized.
    if (m_workspace.state().panelMaximized)
        return;
    ThumbnailView* view = m_page.view();
    if (index < 0 || index >= view->count())
        return;
    const QString picturePath = view->item(index).path;
    // The layer file is found by name ignoring case. With one present the item reopens as layers,
    // otherwise as a flat photo.
    const QString layerPath = resolveIgnoringCase(GalleryFolder::layerFileFor(picturePath));
    if (QFileInfo::exists(layerPath))
        reopenWithLayerFile(picturePath, layerPath);
    else
        reopenAsPhoto(picturePath);
}

void GalleryController::reopenWithLayerFile(const QString& picturePath, const QString& layerPath)
{
    // Both files are read and checked before the canvas changes.
    const LayerFileContent layers = LayerFile::load(layerPath);
    const QImage picture = imaging::readImage(picturePath);

    Composition& composition = m_workspace.composition();
    LayerFile::apply(layers, composition);
    // The item's hair may be any hairstyle, trimmed or flipped: a fit must
    // not take the face box of the one laid before it, nor the consultation
    // the colour mixed into that one.
    m_tryOn.forgetHairstyle();
    m_workspace.consultation().colourUnknown();
    m_workspace.EnablePhotoTools(composition.hasHairLayer());
    m_workspace.workImage() = picture;
    // The placement is decoded from the text hidden in the picture itself.
    restorePlacement(PlacementText::decode(HiddenText::read(picture)));
}

void GalleryController::restorePlacement(const QString& text)
{
    // Each value is taken as it is read: a value that is not a number ends
    // the reopening there, the later ones keeping what they were.
    Composition& composition = m_workspace.composition();
    const PlacementText::Fields fields = PlacementText::split(text);
    // Width and height go in separate calls, each keeping the other at its current value. A throw
    // from the height's conversion therefore leaves the new width in place.
    composition.setHairRatios(PlacementText::ratioFromText(fields.widthRatio),
                              composition.hairHeightRatio());
    composition.setHairRatios(composition.hairWidthRatio(),
                              PlacementText::ratioFromText(fields.heightRatio));
    // Starts from the current size and replaces width and then height, one call each.
    QSize size = composition.hairstyleImageSize();
    size.setWidth(toInteger(fields.hairstyleWidth));
    composition.setHairstyleImageSize(size);
    size.setHeight(toInteger(fields.hairstyleHeight));
    composition.setHairstyleImageSize(size);
    m_tryOn.setCurrentPhotoPath(fields.photoPath);
}

void GalleryController::reopenAsPhoto(const QString& picturePath)
{
    Composition& composition = m_workspace.composition();
    const QImage photo =
        imaging::PhotoReader(0, composition.backgroundColour()).read(picturePath).image;

    m_workspace.EnablePhotoTools(true);
    // The hair layer goes and the photo is replaced. The placed photo is then forgotten and a
    // snapshot of the photo layer is taken before observers are told.
    composition.removeHairLayer();
    composition.photo().image = photo;
    composition.forgetPlacedPhoto();
    composition.takeSnapshot(Composition::kPhotoLayer);
    composition.notifyChanged();

    // The hairstyle picked in the list (the first when none is) comes with
    // it, hidden.
    const ConsultationState& consultation = m_workspace.consultationState();
    const QStringList hairstyles = consultation.hairstyles();
    // A negative pick becomes 0, so with no pick and three hairstyles the first is used. A pick
    // past the end applies nothing.
    const int pick = qMax(0, consultation.pickedHairstyle());
    try {
        if (pick < hairstyles.size()) {
            m_tryOn.ApplyHairstyle(hairstyles.at(pick), TryOn::Placing::KeepScale);
            m_tryOn.hideHairstyle();
        }
    } catch (...) {
        // The photo tools are set to match the hair layer before the error goes on, just as on
        // success.
        m_workspace.EnablePhotoTools(composition.hasHairLayer());
        throw;
    }
    m_workspace.EnablePhotoTools(composition.hasHairLayer());
}

} // namespace morvane
