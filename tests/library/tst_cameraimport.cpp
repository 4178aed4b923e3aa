/*
 * Tests the camera-import functions below the controller: finding a DCIM folder among volumes,
 * telling card readers from other drives using sysfs-style files, choosing free target names,
 * copying photos without ever replacing a file, and listing the system's volumes from a fake root
 * that holds a mount table and a /sys tree. scan and driveKinds are data driven: each row builds a
 * temporary tree and compares a single result. The two testing switches in the transfer code are
 * process-wide, so each test that sets one clears it again.
 */
#include "common/Error.h"
#include "common/SafeFile.h"
#include "library/CameraImport.h"
#include "platform/RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace morvane;

namespace {

// Returns list as filled, so each scan row decides the order in which volumes are offered.
class FakeVolumes : public VolumeProvider {
public:
    std::vector<Volume> list;
    std::vector<Volume> volumes() const override { return list; }
};

// Makes the parent folders first. A failing QVERIFY here only returns from this helper; the
// failure is still recorded and the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Empty array when the file cannot be opened, so a missing file compares unequal to written bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CameraImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates the folder if needed and returns its path either way, so calling it twice with one
    // name is harmless.
    QString folder(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    // roots entries end in ":r", ":f" or ":p"; withDcim entries name folders that get a DCIM
    // folder, ":lower" asking for "dcim"; found is relative to the tree.
    void scan_data()
    {
        // "name:r" removable, "name:f" fixed, "name:p" a camera or phone over MTP/PTP
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QStringList>("withDcim");
        QTest::addColumn<QString>("found");          // empty: the message
        // root has DCIM but is fixed, so nothing is found: a fixed volume is never taken as the
        // camera.
        QTest::newRow("only fixed volumes") << QStringList{"root:f", "home:f"} << QStringList{"root"} << "";
        QTest::newRow("camera after fixed")
            << QStringList{"root:f", "card:r"} << QStringList{"card"} << "card/DCIM";
        // The scan goes past removable volumes without DCIM instead of stopping at the first
        // removable one.
        QTest::newRow("an empty reader sorted first does not hide the card")
            << QStringList{"reader:r", "stick:r", "card:r"} << QStringList{"card"} << "card/DCIM";
        QTest::newRow("no removable volume has DCIM")
            << QStringList{"reader:r", "stick:r", "root:f"} << QStringList{"root"} << "";
        QTest::newRow("lower-case dcim") << QStringList{"stick:r"} << QStringList{"stick:lower"} << "stick/dcim";
        // On a portable device DCIM sits one level down, inside a storage folder such as "Internal
        // storage", not at the device root.
        QTest::newRow("phone storage after the drives")
            << QStringList{"root:f", "mtp:host=phone:p"}
            << QStringList{"mtp:host=phone/Internal storage"} << "mtp:host=phone/Internal storage/DCIM";
        QTest::newRow("camera over PTP")
            << QStringList{"gphoto2:host=cam:p"} << QStringList{"gphoto2:host=cam"} << "gphoto2:host=cam/DCIM";
        QTest::newRow("empty card reader, then a phone")
            << QStringList{"reader:r", "mtp:host=phone:p"} << QStringList{"mtp:host=phone/Card"}
            << "mtp:host=phone/Card/DCIM";
        // With the card listed first and both holding DCIM, the card's folder is chosen.
        QTest::newRow("the card comes before the phone")
            << QStringList{"card:r", "mtp:host=phone:p"} << QStringList{"card", "mtp:host=phone/Card"}
            << "card/DCIM";
        // A phone root with no storage folders holding DCIM gives no result.
        QTest::newRow("phone without pictures")
            << QStringList{"mtp:host=phone:p"} << QStringList{} << "";
    }

    void scan()
    {
        QFETCH(QStringList, roots);
        QFETCH(QStringList, withDcim);
        QFETCH(QString, found);
        QTemporaryDir tree;
        FakeVolumes volumes;
        for (const QString& root : roots) {
            // Drops the last two characters, the colon and the kind letter, so "mtp:host=phone:p"
            // becomes "mtp:host=phone" and colons inside the name survive.
            const QString name = root.left(root.size() - 2);
            QDir().mkpath(tree.filePath(name));
            volumes.list.push_back({tree.filePath(name), root.endsWith(QLatin1String(":r")),
                                    root.endsWith(QLatin1String(":p"))});
        }
        for (const QString& entry : withDcim) {
            // ":lower" is six characters: "stick:lower" gives base "stick" and a folder named
            // "dcim".
            const bool lower = entry.endsWith(QLatin1String(":lower"));
            const QString base = lower ? entry.left(entry.size() - 6) : entry;
            QDir().mkpath(tree.filePath(base + (lower ? "/dcim" : "/DCIM")));
        }
        // Gives an empty optional when no camera folder is found, which is what an empty found
        // column expects.
        const auto folder = findCameraFolder(volumes);
        if (found.isEmpty())
            QVERIFY(!folder);
        else
            QCOMPARE(folder.value_or(QString()), tree.filePath(found));
    }

    // Each row builds one disk folder as /sys/block would link it; the file system type is passed
    // separately to isCameraDrive.
    void driveKinds_data()
    {
        QTest::addColumn<QString>("disk");     // folder of the disk, as /sys/block links it
        QTest::addColumn<QString>("removable");
        QTest::addColumn<QString>("deviceType"); // SCSI peripheral type, or the MMC card type
        QTest::addColumn<QString>("fileSystem");
        QTest::addColumn<bool>("camera");
        QTest::newRow("card reader") << "pci0/usb1/1-2/block/sdb" << "1" << "0" << "vfat" << true;
        // A disk on a USB path counts as a camera drive even with its removable flag at 0.
        QTest::newRow("USB disk without the flag") << "pci0/usb2/2-1/block/sdc" << "0" << "0" << "exfat" << true;
        // A built-in slot and a built-in eMMC disk have the same names; the
        // MMC bus tells the card type.
        QTest::newRow("SD slot") << "pci0/mmc0/mmc0:aaaa/block/mmcblk0" << "0" << "SD" << "vfat" << true;
        // Same name pattern as the SD slot; only the MMC card type in device/type makes it not a
        // camera drive.
        QTest::newRow("eMMC system disk") << "pci0/mmc1/mmc1:0001/block/mmcblk1" << "0" << "MMC" << "vfat"
                                          << false;
        QTest::newRow("second internal disk under /media") << "pci0/ata2/block/sdb" << "0" << "0" << "ext4" << false;
        // Rows with type 5 name optical drives and are refused whatever the flag; the last row
        // refuses a removable USB disk for its iso9660 file system alone.
        QTest::newRow("optical drive") << "pci0/ata3/block/sr0" << "1" << "5" << "iso9660" << false;
        QTest::newRow("USB DVD drive") << "pci0/usb1/1-3/block/sdd" << "1" << "5" << "udf" << false;
        QTest::newRow("disc file system on a removable disk") << "pci0/usb1/1-4/block/sde" << "1" << "0"
                                                              << "iso9660" << false;
    }

    void driveKinds()
    {
        QFETCH(QString, disk);
        QFETCH(QString, removable);
        QFETCH(QString, deviceType);
        QFETCH(QString, fileSystem);
        QFETCH(bool, camera);
        QTemporaryDir sys;
        const QString folder = sys.filePath(disk);
        // Written with a trailing newline as sysfs files are, so readDiskFacts must cope with it.
        writeBytes(folder + QStringLiteral("/removable"), removable.toLatin1() + '\n');
        // An empty type leaves device/type out; every row here gives one.
        if (!deviceType.isEmpty())
            writeBytes(folder + QStringLiteral("/device/type"), deviceType.toLatin1() + '\n');
        QCOMPARE(isCameraDrive(readDiskFacts(folder), fileSystem), camera);
    }

    void repeatedTransfersNeverOverwrite_data()
    {
        QTest::addColumn<bool>("withoutLinks");
        QTest::newRow("local disk") << false;
        // Some network mounts have neither hard links nor renames that
        // refuse to replace.
        QTest::newRow("share without links") << true;
    }

    void repeatedTransfersNeverOverwrite()
    {
        QFETCH(bool, withoutLinks);
        // Makes the copy take its fallback path for shares without hard links or renames that
        // refuse to replace; the scope guard turns it off even when a check returns early.
        setNoLinksNorExclusiveRenameForTesting(withoutLinks);
        const auto restore = qScopeGuard([] { setNoLinksNorExclusiveRenameForTesting(false); });
        const QString camera = folder(QStringLiteral("camera/DCIM"));
        // The data tag keeps the two rows in separate Photos folders, since m_dir is shared.
        const QString photos = folder(QStringLiteral("Photos ") + QTest::currentDataTag());
        const QString source = camera + QStringLiteral("/IMG_0042.JPG");
        // The explicit length of 18 keeps the zero byte and the byte after it; built from a bare
        // char pointer the array would stop at the zero.
        writeBytes(source, QByteArray("\xff\xd8 camera bytes \x00\x01", 18));

        QStringList made;
        for (int i = 0; i < 3; ++i)
            made.append(QFileInfo(transferPhoto(source, photos)).fileName());
        // Three transfers of one source give the plain name, then "(2)" and "(3)" before the
        // extension.
        QCOMPARE(made, (QStringList{"IMG_0042.JPG", "IMG_0042 (2).JPG", "IMG_0042 (3).JPG"}));
        for (const QString& name : made)
            QCOMPARE(readBytes(photos + QLatin1Char('/') + name), readBytes(source));
        // Counting hidden files too shows that no temporary file is left beside the three copies.
        QCOMPARE(QDir(photos).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void aNameTakenDuringTheCopyIsNeverReplaced()
    {
        const QString source = folder(QStringLiteral("raced/DCIM")) + QStringLiteral("/IMG_7.JPG");
        writeBytes(source, "camera bytes");
        const QString photos = folder(QStringLiteral("RacedPhotos"));
        // Another station saves a photo of that name while ours is copied.
        setBeforeCommitHookForTesting([&](const QString& path) {
            if (QFileInfo(path).fileName() == QLatin1String("IMG_7.JPG") && !QFileInfo::exists(path))
                writeBytes(path, "the other station's photo");
        });
        const QString made = transferPhoto(source, photos);
        setBeforeCommitHookForTesting({});
        QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("IMG_7 (2).JPG"));
        QCOMPARE(readBytes(made), QByteArray("camera bytes"));
        QCOMPARE(readBytes(photos + QStringLiteral("/IMG_7.JPG")), QByteArray("the other station's photo"));
        QCOMPARE(QDir(photos).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void namesKeepTheExtension_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("free") << QStringList{} << "a.jpg" << "a.jpg";
        QTest::newRow("taken") << QStringList{"a.jpg"} << "a.jpg" << "a (2).jpg";
        // "a (3).jpg" exists but "a (2).jpg" is free, so the lowest free number from 2 upward is
        // taken, not one past the highest.
        QTest::newRow("gap filled") << QStringList{"a.jpg", "a (3).jpg"} << "a.jpg" << "a (2).jpg";
        // Only the text after the last dot is kept as the extension; the counter goes before it.
        QTest::newRow("two dots") << QStringList{"holiday.2024.jpeg"} << "holiday.2024.jpeg"
                                  << "holiday.2024 (2).jpeg";
        QTest::newRow("no extension") << QStringList{"photo"} << "photo" << "photo (2)";
    }

    void namesKeepTheExtension()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, target);
        QTemporaryDir photos;
        for (const QString& file : existing)
            writeBytes(photos.filePath(file), "x");
        // transferTarget only chooses the name; the files made above hold one byte each.
        QCOMPARE(QFileInfo(transferTarget(photos.path(), name)).fileName(), target);
    }

    void fileErrors()
    {
        const QString photos = folder(QStringLiteral("Photos2"));
        const QString missing = m_dir.filePath(QStringLiteral("gone/IMG_1.JPG"));
        try {
            transferPhoto(missing, photos);
            QFAIL("no error");
        } catch (const Error& error) {
            // The exact text for a missing source; unlike the dialog text in the controller tests
            // it has no closing full stop.
            QCOMPARE(error.message(),
                     QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
        }

        const QString source = folder(QStringLiteral("cam")) + QStringLiteral("/IMG_2.JPG");
        writeBytes(source, "bytes");
        // NoPhotos is never made, so creating the target fails; only the start of the message is
        // fixed because the reason after it may vary.
        const QString noPhotos = m_dir.filePath(QStringLiteral("NoPhotos"));
        try {
            transferPhoto(source, noPhotos);
            QFAIL("no error");
        } catch (const Error& error) {
            QVERIFY2(error.message().startsWith(
                         QStringLiteral("Cannot create file \"%1/IMG_2.JPG\". ").arg(noPhotos)),
                     qPrintable(error.message()));
        }
        // The failed transfer did not create the missing Photos folder.
        QVERIFY(!QFileInfo::exists(noPhotos));
    }

    // The mount table and /sys of a laptop that starts from a USB disk and
    // has an eMMC disk and an SD slot.
    void systemMountsAreNeverTheCard()
    {
        // One fake root holds sys, proc/self/mounts and run/user, all read by SystemVolumeProvider
        // given this path.
        QTemporaryDir root;
        const QString sys = root.filePath(QStringLiteral("sys"));
        // Writes removable and the optional type under sys/devices, links sys/block/<disk> to that
        // folder, and for each partition writes a "partition" file and links it from
        // sys/class/block.
        auto disk = [&](const QString& folder, const QByteArray& removable, const QByteArray& type,
                        const QStringList& partitions) {
            const QString path = sys + QStringLiteral("/devices/") + folder;
            const QString name = QFileInfo(path).fileName();
            writeBytes(path + QStringLiteral("/removable"), removable);
            if (!type.isEmpty())
                writeBytes(path + QStringLiteral("/device/type"), type);
            QDir().mkpath(sys + QStringLiteral("/block"));
            QDir().mkpath(sys + QStringLiteral("/class/block"));
            // A failed link returns only from the lambda; the test goes on and fails at the final
            // comparison.
            QVERIFY(QFile::link(path, sys + QStringLiteral("/block/") + name));
            for (const QString& partition : partitions) {
                writeBytes(path + QLatin1Char('/') + partition + QStringLiteral("/partition"), "1");
                QVERIFY(QFile::link(path + QLatin1Char('/') + partition,
                                    sys + QStringLiteral("/class/block/") + partition));
            }
        };
        // The boot disk on USB with removable 0; every mount from it, the exfat one under /srv
        // too, must come out fixed.
        disk(QStringLiteral("pci0/usb1/1-1/host0/block/sda"), "0", "0", {"sda1", "sda2", "sda3"});
        disk(QStringLiteral("pci0/usb1/1-2/host1/block/sdb"), "1", "0", {"sdb1"});
        disk(QStringLiteral("pci0/mmc0/mmc0:aaaa/block/mmcblk0"), "0", "SD", {"mmcblk0p1"});
        disk(QStringLiteral("pci0/mmc1/mmc1:0001/block/mmcblk1"), "0", "MMC", {"mmcblk1p1"});
        disk(QStringLiteral("pci0/ata1/block/sr0"), "1", "5", {});
        // "\040" is the mount table's octal escape for a space, which must come out as "My Stick".
        writeBytes(root.filePath(QStringLiteral("proc/self/mounts")),
                   "/dev/sda2 / ext4 rw,relatime 0 0\n"
                   "proc /proc proc rw 0 0\n"
                   "/dev/sda1 /boot/efi vfat rw 0 0\n"
                   "/dev/sda3 /srv/photos exfat rw 0 0\n"
                   "/dev/mmcblk1p1 /media/ana/DATA vfat rw 0 0\n"
                   "/dev/sdb1 /media/ana/My\\040Stick vfat rw 0 0\n"
                   "/dev/mmcblk0p1 /media/ana/CARD vfat rw 0 0\n"
                   "/dev/sr0 /media/ana/DVD iso9660 ro 0 0\n");
        // A gvfs folder under run/user for this login's uid stands for a phone over MTP.
        QDir().mkpath(root.filePath(QStringLiteral("run/user/%1/gvfs/mtp:host=phone").arg(::getuid())));

        QStringList seen;
        for (const Volume& volume : SystemVolumeProvider(root.path()).volumes())
            seen.append(QFileInfo(volume.rootPath).fileName() + (volume.portableDevice ? ":p"
                                                                 : volume.removable   ? ":r"
                                                                                      : ":f"));
        // Mounts come out sorted by path, "/" giving an empty name, with the phone after them;
        // only the SD card and the USB stick are removable, while the eMMC, the DVD and the boot
        // disk are fixed.
        QCOMPARE(seen, (QStringList{":f", "efi:f", "CARD:r", "DATA:f", "DVD:f", "My Stick:r", "proc:f",
                                    "photos:f", "mtp:host=phone:p"}));
    }

    void systemVolumesAreListedInOrder()
    {
        // Reads this machine's real volumes; it checks only that some exist and that their root
        // paths do not decrease.
        const auto volumes = SystemVolumeProvider().volumes();
        QVERIFY(!volumes.empty());
        for (std::size_t i = 1; i < volumes.size(); ++i)
            QVERIFY(volumes[i - 1].rootPath <= volumes[i].rootPath);
    }
};

QTEST_GUILESS_MAIN(CameraImportTest)
#include "tst_cameraimport.moc"
