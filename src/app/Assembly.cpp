/*
 * Puts the main window together: a canvas beside a fixed-width page control with five tabs, a
 * hidden hair-type list, the TryOn and ToolController helpers, and the signal links from the
 * pages. createControllers adds the feature controllers, which share one ControllerContext. start
 * applies colours, settings, the start selection and the language; activate runs the first fill of
 * the lists; pageChangedByUser refreshes the tab the user opens. Every user-triggered handler runs
 * through runGuarded.
 */
#include "app/Assembly.h"

#include "app/TitleTexts.h"
#include "autodisplay/AutoDisplay.h"
#include "canvas/BeforeAfterView.h"
#include "canvas/CanvasView.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/ColourController.h"
#include "colour/ColourMix.h"
#include "colour/ColourModeSetting.h"
#include "colour/ColourTargetSetting.h"
#include "colour/ColourSwatch.h"
#include "colour/TrackBar.h"
#include "common/Conversions.h"
#include "common/FileErrors.h"
#include "facefit/FaceFitController.h"
#include "hairfind/OwnHairController.h"
#include "hairfind/OwnHairMaskView.h"
#include "gallery/ClientNotesController.h"
#include "gallery/ForgetClientController.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryPage.h"
#include "library/CameraImportController.h"
#include "library/HairTypes.h"
#include "library/PanelMaximizer.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "previews/PreviewPage.h"
#include "previews/PreviewRuns.h"
#include "printing/ConsultationController.h"
#include "printing/PrintController.h"
#include "settings/SettingsFile.h"
#include "settings/StartSelection.h"
#include "sideview/SideViewController.h"
#include "widgets/Icons.h"
#include "widgets/InterfaceTexts.h"
#include "widgets/MainActions.h"
#include "widgets/MessageLabels.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QToolButton>

