/*
 * Renders the preview pictures of the photo with a hair layer over it, writes them, and manages
 * the folder they go into. renderPreviewPicture() composes one picture and writePreviewPicture()
 * stores it as PNG. The hairstyle run and the colour series both drive these through
 * runInParallel, which spreads indexes over a private thread pool and waits for all of them. Each
 * worker writes only its own slot of a failures vector, so errors need no lock and are reported in
 * index order afterwards; only the hairstyle run takes a mutex, for its highest-number result.
 * recordPreviewSource(), previewSource() and clearPreviewFolder() handle the folder around a run.
 */
#include "previews/PreviewRender.h"

#include "colour/OwnHairColour.h"

#include "canvas/LayerMerge.h"
#include "colour/Recolour.h"
#include "common/Error.h"
#include "common/Folders.h"
#include "common/SafeFile.h"
#include "facefit/HairFitter.h"
#include "imaging/ImageIO.h"
#include "imaging/ImageOps.h"
#include "imaging/PngCodec.h"
#include "imaging/Resample.h"
#include "library/ContentPaths.h"
#include "library/ThumbnailCache.h"
#include "previews/ColourSeries.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <algorithm>
#include <exception>
#include <functional>

namespace morvane {

namespace {

// Scratch pictures, replaced by every run: stored without compression
// (zlib level 0) they write about eighteen times faster than with libpng's
// defaults and a run of thirty takes 0.9 s instead of 1.5 s, for files about
// 2.3 times as large. Pictures kept from them (cell saves into a gallery) are
// encoded again with the defaults.
const imaging::PngOptions kScratchPng{0, true, false};

// True when no pixel has alpha below 255. The scan reads each row as QRgb values, which holds for
// the Format_ARGB32 images that writePreviewPicture passes in; an image without an alpha channel
// counts as opaque at once.
bool fullyOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Turns a caught exception into text: the message of an Error, or else what() of a std::exception
// decoded in the local 8-bit encoding. An exception of any other type leaves this function.
QString errorText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

// Runs job(i) for i in [0, count) on `threads` threads and waits for all.
template <typename Job>
void runInParallel(int count, int threads, Job job)
{
    std::vector<int> indexes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[static_cast<size_t>(i)] = i;
    // The pool is local to the call and has at least one thread even when threads is 0 or less.
    // blockingMap returns only after every index has run, and with count 0 no job runs.
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, threads));
    QtConcurrent::blockingMap(&pool, indexes, [&job](int i) { job(i); });
}

} // namespace

QImage renderPreviewPicture(const Layer& photo, const Layer& hair)
{
    // The usual case: the hair lies within the photo. The picture is then the
    // photo with the hair over it, opaque, already as wide as the photo and
    // with nothing to trim, so it is painted straight onto a copy of the photo.
    const QRect photoRect = photo.shownRect();
    // The fast path needs the hair's covered rectangle to lie inside the photo's shown rectangle,
    // and the photo to be shown at its own pixel size, so that one canvas pixel is one picture
    // pixel.
    if (photoRect.contains(hair.coveredRect()) && photo.image.size() == photo.shownSize()) {
        QImage picture = photo.image.convertToFormat(QImage::Format_RGB32);
        const QImage hairImage = hair.image.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&picture);
        // Moves the origin by minus the photo's position, so a point drawn at the photo's position
        // lands at the picture's top-left corner.
        painter.translate(-photo.position);
        // Here the hair is resampled smoothly, with Lanczos3, to its shown size, unlike the
        // nearest-neighbour scaling of the general path below.
        drawShownLayer(painter, hair, imaging::resampleLanczos3(hairImage, hair.shownSize()));
        painter.end();
        return picture;
    }

    // General path: a temporary composition holding just these two layers is merged.
    Composition composition;
    composition.photo() = photo;
    composition.addHairLayer();
    composition.hair() = hair;
    QImage merged = mergeLayers(composition);
    if (merged.isNull())
        return {};

    const int width = photo.shownSize().width();
    // Scales the merge to the photo's shown width and keeps the aspect ratio. For example, a 1200
    // x 900 merge and an 800-wide photo give 900 * 800 / 1200 = 600 rows. At least one row is
    // kept, and a width of 0 skips the scaling.
    if (width > 0 && merged.width() != width) {
        const double height = double(merged.height()) * width / merged.width();
        const QSize target(width, qMax(1, int(std::lround(height))));
        merged = imaging::resampleNearest(merged, target);
    }
    // Trims to the bounds of the pixels that are not fully transparent. A wholly transparent merge
    // gives a null picture, and when the bounds cover the whole merge no copy is made.
    const QRect bounds = imaging::opaqueBounds(merged);
    if (bounds.isEmpty())
        return {};
    return bounds == merged.rect() ? merged : merged.copy(bounds);
}

