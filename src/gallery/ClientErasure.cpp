/*
 * Finds and deletes everything kept of one client. plan() checks that the person name stays inside
 * the gallery, then collects the person folder's files and folders. It reads each PNG picture's
 * placement text for the photo it names, keeps only photos that really lie in Photos, and
 * subtracts those that pictures in other person folders name. When the current preview source is
 * one of the photos that go, plan() also lists the preview folder's files. erase() then removes
 * files before folders, and folders deepest first, so each rmdir meets an empty folder. Last, it
 * tells the thumbnail cache to forget every path it removed.
 */
#include "gallery/ClientErasure.h"

#include "common/FileErrors.h"
#include "gallery/HiddenText.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"
#include "library/ContentPaths.h"
#include "library/ThumbnailCache.h"
#include "previews/PreviewRender.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <new>

#include <unistd.h>

namespace morvane {

namespace {

// Hidden and system entries are listed too, so no file stays behind unseen and the final rmdir of
// the folder can succeed.
constexpr QDir::Filters kEverything =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// True for an empty name, an absolute path, a name of separators only, or any "." or ".." segment.
// For example "Ana/../Bob" splits to [Ana, .., Bob] and is refused, while "Ana\Sub" becomes [Ana,
// Sub] and is accepted.
bool leavesGallery(const QString& person)
{
    if (person.isEmpty() || QDir::isAbsolutePath(person))
        return true;
    const QStringList levels = QString(person).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return levels.isEmpty() || levels.contains(QStringLiteral("..")) || levels.contains(QStringLiteral("."));
}

// Files and links below `folder`, and its folders deepest first. Links are
// never followed: what they lead to is not the client's folder.
void collect(const QString& folder, QStringList& files, QStringList& folders)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kEverything, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is not recursed into; it lands in `files` and is later unlinked as a
        // link.
        if (entry.isDir() && !entry.isSymLink()) {
            collect(entry.absoluteFilePath(), files, folders);
            // Appended after its own contents have been collected, which is what puts deeper
            // folders before their parents.
            folders.append(entry.absoluteFilePath());
        } else {
            files.append(entry.absoluteFilePath());
        }
    }
}

