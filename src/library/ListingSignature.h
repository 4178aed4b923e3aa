#pragma once

#include <QSize>
#include <QStringList>

#include <vector>

namespace morvane {

// What a thumbnail list was filled from: its files as they stood on disk
// (name, size, modification and change times) and the box the thumbnails
// were made for. Filling a list again from an equal signature gives the
// same list, so the files need not be read again.
class ListingSignature {
public:
    ListingSignature() = default;
    ListingSignature(const QStringList& files, const QSize& box);

    bool operator==(const ListingSignature&) const = default;

    // The files `earlier` listed that this listing lacks and that are gone
    // from the disk: thumbnails they left show pictures no longer there.
    QStringList goneSince(const ListingSignature& earlier) const;

private:
    struct Entry {
        QString path;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> m_entries;
    QSize m_box;
};

} // namespace morvane
