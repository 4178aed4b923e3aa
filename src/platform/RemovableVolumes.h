#pragma once

#include <QString>

#include <vector>

namespace morvane {

struct Volume {
    QString rootPath;       // where the file system is mounted
    bool removable = false; // a memory card, USB stick or camera
    // A camera or phone the desktop mounted over MTP or PTP; its pictures
    // are in DCIM at its root or at the root of one of its storages.
    bool portableDevice = false;
};

// What the system tells of the disk behind a mounted file system.
struct DiskFacts {
    bool removableFlag = false; // the kernel's removable-media flag
    bool onUsb = false;         // attached through USB (card readers, sticks, cameras)
    bool sdCard = false;        // a card in a built-in SD slot (not a built-in eMMC disk)
    bool optical = false;       // a CD, DVD or Blu-ray drive
};

// Reads the facts from a disk's folder in /sys/block.
DiskFacts readDiskFacts(const QString& sysBlockDisk);

// Whether a mounted file system can be a camera's card: a removable, USB
// or SD card disk, never an optical disc and never a fixed disk, wherever
// the desktop mounted it.
bool isCameraDrive(const DiskFacts& facts, const QString& fileSystemType);

// The mounted file systems, in a stable order. The program uses the
// system's list; tests put in their own.
class VolumeProvider {
public:
    virtual ~VolumeProvider();
    virtual std::vector<Volume> volumes() const = 0;
};

// Mounted volumes as the system reports them, ordered by mount point,
// removable as isCameraDrive says, except the system's own: the disk the
// root file system lives on and the usual system mount points (/boot,
// /home, /usr ...), whatever bus they hang on; then the cameras and phones
// the desktop's virtual file system mounted under /run/user/<uid>/gvfs.
class SystemVolumeProvider : public VolumeProvider {
public:
    // `systemRoot`: where /proc, /sys, /dev and /run are looked up; tests
    // give a folder with a made-up tree.
    explicit SystemVolumeProvider(QString systemRoot = QStringLiteral("/"));
    std::vector<Volume> volumes() const override;

private:
    QString m_root; // ends with '/'
};

} // namespace morvane