bool isGalleryPicture(const QFileInfo& file)
{
    // Only regular files that are not links, with a suffix matched in any case ("A.PNG" counts).
    return file.isFile() && !file.isSymLink() && file.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

// The photo a gallery picture's placement text names, as written, or
// empty for a picture without one (a saved preview cell, a foreign file).
QString namedPhoto(const QString& picturePath)
{
    try {
        const QImage picture = imaging::readImage(picturePath);
        return PlacementText::split(PlacementText::decode(HiddenText::read(picture))).photoPath;
    } catch (const Error&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The photo at `path` when it is a file inside the Photos folder (also
// below a sub-folder of it), as the photo list names it; empty for
// anything else. Links are resolved before judging where it lies.
QString photoInPhotos(const QString& photosFolder, const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo photo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // canonicalFilePath resolves links and is empty for a missing path, so a missing photo or
    // Photos folder yields empty.
    const QString photos = QFileInfo(photosFolder).canonicalFilePath();
    const QString real = photo.canonicalFilePath();
    // The added '/' keeps a sibling such as "/data/Photos2/x.jpg" from passing as inside
    // "/data/Photos".
    if (photos.isEmpty() || real.isEmpty() || !QFileInfo(real).isFile()
        || !real.startsWith(photos + QLatin1Char('/')))
        return {};
    // Rebuilt from the given Photos path plus the part below its canonical form. With Photos
    // canonical as "/data/Photos" and real "/data/Photos/a/b.jpg", the result is
    // cleanPath(photosFolder) + "/a/b.jpg", so names from different pictures compare equal.
    return QDir::cleanPath(photosFolder) + real.mid(photos.size());
}

// The photos in Photos named by the gallery pictures below `folder`,
// skipping the folder `except` and everything in it.
QSet<QString> photosNamedBelow(const QString& folder, const QString& except, const QString& photosFolder)
{
    QSet<QString> named;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // `except` is an absolute path; its contents are skipped by prefix with a trailing '/'.
        if (!except.isEmpty() && QFileInfo(path).absoluteFilePath().startsWith(except + QLatin1Char('/')))
            continue;
        if (!isGalleryPicture(it.fileInfo()))
            continue;
        const QString photo = photoInPhotos(photosFolder, namedPhoto(path));
        if (!photo.isEmpty())
            named.insert(photo);
    }
    return named;
}

// Gives the set a fixed order for listing.
QStringList sorted(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// Removes a file or link (never what a link leads to); true when it is gone.
bool removeEntry(const QString& path, QStringList& failures)
{
    // unlink removes a link itself, never its target. ENOENT counts as success because the entry
    // is already gone.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    failures.append(shownPath(path) + QStringLiteral(": ") + systemReason(errno));
    return false;
}

bool removeFolder(const QString& path, QStringList& failures)
{
    // rmdir removes only an empty folder, so a folder still holding a file that could not be
    // deleted fails here and is named in the failures.
    if (::rmdir(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    failures.append(shownPath(path) + QStringLiteral(": ") + systemReason(errno));
    return false;
}

} // namespace

ClientErasure ClientErasure::plan(const ContentPaths& paths, const QString& person)
{
    ClientErasure erasure;
    erasure.person = person;
    // A refused name or a missing folder returns an erasure with only `person` set; its empty
    // `folder` makes erase() do nothing.
    if (leavesGallery(person))
        return erasure;
    const QString folder = QDir::cleanPath(paths.personFolder(person));
    if (!QFileInfo(folder).isDir())
        return erasure;
    erasure.folder = folder;
    collect(folder, erasure.folderFiles, erasure.subfolders);

    const QString photosFolder = paths.photosFolder();
    QSet<QString> ours;
    for (const QString& file : std::as_const(erasure.folderFiles)) {
        if (!isGalleryPicture(QFileInfo(file)))
            continue;
        const QString photo = photoInPhotos(photosFolder, namedPhoto(file));
        if (!photo.isEmpty())
            ours.insert(photo);
    }
    // Other folders, which means every PNG in the gallery, are read only when this folder names a
    // photo at all.
    if (!ours.isEmpty()) {
        const QSet<QString> others =
            photosNamedBelow(paths.galleryFolder(), QFileInfo(folder).absoluteFilePath(), photosFolder);
        // Example: ours {a, b} and others {b, c} give photos [a] and keptPhotos [b].
        QSet<QString> kept = ours;
        kept.intersect(others);
        ours.subtract(others);
        erasure.photos = sorted(ours);
        erasure.keptPhotos = sorted(kept);
    }

    // `ours` now holds only the photos that go, so the previews go only when their source photo
    // goes; a source kept for another client keeps them.
    const QString source = photoInPhotos(photosFolder, previewSource(paths));
    if (!source.isEmpty() && ours.contains(source)) {
        const QDir previews(paths.previewFolder());
        for (const QString& name : previews.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = previews.filePath(name);
            // The record is held apart, so erase() removes it after the pictures and the count of
            // previews leaves it out.
            if (path == paths.previewSourceFile())
                erasure.previewRecord = path;
            else
                erasure.previews.append(path);
        }
    }
    return erasure;
}

ClientErasure::Report ClientErasure::erase(const ThumbnailCache& thumbnails) const
{
    Report report;
    // Nothing was planned.
    if (folder.isEmpty())
        return report;
    QStringList gone;
    const auto removeAll = [&](const QStringList& files, int& count) {
        for (const QString& file : files) {
            if (removeEntry(file, report.failures)) {
                ++count;
                gone.append(file);
            }
        }
    };
    // Files go first so the folders are empty when rmdir reaches them. A failed subfolder is
    // reported but does not stop the person folder's attempt.
    removeAll(folderFiles, report.folderFiles);
    for (const QString& subfolder : subfolders)
        removeFolder(subfolder, report.failures);
    report.folderRemoved = removeFolder(folder, report.failures);
    removeAll(photos, report.photos);
    removeAll(previews, report.previews);
    // The record is removed last; a failure is reported but counted nowhere.
    if (!previewRecord.isEmpty())
        removeEntry(previewRecord, report.failures);
    // Only paths actually removed are forgotten; folders are never in the list.
    thumbnails.forget(gone);
    return report;
}

} // namespace morvane
