#include "gallery/GalleryFolder.h"

#include "common/Error.h"
#include "common/FileErrors.h"
#include "common/Folders.h"
#include "common/SafeFile.h"
#include "gallery/ClientNotes.h"
#include "gallery/HiddenText.h"
#include "gallery/LayerFile.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"
#include "library/ContentPaths.h"
#include "library/FolderListing.h"
#include "library/ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace morvane {

namespace {

// How far past the first free number a save looks before it gives up.
constexpr int kMaxClaims = 100000;

// With the system's reason when the system refused.
Error cannotCreate(const QString& name, int error = 0)
{
    QString text = QStringLiteral("Cannot create the folder ") + name;
    if (error != 0)
        text += QStringLiteral(". ") + systemReason(error);
    return Error(text);
}

bool leavesGallery(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return true;
    const QStringList levels = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'));
    return levels.contains(QStringLiteral(".."));
}

} // namespace

GalleryFolder::GalleryFolder(const ContentPaths& paths, const QString& person)
    : m_person(person), m_path(person.isEmpty() ? QString() : paths.personFolder(person))
{
}

QString GalleryFolder::picturePath(int number) const
{
    return joinPath(m_path, QString::number(number) + QStringLiteral(".png"));
}

QString GalleryFolder::layerFilePath(int number) const
{
    return joinPath(m_path, QString::number(number) + QStringLiteral(".lyr"));
}

bool GalleryFolder::itemExists(int number) const
{
    // A picture copied in from a system that ignores letter case (4.PNG)
    // counts as the item too.
    for (const QString& path : {picturePath(number), layerFilePath(number)}) {
        if (QFileInfo::exists(resolveIgnoringCase(path)))
            return true;
    }
    return false;
}

int GalleryFolder::nextItemNumber(int listedItems) const
{
    int number = qMax(0, listedItems) + 1;
    while (itemExists(number))
        ++number;
    return number;
}

void GalleryFolder::requireOpen() const
{
    if (!isOpen())
        throw Error(QStringLiteral("No person folder is open"));
}

QString GalleryFolder::placeItem(StagedFile& picture, StagedFile* layers, int firstNumber) const
{
    for (int number = firstNumber; number < firstNumber + kMaxClaims; ++number) {
        if (itemExists(number))
            continue;
        const QString layerPath = layerFilePath(number);
        const QString path = picturePath(number);
        if (layers && !layers->placeAs(layerPath))
            continue;
        try {
            // Another program may have given this number's picture name
            // to a picture of its own meanwhile.
            if (!QFileInfo::exists(resolveIgnoringCase(path)) && picture.placeAs(path)) {
                // A full item's save elsewhere may hold the number by its
                // layer file: a picture without its own layer file yields.
                if (layers || !QFileInfo::exists(resolveIgnoringCase(layerPath)))
                    return path;
                picture.withdraw(path);
            } else if (layers) {
                layers->withdraw(layerPath);
            }
        } catch (...) {
            // The layer file claimed above is ours; without our picture
            // beside it, it goes.
            if (layers && !picture.isPlaced())
                QFile::remove(layerPath);
            throw;
        }
    }
    throw unableToWrite(m_path, EEXIST);
}

QString GalleryFolder::savePicture(const QImage& picture, int listedItems) const
{
    requireOpen();
    removeLeftovers();
    const int number = nextItemNumber(listedItems);
    const QByteArray png = imaging::encodeImage(picture, imaging::ImageFormat::Png, {}, picturePath(number));
    // An error names the file the item was meant to be.
    StagedFile staged(m_path, png, picturePath(number));
    return placeItem(staged, nullptr, number);
}

QString GalleryFolder::saveItem(const Composition& composition, const QImage& picture,
                                const QString& placementText, int listedItems) const
{
    requireOpen();
    removeLeftovers();
    QImage marked = picture;
    HiddenText::write(marked, PlacementText::encode(placementText));
    const int number = nextItemNumber(listedItems);
    const QByteArray png = imaging::encodeImage(marked, imaging::ImageFormat::Png, {}, picturePath(number));
    const QByteArray layers = LayerFile::encode(composition);
    // The layer file is written last, so its age counts from just before
    // its claim (removeLeftovers() judges a layer file alone by its age).
    StagedFile stagedPicture(m_path, png, picturePath(number));
    StagedFile stagedLayers(m_path, layers, layerFilePath(number));
    return placeItem(stagedPicture, &stagedLayers, number);
}