void writePreviewPicture(const QString& path, QImage picture)
{
    // A null picture is refused with an Error naming the path, which the parallel runs record as a
    // failure.
    if (picture.isNull())
        throw Error(QStringLiteral("There is no picture to write to %1").arg(path));
    // Only Format_ARGB32 is tested, so pictures in other formats are encoded as they are; the
    // reinterpreted picture is written without an alpha channel.
    if (picture.format() == QImage::Format_ARGB32 && fullyOpaque(picture))
        picture.reinterpretAsFormat(QImage::Format_RGB32); // same bytes, alpha all 255
    writeFileAtomically(path, imaging::encodePng(picture, kScratchPng, path));
}

void recordPreviewSource(const ContentPaths& paths, const QString& photoPath)
{
    // Nothing is recorded when the photo path is empty or when makeFolders returns anything but 0.
    if (photoPath.isEmpty() || makeFolders(paths.previewFolder()) != 0)
        return;
    try {
        writeFileAtomically(paths.previewSourceFile(), photoPath.toUtf8());
    } catch (const Error&) {
        // The pictures themselves will say what is wrong with the folder.
    }
}

QString previewSource(const ContentPaths& paths)
{
    QFile file(paths.previewSourceFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read and decoded as UTF-8; a file that cannot be opened gives an empty
    // string.
    return QString::fromUtf8(file.read(64 * 1024));
}

void clearPreviewFolder(const ContentPaths& paths, const ThumbnailCache* thumbnails)
{
    const QDir folder(paths.previewFolder());
    // Hidden and system files are included, and QDir::Files leaves sub-folders out.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList removed;
    for (const QString& name : names) {
        // Only files that were actually removed are passed on, so the cache keeps the thumbnails
        // of files still on disk.
        if (QFile::remove(folder.filePath(name)))
            removed.append(folder.filePath(name));
    }
    if (thumbnails)
        thumbnails->forget(removed);
}

HairstylePreviews renderHairstylePreviews(const ContentPaths& paths, const QString& styleGroup,
                                          const QString& hairType, int count,
                                          const Composition& composition, int threads,
                                          const std::optional<CanvasFace>& fitFace)
{
    HairstylePreviews result;
    // For a count of 0 or less, or without a hair layer, nothing is rendered and no folder is
    // made.
    if (count <= 0 || !composition.hasHairLayer())
        return result;
    // These copies are taken before the threads start; the workers only read them and the const
    // composition.
    const Layer photo = composition.photo();
    const Layer hairTemplate = composition.hair();
    makeFolders(paths.previewFolder()); // a folder removed by hand is made again

    QMutex mutex;
    std::vector<QString> failures(static_cast<size_t>(count));
    runInParallel(count, threads, [&](int index) {
        // Index 0 renders hairstyle 1 into preview file 1.
        const int number = index + 1;
        try {
            const QString file =
                resolveIgnoringCase(paths.hairstyleFile(styleGroup, hairType, number));
            QImage hairstyle = imaging::readImage(file);
            if (hairstyle.format() != QImage::Format_ARGB32)
                hairstyle = hairstyle.convertToFormat(QImage::Format_ARGB32);
            // Each worker copies the hair template, so the user's position and angle apply unless
            // a fit replaces them.
            Layer hair = hairTemplate;
            hair.image = hairstyle;
            const QSize shown = composition.shownSizeForHairstyle(hairstyle.size());
            hair.shownWidth = shown.width();
            hair.shownHeight = shown.height();
            if (fitFace) {
                // Where the fitter gives no placement, the hairstyle keeps the template's position
                // and the size worked out from its ratios.
                if (const auto placement =
                        HairFitter::placementFor(*fitFace, file, hairstyle, false, paths.root())) {
                    hair.position = placement->position;
                    hair.shownWidth = placement->shownSize.width();
                    hair.shownHeight = placement->shownSize.height();
                    hair.angle = placement->angle;
                }
            }
            writePreviewPicture(paths.previewFile(number), renderPreviewPicture(photo, hair));

            // Workers finish in any order, so the highest number is kept by comparing under the
            // lock, not by taking whichever finishes last.
            const QMutexLocker lock(&mutex);
            if (number > result.lastNumber) {
                result.lastNumber = number;
                result.lastHairstyle = hairstyle;
            }
        } catch (...) {
            // Each index writes only its own slot, so no lock is needed, and the slots keep number
            // order for the list of failures.
            failures[static_cast<size_t>(index)] = QStringLiteral("Hairstyle %1 left out: %2")
                                                       .arg(number)
                                                       .arg(errorText(std::current_exception()));
        }
    });
    for (const QString& failure : failures) {
        if (!failure.isEmpty())
            result.failures.append(failure);
    }
    return result;
}

namespace {

// Writes preview pictures 1 ... count, picture(k) the (k + 1)th, on `threads`
// threads; throws the first failure once all are done.
void writePreviewSeries(const ContentPaths& paths, int count, int threads,
                        const std::function<QImage(int)>& picture)
{
    makeFolders(paths.previewFolder());
    // Sized with max(count, 0), so a negative count gives an empty vector.
    std::vector<std::exception_ptr> failures(size_t(std::max(count, 0)));
    runInParallel(count, threads, [&](int index) {
        try {
            writePreviewPicture(paths.previewFile(index + 1), picture(index));
        } catch (...) {
            failures[static_cast<size_t>(index)] = std::current_exception();
        }
    });
    // Every picture is attempted first; only then is the lowest-index failure rethrown, and any
    // later ones are dropped.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace

void renderPreviewSeries(const ContentPaths& paths, const Layer& photo,
                         const std::vector<Layer>& hairs, int threads)
{
    // Picture k + 1 is hairs[k] over the same photo layer.
    writePreviewSeries(paths, int(hairs.size()), threads, [&](int index) {
        return renderPreviewPicture(photo, hairs[static_cast<size_t>(index)]);
    });
}

void renderColourPreviews(const ContentPaths& paths, Composition& composition, ColourMode mode,
                          int threads)
{
    if (!composition.hasHairLayer())
        return;
    composition.setCurrentLayer(Composition::kHairLayer); // colour goes to the current layer
    std::vector<Layer> hairs;
    hairs.reserve(kColourPreviewSeries.size());
    // Recolouring changes the composition, so it runs one colour at a time on the calling thread
    // and copies the hair layer after each; only the rendering and writing run in parallel.
    for (const ColourValue colour : kColourPreviewSeries) {
        ApplyResultColour(composition, colour, kColourPreviewLevel, nullptr, mode);
        hairs.push_back(composition.hair());
    }
    renderPreviewSeries(paths, composition.photo(), hairs, threads);
}

QImage renderOwnHairColourPreviews(const ContentPaths& paths, const Composition& composition,
                                   const QImage& photo, const QImage& hairMask, ColourMode mode,
                                   int threads)
{
    if (!composition.hasHairLayer())
        return {};
    // There is one copy of the photo layer per colour. Each worker changes only its own copy, so
    // the hair layer is only read.
    std::vector<Layer> photos(kColourPreviewSeries.size(), composition.photo());
    writePreviewSeries(paths, int(photos.size()), threads, [&](int index) {
        Layer& coloured = photos[static_cast<size_t>(index)];
        coloured.image = colourOwnHair(photo, hairMask, kColourPreviewSeries[size_t(index)],
                                       kColourPreviewLevel, mode);
        return renderPreviewPicture(coloured, composition.hair());
    });
    // Reached only when every picture was written; the last entry holds the series' last colour.
    return photos.back().image;
}

} // namespace morvane
