// The thumbnail cache reading a cached PNG of arbitrary content: its text
// keys are read and compared with the file, and a match is decoded. The
// photo it stands for has a fixed path, size and time, so seeds made for
// it reach the decoder. What it returns is no image or one within the
// decoders' limits.
#include "imaging/ImageLimits.h"
#include "library/ThumbnailCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kFolder = QStringLiteral("/tmp/morvane-fuzz-thumbnailcache");

// The photo of the seeds: file:///tmp/morvane-fuzz-thumbnailcache/photo.jpg,
// 5 bytes, modified at 1577836800 (2020-01-01 00:00:00 UTC).
QFileInfo photo()
{
    const QString path = kFolder + QStringLiteral("/photo.jpg");
    QDir().mkpath(kFolder);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("photo") != 5)
        std::abort();
    if (!file.setFileTime(QDateTime::fromSecsSinceEpoch(1577836800), QFileDevice::FileModificationTime))
        std::abort();
    file.close();
    return QFileInfo(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane;
    static const QFileInfo file = photo();
    static const ThumbnailCache cache(kFolder + QStringLiteral("/thumbnails"));
    static const QString cached = cache.pathFor(file, 128);
    static const bool folderMade = QDir().mkpath(QFileInfo(cached).path());
    if (!folderMade)
        std::abort();
    {
        QFile out(cached);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const QImage found = cache.find(file, 128);
    if (!found.isNull() && !imaging::imageSizeAllowed(found.width(), found.height()))
        std::abort();
    return 0;
}
