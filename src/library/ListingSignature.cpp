#include "library/ListingSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace morvane {

namespace {

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

ListingSignature::ListingSignature(const QStringList& files, const QSize& box) : m_box(box)
{
    m_entries.reserve(files.size());
    for (const QString& path : files) {
        Entry entry{path};
        struct stat status {};
        // Nanosecond times: a file rewritten within the same millisecond
        // still differs. A file replaced by another of the same size and
        // time has a new change time.
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            entry.size = status.st_size;
            entry.modified = nanoseconds(status.st_mtim);
            entry.changed = nanoseconds(status.st_ctim);
        }
        m_entries.push_back(std::move(entry));
    }
}

QStringList ListingSignature::goneSince(const ListingSignature& earlier) const
{
    QSet<QString> listed;
    listed.reserve(qsizetype(m_entries.size()));
    for (const Entry& entry : m_entries)
        listed.insert(entry.path);
    // Only the names that left the listing are looked up on the disk; a
    // file merely left out (now unreadable) is still there.
    QStringList gone;
    for (const Entry& entry : earlier.m_entries) {
        if (!listed.contains(entry.path) && !QFileInfo::exists(entry.path))
            gone.append(entry.path);
    }
    return gone;
}

} // namespace morvane
