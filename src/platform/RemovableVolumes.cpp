#include "platform/RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include <unistd.h>

namespace morvane {

namespace {

// The whole-disk name of a partition device: /dev/sdb1 -> sdb, /dev/mmcblk0p1 -> mmcblk0.
QString diskOf(const QString& device)
{
    const QString name = QFileInfo(QFile::symLinkTarget(device).isEmpty() ? device
                                                                          : QFile::symLinkTarget(device))
                             .fileName();
    // /sys/class/block/<partition> links into its disk's folder.
    const QString partitionLink = QStringLiteral("/sys/class/block/") + name;
    if (QFileInfo::exists(partitionLink + QStringLiteral("/partition"))) {
        const QString target = QFileInfo(partitionLink).canonicalFilePath();
        return QFileInfo(QFileInfo(target).path()).fileName();
    }
    return name;
}

bool readFlag(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

bool cameraDrive(const QString& device, const QString& fileSystemType)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    const QString disk = diskOf(device);
    const QString folder = QFileInfo(QStringLiteral("/sys/block/") + disk).canonicalFilePath();
    return !folder.isEmpty() && isCameraDrive(readDiskFacts(folder), fileSystemType);
}

// Cameras and phones that the desktop mounted over MTP or PTP.
std::vector<Volume> portableDevices()
{
    std::vector<Volume> list;
    const QDir gvfs(QStringLiteral("/run/user/%1/gvfs").arg(::getuid()));
    const QStringList mounts = gvfs.entryList({QStringLiteral("mtp:*"), QStringLiteral("gphoto2:*")},
                                              QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& mount : mounts)
        list.push_back({gvfs.filePath(mount), false, true});
    return list;
}

} // namespace

VolumeProvider::~VolumeProvider() = default;

DiskFacts readDiskFacts(const QString& sysBlockDisk)
{
    DiskFacts facts;
    const QString name = QFileInfo(sysBlockDisk).fileName();
    facts.removableFlag = readFlag(sysBlockDisk + QStringLiteral("/removable"));
    facts.onUsb = sysBlockDisk.contains(QLatin1String("/usb"));
    facts.sdCard = name.startsWith(QLatin1String("mmcblk"));
    QFile type(sysBlockDisk + QStringLiteral("/device/type"));
    // SCSI peripheral type 5 is a CD or DVD drive.
    facts.optical = name.startsWith(QLatin1String("sr"))
        || (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "5");
    return facts;
}

bool isCameraDrive(const DiskFacts& facts, const QString& fileSystemType)
{
    const bool discFileSystem = fileSystemType == QLatin1String("iso9660")
        || fileSystemType == QLatin1String("udf");
    if (facts.optical || discFileSystem)
        return false;
    return facts.removableFlag || facts.onUsb || facts.sdCard;
}

std::vector<Volume> SystemVolumeProvider::volumes() const
{
    std::vector<Volume> list;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString device = QString::fromLocal8Bit(storage.device());
        const QString type = QString::fromLatin1(storage.fileSystemType());
        list.push_back({storage.rootPath(), cameraDrive(device, type)});
    }
    std::sort(list.begin(), list.end(),
              [](const Volume& a, const Volume& b) { return a.rootPath < b.rootPath; });
    const std::vector<Volume> portable = portableDevices();
    list.insert(list.end(), portable.begin(), portable.end());
    return list;
}

} // namespace morvane
