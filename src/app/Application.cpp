/*
 * Creates the program's windows and links the secondary ones to the main window and its
 * controllers, which use them by raw pointer while ProgramWindows owns them. runApplication sets
 * up the QApplication, picks the content root, builds the windows, installs Qt's own Portuguese
 * translations if that language is chosen, and enters the event loop.
 */
#include "app/Application.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "library/ContentPaths.h"
#include "library/ContentRoot.h"
#include "platform/QtDialogs.h"
#include "printing/PrintController.h"
#include "printing/PrintPreviewWindow.h"
#include "settings/PreferencesDialog.h"
#include "widgets/Icons.h"
#include "settings/SettingsFile.h"
#include "sideview/SideViewController.h"
#include "sideview/SideViewWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace morvane {

// These are defined here rather than in the header because destroying the unique_ptr members needs
// the complete window types, which only this file includes.
ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;

ProgramWindows createProgramWindows(const ContentPaths& paths, Dialogs& dialogs)
{
    ProgramWindows windows;
    windows.main = std::make_unique<MainWindow>(paths, dialogs);
    MainWindow* main = windows.main.get();

    // Each window gets its own SettingsFile, built from the same settings path.
    windows.about = std::make_unique<AboutBox>(SettingsFile(paths.settingsFile()));
    main->setAboutBox(windows.about.get());

    // The lambda holds a raw pointer to the main window. This works because main is declared first
    // in ProgramWindows, so it is destroyed after the Preferences dialog.
    PreferencesDialog::Setup setup{SettingsFile(paths.settingsFile()), dialogs,
                                   main->assembly().state().portuguese,
                                   [main] { return main->assembly().workspace().message(16); }};
    windows.preferences = std::make_unique<PreferencesDialog>(std::move(setup));
    main->setPreferencesDialog(windows.preferences.get());

    // The controllers only get raw pointers to the print preview and side view windows;
    // ProgramWindows keeps ownership of both.
    windows.printPreview = std::make_unique<PrintPreviewWindow>(main->assembly().state().portuguese);
    main->assembly().printing().setPreviewWindow(windows.printPreview.get());
    windows.side = std::make_unique<SideViewWindow>();
    main->assembly().sideView().setWindow(windows.side.get());
    return windows;
}

bool installQtTranslations(bool portuguese)
{
    // The English interface needs no Qt translation, so nothing is loaded and false is returned.
    if (!portuguese)
        return false;
    // If loading fails, the unique_ptr deletes the translator. On success it is released to the
    // application, which is its parent and so deletes it.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // QTranslator tries file names built from the prefix, the separator and the locale's
    // languages, such as qtbase_pt_BR, in Qt's translations folder.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(translator.release());
}

int runApplication(int argc, char* argv[])
{
    // GIF and TIFF files with LZW compression are read and written by the
    // Qt image plugins, which carry their LZW coders; there is nothing to
    // register before the windows exist.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));

    QApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
    QApplication::setWindowIcon(programIcon(QStringLiteral(":/app/morvane2010.svg")));

    QtDialogs dialogs;
    // A problem with the content root is shown, but start-up still continues with the root that
    // was chosen.
    const ContentRootChoice content = chooseContentRoot(
        ContentPaths::executableRoot(), installedContentFolder(), userContentFolder());
    if (!content.problem.isEmpty())
        dialogs.errorBox(nullptr, content.problem);
    const ContentPaths paths(content.root);
    // windows is declared after app, so every window is destroyed while the QApplication still
    // exists.
    ProgramWindows windows = createProgramWindows(paths, dialogs);
    // This runs after the windows exist because the language is only known once the main window's
    // start-up has read the settings.
    installQtTranslations(windows.main->assembly().state().portuguese);
    // Only an installed content folder is shown in the About box.
    if (content.installed)
        windows.about->showContentFolder(paths.root(), windows.main->assembly().state().portuguese);
    windows.main->showMaximized();
    return app.exec();
}

} // namespace morvane
