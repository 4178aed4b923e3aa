/*
 * Qt Test suite for the program's main window, covering both a normal startup and one that stops
 * partway through. Each test writes a settings file into a fresh TempContent folder, usually built
 * by defaultSettingsWith from a fixed baseline. It then builds a MainWindow, or the whole window
 * set through createProgramWindows, and passes it a ScriptedDialogs object. That object records
 * error boxes, messages and the names of shown dialogs instead of displaying them, so the tests
 * can assert on them. Widgets are found by object name through the child helper, and formActivate
 * is called where the first activation must have run before checking.
 */
#include "app/AboutBox.h"
#include "app/Application.h"
#include "widgets/MainActions.h"
#include "app/MainWindow.h"
#include "widgets/Icons.h"
#include "widgets/PageControl.h"
#include "app/TitleTexts.h"
#include "widgets/WaitCursor.h"
#include "colour/ColorsPage.h"
#include "colour/ColourSwatch.h"
#include "colour/TrackBar.h"
#include "gallery/GalleryPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "settings/PreferencesDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"

#include <QAction>
#include <QButtonGroup>
#include <QToolBar>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QToolButton>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// Builds settings lines from the baseline. For each override, every baseline line whose key equals
// the text before the first '=' is removed, and the override is appended only if it contains '='.
// So {"PercColorMix"} leaves eight lines with no PercColorMix at all, while {"PercColorMix=45"}
// moves that key to the end with value 45.
QStringList defaultSettingsWith(const QStringList& overrides)
{
    QStringList lines{QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                      QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                      QStringLiteral("StylesButton=Styles7"),
                      QStringLiteral("TypeButton=Short and Light"), QStringLiteral("AutoTime=2"),
                      QStringLiteral("SalonName=Test Salon"), QStringLiteral("Language=EN")};
    for (const QString& line : overrides) {
        // For a line without '=', section returns the whole line, so a bare key both names and
        // deletes its entry.
        const QString key = line.section(QLatin1Char('='), 0, 0);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const QString& l) { return l.startsWith(key + QLatin1Char('=')); }),
                    lines.end());
        // A bare key is deletion only; appending it would leave a line the settings reader could
        // parse differently from a missing key.
        if (line.contains(QLatin1Char('=')))
            lines.append(line);
    }
    return lines;
}

// Looks up a descendant by object name, searching recursively as findChild does by default. On a
// miss it logs the name and returns null, so the log shows which lookup failed.
template <typename T>
T* child(QObject* owner, const char* name)
{
    T* found = owner->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("missing child %s", name);
    return found;
}

// Object names of the menu actions that EnablePhotoTools switches. The size of this list is
// compared with photoActions() so that no command is added or dropped silently.
const char* const kPhotoActions[] = {
    "Salvarcomo1", "Imprimir1", "Desfazer1", "Copiar1", "Inserir1", "ApagarCabelo1", "Flip1",
    "ZoomOut1", "ZoomIn1", "OriginalPhotoSize1", "AutomaticHairstylesSequence1", "ColorPreview1",
    "PreviewHaistyles1", "Desenho1", "AddtoGallery1", "SaveBeforeAfter1", "BeforeAfter1",
    "FitToFace1", "RememberFit1", "OwnHairMask1", "HideOwnHair1", "ConsultationSheet1"};
// Tool buttons switched together with kPhotoActions; the size is checked against photoButtons()
// the same way.
const char* const kPhotoButtons[] = {
    "BT_SALVAR", "BT_IMPRIMIR", "BT_COPY", "BT_CLONE", "BT_CONTAGOTAS", "BT_BLUR", "BT_SMUDGE",
    "BT_LACO", "BT_DRAW", "BT_SPRAY", "BT_ZOOM", "BT_SCROLL", "BT_AUTO", "BT_GALLERY",
    "BT_PREVIEW", "BT_CORES", "BT_ORIGINAL", "BT_BEFOREAFTER", "BT_FIT"};
// Actions that must stay enabled whatever the layer count, so the user can always open, paste,
// configure or quit.
const char* const kAlwaysEnabledActions[] = {
    "AbrirFoto1", "ConfigurarImpressora1", "Sair1", "Colar1", "CapturaTWAIN1", "Opcoes1",
    "Createapersonsfolder1", "Deletegalleryphotos1", "Deletegalleryfolder1", "ForgetClient1", "TopicosAjuda1",
    "SobreoPrograma1"};
