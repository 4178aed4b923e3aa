/*
 * Tests how the program picks its content root at start. Installed lays out an empty program
 * folder, a shipped content tree and a home with no data folder yet; start() passes all three to
 * chooseContentRoot and returns the root, whether the user's tree is in use, and any problem text.
 * Tests then look into the user's tree: shipped style groups appear as symlinks, while the User
 * group, photos, gallery, preview, temp and settings are real. They also cover later starts that
 * keep the user's changes and renew dangling links, private file modes, and a blocking file
 * somewhere in the tree. Calling start() again on one Installed stands for a later run of the
 * program.
 */
#include "common/Folders.h"
#include "common/SafeFile.h"
#include "gallery/GalleryFolder.h"
#include "library/ContentPaths.h"
#include "library/ContentRoot.h"
#include "library/HairTypes.h"
#include "library/HairstyleCatalogue.h"
#include "support/TempContent.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace morvane;
using morvane::test::TempContent;

namespace {

// The one hair type given to every hairstyle in these tests.
const QString kShort = QStringLiteral("Short and Light");

// Empty when unreadable, so a missing file compares unequal to any expected content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, so rewriting the settings replaces them whole instead of leaving old bytes at the
// end.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// An installed program: an executable folder without a settings file, the
// shipped tree, and a home data folder that does not exist yet.
struct Installed {
    QTemporaryDir programDir;
    TempContent shared;
    QTemporaryDir home;
    // Uses home, which is declared above and so already built; moving this member above home would
    // read an empty path.
    QString user = home.path() + QStringLiteral("/data/Morvane2010");

    Installed()
    {
        // The shipped tree: settings, a help page, two Styles7 hairstyles, one in the User group,
        // a side picture under Styles6b and a demo photo.
        shared.writeDefaultSettings();
        shared.writeFile(QStringLiteral("Morvane2010.html"), "<html>help</html>");
        shared.addHairstyle(QStringLiteral("Styles7"), kShort, 1);
        shared.addHairstyle(QStringLiteral("Styles7"), kShort, 2);
        shared.addHairstyle(QStringLiteral("User"), kShort, 1);
        shared.writeFile(QStringLiteral("Styles6b/") + kShort + QStringLiteral("/1.JPG"), "side");
        shared.addPhoto(QStringLiteral("demo.jpg"));
    }

