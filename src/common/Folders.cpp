/*
 * Creates folders with modes taken from their parents. makeFolders recurses up to the first
 * existing ancestor, then creates each missing folder from the top down, giving it 0700 plus the
 * group and other bits of the folder above, before the umask.
 */
#include "common/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace morvane {

namespace {

int makeOne(const QString& path, mode_t mode)
{
    if (::mkdir(QFile::encodeName(path).constData(), mode) == 0)
        return 0;
    const int error = errno;
    // An existing non-folder under that name still fails with EEXIST.
    return error == EEXIST && QFileInfo(path).isDir() ? 0 : error;
}

} // namespace

int makeFolders(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return 0;
    const QString parent = QFileInfo(clean).path();
    // The path has reached the root and still is no folder, so there is nothing left to create
    // from.
    if (parent == clean)
        return ENOENT;
    if (const int error = makeFolders(parent))
        return error;
    struct stat status {};
    if (::stat(QFile::encodeName(parent).constData(), &status) != 0)
        return errno;
    return makeOne(clean, 0700 | (status.st_mode & 0077));
}

int makePrivateFolder(const QString& path)
{
    return makeOne(QDir::cleanPath(path), 0700);
}

} // namespace morvane
