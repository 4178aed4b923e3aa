/*
 * Loads the stored colour mode into the toggle at construction, then writes each toggle change and
 * puts the toggle back when the write fails.
 */
#include "colour/ColourModeSetting.h"

#include "colour/ColorsPage.h"
#include "platform/Guard.h"
#include "settings/SettingsFile.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QSignalBlocker>
#include <QToolButton>

namespace morvane {

ColourModeSetting::ColourModeSetting(const ControllerContext& context, ColorsPage& page)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_page(page)
{
    setObjectName(QStringLiteral("ColourModeSetting"));
    QToolButton* toggle = m_page.naturalButton();
    {
        // Signals are blocked while the stored mode is loaded, so the first setChecked does not
        // call write and store the same value again.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(SettingsFile(m_workspace.paths().settingsFile()).colourMode()
                           == ColourMode::Natural);
    }
    connect(toggle, &QToolButton::toggled, this, &ColourModeSetting::write);
}

void ColourModeSetting::write(bool natural)
{
    const bool written = guarded(m_dialogs, &m_window, [this, natural] {
        SettingsFile(m_workspace.paths().settingsFile())
            .setColourMode(natural ? ColourMode::Natural : ColourMode::Mix);
    });
    // When guarded reports false, the toggle returns to !natural; the blocker keeps that undo from
    // calling write again with the old mode.
    if (!written) {
        const QSignalBlocker quiet(m_page.naturalButton());
        m_page.naturalButton()->setChecked(!natural);
    }
}

} // namespace morvane
