#pragma once

#include "common/SafeFile.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

namespace morvane {

class Composition;
class ContentPaths;
class StagedFile;
class ThumbnailCache;

// One person folder of the gallery and its items: n.png, the gallery
// picture, and n.lyr, its layer file (pictures saved from the print
// preview have no layer file).
class GalleryFolder {
public:
    // The folder of `person` under the content's Gallery folder; an empty
    // name is no folder (isOpen() is false).
    GalleryFolder(const ContentPaths& paths, const QString& person);

    bool isOpen() const { return !m_person.isEmpty(); }
    const QString& person() const { return m_person; }
    // The folder's full path, without a trailing separator; empty when not open.
    const QString& path() const { return m_path; }

    // The first item number a save tries when the view lists `listedItems`
    // items: the count plus one, or, when that number belongs to an
    // existing item (after deletions in the middle), the next number whose
    // picture and layer file are both free. The save itself claims the
    // number and moves on when another program took it meanwhile.
    int nextItemNumber(int listedItems) const;
    QString picturePath(int number) const; // <folder>/<n>.png
    QString layerFilePath(int number) const; // <folder>/<n>.lyr

    // Writes `picture` as the next free item's PNG (no layer file, no
    // placement text) and returns its path. The print preview's cell save.
    QString savePicture(const QImage& picture, int listedItems) const;

    // Add to Gallery: the canvas's layers as n.lyr and `picture` (the
    // current layer's image) with `placementText` hidden in it as n.png.
    // Both files are written completely before either takes its name; the
    // layer file's name claims the number and the picture, which is what
    // lists the item, comes last. Returns the picture's path.
    //
    // Other programs may save into the same folder at the same moment, also
    // from another computer: a number is taken only by creating its file,
    // never by replacing one, so no item is lost or paired with another's.
    QString saveItem(const Composition& composition, const QImage& picture,
                     const QString& placementText, int listedItems) const;

    // Removes what cut-short saves left (temporary files, layer files
    // without their picture) once they are old enough not to belong to a
    // save still running elsewhere, or all of them with LeftoverAge::Any.
    void removeLeftovers(LeftoverAge age = LeftoverAge::OldEnough) const;

    // The gallery pictures: plain files ending in ".png" (letter case
    // ignored) in the folder's own order, not verified.
    QStringList pictureFiles() const;

    // The layer file beside a gallery picture: its name less the last four
    // characters, plus ".lyr".
    static QString layerFileFor(const QString& picturePath);

    // Deletes each picture and its layer file, and the thumbnails in
    // `thumbnails` of those that are gone; failures are ignored.
    static void deleteItems(const QStringList& picturePaths, const ThumbnailCache* thumbnails = nullptr);

    // The consultation sheets kept in the folder (consultation-*.pdf, letter
    // case ignored), sorted by name.
    QStringList consultationSheets() const;
    // Keeps a finished sheet as consultation-YYYY-MM-DD.pdf of `date`, or
    // with -2, -3 ... added when that name is taken: no file is replaced.
    // Returns the path.
    QString saveConsultationSheet(const QByteArray& pdf, QDate date) const;

    // Removes the folder itself, after the client's notes and consultation
    // sheets and every leftover of cut-short saves whatever its age; false
    // when it cannot (not empty, in use).
    bool removeFolder() const;

    enum class Creation { Created, AlreadyExists };
    // Creates the person folder `name` under the Gallery folder, one level:
    // a name with "/" needs every level but the last to exist. Throws
    // Error "Cannot create the folder <name>" when it cannot be created,
    // and for a name that would leave the Gallery folder (an absolute path
    // or a ".." level).
    static Creation create(const ContentPaths& paths, const QString& name);

private:
    bool itemExists(int number) const;
    void requireOpen() const;
    // Gives the staged picture a free number: the first from `firstNumber`
    // whose files are all free, taking `layers` (when there is one) as the
    // layer file first.
    QString placeItem(StagedFile& picture, StagedFile* layers, int firstNumber) const;

    QString m_person;
    QString m_path;
};

} // namespace morvane
