#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "widgets/Icons.h"
#include "widgets/InterfaceTexts.h"
#include "widgets/MainActions.h"
#include "widgets/MessageLabels.h"
#include "widgets/PageControl.h"
#include "app/TitleTexts.h"
#include "widgets/WaitCursor.h"
#include "autodisplay/AutoDisplay.h"
#include "canvas/BeforeAfterView.h"
#include "canvas/CanvasView.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/ColourController.h"
#include "colour/ColourModeSetting.h"
#include "colour/ColourMix.h"
#include "colour/ColourSwatch.h"
#include "colour/TrackBar.h"
#include "common/Conversions.h"
#include "common/FileErrors.h"
#include "facefit/FaceFitController.h"
#include "facefit/HairFitter.h"
#include "gallery/ClientNotesController.h"
#include "gallery/ForgetClientController.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryPage.h"
#include "library/CameraImportController.h"
#include "library/HairTypes.h"
#include "library/PanelMaximizer.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/DocumentOpener.h"
#include "platform/Guard.h"
#include "previews/PreviewPage.h"
#include "previews/PreviewRuns.h"
#include "printing/ConsultationController.h"
#include "printing/PrintController.h"
#include "settings/PreferencesDialog.h"
#include "settings/SettingsFile.h"
#include "settings/StartSelection.h"
#include "sideview/SideViewController.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStatusBar>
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
constexpr ColourValue kFormColour = 12639424;      // #C0DCC0

// How long a note stays in the status line.
constexpr int kStatusNoteMilliseconds = 5000;

enum Page { PhotosTab = 0, StylesTab, ColorsTab, GalleryTab, PreviewTab };

} // namespace

