#include "library/CameraImport.h"

#include "common/Error.h"
#include "common/FileErrors.h"
#include "common/SafeFile.h"
#include "library/ContentPaths.h"
#include "library/FolderListing.h"
#include "platform/RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morvane {

namespace {

Error cannotCreate(const QString& target, const QString& reason)
{
    return Error(QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(target), reason));
}

} // namespace

namespace {

std::optional<QString> dcimAt(const QString& root)
{
    const QString dcim = resolveIgnoringCase(joinPath(root, QStringLiteral("DCIM")));
    if (QFileInfo(dcim).isDir())
        return dcim;
    return std::nullopt;
}

// A phone over MTP shows its storages ("Internal storage", "SD card") as
// folders, each with its own DCIM; a PTP camera has DCIM at its root.
std::optional<QString> dcimOnPortableDevice(const QString& root)
{
    if (auto dcim = dcimAt(root))
        return dcim;
    const QStringList storages = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& storage : storages) {
        if (auto dcim = dcimAt(joinPath(root, storage)))
            return dcim;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> findCameraFolder(const VolumeProvider& volumes)
{
    const std::vector<Volume> list = volumes.volumes();
    // An empty card reader or a stick may come first: every removable
    // drive is looked at before the cameras and phones.
    for (const Volume& volume : list) {
        if (volume.removable && !volume.portableDevice) {
            if (auto dcim = dcimAt(volume.rootPath))
                return dcim;
        }
    }
    for (const Volume& volume : list) {
        if (!volume.portableDevice)
            continue;
        if (auto dcim = dcimOnPortableDevice(volume.rootPath))
            return dcim;
    }
    return std::nullopt;
}

QString transferTarget(const QString& photosFolder, const QString& fileName)
{
    const QString first = joinPath(photosFolder, fileName);
    if (!QFileInfo::exists(first))
        return first;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = joinPath(photosFolder, QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString transferPhoto(const QString& sourcePath, const QString& photosFolder)
{
    QFile source(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly)) {
        const QString reason = QFileInfo::exists(sourcePath) ? source.errorString()
                                                             : QStringLiteral("No such file or directory");
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(sourcePath), reason));
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(sourcePath), source.errorString()));
    const QString fileName = QFileInfo(sourcePath).fileName();
    QString target = transferTarget(photosFolder, fileName);
    if (!QFileInfo(photosFolder).isDir())
        throw cannotCreate(target, QStringLiteral("No such file or directory"));
    try {
        // The copy takes a free name only; a file that another station put
        // there meanwhile is never replaced: the copy moves on to the next.
        StagedFile staged(photosFolder, bytes, fileName);
        while (!staged.placeAs(target))
            target = transferTarget(photosFolder, fileName);
    } catch (const FileError& error) {
        if (error.systemError() != 0)
            throw cannotCreate(target, systemReason(error.systemError()));
        throw;
    }
    return target;
}

} // namespace morvane
