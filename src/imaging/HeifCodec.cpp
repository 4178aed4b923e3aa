/*
 * Decodes HEIC, HEIF and AVIF files through libheif. The library is initialised once, openContext
 * parses the file's boxes from memory, and primaryHandle picks the main picture. decodeHandle
 * turns a handle into 8-bit interleaved RGB or RGBA and converts it to Qt's 32-bit formats. Each
 * libheif object is held in a unique_ptr with a matching deleter, so a throw at any step releases
 * what was allocated so far. Library errors become readError exceptions through check and
 * reasonOf, and the thumbnail path turns them into a null image instead.
 */
#include "imaging/HeifCodec.h"

#include "imaging/CodecErrors.h"
#include "imaging/ImageLimits.h"

#include <libheif/heif.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace morvane::imaging {

namespace {

// Deleters that hand each libheif object to its own free or release call, for use with unique_ptr.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Picture = std::unique_ptr<heif_image, ImageRelease>;

// The function-local static makes heif_init run on the first call only, and concurrent first
// callers wait for it to finish.
void initialiseOnce()
{
    // Reference counted by the library; the program keeps it for its lifetime.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

QString reasonOf(const heif_error& error)
{
    // Unsupported files and features keep the library's message in the reason; memory failures get
    // a fixed text.
    switch (error.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
        return QStringLiteral("the HEIF picture uses a feature that cannot be read (%1)")
            .arg(QString::fromUtf8(error.message));
    case heif_error_Memory_allocation_error:
        return QStringLiteral("not enough memory for the image");
    default: break;
    }
    const QString detail = QString::fromUtf8(error.message ? error.message : "");
    // Other codes are told apart by message text. Wording about reading past the end is reported
    // as truncation, and anything else as damage, with the message appended when there is one.
    if (detail.contains(QLatin1String("end of"), Qt::CaseInsensitive)
        || detail.contains(QLatin1String("outside of file"), Qt::CaseInsensitive))
        return QStringLiteral("the file is truncated");
    return detail.isEmpty() ? QStringLiteral("the HEIF data is damaged")
                            : QStringLiteral("the HEIF data is damaged (%1)").arg(detail);
}

void check(const heif_error& error, const QString& name)
{
    if (error.code != heif_error_Ok)
        throw readError(name, reasonOf(error));
}

// The file's boxes, read in place: `data` must outlive the context.
Context openContext(const QByteArray& data, const QString& name)
{
    initialiseOnce();
    if (data.isEmpty())
        throw readError(name, QStringLiteral("the file is empty"));
    Context context(heif_context_alloc());
    if (!context)
        throw readError(name, QStringLiteral("not enough memory for the image"));
    // libheif rejects pictures beyond the limit set here while it reads the file.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxImageSide);
    // Every caller keeps data as a parameter and the context as a local, so the borrowed buffer
    // outlives the context.
    check(heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                     size_t(data.size()), nullptr),
          name);
    return context;
}

Handle primaryHandle(heif_context* context, const QString& name)
{
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(context, &handle), name);
    return Handle(handle);
}

