#include "library/ThumbnailLoader.h"

#include "common/Error.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/HeifCodec.h"
#include "imaging/ImageIO.h"
#include "imaging/JpegCodec.h"
#include "library/ThumbnailCache.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>

namespace morvane {

namespace {

// The Exif block lies within the first 64 KiB after the file's own start.
constexpr qint64 kExifHeadBytes = 66 * 1024;

QImage fitted(const QImage& image, const QSize& box)
{
    if (box.isEmpty() || image.isNull())
        return image;
    const QSize target = image.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
}

// Many cameras fill a 4:3 thumbnail of a 3:2 picture with bars above and
// below; only the middle part that holds the picture is kept.
QImage croppedToAspect(const QImage& image, const QSize& picture)
{
    const double aspect = double(picture.width()) / picture.height();
    const int height = int(std::lround(image.width() / aspect));
    if (height < image.height() - 1)
        return image.copy(0, (image.height() - height) / 2, image.width(), height);
    const int width = int(std::lround(image.height() * aspect));
    if (width < image.width() - 1)
        return image.copy((image.width() - width) / 2, 0, width, image.height());
    return image;
}

// The camera's own thumbnail when it is at least `side` long; null otherwise.
QImage embeddedThumbnail(const QByteArray& head, const QString& path, int side, int orientation,
                         const QByteArray& thumbnail)
{
    if (thumbnail.isEmpty())
        return {};
    try {
        const QSize picture = imaging::jpegSize(head, path);
        if (picture.isEmpty())
            return {};
        QImage image = croppedToAspect(imaging::decodeJpeg(thumbnail, path), picture);
        if (qMax(image.width(), image.height()) < side)
            return {};
        return imaging::orientedForViewing(image, orientation);
    } catch (const Error&) {
        return {}; // a damaged thumbnail: the picture itself is decoded
    }
}

QImage decodeJpegThumbnail(const QString& path, int side, int decodeSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return imaging::readImage(path); // reports the reason
    const QByteArray head = file.read(kExifHeadBytes);
    file.close();
    const imaging::ExifPreview exif = imaging::readExifPreview(head);
    QImage image = embeddedThumbnail(head, path, side, exif.orientation, exif.thumbnail);
    if (!image.isNull())
        return image;
    imaging::ReadOptions options;
    options.minSide = decodeSide;
    options.partial = true;
    return imaging::orientedForViewing(imaging::readImage(path, options), exif.orientation);
}

// A phone's HEIC carries its own small picture; the whole one is decoded
// only when it has none large enough.
QImage decodeHeifListPicture(const QString& path, int side)
{
    const QByteArray data = imaging::readImageFileContent(path);
    QImage image = imaging::decodeHeifThumbnail(data, path, side);
    return image.isNull() ? imaging::decodeImage(data, imaging::ImageFormat::Heif, path) : image;
}

int thumbnailSide(const ThumbnailRequest& request)
{
    return request.box.isEmpty() ? request.minSide : qMax(request.box.width(), request.box.height());
}

QImage makeThumbnail(const QString& path, const ThumbnailRequest& request)
{
    const int side = thumbnailSide(request);
    const QFileInfo info(path);
    if (request.cache) {
        const QImage cached = request.cache->find(info, side);
        if (!cached.isNull())
            return fitted(cached, request.box);
    }
    // A thumbnail may show what could be read of a damaged file.
    imaging::ReadOptions options;
    options.partial = true;
    QImage picture;
    if (request.box.isEmpty() && !request.cache) {
        options.minSide = side;
        picture = imaging::readImage(path, options);
    } else if (imaging::formatForPath(path) == imaging::ImageFormat::Jpeg) {
        picture = decodeJpegThumbnail(path, side, qMax(side, ThumbnailCache::flavourSide(side)));
    } else if (imaging::formatForPath(path) == imaging::ImageFormat::Heif) {
        picture = decodeHeifListPicture(path, side);
    } else {
        picture = imaging::readImage(path, options);
    }
    if (request.cache)
        request.cache->store(info, side, picture);
    return fitted(picture, request.box);
}

// Runs on a worker thread, where an escaping exception ends the program.
// A file whose check fails (it may read a whole file into memory) is
// dropped; one that cannot be decoded keeps its place with a null image.
std::optional<LoadedThumbnail> loadOne(const QString& path, const ThumbnailRequest& request)
{
    try {
        if (request.keep && !request.keep(path))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    LoadedThumbnail result{path, {}};
    try {
        result.image = makeThumbnail(path, request);
    } catch (const std::exception&) {
    }
    return result;
}

// Joins every worker on the way out, also when the calling thread's share
// of the work throws.
class Workers {
public:
    ~Workers()
    {
        for (std::thread& worker : m_threads)
            worker.join();
    }

    // Starts up to `count` threads running `work`; a thread the system
    // refuses only leaves more of the work to the others.
    template <typename Work>
    void start(int count, const Work& work)
    {
        try {
            m_threads.reserve(std::size_t(count));
            for (int t = 0; t < count; ++t)
                m_threads.emplace_back(work, false);
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    }

private:
    std::vector<std::thread> m_threads;
};

} // namespace

std::vector<LoadedThumbnail> loadThumbnails(const QStringList& paths, const ThumbnailRequest& request)
{
    const int count = static_cast<int>(paths.size());
    std::vector<std::optional<LoadedThumbnail>> results(count);
    int threads = request.threads > 0 ? request.threads : qMax(1, QThread::idealThreadCount());
    threads = qMin(threads, qMax(1, count));

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    auto work = [&](bool reporting) {
        for (int i = next++; i < count; i = next++) {
            results[i] = loadOne(paths[i], request);
            const int finished = ++done;
            if (reporting && request.progress)
                request.progress(finished, count);
        }
    };
    {
        Workers workers;
        workers.start(threads - 1, work);
        work(true);
    }
    if (request.progress && count > 0)
        request.progress(count, count);

    std::vector<LoadedThumbnail> loaded;
    loaded.reserve(count);
    for (auto& result : results) {
        if (result)
            loaded.push_back(std::move(*result));
    }
    return loaded;
}

int countUncached(const QStringList& paths, const ThumbnailRequest& request)
{
    if (!request.cache)
        return int(paths.size());
    const int side = thumbnailSide(request);
    int uncached = 0;
    for (const QString& path : paths) {
        if (!request.cache->mayHold(QFileInfo(path), side))
            ++uncached;
    }
    return uncached;
}

std::vector<LoadedThumbnail> loadThumbnails(const QStringList& paths, int minSide, int threads,
                                            const std::function<bool(const QString&)>& keep)
{
    ThumbnailRequest request;
    request.minSide = minSide;
    request.threads = threads;
    request.keep = keep;
    return loadThumbnails(paths, request);
}

} // namespace morvane
