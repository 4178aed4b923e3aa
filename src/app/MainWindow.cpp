#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "common/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/DocumentOpener.h"
#include "platform/Guard.h"
#include "settings/PreferencesDialog.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>

namespace morvane {

namespace {

constexpr ColourValue kFormColour = 12639424; // #C0DCC0

// How long a note stays in the status line.
constexpr int kStatusNoteMilliseconds = 5000;

// The window's name, size and look, set before anything is built on it;
// passes `paths` on to the workspace.
const ContentPaths& prepared(QMainWindow& window, const ContentPaths& paths)
{
    window.setObjectName(QStringLiteral("TF_HAIR"));
    window.resize(1024, 738);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPointSize(8);
    window.setFont(font);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, toQColor(kFormColour));
    window.setPalette(palette);
    return paths;
}

} // namespace

MainWindow::MainWindow(const ContentPaths& paths, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_workspace(prepared(*this, paths))
    , m_dialogs(dialogs)
    , m_assembly(*this, m_workspace, dialogs)
{
    buildStatusLine();
    m_assembly.createControllers();
    connectCommands();
    guarded(m_dialogs, this, [this] { m_assembly.start(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::connectCommands()
{
    MainActions& a = m_assembly.actions();
    connect(a.action(QStringLiteral("Sair1")), &QAction::triggered, this, &QWidget::close);
    connect(a.button(QStringLiteral("BT_SAIR")), &QToolButton::clicked,
            a.action(QStringLiteral("Sair1")), &QAction::trigger);
    connect(a.button(QStringLiteral("BT_ABRIR")), &QToolButton::clicked,
            a.action(QStringLiteral("AbrirFoto1")), &QAction::trigger);
    connect(a.action(QStringLiteral("TopicosAjuda1")), &QAction::triggered, this, &MainWindow::openHelp);
    connect(a.action(QStringLiteral("SobreoPrograma1")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(a.action(QStringLiteral("Opcoes1")), &QAction::triggered, this, &MainWindow::showPreferences);
}

void MainWindow::setPreferencesDialog(PreferencesDialog* preferences)
{
    m_preferences = preferences;
    if (m_preferences) {
        connect(m_preferences, &PreferencesDialog::saved, this,
                [this](int colourMixLevel, int makeUpIntensity, double maximizedThumbnailSize) {
                    m_assembly.applyPreferences(colourMixLevel, makeUpIntensity, maximizedThumbnailSize);
                });
        connect(m_preferences, &PreferencesDialog::autoFitSaved, this,
                [this](bool on) { m_workspace.hairFitter().setAutoFit(on); });
    }
}

void MainWindow::formActivate()
{
    // A maximised window already sits at the screen's corner; moving it
    // would take it out of the maximised state on some window managers.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        move(0, 0);
    m_assembly.activate();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded(m_dialogs, this, [this] { formActivate(); });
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

void MainWindow::openHelp()
{
    const QString help = QDir::toNativeSeparators(m_workspace.paths().helpFile());
    const bool portuguese = m_workspace.state().portuguese;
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