    ContentRootChoice start() const { return chooseContentRoot(programDir.path(), shared.root(), user); }
    ContentPaths userPaths() const { return ContentPaths(user); }
};

// lstat reports a symlink's own mode, not its target's; the mask keeps the permission bits plus
// setuid, setgid and sticky, and -1 means the path could not be read.
int modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class ContentRootTest : public QObject {
    Q_OBJECT

private slots:
    void programFolderWithSettingsIsItsOwnRoot()
    {
        Installed installed;
        // A settings file beside the executable makes the program folder the root, kept with a
        // trailing slash, and the user's folder is never made.
        writeText(installed.programDir.path() + QStringLiteral("/morvane2010.ini"), "[Morvane 2010]\r\n");
        const ContentRootChoice choice = installed.start();
        QCOMPARE(choice.root, installed.programDir.path() + QLatin1Char('/'));
        QVERIFY(!choice.installed);
        QVERIFY(choice.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(installed.user));
    }

    void firstStartMakesTheUsersTree()
    {
        Installed installed;
        const ContentRootChoice choice = installed.start();
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
        QVERIFY(choice.installed);
        QCOMPARE(choice.root, installed.user + QLatin1Char('/'));
        const ContentPaths user = installed.userPaths();

        // The shipped catalogue is seen through links, not copied.
        QVERIFY(QFileInfo(user.root() + QStringLiteral("Styles7")).isSymLink());
        QCOMPARE(listHairstyleFiles(user, QStringLiteral("Styles7"), kShort).size(), 2);
        QCOMPARE(readAll(user.sidePictureFile(kShort, 1)), QByteArray("side"));
        QCOMPARE(readAll(user.helpFile()), QByteArray("<html>help</html>"));
        // Styles1 was never shipped, so nothing is listed for it.
        QVERIFY(listHairstyleFiles(user, QStringLiteral("Styles1"), kShort).isEmpty());

        // The user's own folders are real folders, seeded with the shipped files.
        const QString ownGroup = user.root() + QStringLiteral("User");
        QVERIFY(QFileInfo(ownGroup).isDir() && !QFileInfo(ownGroup).isSymLink());
        QCOMPARE(listHairstyleFiles(user, QStringLiteral("User"), kShort).size(), 1);
        // Every hair type folder exists in the User group, even those the shipped tree left empty.
        for (const QString& type : hairTypeNames())
            QVERIFY2(QFileInfo(user.hairTypeFolder(QStringLiteral("User"), type)).isDir(), qPrintable(type));
        QVERIFY(QFileInfo(user.photosFolder() + QStringLiteral("/demo.jpg")).isFile());
        for (const QString& folder : {user.galleryFolder(), user.previewFolder(), user.tempFolder()})
            QVERIFY2(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink(), qPrintable(folder));
        QVERIFY(!QFileInfo(user.settingsFile()).isSymLink());
        // Settings are a real copy, byte for byte, so the user can change them without touching
        // the shipped file.
        QCOMPARE(readAll(user.settingsFile()), readAll(installed.shared.paths().settingsFile()));
    }

    // A later start (after a package upgrade) sees new shipped hairstyles and
    // groups, and leaves everything of the user's as it was.
    void laterStartKeepsTheUsersFiles()
    {
        Installed installed;
        QVERIFY(installed.start().problem.isEmpty());
        const ContentPaths user = installed.userPaths();
        writeText(user.settingsFile(), "[Morvane 2010]\r\nSalonName=Mine\r\n");
        writeText(user.personFolder(QStringLiteral("Ana")) + QStringLiteral("/1.png"), "item");
        QVERIFY(QFile::remove(user.photosFolder() + QStringLiteral("/demo.jpg")));
        QVERIFY(QFile::remove(user.hairstyleFile(QStringLiteral("User"), kShort, 1)));
        QVERIFY(QFile::remove(user.root() + QStringLiteral("Styles5")));
        QVERIFY(QDir().mkpath(user.hairTypeFolder(QStringLiteral("Styles5"), kShort)));

        installed.shared.addHairstyle(QStringLiteral("Styles7"), kShort, 3);
        installed.shared.addHairstyle(QStringLiteral("Styles5"), kShort, 1);
        // Renaming the shipped Styles2 leaves the user's link dangling for the next start.
        QVERIFY(QDir(installed.shared.root()).rename(QStringLiteral("Styles2"), QStringLiteral("Gone")));
        const ContentRootChoice again = installed.start();
        QVERIFY2(again.problem.isEmpty(), qPrintable(again.problem));

        QCOMPARE(listHairstyleFiles(user, QStringLiteral("Styles7"), kShort).size(), 3);
        QCOMPARE(readAll(user.settingsFile()), QByteArray("[Morvane 2010]\r\nSalonName=Mine\r\n"));
        QCOMPARE(readAll(user.personFolder(QStringLiteral("Ana")) + QStringLiteral("/1.png")), QByteArray("item"));
        QVERIFY(!QFileInfo::exists(user.photosFolder() + QStringLiteral("/demo.jpg")));
        QVERIFY(listHairstyleFiles(user, QStringLiteral("User"), kShort).isEmpty());
        QVERIFY(!QFileInfo(user.root() + QStringLiteral("Styles5")).isSymLink());
        QVERIFY(listHairstyleFiles(user, QStringLiteral("Styles5"), kShort).isEmpty());

        // A link whose target went away is renewed once the target is back.
        QVERIFY(QFileInfo(user.root() + QStringLiteral("Styles2")).isSymLink());
        // isSymLink sees the link itself while exists follows it, so the link is kept though its
        // target is gone.
        QVERIFY(!QFileInfo::exists(user.root() + QStringLiteral("Styles2")));
        QVERIFY(QDir(installed.shared.root()).rename(QStringLiteral("Gone"), QStringLiteral("Styles2")));
        installed.shared.addHairstyle(QStringLiteral("Styles2"), kShort, 1);
        QVERIFY(installed.start().problem.isEmpty());
        QCOMPARE(listHairstyleFiles(user, QStringLiteral("Styles2"), kShort).size(), 1);
    }

    // A dangling link is renewed only when it led into a package folder (the
    // program moved to another prefix); one the salon made, to a share that is
    // offline at the moment, is theirs.
    void danglingLinks_data()
    {
        // %1 is replaced with the shipped tree's folder name, so the first row points where an
        // older install prefix would have put it.
        QTest::addColumn<QString>("target"); // %1: the package folder's name
        QTest::addColumn<bool>("renewed");
        QTest::newRow("the package moved") << "/opt/old-prefix/share/%1/Styles3" << true;
        QTest::newRow("an offline network share") << "/mnt/salon-share/Styles3" << false;
    }

    void danglingLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, renewed);
        Installed installed;
        installed.shared.addHairstyle(QStringLiteral("Styles3"), kShort, 1);
        // cleanPath drops the trailing slash so fileName gives the tree's own folder name instead
        // of an empty string.
        const QString packageFolder = QFileInfo(QDir::cleanPath(installed.shared.root())).fileName();
        const QString oldTarget = target.arg(packageFolder);
        const QString link = installed.userPaths().root() + QStringLiteral("Styles3");
        QVERIFY(QDir().mkpath(installed.user));
        // The dangling link exists before the first start, as it would after an earlier install.
        QVERIFY(QFile::link(oldTarget, link));