QSize shownSize(const heif_image_handle* handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

// Decodes one picture of the file with its transformations applied.
QImage decodeHandle(const heif_image_handle* handle, const QString& name)
{
    // The size is checked from the handle before decoding, so a picture over the limits is refused
    // before its pixels are allocated.
    const QSize size = shownSize(handle);
    if (!imageSizeAllowed(size.width(), size.height()))
        throw readError(name, tooLargeReason(size.width(), size.height()));
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    // Deeper pictures are reduced to 8 bits per channel, so the interleaved plane matches the
    // RGB888 and RGBA8888 views below.
    options->convert_hdr_to_8bit = 1;
    heif_image* raw = nullptr;
    const heif_error decoded =
        heif_decode_image(handle, &raw, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get());
    // A failed decode may still hand out a picture; it is released either way.
    const Picture picture(raw);
    check(decoded, name);
    if (!raw)
        throw readError(name, QStringLiteral("the HEIF data is damaged"));
    // The decoded plane is measured again, because the view is built from these values; it must
    // pass the same limits.
    const int width = heif_image_get_width(raw, heif_channel_interleaved);
    const int height = heif_image_get_height(raw, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0 || !imageSizeAllowed(width, height))
        throw readError(name, QStringLiteral("the HEIF data is damaged"));
    // view wraps libheif's pixels without copying. Converting to a different format builds a new
    // image that owns its data before picture releases the plane on return. The target format must
    // stay different from the view's format, or the result would share a buffer that is freed
    // here.
    const QImage view(pixels, width, height, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage image = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw readError(name, QStringLiteral("not enough memory for the image"));
    return image;
}

// The largest thumbnail of `primary`, or none.
Handle largestThumbnail(const heif_image_handle* primary)
{
    // A primary picture without thumbnails gives an empty handle.
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    // Only the ids the library actually listed are visited, which may be fewer than count.
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    qint64 bestArea = 0;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* thumbnail = nullptr;
        // A thumbnail that cannot be opened is skipped rather than failing the search.
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumbnail).code != heif_error_Ok)
            continue;
        Handle candidate(thumbnail);
        const QSize size = shownSize(thumbnail);
        const qint64 area = qint64(size.width()) * size.height();
        // Only a strictly larger area replaces the best, so among equal sizes the first listed
        // wins and a zero-area thumbnail is never chosen. A losing candidate is released at the
        // end of its iteration.
        if (area > bestArea) {
            bestArea = area;
            best = std::move(candidate);
        }
    }
    return best;
}

// A thumbnail turned otherwise than its picture, or cut to another shape,
// would make the list disagree with the canvas.
bool shapedAlike(QSize thumbnail, QSize picture)
{
    // An empty size on either side never matches.
    if (thumbnail.isEmpty() || picture.isEmpty())
        return false;
    const double a = double(thumbnail.width()) / thumbnail.height();
    const double b = double(picture.width()) / picture.height();
    // The width-to-height ratios must agree within 5% of the picture's ratio. Example: for a
    // 4032x3024 picture (1.333), the allowed gap is 0.067, so a 320x240 thumbnail matches while a
    // 240x320 one (0.75) fails.
    return qAbs(a - b) <= 0.05 * b;
}

} // namespace

bool isHeifContent(const QByteArray& head)
{
    // An ISO media file opens with a box whose type, after its 4-byte size, is ftyp; other data is
    // rejected without asking libheif.
    if (head.size() < 12 || std::memcmp(head.constData() + 4, "ftyp", 4) != 0)
        return false;
    // libheif takes the length as an int, so a larger head is passed with its length capped at
    // INT_MAX.
    const int length = int(qMin<qsizetype>(head.size(), INT_MAX));
    const heif_filetype_result type =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), length);
    // A generic HEIF ("mif1" first) is only a "maybe" to the library; the
    // decoder has the last word.
    return type != heif_filetype_no;
}

QSize heifSize(const QByteArray& data, const QString& name)
{
    // Only the boxes are parsed: the handle reports the displayed size, and no pixels are decoded.
    const Context context = openContext(data, name);
    const Handle primary = primaryHandle(context.get(), name);
    const QSize size = shownSize(primary.get());
    // A zero or negative size from the boxes counts as a damaged header.
    if (size.width() <= 0 || size.height() <= 0)
        throw readError(name, QStringLiteral("the HEIF header is damaged"));
    return size;
}

QImage decodeHeif(const QByteArray& data, const QString& name)
{
    const Context context = openContext(data, name);
    const Handle primary = primaryHandle(context.get(), name);
    return decodeHandle(primary.get(), name);
}

QImage decodeHeifThumbnail(const QByteArray& data, const QString& name, int minSide)
{
    // Any failure thrown as Error or bad_alloc, from opening through decoding, becomes a null
    // image, the same answer as for a file without a fitting thumbnail.
    try {
        const Context context = openContext(data, name);
        const Handle primary = primaryHandle(context.get(), name);
        const Handle thumbnail = largestThumbnail(primary.get());
        if (!thumbnail)
            return {};
        const QSize size = shownSize(thumbnail.get());
        // A thumbnail whose longer side is under minSide, or whose shape differs from the
        // primary's, is not used; such thumbnails are never decoded.
        if (qMax(size.width(), size.height()) < minSide || !shapedAlike(size, shownSize(primary.get())))
            return {};
        return decodeHandle(thumbnail.get(), name);
    } catch (const Error&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace morvane::imaging
