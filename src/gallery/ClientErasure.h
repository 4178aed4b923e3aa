#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

class ContentPaths;
class ThumbnailCache;

// Everything the program keeps of one client, found before anything is
// deleted so the user can be told what goes: the person folder with all it
// holds (items, layer files and any other file), the photos in the Photos
// folder that its items name in their placement text and that no other
// person folder's item names, and the preview pictures made from those
// photos. Nothing outside the content tree is ever part of it: a photo
// path that leads out of the Photos folder is left alone, and links inside
// the person folder go as links, their targets untouched.
struct ClientErasure {
    QString person;
    QString folder;           // the person folder
    QStringList folderFiles;  // every file and link below it
    QStringList subfolders;   // every folder below it, deepest first
    QStringList photos;       // photos only this client's items name
    QStringList keptPhotos;   // photos another person folder's item names too
    QStringList previews;     // preview pictures made from one of `photos`
    QString previewRecord;    // the record naming that photo, which goes with them

    // Finds what forgetting `person` removes. Reads every gallery picture
    // of the content tree for its placement text.
    static ClientErasure plan(const ContentPaths& paths, const QString& person);

    struct Report {
        int folderFiles = 0;   // files and links of the person folder removed
        int photos = 0;
        int previews = 0;
        bool folderRemoved = false;
        QStringList failures;  // one line per file or folder left: its path and the reason
    };

    // Deletes what plan() found, and every thumbnail of it in `thumbnails`.
    // Goes on past a file it cannot delete and names each one left.
    Report erase(const ThumbnailCache& thumbnails) const;
};

} // namespace morvane
