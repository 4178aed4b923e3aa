/*
 * Loads the stored Own Hair choice into the toggle and into m_ownHair, which ownHair() reports,
 * and writes each later change of the toggle.
 */
#include "colour/ColourTargetSetting.h"

#include "colour/ColorsPage.h"
#include "platform/Guard.h"
#include "settings/SettingsFile.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QSignalBlocker>
#include <QToolButton>

namespace morvane {

ColourTargetSetting::ColourTargetSetting(const ControllerContext& context, ColorsPage& page)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_page(page)
{
    setObjectName(QStringLiteral("ColourTargetSetting"));
    // Goes through show, so the first check is set with signals blocked and does not trigger a
    // write.
    show(SettingsFile(m_workspace.paths().settingsFile()).colourTargetOwnHair());
    connect(m_page.ownHairButton(), &QToolButton::toggled, this, &ColourTargetSetting::write);
}

void ColourTargetSetting::write(bool ownHair)
{
    const bool written = guarded(m_dialogs, &m_window, [this, ownHair] {
        SettingsFile(m_workspace.paths().settingsFile()).setColourTargetOwnHair(ownHair);
    });
    // After a failed write, both the toggle and m_ownHair return to the state before the click.
    show(written ? ownHair : !ownHair);
}

void ColourTargetSetting::show(bool ownHair)
{
    m_ownHair = ownHair;
    const QSignalBlocker quiet(m_page.ownHairButton());
    m_page.ownHairButton()->setChecked(ownHair);
}

} // namespace morvane
