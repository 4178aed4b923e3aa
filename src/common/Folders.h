#pragma once

#include <QString>

namespace morvane {

// Makes the folder `path` and any missing folder above it. Each new folder
// gets the access its parent grants, the owner always keeping full access:
// below a private folder (0700) new folders are private, below a folder
// shared on purpose they are shared alike, and below an ordinary one they
// are as they always were (0755 with the usual umask). An existing folder
// is left as it is. Returns 0, or the errno of the failure.
int makeFolders(const QString& path);

// Makes the folder `path` (its parent must exist) readable by its owner
// only; an existing folder is left as it is. Returns 0, or the errno.
int makePrivateFolder(const QString& path);

} // namespace morvane