void GalleryFolder::removeLeftovers(LeftoverAge age) const
{
    if (!isOpen())
        return;
    removeLeftoverTemporaries(m_path, age);
    for (const QString& name : listOrdinaryFiles(m_path, QStringLiteral("lyr"))) {
        const QString layerPath = joinPath(m_path, name);
        const QString picture = layerPath.left(layerPath.size() - 4) + QStringLiteral(".png");
        if (!QFileInfo::exists(resolveIgnoringCase(picture))
            && (age == LeftoverAge::Any || isOldEnoughToBeLeftOver(layerPath)))
            QFile::remove(layerPath);
    }
}

QStringList GalleryFolder::pictureFiles() const
{
    if (!isOpen())
        return {};
    removeLeftoverTemporaries(m_path);
    QStringList files;
    for (const QString& name : listOrdinaryFiles(m_path, QStringLiteral("png")))
        files.append(joinPath(m_path, name));
    return files;
}

QString GalleryFolder::layerFileFor(const QString& picturePath)
{
    return picturePath.left(picturePath.size() - 4) + QStringLiteral(".lyr");
}

void GalleryFolder::deleteItems(const QStringList& picturePaths, const ThumbnailCache* thumbnails)
{
    QStringList gone;
    for (const QString& picture : picturePaths) {
        for (const QString& file : {picture, layerFileFor(picture)}) {
            QFile::remove(file);
            if (!QFileInfo::exists(file))
                gone.append(file);
        }
    }
    if (thumbnails)
        thumbnails->forget(gone);
}

QStringList GalleryFolder::consultationSheets() const
{
    if (!isOpen())
        return {};
    QStringList sheets;
    for (const QString& name : listOrdinaryFiles(m_path, QStringLiteral("pdf"))) {
        if (name.startsWith(QStringLiteral("consultation-"), Qt::CaseInsensitive))
            sheets.append(joinPath(m_path, name));
    }
    sheets.sort(Qt::CaseInsensitive);
    return sheets;
}

QString GalleryFolder::saveConsultationSheet(const QByteArray& pdf, QDate date) const
{
    requireOpen();
    const QString stem = QStringLiteral("consultation-") + date.toString(QStringLiteral("yyyy-MM-dd"));
    StagedFile staged(m_path, pdf, stem + QStringLiteral(".pdf"));
    for (int copy = 1; copy < kMaxClaims; ++copy) {
        const QString name = copy == 1 ? stem : stem + QLatin1Char('-') + QString::number(copy);
        const QString path = joinPath(m_path, name + QStringLiteral(".pdf"));
        if (!QFileInfo::exists(resolveIgnoringCase(path)) && staged.placeAs(path))
            return path;
    }
    throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_path)));
}

bool GalleryFolder::removeFolder() const
{
    if (!isOpen())
        return false;
    QFile::remove(ClientNotes::filePath(m_path));
    for (const QString& sheet : consultationSheets())
        QFile::remove(sheet);
    // Whatever a save cut short left goes with the folder, however young:
    // a save still running into a folder being deleted is lost either way.
    removeLeftovers(LeftoverAge::Any);
    return QDir().rmdir(m_path);
}

GalleryFolder::Creation GalleryFolder::create(const ContentPaths& paths, const QString& name)
{
    if (leavesGallery(name))
        throw cannotCreate(name);
    const QString path = paths.personFolder(name);
    if (QFileInfo(path).isDir() || QFileInfo(resolveIgnoringCase(path)).isDir())
        return Creation::AlreadyExists;
    // One level only: the folders above it must be there already.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        throw cannotCreate(name, ENOENT);
    if (const int error = makeFolders(path))
        throw cannotCreate(name, error);
    return Creation::Created;
}

} // namespace morvane
