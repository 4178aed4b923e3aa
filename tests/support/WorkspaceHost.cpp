/*
 * Test host that builds the program's assembly on a plain window, starts it as the program does,
 * and switches the style group and hair type directly.
 */
#include "support/WorkspaceHost.h"

#include "library/HairTypes.h"
#include "library/StylesPage.h"

#include <QToolButton>

namespace morvane::test {

WorkspaceHost::WorkspaceHost(const ContentPaths& paths, Dialogs& dialogs)
    : HostBase(paths), Assembly(hostWindow, hostWorkspace, dialogs)
{
    hostWindow.resize(1024, 738);
}

void WorkspaceHost::start()
{
    Assembly::start();
    activate();
}

void WorkspaceHost::selectStyles(const QString& styleGroup, const QString& hairType)
{
    // An unknown hair type gives -1: no hair-type button is checked and -1 is passed to the
    // workspace. Group buttons are matched by their tooltip.
    const int type = int(hairTypeNames().indexOf(hairType));
    for (QToolButton* button : stylesPage().styleGroupButtons())
        button->setChecked(button->toolTip() == styleGroup);
    if (type >= 0)
        stylesPage().hairTypeButtons().at(type)->setChecked(true);
    state().currentStyleGroup = styleGroup;
    workspace().setHairTypeIndex(type);
    stylesPage().setSelectionText(styleGroup, workspace().hairType());
    RefrescaCabelos();
}

} // namespace morvane::test
