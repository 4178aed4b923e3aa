#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace morvane {

class ThumbnailCache;

struct LoadedThumbnail {
    QString path;
    QImage image; // null when the file could not be decoded
};

struct ThumbnailRequest {
    // Each thumbnail comes back fitted into this box (in device pixels), as
    // the view shows it, so nothing larger is kept. An empty box keeps the
    // decoded size: JPEGs at a reduced DCT scale at least `minSide` long.
    QSize box;
    int minSide = 0;
    // Thumbnails are taken from and added to this cache; null: none.
    const ThumbnailCache* cache = nullptr;
    // Runs in the worker before anything else; a file it refuses, or whose
    // check throws, is dropped.
    std::function<bool(const QString&)> keep;
    int threads = 0; // 0: one per core
    // Called on the calling thread now and then with the number of files
    // done so far and the number of files.
    std::function<void(int done, int total)> progress;
};

// How many of the files have no thumbnail in the request's cache that
// could serve them (all of them without a cache); looks only at names.
int countUncached(const QStringList& paths, const ThumbnailRequest& request);

// Makes the thumbnails of the files, spread over the request's threads while
// the caller waits. A JPEG's thumbnail is the one its camera embedded when
// that is large enough, else the picture decoded at a reduced scale, turned
// as its Exif orientation says. The result keeps the order of `paths`;
// failures never throw.
std::vector<LoadedThumbnail> loadThumbnails(const QStringList& paths, const ThumbnailRequest& request);

// The same with no box and no cache: JPEGs at a reduced DCT scale whose
// longer side is at least `minSide`.
std::vector<LoadedThumbnail> loadThumbnails(const QStringList& paths, int minSide, int threads = 0,
                                            const std::function<bool(const QString&)>& keep = {});

} // namespace morvane
