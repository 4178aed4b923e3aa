#include "library/ContentRoot.h"

#include "common/Error.h"
#include "common/FileErrors.h"
#include "common/Folders.h"
#include "common/SafeFile.h"
#include "library/ContentPaths.h"
#include "library/HairTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

namespace morvane {

namespace {

// The user's own style group, the last of the list: the salon adds its
// hairstyles there, so it is a folder of the user's, not a shared one.
const QString& ownStyleGroup()
{
    return styleGroupNames().constLast();
}

// The entry right below the root that `path` lies in.
QString topEntry(const ContentPaths& paths, const QString& path)
{
    return path.mid(paths.root().size()).section(QLatin1Char('/'), 0, 0);
}

QStringList sharedEntries(const ContentPaths& paths)
{
    QStringList names;
    for (const QString& group : styleGroupNames()) {
        if (group != ownStyleGroup())
            names << group;
    }
    names << topEntry(paths, paths.sidePictureFile(hairTypeNames().constFirst(), 1));
    names << topEntry(paths, paths.helpFile());
    return names;
}

Error folderError(const QString& path, int error)
{
    return Error(QStringLiteral("Cannot create the folder %1. %2")
                     .arg(QDir::toNativeSeparators(path), systemReason(error)));
}

// Returns whether the folder was made by this call. Below the user's root,
// which is private, new folders are private too.
bool makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return false;
    if (const int error = makeFolders(path))
        throw folderError(path, error);
    return true;
}

// The user's root holds the clients' photos: only its owner may enter it.
void makeUserRoot(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    int error = makeFolders(QFileInfo(path).path());
    if (error == 0)
        error = makePrivateFolder(path);
    if (error != 0)
        throw folderError(path, error);
}

void copyMissingFile(const QString& source, const QString& target)
{
    if (QFileInfo::exists(resolveIgnoringCase(target)))
        return;
    makeFolder(QFileInfo(target).path());
    writeFileAtomically(target, readWholeFile(source));
}

// Copies the files of `source` that `target` lacks, keeping the sub-folders.
void copyMissingTree(const QString& source, const QString& target)
{
    const QDir sourceDir(source);
    if (!sourceDir.exists())
        return;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        copyMissingFile(file, target + QLatin1Char('/') + sourceDir.relativeFilePath(file));
    }
}

// Whether a link leads to the entry `name` of a package folder: this one,
// or one of the same name under another prefix (the program moved).
bool isPackageLink(const QFileInfo& link, const QString& sharedRoot, const QString& name)
{
    const QFileInfo target(link.symLinkTarget());
    const QString packageFolder = QFileInfo(QDir::cleanPath(sharedRoot)).fileName();
    return target.fileName() == name && QFileInfo(target.path()).fileName() == packageFolder;
}

// A link from the user's tree to the shipped entry of the same name. A link
// of ours whose target went away (the program moved to another prefix) is
// renewed when the shipped entry is there; anything else there is the
// user's and stays, also a link to a share that is offline at the moment.
void linkShared(const QString& userRoot, const QString& sharedRoot, const QString& name)
{
    const QString link = userRoot + name;
    const QString target = sharedRoot + name;
    const QFileInfo info(link);
    if (info.exists() || !QFileInfo::exists(target))
        return;
    if (info.isSymLink()) {
        if (!isPackageLink(info, sharedRoot, name))
            return;
        QFile::remove(link);
    }
    if (!QFile::link(target, link))
        throw Error(QStringLiteral("Cannot create the link %1 to %2")
                        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target)));
}

void makeOwnFolderSeeded(const QString& folder, const QString& seed)
{
    if (makeFolder(folder))
        copyMissingTree(seed, folder);
}

} // namespace

void prepareUserContent(const QString& userFolder, const QString& sharedFolder)
{
    const ContentPaths user(userFolder);
    const ContentPaths shared(QDir(sharedFolder).absolutePath());
    makeUserRoot(QDir::cleanPath(userFolder));

    // Each step runs even when an earlier one failed, so one bad entry does
    // not leave the rest of the tree missing; the first failure is reported.
    QString firstProblem;
    const auto step = [&firstProblem](const std::function<void()>& work) {
        try {
            work();
        } catch (const Error& error) {
            if (firstProblem.isEmpty())
                firstProblem = error.message();
        }
    };

    for (const QString& name : sharedEntries(user))
        step([&] { linkShared(user.root(), shared.root(), name); });

    const QString ownGroup = user.root() + ownStyleGroup();
    step([&] { makeOwnFolderSeeded(ownGroup, shared.root() + ownStyleGroup()); });
    for (const QString& type : hairTypeNames())
        step([&] { makeFolder(user.hairTypeFolder(ownStyleGroup(), type)); });
    step([&] { makeOwnFolderSeeded(user.photosFolder(), shared.photosFolder()); });
    step([&] { makeFolder(user.galleryFolder()); });
    step([&] { makeFolder(user.previewFolder()); });
    step([&] { makeFolder(user.tempFolder()); });
    step([&] {
        if (QFileInfo::exists(shared.settingsFile()))
            copyMissingFile(shared.settingsFile(), user.settingsFile());
    });
    if (!firstProblem.isEmpty())
        throw Error(firstProblem);
}

ContentRootChoice chooseContentRoot(const QString& programFolder, const QString& sharedFolder,
                                    const QString& userFolder)
{
    const ContentPaths program(programFolder);
    if (QFileInfo::exists(program.settingsFile()))
        return {program.root(), false, {}};

    ContentRootChoice choice{ContentPaths(userFolder).root(), true, {}};
    try {
        prepareUserContent(userFolder, sharedFolder);
    } catch (const Error& error) {
        choice.problem = error.message();
    }
    // Without a folder of the user's the shipped tree still shows the
    // catalogue; anything written there fails with its own error box.
    if (!QFileInfo(userFolder).isDir() && QFileInfo(sharedFolder).isDir())
        choice.root = ContentPaths(sharedFolder).root();
    return choice;
}

QString installedContentFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QStringLiteral(MORVANE_SHARED_CONTENT));
}

QString userContentFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Morvane2010");
}

} // namespace morvane