const char* const kAlwaysEnabledButtons[] = {"BT_ABRIR", "BT_PASTE", "BT_SAIR"};

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpAppliesTheSettings();
    void startUpStopsAtAFailedConversion_data();
    void startUpStopsAtAFailedConversion();
    void typeButtonNamingNoHairTypeStartsWithTheFirst();
    void enablePhotoToolsFollowsTheLayerCount();
    void languageIsPortugueseOnlyForExactlyBR_data();
    void languageIsPortugueseOnlyForExactlyBR();
    void tabChangeRunsOnlyOnTheUsersSelection();
    void everyMenuItemHasAnIconAndTheMenuShortcutsAreSet();
    void commandsExitHelpAboutPreferences();
    void helpListsTheToolsOfTheRetouchMenu();
    void windowIconIsCompiledIn();
    void qtDialogsSpeakPortugueseOnlyInThePortugueseInterface();
};

void TestMainWindow::startUpAppliesTheSettings()
{
    TempContent content;
    // Overrides choose the User style group, the For Men type and a colour mix of 45, so each
    // value can be told apart from the baseline.
    content.writeSettings(defaultSettingsWith({QStringLiteral("StylesButton=User"),
                                               QStringLiteral("TypeButton=For Men"),
                                               QStringLiteral("PercColorMix=45")}));
    QDir gallery(content.paths().galleryFolder());
    gallery.mkpath(QStringLiteral("bob"));
    gallery.mkpath(QStringLiteral("Ana"));
    gallery.mkpath(QStringLiteral(".hidden"));
    content.writeFile(QStringLiteral("Gallery/notes.txt"), "not a folder");

    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    // The joined error texts become the failure message, so a broken startup shows every error box
    // it would have raised.
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(QLatin1Char('\n'))));

    QCOMPARE(window.objectName(), QStringLiteral("TF_HAIR"));
    // The caption is a leading space, the title, the Version value from the settings (" 1.0") and
    // the suffix. It must also be kept as baseCaption so that later caption changes can start from
    // it.
    const QString caption = QLatin1Char(' ') + TitleTexts::captionTitle() + QStringLiteral(" 1.0")
                            + TitleTexts::captionSuffix();
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.assembly().state().baseCaption, caption);
    QVERIFY(!TitleTexts::captionTitle().isEmpty());

    // Move mode (BT_SCROLL) starts checked. The User group button replaces the baseline Styles7
    // one, and For Men selects row 6 of the hair type list.
    QVERIFY(child<QToolButton>(&window, "BT_SCROLL")->isChecked());
    QVERIFY(child<QToolButton>(&window, "BTUS")->isChecked());
    QVERIFY(!child<QToolButton>(&window, "BTS7")->isChecked());
    QVERIFY(child<QToolButton>(&window, "BTFM")->isChecked());
    QCOMPARE(window.assembly().hairTypeList()->currentRow(), 6);
    QCOMPARE(window.assembly().state().currentStyleGroup, QStringLiteral("User"));
    QCOMPARE(child<QLabel>(&window, "lbStyles")->text(), QStringLiteral("User - For Men"));

    // Both slider values and ThumbsSize come straight from the settings; ThumbsSize is kept as a
    // double, hence 185.0.
    QCOMPARE(window.assembly().colorsPage().colourMixLevel()->value(), 45);
    QCOMPARE(window.assembly().colorsPage().makeUpIntensity()->value(), 5);
    QCOMPARE(window.assembly().state().maximizedThumbnailSize, 185.0);
    QCOMPARE(window.assembly().colorsPage().resultSwatch()->colour(), QColor(0xB2, 0x66, 0x4D));

    auto* persons = child<QComboBox>(&window, "cbGallery");
    QStringList names;
    for (int i = 0; i < persons->count(); ++i)
        names.append(persons->itemText(i));
    QCOMPARE(names, (QStringList{QStringLiteral(".hidden"), QStringLiteral("Ana"), QStringLiteral("bob")}));
    // The persons list is filled but left with no selection, so no person folder is open after
    // startup.
    QCOMPARE(persons->currentIndex(), -1);
    QVERIFY(window.assembly().galleryPage().openPerson().isEmpty());

    QCOMPARE(window.assembly().pages().currentIndex(), 0);
    QCOMPARE(window.assembly().pages().sheet(2)->brushColour(), QColor(0x42, 0x96, 0xE7));
    QVERIFY(window.assembly().pages().paintedTabBar()->tabPainterInstalled());
    // Every cursor slot from kFirstSlot to kLastSlot must be loaded with a non-empty pixmap, not
    // just present in the map.
    for (int slot = Cursors::kFirstSlot; slot <= Cursors::kLastSlot; ++slot) {
        QVERIFY(window.assembly().cursors().contains(slot));
        QVERIFY(!window.assembly().cursors().cursor(slot).pixmap().isNull());
    }
    QCOMPARE(Cursors::resourceName(7), QStringLiteral("SOUTH"));
    // The first-activation flag stays set until formActivate runs; Language=EN keeps the interface
    // English.
    QVERIFY(window.assembly().state().firstActivationPending);
    QVERIFY(!window.assembly().state().portuguese);
    QVERIFY(!waitCursorShown());
    // The hair type list and zoom label start hidden inside the window even though the window
    // itself has not been shown.
    QVERIFY(!child<QListWidget>(&window, "CB_TIPO")->isVisibleTo(&window));
    QVERIFY(!child<QLabel>(&window, "lbZoom")->isVisibleTo(&window));

    // The first activation clears the flag and must leave the Photos page (index 0) current.
    window.formActivate();
    QVERIFY(!window.assembly().state().firstActivationPending);
    QCOMPARE(window.assembly().pages().currentIndex(), 0);
}

