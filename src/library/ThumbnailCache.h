#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QFileInfo;

namespace morvane {

// The thumbnail cache shared with the desktop's file managers: PNGs named by
// the MD5 of the file's URI under <root>/normal, large, x-large and xx-large
// (128, 256, 512 and 1024 pixels), each carrying the URI and the file's
// modification time (and size) it was made from. A thumbnail is trusted only
// while those still match the file. Safe to use from several threads.
class ThumbnailCache {
public:
    // `root` is the "thumbnails" folder; an empty root disables the cache.
    explicit ThumbnailCache(QString root);

    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails.
    static QString userCacheRoot();

    // The flavour's edge for thumbnails shown `side` pixels long (0: none fits).
    static int flavourSide(int side);

    const QString& root() const { return m_root; }

    // A thumbnail of `file` still matching it, from the smallest flavour
    // that covers `side` or a larger one; null when there is none. A
    // damaged cached PNG counts as none.
    QImage find(const QFileInfo& file, int side) const;

    // Whether some flavour that covers `side` has a thumbnail file for
    // `file`; whether it still matches the file is not checked.
    bool mayHold(const QFileInfo& file, int side) const;

    // Stores `picture` (the whole picture, at any size not below the
    // flavour's) as the thumbnail of `file` for thumbnails `side` long.
    // Returns false when the cache cannot be written; nothing is reported.
    bool store(const QFileInfo& file, int side, const QImage& picture) const;

    // The cache file for `file` in the flavour covering `side`.
    QString pathFor(const QFileInfo& file, int side) const;

    // Removes every thumbnail of the files (which may be gone already) from
    // every flavour, and every program's record of a failed thumbnail
    // (fail/<program>/), so no picture of a deleted or replaced file stays
    // behind. Failures are ignored.
    void forget(const QStringList& files) const;
    void forget(const QString& file) const { forget(QStringList{file}); }

private:
    QString m_root;
};

} // namespace morvane
