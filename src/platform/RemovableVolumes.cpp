/*
 * Builds the list of mounted volumes from the mount table under a configurable root and marks
 * which can be a camera's card. Each mount's device is traced through /dev and /sys to its whole
 * disk's sysfs folder, which readDiskFacts and isCameraDrive then judge. The disk under the root
 * file system and the usual system mount points are never marked. Mounts are sorted by mount
 * point, and the desktop's MTP and gphoto2 mounts are appended after them.
 */
#include "platform/RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace morvane {

namespace {

struct Mount {
    QString device;
    QString mountPoint;
    QString type;
};

// A field of the mount table: blanks, tabs, new lines and backslashes come
// as three-digit octal escapes ("\040").
QString unescapeMountField(const QByteArray& field)
{
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        // A backslash followed by three octal digits becomes one byte, so "My\040Card" gives "My
        // Card". A backslash too near the end to be followed by three digits, or a value above 255
        // such as \777, is kept as written.
        const int code = field[i] == '\\' ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        if (ok && i + 3 < field.size() && code < 256) {
            plain.append(char(code));
            i += 3;
        } else {
            plain.append(field[i]);
        }
    }
    return QFile::decodeName(plain);
}

std::vector<Mount> readMounts(const QString& mountsFile)
{
    std::vector<Mount> mounts;
    QFile file(mountsFile);
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Runs of whitespace collapse to single blanks before splitting; lines with fewer than
        // three fields, such as the empty last line, are skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3)
            mounts.push_back({unescapeMountField(fields[0]), unescapeMountField(fields[1]),
                              unescapeMountField(fields[2])});
    }
    return mounts;
}

bool readFlag(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

QByteArray readTrimmed(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Where the system itself lives, whatever disk holds it.
bool isSystemMountPoint(const QString& mountPoint)
{
    static const QStringList places{QStringLiteral("/boot"), QStringLiteral("/efi"), QStringLiteral("/home"),
                                    QStringLiteral("/opt"),  QStringLiteral("/srv"), QStringLiteral("/usr"),
                                    QStringLiteral("/var")};
    if (mountPoint == QLatin1String("/"))
        return true;
    return std::any_of(places.begin(), places.end(), [&](const QString& place) {
        // A trailing slash is required, so "/home/user/card" counts as system but "/homework" does
        // not.
        return mountPoint == place || mountPoint.startsWith(place + QLatin1Char('/'));
    });
}

// The folder of the whole disk behind a device (/dev/sdb1 -> .../block/sdb,
// /dev/mmcblk0p1 -> .../block/mmcblk0); empty when it is no disk.
QString diskFolder(const QString& root, const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    // With the root "/" this is the device node itself, e.g. /dev/sdb1; a symbolic link is
    // replaced by its target's name.
    const QString node = root + device.mid(1);
    const QString target = QFile::symLinkTarget(node);
    const QString name = QFileInfo(target.isEmpty() ? node : target).fileName();
    // /sys/class/block/<partition> links into its disk's folder.
    const QString entry = QFileInfo(root + QStringLiteral("sys/class/block/") + name).canonicalFilePath();
    // A partition's folder holds a "partition" file, and its parent folder is the disk. Otherwise
    // the name is looked up as a whole disk, which gives an empty path when no such disk exists.
    if (!entry.isEmpty() && QFileInfo::exists(entry + QStringLiteral("/partition")))
        return QFileInfo(entry).path();
    return QFileInfo(root + QStringLiteral("sys/block/") + name).canonicalFilePath();
}

// Cameras and phones that the desktop mounted over MTP or PTP.
std::vector<Volume> portableDevices(const QString& root)
{
    std::vector<Volume> list;
    const QDir gvfs(root + QStringLiteral("run/user/%1/gvfs").arg(::getuid()));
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
    const QByteArray type = readTrimmed(sysBlockDisk + QStringLiteral("/device/type"));
    facts.removableFlag = readFlag(sysBlockDisk + QStringLiteral("/removable"));
    // Matched on the path text, so it relies on the caller passing the resolved sysfs path, as
    // diskFolder does.
    facts.onUsb = sysBlockDisk.contains(QLatin1String("/usb"));
    // The MMC bus names its card type: "SD" for a card in a slot, "MMC" for
    // a soldered eMMC disk, which may well hold the system.
    facts.sdCard = name.startsWith(QLatin1String("mmcblk")) && type == "SD";
    // SCSI peripheral type 5 is a CD or DVD drive.
    facts.optical = name.startsWith(QLatin1String("sr")) || type == "5";
    return facts;
}

bool isCameraDrive(const DiskFacts& facts, const QString& fileSystemType)
{
    const bool discFileSystem = fileSystemType == QLatin1String("iso9660")
        || fileSystemType == QLatin1String("udf");
    // Discs are ruled out first, so an optical drive with the removable flag set still gives
    // false.
    if (facts.optical || discFileSystem)
        return false;
    return facts.removableFlag || facts.onUsb || facts.sdCard;
}

SystemVolumeProvider::SystemVolumeProvider(QString systemRoot)
    : m_root(systemRoot.endsWith(QLatin1Char('/')) ? std::move(systemRoot) : systemRoot + QLatin1Char('/'))
{
}

std::vector<Volume> SystemVolumeProvider::volumes() const
{
    const std::vector<Mount> mounts = readMounts(m_root + QStringLiteral("proc/self/mounts"));
    QString systemDisk;
    // If / appears more than once, the last entry's disk wins; with none, systemDisk stays empty
    // and excludes no disk.
    for (const Mount& mount : mounts) {
        if (mount.mountPoint == QLatin1String("/"))
            systemDisk = diskFolder(m_root, mount.device);
    }
    std::vector<Volume> list;
    for (const Mount& mount : mounts) {
        const QString disk = diskFolder(m_root, mount.device);
        // For example, /dev/sdb1 on a USB reader mounted at /media/card is marked. The same disk
        // mounted at /home is not, nor is any mount without a disk folder.
        const bool camera = !disk.isEmpty() && disk != systemDisk && !isSystemMountPoint(mount.mountPoint)
            && isCameraDrive(readDiskFacts(disk), mount.type);
        list.push_back({mount.mountPoint, camera});
    }
    // Only the mounts are sorted; the portable devices follow them, in the name order entryList
    // gives.
    std::sort(list.begin(), list.end(),
              [](const Volume& a, const Volume& b) { return a.rootPath < b.rootPath; });
    const std::vector<Volume> portable = portableDevices(m_root);
    list.insert(list.end(), portable.begin(), portable.end());
    return list;
}

} // namespace morvane