// Each row drops or corrupts one setting and gives the single expected error text and the colour
// mix value at the moment loading stopped. When PercColorMix is missing, the mix is still 0; when
// IntensityMakeUp or ThumbsSize fails, it is already 30. This shows PercColorMix is converted
// before both of them.
void TestMainWindow::startUpStopsAtAFailedConversion_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("colourMix");
    QTest::newRow("PercColorMix missing")
        << defaultSettingsWith({QStringLiteral("PercColorMix")}) << "'' is not a valid integer value." << 0;
    QTest::newRow("IntensityMakeUp not a number")
        << defaultSettingsWith({QStringLiteral("IntensityMakeUp=abc")})
        << "'abc' is not a valid integer value." << 30;
    QTest::newRow("ThumbsSize missing")
        << defaultSettingsWith({QStringLiteral("ThumbsSize")}) << "'' is not a valid floating point value." << 30;
    // Without a settings file, loading fails at the same first integer as when PercColorMix is
    // missing.
    QTest::newRow("no settings file") << QStringList() << "'' is not a valid integer value." << 0;
}

void TestMainWindow::startUpStopsAtAFailedConversion()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, error);
    QFETCH(int, colourMix);
    TempContent content;
    if (!settings.isEmpty())
        content.writeSettings(settings + QStringList{QStringLiteral("Language=BR")});
    QDir(content.paths().galleryFolder()).mkpath(QStringLiteral("Ana"));

    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    // Exactly one error box: startup does not go on to report later conversions.
    QCOMPARE(dialogs.errors, QStringList{error});

    // The steps before the failure ran, the ones after it did not.
    QVERIFY(window.windowTitle().startsWith(QLatin1Char(' ') + TitleTexts::captionTitle()));
    QCOMPARE(window.assembly().colorsPage().colourMixLevel()->value(), colourMix);
    QCOMPARE(child<QLabel>(&window, "lbStyles")->text(), QString());
    QVERIFY(window.assembly().state().currentStyleGroup.isEmpty());
    QCOMPARE(window.assembly().hairTypeList()->currentRow(), -1);
    QCOMPARE(child<QComboBox>(&window, "cbGallery")->count(), 0);
    QVERIFY(!window.assembly().state().portuguese);
    // Message 16 keeps its English text because the Portuguese replacement never ran.
    QCOMPARE(window.assembly().workspace().message(16), QStringLiteral("Reset to the default colors and options?"));
    QCOMPARE(window.assembly().colorsPage().resultSwatch()->colour(), QColor(Qt::white));
    QVERIFY(child<QToolButton>(&window, "BTS7")->isChecked());

    // The window still opens and activates.
    window.show();
    window.formActivate();
    QVERIFY(window.isVisible());
    QVERIFY(!waitCursorShown());
    // Even after activation the photo tools stay disabled, since no hair layer exists.
    QVERIFY(!child<QToolButton>(&window, "BT_SALVAR")->isEnabled());
    QCOMPARE(window.assembly().pages().currentIndex(), 0);
}