namespace morvane {

namespace {

// Design colours (the classic colour values, red in the low byte).
constexpr ColourValue kGradientStart = 15128749; // #ADD8E6
constexpr ColourValue kGradientEnd = 15177282;   // #4296E7
constexpr ColourValue kCellBackground = 12632256; // #C0C0C0
constexpr ColourValue kCellBorder = 8421504;      // #808080
constexpr ColourValue kSelectedTextBackground = 15128749;
constexpr ColourValue kSelectedText = 255;         // #FF0000

// The values must match the order in which buildLayout adds the sheets, because setCurrentIndex
// and pageChangedByUser use them as page indices.
enum Page { PhotosTab = 0, StylesTab, ColorsTab, GalleryTab, PreviewTab };

// The menu and tool bar, with their icons.
std::unique_ptr<MainActions> makeActions(QMainWindow& window)
{
    ensureResources();
    return std::make_unique<MainActions>(&window);
}

} // namespace

// m_context holds *m_actions, so m_actions has to be initialised before it.
Assembly::Assembly(QMainWindow& window, Workspace& workspace, Dialogs& dialogs)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_workspace(workspace)
    , m_actions(makeActions(window))
    , m_context{m_workspace, window, dialogs, *m_actions}
{
    // The layout must exist first: TryOn and ToolController take the canvas, pages and colours
    // page by reference, and joinPages connects to the pages and to m_tryOn.
    buildLayout();
    m_tryOn = new TryOn(m_context, *m_canvas, *m_pages);
    m_tools = new ToolController(m_context, *m_canvas, *m_colors, *m_pages, m_cursors, *m_tryOn);
    joinPages();
}

Assembly::~Assembly() = default;

void Assembly::buildLayout()
{
    auto* central = new QWidget(&m_window);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_canvas = new CanvasView(m_workspace.composition(), central);
    m_canvas->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(m_canvas, 1);

    m_pages = new PageControl(central);
    // The page column keeps 314 pixels, and the canvas gets all the remaining width through its
    // stretch factor of 1.
    m_pages->setFixedWidth(314);
    auto addPage = [this](const char* sheet, const char* caption, QWidget* content) {
        TabSheet* page = m_pages->addSheet(QLatin1String(sheet), QLatin1String(caption));
        page->layout()->addWidget(content);
    };
    const auto& thumbnails = m_workspace.thumbnails();
    ConsultationState& consultation = m_workspace.consultationState();
    // The photos and styles pages share the workspace's thumbnail source.
    m_photos = new PhotosPage(&m_workspace, &m_dialogs, thumbnails);
    m_styles = new StylesPage(thumbnails, &consultation);
    m_colors = new ColorsPage;
    m_gallery = new GalleryPage(&consultation);
    m_preview = new PreviewPage;
    addPage("TabSheet1", "Photos", m_photos);
    addPage("TabSheet2", "Styles", m_styles);
    addPage("TabSheet3", "Colors", m_colors);
    addPage("TabSheet4", "Gallery", m_gallery);
    addPage("TabSheet5", "Preview", m_preview);
    layout->addWidget(m_pages);
    m_window.setCentralWidget(central);

    MessageLabels::create(&m_window);
    m_hairTypes = new QListWidget(&m_window);
    m_hairTypes->setObjectName(QStringLiteral("CB_TIPO"));
    m_hairTypes->addItems(hairTypeNames());
    // No row is current until the workspace reports a hair type.
    m_hairTypes->setCurrentRow(-1);
    m_hairTypes->hide();
    // This keeps the hidden list's current row in step with the workspace's hair type. With the
    // list as context, the connection ends when the list is destroyed.
    QObject::connect(&m_workspace, &Workspace::hairTypeChanged, m_hairTypes,
                     [this](int index) { m_hairTypes->setCurrentRow(index); });

    m_workspace.composition().setBackgroundColour(toQColor(kGradientStart));
}

// The pages' picks and clicks reach the composition operations and the
// hairstyle list; the photo commands follow the canvas.
void Assembly::joinPages()
{
    // These connections use the main window as context, so they are dropped when it is destroyed.
    QObject::connect(m_pages, &PageControl::userChangedPage, &m_window,
                     [this](int index) { pageChangedByUser(index); });
    QObject::connect(&m_workspace, &Workspace::photoToolsEnabled, &m_window,
                     [this](bool enabled) { EnablePhotoTools(enabled); });
    QObject::connect(m_styles, &StylesPage::styleGroupClicked, &m_window,
                     [this](const QString& styleGroup) { styleGroupClicked(styleGroup); });
    QObject::connect(m_styles, &StylesPage::hairTypeClicked, &m_window,
                     [this](int index) { hairTypeClicked(index); });
    QObject::connect(m_styles, &StylesPage::hairstylePicked, &m_window,
                     [this](const QString& path) { hairstylePicked(path); });
    QObject::connect(m_photos, &PhotosPage::photoPicked, &m_window, [this](const QString& path) {
        runGuarded([this, path] {
            // The photos are listed from the start, the hairstyles at the
            // first activation; the click that activates the window can
            // pick a photo before it, and the photo comes with its hairstyle.
            if (state().firstActivationPending)
                RefrescaCabelos();
            m_tryOn->PlacePhoto(TryOn::PhotoEntry::PhotoPick, path);
        });
    });
}

// Every feature's controller is built here with what it uses; a new
// command's controller joins this list and connects its own actions.
void Assembly::createControllers()
{
    const ControllerContext& c = m_context;
    // The colour controller calls the own-hair controller only through the function set below, so
    // it does not depend on its type.
    m_colourController = new ColourController(c, *m_colors, *m_canvas, m_cursors, *m_tools);
    new ColourModeSetting(c, *m_colors);
    auto* ownHair = new OwnHairController(c, *new ColourTargetSetting(c, *m_colors));
    m_colourController->setOwnHairColouring([ownHair](ColourValue colour, int level, ColourMode mode) {
        return ownHair->colourIfTargeted(colour, level, mode);
    });
    new BeforeAfterView(c, *m_canvas, *m_tools);
    new PanelMaximizer(c, *m_canvas, *m_pages, *m_photos, *m_styles, *m_gallery, *m_preview);
    m_sideView = new SideViewController(c, *m_styles->sideViewBox(), *m_tryOn);
    m_autoDisplay = new AutoDisplay(c, *m_pages, *m_styles, *m_canvas, *m_tryOn, *m_tools);
    m_cameraImport = new CameraImportController(c, *m_photos, *m_tryOn);
    m_previewRuns = new PreviewRuns(c, *m_pages, *m_preview, *m_colors, *m_tryOn);
    // Preview runs also go to the own-hair controller first; its colourPreviewIfTargeted decides
    // whether to use the given start function.
    m_previewRuns->setOwnHairSeries([ownHair](ColourMode mode, const std::function<void()>& start) {
        return ownHair->colourPreviewIfTargeted(mode, start);
    });
    new OwnHairMaskView(c, *m_canvas, *m_colors, *m_tools, *ownHair);
    m_printing = new PrintController(c, *m_preview, *m_gallery);
    m_galleryController = new GalleryController(c, *m_pages, *m_gallery, *m_photos, *m_tryOn);
    new FaceFitController(c, *m_tryOn);
    new ClientNotesController(c, *m_gallery, *m_galleryController);
    new ConsultationController(c, *m_gallery, *m_printing);
    new ForgetClientController(c, *m_gallery, *m_photos, *m_preview, *m_tryOn);
}

void Assembly::runGuarded(const std::function<void()>& handler)
{
    // The five user handlers here all go through this: photo pick, style group, hair type,
    // hairstyle pick and page change.
    guarded(m_dialogs, &m_window, handler);
}

void Assembly::RefrescaCabelos()
{
    // The styles page is refilled from the content paths, the current style group and the
    // workspace's hair type, so callers update these before calling.
    m_styles->refresh(paths(), state().currentStyleGroup, m_workspace.hairType());
}

void Assembly::styleGroupClicked(const QString& styleGroup)
{
    runGuarded([this, styleGroup] {
        // The group is stored before the label and the list are rebuilt, because both read it
        // back.
        state().currentStyleGroup = styleGroup;
        m_styles->setSelectionText(styleGroup, m_workspace.hairType());
        RefrescaCabelos();
    });
}

void Assembly::hairTypeClicked(int index)
{
    runGuarded([this, index] {
        // The workspace is updated first, because the selection text and the refresh take the hair
        // type from it.
        m_workspace.setHairTypeIndex(index);
        m_styles->setSelectionText(state().currentStyleGroup, m_workspace.hairType());
        RefrescaCabelos();
    });
}

void Assembly::hairstylePicked(const QString& path)
{
    runGuarded([this, path] {
        // With only one layer and no photo on the canvas there is nothing to fit a hairstyle to,
        // so a warning is shown and nothing is applied.
        if (m_workspace.composition().layerCount() == 1 && !m_tryOn->photoOnCanvas()) {
            m_dialogs.message(&m_window, MessageKind::Warning, m_workspace.message(4));
            return;
        }
        m_tryOn->ApplyHairstyle(path);
    });
}

QList<ThumbnailView*> Assembly::thumbnailViews() const
{
    // start uses these four views to apply the same gradient and cell colours to each of them.
    return {m_photos->view(), m_styles->view(), m_gallery->view(), m_preview->view()};
}

void Assembly::start()
{
    // The wait cursor is turned back to normal after the gallery fill and again at the end of
    // start.
    showWaitCursor();
    m_actions->button(QStringLiteral("BT_SCROLL"))->setChecked(true);

    m_canvas->setGradientColours(toQColor(kGradientStart), toQColor(kGradientEnd));
    m_canvas->update();
    for (ThumbnailView* view : thumbnailViews())
        view->setGradientColours(toQColor(kGradientStart), toQColor(kGradientEnd));

    m_pages->installTabPainter();

    m_pages->sheet(ColorsTab)->setBrushColour(toQColor(kGradientEnd));
    m_pages->setCurrentIndex(ColorsTab);
    m_pages->setCurrentIndex(PhotosTab);

    m_photos->openFolder(paths().photosFolder());

    const SettingsFile settings(paths().settingsFile());
    const QString version = settings.read(QStringLiteral("Version"));
    // The caption is a leading space, the title, a space, the version and the suffix. It is then
    // kept as baseCaption.
    m_window.setWindowTitle(QLatin1Char(' ') + TitleTexts::captionTitle() + QLatin1Char(' ') + version
                            + TitleTexts::captionSuffix());
    state().baseCaption = m_window.windowTitle();
    // Read before the numbers: a value that fails to convert ends the start-up reading.
    m_workspace.hairFitter().setAutoFit(settings.read(QStringLiteral("AutoFit")) == QLatin1String("1"));

    // The mouse wheel zooms about the pointer: that is how the canvas view
    // zooms by wheel; there is nothing to switch here.

    m_cursors.load();

    for (ThumbnailView* view : thumbnailViews()) {
        view->setCellBackground(toQColor(kCellBackground));
        view->setSelectedTextBackground(toQColor(kSelectedTextBackground));
        view->setSelectedTextColour(toQColor(kSelectedText));
        view->setCellBorderColour(toQColor(kCellBorder));
    }
    m_preview->view()->clear();

    // The two track bars show their hints as tooltips (they have none in English).

    state().lassoMode = false;
    state().makeUpMode = false;
    // Setting this makes the first activate fill the hairstyle and photo lists.
    state().firstActivationPending = true;
    m_workspace.consultationState().setSavePurpose(SavePurpose::PictureFile);
    state().folderDialogConfirmed = false;
    state().smudgeDirection = 1;

    // These track bar values come from settings text through toInteger.
    m_colors->colourMixLevel()->setValue(toInteger(settings.read(QStringLiteral("PercColorMix"))));
    m_colors->makeUpIntensity()->setValue(toInteger(settings.read(QStringLiteral("IntensityMakeUp"))));
    const QString stylesButton = settings.read(QStringLiteral("StylesButton"));
    const QString typeButton = settings.read(QStringLiteral("TypeButton"));
    state().maximizedThumbnailSize = toFloat(settings.read(QStringLiteral("ThumbsSize")));

    // This must run before the label is set, because it chooses the style group and hair type that
    // the label shows.
    applyStartSelection(stylesButton, typeButton);
    m_styles->selectionLabel()->setText(state().currentStyleGroup + QStringLiteral(" - ")
                                        + m_workspace.hairType());

    m_gallery->fillPersonList(paths().galleryFolder());
    showNormalCursor();

    // Only the value BR selects Portuguese; any other value, including an empty one, keeps
    // English.
    state().portuguese = settings.read(QStringLiteral("Language")) == QLatin1String("BR");
    setFileErrorWording(paths().root(), state().portuguese);
    m_styles->setPortuguese(state().portuguese);
    if (state().portuguese) {
        InterfaceTexts::apply(&m_window, InterfaceTexts::mainWindowPortuguese());
        MessageLabels::showLanguage(&m_window, true);
    }

    // The result swatch starts as the mix of the base and shade swatches' current colours.
    m_colors->resultSwatch()->setColour(toQColor(
        MixColors(toColourValue(m_colors->baseSwatch()->colour()),
                  toColourValue(m_colors->shadeSwatch()->colour()), 127)));
    showNormalCursor();
}

void Assembly::applyStartSelection(const QString& stylesButton, const QString& typeButton)
{
    // Every button whose tooltip equals the setting is checked and becomes the current group, so
    // with several matches the last one wins. With no match the group is left as it was.
    for (QToolButton* button : m_styles->styleGroupButtons()) {
        if (button->toolTip() == stylesButton) {
            button->setChecked(true);
            state().currentStyleGroup = stylesButton;
        }
    }
    // A TypeButton that names no hair type (an empty or mistyped value)
    // starts with the designed choice, the first hair type, so that the
    // hairstyle list and the caption have a type to work with. A Portuguese
    // label, as earlier Portuguese installations stored it, stands for its type.
    int typeIndex = hairTypeIndexForSetting(typeButton);
    if (typeIndex < 0)
        typeIndex = 0;
    // The fallback to index 0 needs at least one hair-type button to exist.
    m_styles->hairTypeButtons().at(typeIndex)->setChecked(true);
    m_workspace.setHairTypeIndex(typeIndex);
}

void Assembly::EnablePhotoTools(bool enabled)
{
    for (QAction* action : m_actions->photoActions())
        action->setEnabled(enabled);
    for (QToolButton* button : m_actions->photoButtons())
        button->setEnabled(enabled);
}

void Assembly::activate()
{
    // Photo tools are enabled only when the composition has exactly two layers.
    EnablePhotoTools(m_workspace.composition().layerCount() == 2);
    if (state().firstActivationPending) {
        // Cleared first: a list that fails to fill (its error box hands the
        // focus back) must not run the first filling again at every activation.
        state().firstActivationPending = false;
        showWaitCursor();
        RefrescaCabelos();
        // Photos are refreshed after the hairstyles, and the Photos tab is then brought to the
        // front.
        m_photos->refresh();
        m_pages->setCurrentIndex(PhotosTab);
        m_pages->update();
    }
    showNormalCursor();
}

void Assembly::pageChangedByUser(int index)
{
    // The page control is repainted before the new tab's content is refreshed.
    runGuarded([this, index] {
        m_pages->update();
        switch (index) {
        case PhotosTab: m_photos->refresh(); break;
        case StylesTab: RefrescaCabelos(); break;
        case GalleryTab: {
            const QString person = m_workspace.consultationState().openPerson();
            // The gallery is refreshed only when a client is open; otherwise its contents are left
            // unchanged.
            if (!person.isEmpty())
                m_gallery->refresh(person);
            break;
        }
        case PreviewTab: m_preview->refresh(); break;
        default: break; // Colors: nothing to refresh
        }
    });
}

// Only the values in memory change here: the two track bars and the maximized thumbnail size.
void Assembly::applyPreferences(int colourMixLevel, int makeUpIntensity, double maximizedThumbnailSize)
{
    m_colors->colourMixLevel()->setValue(colourMixLevel);
    m_colors->makeUpIntensity()->setValue(makeUpIntensity);
    state().maximizedThumbnailSize = maximizedThumbnailSize;
}

} // namespace morvane