MainWindow::MainWindow(const ContentPaths& paths, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_workspace(paths), m_dialogs(dialogs)
{
    ensureResources();
    setObjectName(QStringLiteral("TF_HAIR"));
    resize(1024, 738);
    buildLayout();
    createControllers();
    connectCommands();
    guarded(m_dialogs, this, [this] { formCreate(); });
}

// Every controller is built here with what it uses; a new command's
// controller joins this list and connects its own actions.
void MainWindow::createControllers()
{
    Workspace& w = m_workspace;
    MainActions& a = *m_actions;
    m_tryOn = new TryOn(w, *this, m_dialogs, a, *m_canvas, *m_pages);
    m_tools = new ToolController(w, *this, m_dialogs, a, *m_canvas, *m_colors, *m_pages, m_cursors,
                                 *m_tryOn);
    m_colourController =
        new ColourController(w, *this, m_dialogs, *m_colors, *m_canvas, m_cursors, *m_tools);
    new ColourModeSetting(w, *this, m_dialogs, *m_colors);
    new BeforeAfterView(w, *this, m_dialogs, a, *m_canvas, *m_tools);
    // A child of the window: the panel's maximise and size spins.
    new PanelMaximizer(w, *this, m_dialogs, *m_canvas, *m_pages, *m_photos, *m_styles, *m_gallery,
                       *m_preview);
    m_sideView = new SideViewController(w, *this, m_dialogs, *m_styles->sideViewBox(), *m_tryOn);
    m_autoDisplay =
        new AutoDisplay(w, *this, m_dialogs, a, *m_pages, *m_styles, *m_canvas, *m_tryOn, *m_tools);
    m_cameraImport = new CameraImportController(w, *this, m_dialogs, a, *m_photos, *m_tryOn);
    m_previewRuns =
        new PreviewRuns(w, *this, m_dialogs, a, *m_pages, *m_preview, *m_styles, *m_colors, *m_tryOn);
    m_printing = new PrintController(w, *this, m_dialogs, a, *m_preview, *m_gallery);
    m_galleryController =
        new GalleryController(w, *this, m_dialogs, a, *m_pages, *m_gallery, *m_photos, *m_tryOn);
    new FaceFitController(w, *this, m_dialogs, a, *m_tryOn);
    new ClientNotesController(w, *this, m_dialogs, *m_gallery, *m_galleryController);
    new ConsultationController(w, *this, m_dialogs, a, *m_gallery, *m_printing);
    new ForgetClientController(w, *this, m_dialogs, a, *m_gallery, *m_photos, *m_preview);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPointSize(8);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(kFormColour));
    setPalette(palette);

    m_actions = std::make_unique<MainActions>(this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_canvas = new CanvasView(m_workspace.composition(), central);
    m_canvas->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(m_canvas, 1);

    m_pages = new PageControl(central);
    m_pages->setFixedWidth(314);
    auto addPage = [this](const char* sheet, const char* caption, QWidget* content) {
        TabSheet* page = m_pages->addSheet(QLatin1String(sheet), QLatin1String(caption));
        page->layout()->addWidget(content);
    };
    const auto& thumbnails = m_workspace.thumbnails();
    m_photos = new PhotosPage(&m_workspace, &m_dialogs, thumbnails);
    m_styles = new StylesPage(thumbnails, &m_workspace.consultationState());
    m_colors = new ColorsPage;
    m_gallery = new GalleryPage(&m_workspace.consultationState());
    m_preview = new PreviewPage;
    addPage("TabSheet1", "Photos", m_photos);
    addPage("TabSheet2", "Styles", m_styles);
    addPage("TabSheet3", "Colors", m_colors);
    addPage("TabSheet4", "Gallery", m_gallery);
    addPage("TabSheet5", "Preview", m_preview);
    layout->addWidget(m_pages);
    setCentralWidget(central);
    buildStatusLine();

    MessageLabels::create(this);
    m_hairTypes = new QListWidget(this);
    m_hairTypes->setObjectName(QStringLiteral("CB_TIPO"));
    m_hairTypes->addItems(hairTypeNames());
    m_hairTypes->setCurrentRow(-1);
    m_hairTypes->hide();
    connect(&m_workspace, &Workspace::hairTypeChanged, m_hairTypes,
            [this](int index) { m_hairTypes->setCurrentRow(index); });

    m_workspace.composition().setBackgroundColour(toQColor(kGradientStart));
}

void MainWindow::connectCommands()
{
    MainActions& a = *m_actions;
    connect(a.action(QStringLiteral("Sair1")), &QAction::triggered, this, &QWidget::close);
    connect(a.button(QStringLiteral("BT_SAIR")), &QToolButton::clicked,
            a.action(QStringLiteral("Sair1")), &QAction::trigger);
    connect(a.button(QStringLiteral("BT_ABRIR")), &QToolButton::clicked,
            a.action(QStringLiteral("AbrirFoto1")), &QAction::trigger);
    connect(a.action(QStringLiteral("TopicosAjuda1")), &QAction::triggered, this, &MainWindow::openHelp);
    connect(a.action(QStringLiteral("SobreoPrograma1")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(a.action(QStringLiteral("Opcoes1")), &QAction::triggered, this, &MainWindow::showPreferences);
    connect(m_pages, &PageControl::userChangedPage, this, &MainWindow::pageChangedByUser);
    connect(&m_workspace, &Workspace::photoToolsEnabled, this, &MainWindow::EnablePhotoTools);

    TryOn& tryOn = *m_tryOn;
    connect(m_styles, &StylesPage::styleGroupClicked, this, &MainWindow::styleGroupClicked);
    connect(m_styles, &StylesPage::hairTypeClicked, this, &MainWindow::hairTypeClicked);
    connect(m_styles, &StylesPage::hairstylePicked, this, &MainWindow::hairstylePicked);
    connect(m_photos, &PhotosPage::photoPicked, this, [this, &tryOn](const QString& path) {
        runGuarded([&tryOn, path] { tryOn.PlacePhoto(TryOn::PhotoEntry::PhotoPick, path); });
    });
}

void MainWindow::runGuarded(const std::function<void()>& handler)
{
    guarded(m_dialogs, this, handler);
}

void MainWindow::RefrescaCabelos()
{
    m_styles->refresh(paths(), state().currentStyleGroup, m_workspace.hairType());
}

void MainWindow::styleGroupClicked(const QString& styleGroup)
{
    runGuarded([this, styleGroup] {
        state().currentStyleGroup = styleGroup;
        m_styles->setSelectionText(styleGroup, m_workspace.hairType());
        RefrescaCabelos();
    });
}

void MainWindow::hairTypeClicked(int index)
{
    runGuarded([this, index] {
        m_workspace.setHairTypeIndex(index);
        m_styles->setSelectionText(state().currentStyleGroup, m_workspace.hairType());
        RefrescaCabelos();
    });
}

void MainWindow::hairstylePicked(const QString& path)
{
    runGuarded([this, path] {
        if (m_workspace.composition().layerCount() == 1 && !m_tryOn->photoOnCanvas()) {
            m_dialogs.message(this, MessageKind::Warning, m_workspace.message(4));
            return;
        }
        m_tryOn->ApplyHairstyle(path);
    });
}

QList<ThumbnailView*> MainWindow::thumbnailViews() const
{
    return {m_photos->view(), m_styles->view(), m_gallery->view(), m_preview->view()};
}

QString MainWindow::messageText(int number) const
{
    return m_workspace.message(number);
}

void MainWindow::setPreferencesDialog(PreferencesDialog* preferences)
{
    m_preferences = preferences;
    if (m_preferences) {
        connect(m_preferences, &PreferencesDialog::saved, this, &MainWindow::applyPreferences);
        connect(m_preferences, &PreferencesDialog::autoFitSaved, this,
                [this](bool on) { m_workspace.hairFitter().setAutoFit(on); });
    }
}

void MainWindow::formCreate()
{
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
    setWindowTitle(QLatin1Char(' ') + TitleTexts::captionTitle() + QLatin1Char(' ') + version
                   + TitleTexts::captionSuffix());
    state().baseCaption = windowTitle();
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
    state().firstActivationPending = true;
    m_workspace.consultationState().setSavePurpose(SavePurpose::PictureFile);
    state().folderDialogConfirmed = false;
    state().smudgeDirection = 1;

    m_colors->colourMixLevel()->setValue(toInteger(settings.read(QStringLiteral("PercColorMix"))));
    m_colors->makeUpIntensity()->setValue(toInteger(settings.read(QStringLiteral("IntensityMakeUp"))));
    const QString stylesButton = settings.read(QStringLiteral("StylesButton"));
    const QString typeButton = settings.read(QStringLiteral("TypeButton"));
    state().maximizedThumbnailSize = toFloat(settings.read(QStringLiteral("ThumbsSize")));

    applyStartSelection(stylesButton, typeButton);
    m_styles->selectionLabel()->setText(state().currentStyleGroup + QStringLiteral(" - ")
                                        + m_workspace.hairType());

    m_gallery->fillPersonList(paths().galleryFolder());
    showNormalCursor();

    state().portuguese = settings.read(QStringLiteral("Language")) == QLatin1String("BR");
    setFileErrorWording(paths().root(), state().portuguese);
    m_styles->setPortuguese(state().portuguese);
    if (state().portuguese) {
        InterfaceTexts::apply(this, InterfaceTexts::mainWindowPortuguese());
        MessageLabels::showLanguage(this, true);
    }

    m_colors->resultSwatch()->setColour(toQColor(
        MixColors(toColourValue(m_colors->baseSwatch()->colour()),
                  toColourValue(m_colors->shadeSwatch()->colour()), 127)));
    showNormalCursor();
}

void MainWindow::applyStartSelection(const QString& stylesButton, const QString& typeButton)
{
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
    m_styles->hairTypeButtons().at(typeIndex)->setChecked(true);
    m_workspace.setHairTypeIndex(typeIndex);
}

void MainWindow::EnablePhotoTools(bool enabled)
{
    for (QAction* action : m_actions->photoActions())
        action->setEnabled(enabled);
    for (QToolButton* button : m_actions->photoButtons())
        button->setEnabled(enabled);
}

void MainWindow::formActivate()
{
    // A maximised window already sits at the screen's corner; moving it
    // would take it out of the maximised state on some window managers.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        move(0, 0);
    EnablePhotoTools(m_workspace.composition().layerCount() == 2);
    if (state().firstActivationPending) {
        // Cleared first: a list that fails to fill (its error box hands the
        // focus back) must not run the first filling again at every activation.
        state().firstActivationPending = false;
        showWaitCursor();
        RefrescaCabelos();
        m_photos->refresh();
        m_pages->setCurrentIndex(PhotosTab);
        m_pages->update();
    }
    showNormalCursor();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded(m_dialogs, this, [this] { formActivate(); });
}

void MainWindow::pageChangedByUser(int index)
{
    guarded(m_dialogs, this, [this, index] {
        m_pages->update();
        switch (index) {
        case PhotosTab: m_photos->refresh(); break;
        case StylesTab: RefrescaCabelos(); break;
        case GalleryTab: {
            const QString person = m_workspace.consultationState().openPerson();
            if (!person.isEmpty())
                m_gallery->refresh(person);
            break;
        }
        case PreviewTab: m_preview->refresh(); break;
        default: break; // Colors: nothing to refresh
        }
    });
}

// The status line shows only while it holds a note, so the canvas keeps its
// full height the rest of the time.
void MainWindow::buildStatusLine()
{
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusLine"));
    status->setSizeGripEnabled(false);
    status->hide();
    connect(status, &QStatusBar::messageChanged, status,
            [status](const QString& text) { status->setVisible(!text.isEmpty()); });
    connect(&m_workspace, &Workspace::statusShown, status,
            [status](const QString& text) { status->showMessage(text, kStatusNoteMilliseconds); });
}

void MainWindow::applyPreferences(int colourMixLevel, int makeUpIntensity, double maximizedThumbnailSize)
{
    m_colors->colourMixLevel()->setValue(colourMixLevel);
    m_colors->makeUpIntensity()->setValue(makeUpIntensity);
    state().maximizedThumbnailSize = maximizedThumbnailSize;
}

void MainWindow::openHelp()
{
    const QString help = QDir::toNativeSeparators(paths().helpFile());
    const bool portuguese = state().portuguese;
    if (!QFileInfo::exists(help)) {
        m_dialogs.errorBox(this, (portuguese ? QStringLiteral("O documento de ajuda %1 não foi encontrado")
                                             : QStringLiteral("The help document %1 is missing"))
                                     .arg(help));
        return;
    }
    // A desktop without a viewer for it opens nothing and says nothing, so
    // the program says it.
    const QString noViewer =
        (portuguese ? QStringLiteral("O documento de ajuda %1 não pode ser aberto: não há programa para exibi-lo")
                    : QStringLiteral("The help document %1 cannot be opened: there is no program to show it"))
            .arg(help);
    openDocument(help, [window = QPointer<MainWindow>(this), noViewer] {
        if (window) // else the program has ended meanwhile
            window->m_dialogs.errorBox(window, noViewer);
    });
}

void MainWindow::showAbout()
{
    if (m_about)
        m_dialogs.exec(*m_about);
}

void MainWindow::showPreferences()
{
    if (m_preferences)
        m_dialogs.exec(*m_preferences);
}

} // namespace morvane
