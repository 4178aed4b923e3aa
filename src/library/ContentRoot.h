#pragma once

#include <QString>

namespace morvane {

// Which content tree a run works on. A program folder holding a settings
// file is its own root (the build tree, a copy on a USB stick). An
// installed program keeps the user's tree in the home's data folder: the
// user's own folders and settings file live there, while the shipped
// catalogue folders and the help document are links to the installed ones,
// so a package upgrade reaches every user without touching their files.
struct ContentRootChoice {
    QString root;          // ends with '/'
    bool installed = false; // not the program folder
    QString problem;       // why the user's tree is incomplete, naming the folder or file
};

ContentRootChoice chooseContentRoot(const QString& programFolder, const QString& sharedFolder,
                                    const QString& userFolder);

// Makes whatever is missing of the user's tree; never replaces what is
// there, except a link of ours (into a package folder) whose target is gone. Throws Error naming
// the first folder or file that could not be made (the rest is still made).
void prepareUserContent(const QString& userFolder, const QString& sharedFolder);

// The shipped content of an installed program, found from the executable's
// folder (bin/../share/morvane2010), so a staged install works as well.
QString installedContentFolder();
// $XDG_DATA_HOME/Morvane2010 (by default ~/.local/share/Morvane2010).
QString userContentFolder();

} // namespace morvane
