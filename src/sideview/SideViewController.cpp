/*
 * Keeps the side-view check box and the side picture window in step with the workspace. The
 * constructor routes every toggle of the box to CHECK_SIDEClick. It also reacts when a hairstyle
 * is applied, shown or hidden, and when a panel is maximised. Changes made by code to the box go
 * through the same handler, except in afterHairstyle, which blocks it and shows the picture
 * itself. The window is held in a QPointer, and every path checks that it exists.
 */
#include "sideview/SideViewController.h"

#include "canvas/TryOn.h"
#include "common/Error.h"
#include "imaging/PhotoReader.h"
#include "library/StylesPage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "sideview/SideViewWindow.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace morvane {

namespace {

constexpr int kOnlyStyles6Message = 25;

// The message is the quoted path in native form, followed by the reason.
Error cannotOpen(const QString& path, const QString& reason)
{
    return Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

const QString SideViewController::kSideViewGroup = QStringLiteral("Styles6");

SideViewController::SideViewController(const ControllerContext& context, QCheckBox& sideViewBox,
                                       const TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_box(&sideViewBox)
    , m_tryOn(tryOn)
{
    setObjectName(QStringLiteral("SideViewController"));
    // The handler runs inside guarded with the main window, so errors from reading the picture go
    // there instead of leaving the signal.
    connect(box(), &QCheckBox::toggled, this,
            [this] { guarded(m_dialogs, &m_window, [this] { CHECK_SIDEClick(); }); });
    connect(&context.workspace, &Workspace::hairstyleApplied, this, &SideViewController::afterHairstyle);
    connect(&context.workspace, &Workspace::hairstyleShown, this, &SideViewController::showIfWanted);
    connect(&context.workspace, &Workspace::hairstyleHidden, this, &SideViewController::closeWindow);
    // A maximised panel covers the canvas the side view belongs to.
    connect(&context.workspace, &Workspace::panelMaximizedChanged, this, [this](bool maximized) {
        if (maximized)
            closeWindow();
    });
}

void SideViewController::setWindow(SideViewWindow* window)
{
    // Drops the old window's connections to this controller, so its closed signal no longer
    // unticks the box.
    if (m_sideWindow)
        disconnect(m_sideWindow, nullptr, this, nullptr);
    m_sideWindow = window;
    if (m_sideWindow)
        connect(m_sideWindow, &SideViewWindow::closed, this, [this] { box()->setChecked(false); });
}

SideViewWindow* SideViewController::window() const
{
    return m_sideWindow;
}

QCheckBox* SideViewController::box() const
{
    return m_box;
}

QString SideViewController::currentHairType() const
{
    return m_workspace.hairType();
}

QString SideViewController::sidePicturePath(const QString& hairType, const QString& number) const
{
    return resolveIgnoringCase(m_workspace.paths().sidePictureFile(hairType, number));
}

QImage SideViewController::readSidePicture(const QString& path)
{
    const QFileInfo info(path);
    // Existence and opening are checked first so that each failure carries a reason text;
    // PhotoReader is reached only for a readable file.
    if (!info.exists())
        throw cannotOpen(path, QStringLiteral("No such file or directory"));
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw cannotOpen(path, info.isDir() ? QStringLiteral("Is a directory") : file.errorString());
    // Turned as its camera says, as every photo is.
    return imaging::PhotoReader(0, Qt::white).read(path).image;
}

void SideViewController::CHECK_SIDEClick()
{
    // With one layer or none in the composition, a change of the box does nothing, not even hiding
    // the window.
    if (m_workspace.composition().layerCount() <= 1)
        return;
    if (!box()->isChecked()) {
        if (m_sideWindow)
            m_sideWindow->hide();
        return;
    }
    if (m_workspace.state().currentStyleGroup != kSideViewGroup) {
        m_dialogs.message(&m_window, MessageKind::Warning,
                          m_workspace.message(kOnlyStyles6Message));
        return;
    }
    const QString hairType = currentHairType();
    const QString number = m_tryOn.currentHairstyleNumber();
    // The picture is read before the window is checked, so a bad file is reported even when there
    // is no window to show it in.
    const QImage picture = readSidePicture(sidePicturePath(hairType, number));
    if (!m_sideWindow)
        return;
    m_sideWindow->setWindowTitle(hairType + QStringLiteral(": ") + number);
    m_sideWindow->setPicture(picture);
    m_sideWindow->show();
}

void SideViewController::afterHairstyle(const QString& styleGroup, const QString& hairType,
                                        const QString& number)
{
    // Unticking runs CHECK_SIDEClick through toggled, which hides the window; a box that is
    // already unticked emits nothing.
    if (styleGroup != kSideViewGroup) {
        box()->setChecked(false);
        return;
    }
    const QString path = sidePicturePath(hairType, number);
    if (!QFileInfo(path).isFile())
        return; // no side picture: the window keeps what it shows
    QImage picture;
    try {
        picture = readSidePicture(path);
    } catch (const Error& error) {
        // A damaged side picture is reported; the hairstyle itself is laid.
        m_dialogs.errorBox(&m_window, error.message());
        return;
    }
    // Ticking the box would run its handler, which loads and shows this
    // same picture; the steps below do all of that once.
    {
        const QSignalBlocker quiet(box());
        box()->setChecked(true);
    }
    // The blocker ended with its block, so later toggles reach the handler again.
    showPicture(hairType, number, picture);
}

void SideViewController::showPicture(const QString& hairType, const QString& number,
                                     const QImage& picture)
{
    if (!m_sideWindow)
        return;
    m_sideWindow->show();
    m_sideWindow->raise();
    m_sideWindow->setWindowTitle(hairType + QStringLiteral(": ") + number);
    m_sideWindow->setPicture(picture);
    // This path sizes the window to the picture; the box handler's path leaves the window's size
    // as it is.
    m_sideWindow->setClientSize(picture.size());
}

void SideViewController::closeWindow()
{
    // The window is hidden directly because the handler that unticking runs returns early when the
    // composition has one layer or none.
    if (m_sideWindow)
        m_sideWindow->hide();
    box()->setChecked(false);
}

void SideViewController::showIfWanted()
{
    // Shows the picture already set, without reading the file again.
    if (m_sideWindow && box()->isChecked())
        m_sideWindow->show();
}

} // namespace morvane