void TestMainWindow::typeButtonNamingNoHairTypeStartsWithTheFirst()
{
    TempContent content;
    // "styles3" differs from a real group only in letter case, and "Long" is not a full type
    // label. Both must fall back without raising an error.
    content.writeSettings(defaultSettingsWith({QStringLiteral("StylesButton=styles3"),
                                               QStringLiteral("TypeButton=Long")}));
    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    QVERIFY(dialogs.errors.isEmpty());
    // A style group in other letter case matches nothing; BTS7 stays as designed.
    QVERIFY(window.assembly().state().currentStyleGroup.isEmpty());
    QVERIFY(child<QToolButton>(&window, "BTS7")->isChecked());
    // With no matching type, row 0 is chosen. Its label is Short and Light, and the empty group
    // leaves the caption starting with " - ".
    QCOMPARE(window.assembly().hairTypeList()->currentRow(), 0);
    QVERIFY(child<QToolButton>(&window, "BTCC")->isChecked());
    QCOMPARE(child<QLabel>(&window, "lbStyles")->text(), QStringLiteral(" - Short and Light"));

    // A Portuguese label, as an earlier Portuguese dialog stored it, stands for its type.
    TempContent older;
    // Only TypeButton is overridden, so the baseline group Styles7 appears in the label beside the
    // type found at row 5.
    older.writeSettings(defaultSettingsWith({QStringLiteral("TypeButton=Longos e Escuros")}));
    MainWindow olderWindow(older.paths(), dialogs);
    QCOMPARE(olderWindow.assembly().hairTypeList()->currentRow(), 5);
    QCOMPARE(child<QLabel>(&olderWindow, "lbStyles")->text(), QStringLiteral("Styles7 - Long and Dark"));
}

void TestMainWindow::enablePhotoToolsFollowsTheLayerCount()
{
    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);

    // Runs through all four name lists, expecting the photo commands to be in the given state and
    // the always-enabled ones to be enabled. The object name is used as the failure message.
    auto check = [&](bool expected) {
        for (const char* name : kPhotoActions)
            QVERIFY2(child<QAction>(&window, name)->isEnabled() == expected, name);
        for (const char* name : kPhotoButtons)
            QVERIFY2(child<QToolButton>(&window, name)->isEnabled() == expected, name);
        for (const char* name : kAlwaysEnabledActions)
            QVERIFY2(child<QAction>(&window, name)->isEnabled(), name);
        for (const char* name : kAlwaysEnabledButtons)
            QVERIFY2(child<QToolButton>(&window, name)->isEnabled(), name);
    };
    // A fresh composition holds only the photo layer, which counts as no hair to work on, so the
    // tools must be off.
    QCOMPARE(window.assembly().composition().layerCount(), 1);
    window.formActivate();
    check(false);
    // The Desenho1 submenu is disabled through its menu action as well, so the whole submenu greys
    // out.
    QVERIFY(!child<QMenu>(&window, "Desenho1")->menuAction()->isEnabled());

    // Each layer change is followed by formActivate, which re-evaluates the tools from the current
    // layer count.
    window.assembly().composition().addHairLayer();
    window.formActivate();
    check(true);

    window.assembly().composition().removeHairLayer();
    window.formActivate();
    check(false);

    // Exactly the listed commands follow the call.
    window.assembly().EnablePhotoTools(false);
    QCOMPARE(window.assembly().actions().photoActions().size(), int(std::size(kPhotoActions)));
    QCOMPARE(window.assembly().actions().photoButtons().size(), int(std::size(kPhotoButtons)));
}

void TestMainWindow::languageIsPortugueseOnlyForExactlyBR_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("portuguese");
    // Only the exact upper-case "BR" turns Portuguese on; lower case, another code or an empty
    // value leave English.
    QTest::newRow("BR") << "BR" << true;
    QTest::newRow("lower case") << "br" << false;
    QTest::newRow("other") << "EN" << false;
    QTest::newRow("none") << "" << false;
}

