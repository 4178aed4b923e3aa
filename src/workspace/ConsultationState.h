#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace morvane {

// The photo on the canvas as it was read.
struct CurrentPhoto {
    // The file the photo came from. Before the first photo it is the
    // placeholder every earlier version wrote into a gallery item saved
    // without one, so such items read back the same.
    QString path = QStringLiteral("LbFN");
    QSize sourceSize;    // the whole picture's size, upright
    int orientation = 1; // the Exif orientation applied to it
};

// What Save is for: Save As to any picture file, or the next item of the
// open person folder (Add to Gallery, the print preview's gallery save).
enum class SavePurpose { PictureFile, GalleryItem };

// Where the consultation in progress stands: the photo on the canvas, the
// hairstyles listed for the current style group and hair type with the one
// picked among them, the open person folder with the number of items it
// lists, and what the next Save is for. The pages write it as they change
// and the operations read it; no widget is asked for any of it.
class ConsultationState {
public:
    const CurrentPhoto& photo() const { return m_photo; }
    // A new photo was read for the canvas.
    void photoRead(const QString& path, QSize sourceSize, int orientation);
    // A picture without a file (pasted, a gallery item reopened as a photo)
    // took the canvas: the photo keeps its name, as it always has.
    void pictureTaken(QSize sourceSize);
    // The photo left the canvas (its client was forgotten): as before the first.
    void photoForgotten() { m_photo = CurrentPhoto{}; }
    // A composition put back from a gallery item names its photo file.
    void setPhotoPath(const QString& path) { m_photo.path = path; }

    // The hairstyle files listed, in their listed order.
    const QStringList& hairstyles() const { return m_hairstyles; }
    // A new list: nothing is picked in it.
    void setHairstyles(const QStringList& paths);
    // The index of the hairstyle picked (selected) in the list, or -1.
    int pickedHairstyle() const { return m_pick; }
    void setPickedHairstyle(int index);

    // The open person folder's name, empty when none is open.
    const QString& openPerson() const { return m_person; }
    void setOpenPerson(const QString& person) { m_person = person; }
    // How many items the gallery lists of the open person folder; a save
    // tries the number after it first.
    int listedItems() const { return m_listedItems; }
    void setListedItems(int count) { m_listedItems = count; }

    SavePurpose savePurpose() const { return m_savePurpose; }
    void setSavePurpose(SavePurpose purpose) { m_savePurpose = purpose; }

private:
    CurrentPhoto m_photo;
    QStringList m_hairstyles;
    int m_pick = -1;
    QString m_person;
    int m_listedItems = 0;
    SavePurpose m_savePurpose = SavePurpose::PictureFile;
};

} // namespace morvane