        const ContentRootChoice choice = installed.start();
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
        QVERIFY(QFileInfo(link).isSymLink());
        const QString now = QFileInfo(link).symLinkTarget();
        if (renewed) {
            QCOMPARE(now, installed.shared.root() + QStringLiteral("Styles3"));
            QCOMPARE(listHairstyleFiles(installed.userPaths(), QStringLiteral("Styles3"), kShort).size(), 1);
        } else {
            QCOMPARE(now, oldTarget);
        }
    }

    // The clients' photos are the login's own: the user's tree is made 0700
    // with its files 0600. A folder the user opened up keeps its mode, and
    // what is made in it takes that mode; a program folder keeps 0755/0644.
    void usersTreeIsPrivate()
    {
        // A fixed umask makes the expected modes independent of the shell running the tests.
        const mode_t umaskBefore = ::umask(022);
        Installed installed;
        QVERIFY(installed.start().problem.isEmpty());
        const ContentPaths user = installed.userPaths();
        QCOMPARE(modeOf(installed.user), 0700);
        QDirIterator it(installed.user, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // Links are skipped: they lead into the shipped tree, whose modes are not the user's.
            if (it.fileInfo().isSymLink())
                continue;
            files += it.fileInfo().isFile();
            QVERIFY2(modeOf(path) == (it.fileInfo().isDir() ? 0700 : 0600),
                     qPrintable(QStringLiteral("%1 %2").arg(path).arg(modeOf(path), 0, 8)));
        }
        // At least the settings, the demo photo and the User hairstyle must have been checked, so
        // an empty walk cannot pass.
        QVERIFY(files >= 3); // settings, the demo photo, the own hairstyle

        // Shared on purpose with the salon's group.
        QVERIFY(::chmod(QFile::encodeName(user.galleryFolder()).constData(), 02750) == 0);
        QVERIFY(installed.start().problem.isEmpty());
        QCOMPARE(modeOf(user.galleryFolder()), 02750);
        QCOMPARE(GalleryFolder::create(user, QStringLiteral("Bia")), GalleryFolder::Creation::Created);
        // Only the low bits are compared, since the setgid bit may pass down; the new folder takes
        // the gallery's 0750, not 0700.
        QCOMPARE(modeOf(user.personFolder(QStringLiteral("Bia"))) & 0777, 0750);
        writeFileAtomically(user.personFolder(QStringLiteral("Bia")) + QStringLiteral("/notes.txt"), "x");
        // A file saved in that folder follows it with 0640 instead of the private 0600.
        QCOMPARE(modeOf(user.personFolder(QStringLiteral("Bia")) + QStringLiteral("/notes.txt")), 0640);

        // A program folder as it always was.
        QVERIFY(::chmod(QFile::encodeName(installed.programDir.path()).constData(), 0755) == 0);
        const QString made = installed.programDir.path() + QStringLiteral("/Preview/sub");
        // makeFolders returns 0 on success; outside the user's tree folders get 0755 and files
        // 0644 under the 022 umask.
        QCOMPARE(makeFolders(made), 0);
        QCOMPARE(modeOf(installed.programDir.path() + QStringLiteral("/Preview")), 0755);
        QCOMPARE(modeOf(made), 0755);
        writeFileAtomically(made + QStringLiteral("/1.png"), "x");
        QCOMPARE(modeOf(made + QStringLiteral("/1.png")), 0644);
        ::umask(umaskBefore);
    }

    void treeThatCannotBeMade_data()
    {
        // A file written where a folder should go makes creating that folder fail.
        QTest::addColumn<QString>("blocked"); // relative to the home; a file put where a folder goes
        QTest::addColumn<QString>("named");   // the path the problem names, relative to the home
        QTest::addColumn<bool>("userRoot");   // the run still uses the user's folder
        // When the data folder or the root itself cannot be made, the shipped tree is used as the
        // root; deeper blocks keep the user's root.
        QTest::newRow("data folder") << "data" << "data/Morvane2010" << false;
        QTest::newRow("content root") << "data/Morvane2010" << "data/Morvane2010" << false;
        QTest::newRow("gallery") << "data/Morvane2010/Gallery" << "data/Morvane2010/Gallery" << true;
        QTest::newRow("own style group") << "data/Morvane2010/User" << "data/Morvane2010/User" << true;
    }

    void treeThatCannotBeMade()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, named);
        QFETCH(bool, userRoot);
        Installed installed;
        writeText(installed.home.path() + QLatin1Char('/') + blocked, "not a folder");

        const ContentRootChoice choice = installed.start();
        // The problem text names the full blocked path under the home.
        QVERIFY2(choice.problem.contains(installed.home.path() + QLatin1Char('/') + named),
                 qPrintable(choice.problem));
        // Installed stays true in every row, including those that fall back to the shipped tree.
        QVERIFY(choice.installed);
        const ContentPaths user = installed.userPaths();
        if (userRoot) {
            QCOMPARE(choice.root, user.root());
            // The rest of the tree is made all the same.
            QVERIFY(QFileInfo(user.previewFolder()).isDir());
            QVERIFY(QFileInfo(user.settingsFile()).isFile());
            QCOMPARE(listHairstyleFiles(user, QStringLiteral("Styles7"), kShort).size(), 2);
        } else {
            // The shipped tree stands in, so the catalogue still shows.
            QCOMPARE(choice.root, installed.shared.root());
        }
        // The blocking file is left as it was; the start never deletes or replaces it.
        QCOMPARE(readAll(installed.home.path() + QLatin1Char('/') + blocked), QByteArray("not a folder"));
    }
};

QTEST_MAIN(ContentRootTest)
#include "tst_contentroot.moc"