void TestMainWindow::languageIsPortugueseOnlyForExactlyBR()
{
    QFETCH(QString, language);
    QFETCH(bool, portuguese);
    TempContent content;
    content.writeSettings(defaultSettingsWith({QStringLiteral("Language=") + language}));
    ScriptedDialogs dialogs;
    ProgramWindows windows = createProgramWindows(content.paths(), dialogs);
    MainWindow& window = *windows.main;
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(window.assembly().state().portuguese, portuguese);

    // Chooses the expected text for the current row. fromUtf8 is needed because the Portuguese
    // literals contain accented characters.
    auto pick = [portuguese](const char* english, const char* portugueseText) {
        return QString::fromUtf8(portuguese ? portugueseText : english);
    };
    QCOMPARE(window.assembly().workspace().message(16), pick("Reset to the default colors and options?",
                                          "Deseja voltar às configurações e cores iniciais?"));
    QCOMPARE(window.assembly().workspace().message(19), pick("Do you really want to DELETE ALL PHOTOS of ",
                                          "Confirma APAGAR TODA A GALERIA de "));
    // Not replaced in Portuguese.
    QCOMPARE(window.assembly().workspace().message(22), QStringLiteral("Do you want to transfer this photo from your camera?"));
    // The hidden message labels show the same texts.
    for (int number : {16, 19, 22}) {
        // The hidden labels are named "Label" followed by the message number, e.g. "Label16".
        const QByteArray label = "Label" + QByteArray::number(number);
        QCOMPARE(child<QLabel>(&window, label.constData())->text(), window.assembly().workspace().message(number));
    }
    QCOMPARE(child<QAction>(&window, "AbrirFoto1")->text(), pick("&Open Photo", "&Abrir Foto"));
    QCOMPARE(child<QMenu>(&window, "Arquivo1")->title(), pick("&File", "&Arquivo"));
    QCOMPARE(child<QAction>(&window, "Opcoes1")->text(), pick("&Preferences", "&Preferências"));
    QCOMPARE(child<QToolButton>(&window, "BT_ZOOM")->toolTip(),
             pick("Zoom In (left button), Zoom Out (right)", "Zoom + (botão esquerdo), Zoom - (direito)"));
    // BTDELETE has an empty caption in English and a caption in Portuguese.
    const QToolButton* remove = child<QToolButton>(&window, "BTDELETE");
    QCOMPARE(remove->text(), pick("", "Apagar Foto(s)"));
    // The caption is drawn beside the icon, and the button is wide enough for it.
    QCOMPARE(remove->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The size hint must fit the icon plus the caption's text width, or the Portuguese caption
    // would be cut off.
    QVERIFY(remove->sizeHint().width() >= remove->iconSize().width()
                                              + remove->fontMetrics().horizontalAdvance(remove->text()));
    // These texts stay English in both languages, as the table rows show.
    QCOMPARE(child<QToolButton>(&window, "BT_FOTOSDIR")->text(), QStringLiteral("Photos"));
    QCOMPARE(window.assembly().pages().toolTip(), QStringLiteral("Thumbnails Size"));
    QCOMPARE(child<QToolButton>(&window, "BTCC")->toolTip(), pick("Short and Light", "Curtos e Claros"));
    QCOMPARE(child<QLabel>(&window, "lbStyles")->text(), QStringLiteral("Styles7 - Short and Light"));
    // The colour mix slider has no tooltip in English; only the Portuguese interface sets one.
    QCOMPARE(window.assembly().colorsPage().colourMixLevel()->toolTip(), pick("", "Nível Color Mix"));
    QCOMPARE(child<QWidget>(&window, "BT_BASE")->toolTip(),
             pick("Base Color: select it with the Eyedropper", "Cor Base: Selecione-a com o Conta-Gotas"));
    // Style group hints stay.
    QCOMPARE(child<QToolButton>(&window, "BTS3")->toolTip(), QStringLiteral("Styles3"));

    QStringList tabs;
    for (int i = 0; i < window.assembly().pages().count(); ++i)
        tabs.append(window.assembly().pages().tabText(i));
    QCOMPARE(tabs, portuguese ? QStringList({"Fotos", "Cabelos", "Cores", "Galeria", "Preview"})
                              : QStringList({"Photos", "Styles", "Colors", "Gallery", "Preview"}));

    // The windows created after the main window follow its language.
    QCOMPARE(windows.preferences->windowTitle(), pick("Preferences", "Preferências"));
    // BT_GRAVAR is fetched as a plain QWidget, so its caption is read through the "text" property.
    QCOMPARE(child<QWidget>(windows.preferences.get(), "BT_GRAVAR")->property("text").toString(),
             pick("Save", "Gravar"));
}

void TestMainWindow::tabChangeRunsOnlyOnTheUsersSelection()
{
    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.formActivate();

    // A refresh of the Styles page rebuilds its list from the (empty)
    // hairstyle folder, so a leftover item shows whether it ran.
    ThumbnailView* styles = window.assembly().stylesPage().view();
    // Puts one placeholder item in the list. A refresh rebuilds the list from the empty folder and
    // leaves 0 items, so the count shows whether a refresh ran.
    auto leaveItem = [&] {
        styles->clear();
        styles->append({QStringLiteral("/nowhere/1.PNG"), QImage(), QStringLiteral("1")});
    };
    PageControl* pages = &window.assembly().pages();
    QTabBar* bar = pages->tabBar();

    leaveItem();
    // Changing the page from code must not trigger the refresh.
    pages->setCurrentIndex(1); // by the program
    QCOMPARE(styles->count(), 1);
    pages->setCurrentIndex(0);

    // A mouse click on the Styles tab switches pages and refreshes the list.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(styles->count(), 0);

    leaveItem();
    // Clicking the tab that is already current changes nothing, so no refresh runs and the
    // placeholder stays.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center()); // already active
    QCOMPARE(styles->count(), 1);

    // The keyboard is the user's too.
    pages->setCurrentIndex(0);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(styles->count(), 0);
}

void TestMainWindow::everyMenuItemHasAnIconAndTheMenuShortcutsAreSet()
{
    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    int items = 0;
    // findChildren also returns nested menus, so each submenu's own items are counted through that
    // menu. The entry that opens a submenu is skipped, leaving 40 leaf commands.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu())
                continue;
            ++items;
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
            // A non-null icon can still fail to render. Drawing it at 24 pixels proves the image
            // really loads.
            QVERIFY2(!action->icon().pixmap(24).toImage().isNull(), qPrintable(action->objectName()));
        }
    }
    QCOMPARE(items, 40);
    // Only buttons named with the BT_ prefix must carry icons; other toolbar children are ignored.
    for (QToolButton* button : window.assembly().actions().toolBar()->findChildren<QToolButton*>()) {
        if (button->objectName().startsWith(QLatin1String("BT_")))
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
    QCOMPARE(child<QAction>(&window, "Sair1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(child<QAction>(&window, "Opcoes1")->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(child<QAction>(&window, "TopicosAjuda1")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(child<QAction>(&window, "Inserir1")->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(child<QAction>(&window, "ApagarCabelo1")->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(child<QAction>(&window, "PreviewHaistyles1")->shortcut(), QKeySequence(Qt::Key_F12));
    QCOMPARE(child<QAction>(&window, "FitToFace1")->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(child<QAction>(&window, "ConsultationSheet1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // Group 1 is one radio group.
    QCOMPARE(window.assembly().actions().toolModes()->buttons().size(), 9);
    QVERIFY(window.assembly().actions().toolModes()->exclusive());
}

void TestMainWindow::commandsExitHelpAboutPreferences()
{
    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    ProgramWindows windows = createProgramWindows(content.paths(), dialogs);
    MainWindow& window = *windows.main;

    // The About command must show exactly one dialog, named TF_SOBRE, whose product name ends with
    // the version from the settings.
    child<QAction>(&window, "SobreoPrograma1")->trigger();
    QCOMPARE(dialogs.dialogsShown, QStringList{QStringLiteral("TF_SOBRE")});
    QVERIFY(windows.about->findChild<QLabel*>(QStringLiteral("ProductName"))->text().endsWith(QStringLiteral(" 1.0")));

    child<QAction>(&window, "Opcoes1")->trigger();
    QCOMPARE(dialogs.dialogsShown.last(), QStringLiteral("TF_OPCOES"));

    // The desktop's opener is xdg-open; these stand in for a desktop that
    // shows the document, and for one that has no program for it.
    const QString help = content.root() + QStringLiteral("Morvane2010.html");
    content.writeFile(QStringLiteral("Morvane2010.html"), "<html></html>");
    QTemporaryDir desktop;
    const QString opened = desktop.filePath(QStringLiteral("opened"));
    // Writes a shell script named xdg-open into the temporary folder and makes it executable by
    // the owner. Because that folder is put first on PATH, the script runs instead of any real
    // opener.
    auto installOpener = [&](const QByteArray& script) {
        QFile opener(desktop.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\n" + script);
        opener.close();
        QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(desktop.path()) + ':' + path);
    // The script writes its first argument, the document path, into the "opened" file.
    installOpener("printf '%s' \"$1\" > '" + QFile::encodeName(opened) + "'\n");
    child<QAction>(&window, "TopicosAjuda1")->trigger();
    // The opener runs as a separate process, so the file appears some time later; QTRY_VERIFY
    // polls until it does.
    QTRY_VERIFY(QFileInfo(opened).size() > 0);
    QFile shown(opened);
    QVERIFY(shown.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(shown.readAll()), help);
    // Waits a short while so that an error reported late by the finished opener would still show
    // up in the check below.
    QTest::qWait(100);
    QVERIFY(dialogs.errors.isEmpty());

    // No program for the document, or the document gone: an error box says
    // so instead of nothing.
    installOpener("exit 3\n");
    child<QAction>(&window, "TopicosAjuda1")->trigger();
    QTRY_COMPARE(dialogs.errors, QStringList{QStringLiteral("The help document %1 cannot be opened: there is "
                                                            "no program to show it.").arg(help)});
    QVERIFY(QFile::remove(help));
    // With the file deleted, the missing-file error is already recorded when trigger returns, so a
    // plain QCOMPARE is enough here.
    child<QAction>(&window, "TopicosAjuda1")->trigger();
    QCOMPARE(dialogs.errors.last(), QStringLiteral("The help document %1 is missing.").arg(help));
    // PATH is restored and the errors cleared so the rest of the test runs in a normal
    // environment.
    qputenv("PATH", path);
    dialogs.errors.clear();

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Clicking BT_SAIR must close the window straight away, with no confirmation message.
    child<QToolButton>(&window, "BT_SAIR")->click();
    QVERIFY(!window.isVisible());
    QVERIFY(dialogs.messages.isEmpty()); // no question before closing
}

void TestMainWindow::helpListsTheToolsOfTheRetouchMenu()
{
    // The help document is found relative to the folder named by MORVANE_TEST_DATA, so this test
    // needs that variable set.
    QFile file(qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/../../content/Morvane2010.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());
    const qsizetype start = help.indexOf(QStringLiteral("<h2 id=\"retouch\">"));
    QVERIFY(start >= 0);
    // The section runs from the retouch heading up to the next h2. If there is none, the length is
    // negative and mid returns the rest of the document.
    const QString section = help.mid(start, help.indexOf(QStringLiteral("<h2"), start + 1) - start);
    QStringList helpTools;
    // Captures the text of the first cell of each table row; those names must match the Desenho1
    // menu items in order.
    static const QRegularExpression row(QStringLiteral("<tr><td>([^<]+)</td>"));
    for (const QRegularExpressionMatch& match : row.globalMatch(section))
        helpTools.append(match.captured(1));

    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    MainWindow window(content.paths(), dialogs);
    QStringList menuTools;
    for (const QAction* item : child<QMenu>(&window, "Desenho1")->actions()) {
        if (!item->isSeparator())
            menuTools.append(QString(item->text()).remove(QLatin1Char('&')));
    }
    QCOMPARE(helpTools, menuTools);
}

void TestMainWindow::windowIconIsCompiledIn()
{
    // The icon comes from the compiled-in resource, so it is there without any file on disk.
    const QPixmap icon = programIcon(QStringLiteral(":/app/morvane2010.svg")).pixmap(64, 64);
    QVERIFY(QFile::exists(QStringLiteral(":/app/morvane2010.svg")));
    QCOMPARE(icon.size(), QSize(64, 64));
    const QImage picture = icon.toImage();
    QVERIFY(qAlpha(picture.pixel(32, 32)) == 255); // drawn, not a blank of that size
}

void TestMainWindow::qtDialogsSpeakPortugueseOnlyInThePortugueseInterface()
{
    const QString cancel = QStringLiteral("Cancel");
    // The English interface installs nothing and returns false, and the Qt string stays "Cancel".
    QVERIFY(!installQtTranslations(false));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    QVERIFY(installQtTranslations(true));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // The installed translators are children of the application object. Removing and deleting them
    // all returns the Qt strings to English, which the last check confirms.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// TestMainWindow is declared with Q_OBJECT in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
