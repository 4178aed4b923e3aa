/*
 * Decodes PNG data held in memory into ARGB32 QImages, reads a PNG's header size and its text
 * chunks, and encodes QImages back to PNG bytes through libpng. Each read entry point fills a
 * PngReadJob and calls openPng, which checks the signature and the chunk lengths before the
 * pixels. It then runs the setjmp-guarded phases in order: header, then transforms, then rows. A
 * libpng error longjmps back into the running phase, which returns false, and the caller throws an
 * Error built from the job's message or truncation flag. Encoding fills a PngWriteJob and runs one
 * guarded phase, pngWrite, which appends the output to a QByteArray. ReadStructs and WriteStructs
 * free the libpng structures when their frame ends, including when an Error is thrown.
 */
#include "imaging/PngCodec.h"

#include "imaging/CodecErrors.h"
#include "imaging/ImageLimits.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace morvane::imaging {

namespace {

// libpng reports errors through png_error, which longjmps back to the
// setjmp of the phase that is running. Each phase is a small function that
// holds no object with a destructor, so nothing is skipped by the jump; the
// C++ code around the phases owns the buffers and the libpng structures.

constexpr std::size_t kMessageSize = 256;

// Copies at most kMessageSize - 1 bytes and then writes the terminator itself, because strncpy
// leaves none when the text fills the buffer; a null text becomes "unknown error".
void copyMessage(char* target, const char* text)
{
    std::strncpy(target, text ? text : "unknown error", kMessageSize - 1);
    target[kMessageSize - 1] = '\0';
}

// State shared by one read between the C++ caller, the guarded phases and the libpng callbacks,
// which reach it through libpng's error and io pointers. It lives in the caller's frame, so it
// survives the longjmp. data, size and pos are the cursor that readDataFn advances. truncated and
// message record why a phase failed. width through rowBytes are filled by the header and transform
// phases, and rows points at the caller's scanline table.
struct PngReadJob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    bool truncated = false;
    char message[kMessageSize] = {};
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = 0;
    int bitDepth = 0;
    png_size_t rowBytes = 0;
    png_bytep* rows = nullptr;
};

// When readDataFn ran out of data, the truncated flag already gives the reason, so libpng's
// message is not copied. The jump lands in whichever phase's setjmp is active, and that phase then
// returns false.
void readErrorFn(png_structp png, png_const_charp text)
{
    auto* job = static_cast<PngReadJob*>(png_get_error_ptr(png));
    if (!job->truncated)
        copyMessage(job->message, text);
    png_longjmp(png, 1);
}

// Warnings are dropped. With benign errors enabled in pngReadHeader, libpng reports those through
// this callback too, so they do not stop a decode.
void silentWarningFn(png_structp, png_const_charp) {}

void readDataFn(png_structp png, png_bytep target, png_size_t length)
{
    auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
    // Written as length > size - pos rather than pos + length > size so the sum cannot overflow;
    // pos never passes size, so the subtraction does not wrap. Example: size 100, pos 96, length 8
    // gives 8 > 4, so the read is truncated.
    if (length > job->size - job->pos) {
        job->truncated = true;
        png_error(png, "the file is truncated");
    }
    std::memcpy(target, job->data + job->pos, length);
    job->pos += length;
}

bool pngReadHeader(PngReadJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_set_read_fn(job->png, job, readDataFn);
    // Bounds each side to kMaxImageSide inside libpng; the area limit is checked separately by
    // decodePng with imageSizeAllowed.
    png_set_user_limits(job->png, kMaxImageSide, kMaxImageSide);
    png_set_benign_errors(job->png, 1);
    // png_read_info consumes every chunk up to the first IDAT, which is why pngText sees only the
    // text chunks that come before the pixels.
    png_read_info(job->png, job->info);
    job->width = png_get_image_width(job->png, job->info);
    job->height = png_get_image_height(job->png, job->info);
    job->colorType = png_get_color_type(job->png, job->info);
    job->bitDepth = png_get_bit_depth(job->png, job->info);
    return true;
}

// Everything becomes 8-bit B, G, R, A in memory (QImage's ARGB32 on a
// little-endian machine; A, R, G, B on a big-endian one).
bool pngSetUpTransforms(PngReadJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_structp png = job->png;
    png_set_expand(png); // palette to RGB, grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (!(job->colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    // tRNS counts as alpha because png_set_expand turns it into an alpha channel, so no filler
    // byte may be added in that case.
    const bool hasAlpha = (job->colorType & PNG_COLOR_MASK_ALPHA)
        || png_get_valid(png, job->info, PNG_INFO_tRNS);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Without alpha, a 0xff filler after R, G, B gives four bytes per pixel with an opaque alpha.
    // png_set_bgr then yields B, G, R, A bytes, which QImage reads as its 0xAARRGGBB words.
    if (!hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
#else
    // Big-endian: the filler goes before the colour, or the stored alpha is moved to the front,
    // giving A, R, G, B.
    if (!hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    else
        png_set_swap_alpha(png);
#endif
    // Makes png_read_image run every Adam7 pass over the rows, so an interlaced file comes out as
    // whole rows.
    png_set_interlace_handling(png);
    // Refreshes info so that png_get_rowbytes reports the row size after the transforms; decodePng
    // relies on it being width * 4.
    png_read_update_info(png, job->info);
    job->rowBytes = png_get_rowbytes(png, job->info);
    return true;
}

bool pngReadRows(PngReadJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    // Writes straight into the QImage scanlines that job->rows points at, so no copy follows.
    png_read_image(job->png, job->rows);
    return true;
}

// Destroys the read and info structures when the calling frame ends, whether it returns or throws.
struct ReadStructs {
    PngReadJob* job;
    ~ReadStructs() { png_destroy_read_struct(&job->png, &job->info, nullptr); }
};

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Whether the chunks before the pixel data lie wholly within the data.
// libpng allocates a chunk's declared length before reading it, so a few
// bytes claiming a 2 GiB text chunk would cost 2 GiB only to end as a cut
// file; the data is all in memory, so that is known first. The pixel data
// is read in pieces, and nothing after it is read.
bool chunksBeforePixelsFit(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qint64 size = data.size();
    qint64 at = 8;
    // Walks the chunks from just past the 8-byte signature. Each chunk is a 4-byte big-endian
    // length, a 4-byte type, the data and a 4-byte CRC, hence 12 + length. The walk stops at the
    // first IDAT or when fewer than 8 bytes remain. Example: an IHDR of length 13 at offset 8 puts
    // the next chunk at 8 + 12 + 13 = 33. The length is built in qint64, so even 0xFFFFFFFF cannot
    // overflow the sum.
    while (at + 8 <= size && std::memcmp(bytes + at + 4, "IDAT", 4) != 0) {
        const qint64 length = (qint64(bytes[at]) << 24) | (qint64(bytes[at + 1]) << 16)
            | (qint64(bytes[at + 2]) << 8) | qint64(bytes[at + 3]);
        at += 12 + length;
        // at == size is still accepted; the loop then ends without finding an IDAT, and libpng
        // reports the problem.
        if (at > size)
            return false;
    }
    return true; // a cut short chunk header is libpng's to report
}

// Checks the signature and sets up libpng; throws on failure.
void openPng(PngReadJob& job, const QByteArray& data, const QString& name)
{
    // The three checks run before any libpng structure exists, so a bad or cut file never reaches
    // libpng's allocations.
    if (data.isEmpty())
        throw readError(name, QStringLiteral("the file is empty"));
    if (data.size() < 8 || std::memcmp(data.constData(), kSignature, 8) != 0)
        throw readError(name, QStringLiteral("the content is not a PNG image"));
    if (!chunksBeforePixelsFit(data))
        throw readError(name, QStringLiteral("the file is truncated"));
    job.data = reinterpret_cast<const unsigned char*>(data.constData());
    job.size = static_cast<std::size_t>(data.size());
    // &job becomes libpng's error pointer, which readErrorFn reads; the io pointer is set later in
    // pngReadHeader.
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, readErrorFn, silentWarningFn);
    if (job.png)
        job.info = png_create_info_struct(job.png);
    if (!job.png || !job.info)
        throw readError(name, QStringLiteral("out of memory"));
}

// truncated takes precedence because readErrorFn leaves message empty in that case.
Error failure(const PngReadJob& job, const QString& name)
{
    if (job.truncated)
        return readError(name, QStringLiteral("the file is truncated"));
    return readError(name, QString::fromLatin1(job.message));
}

// The size in the IHDR chunk, which must come first; lets an oversized
// header be reported with its size before libpng's own limit stops it.
bool declaredSize(const QByteArray& data, qint64* width, qint64* height)
{
    // IHDR must directly follow the signature. Bytes 8 to 11 hold its length, 12 to 15 its type,
    // 16 to 19 the width and 20 to 23 the height, so 24 bytes are needed.
    if (data.size() < 24 || std::memcmp(data.constData() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](int at) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
        return (qint64(p[0]) << 24) | (qint64(p[1]) << 16) | (qint64(p[2]) << 8) | qint64(p[3]);
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

} // namespace

QImage decodePng(const QByteArray& data, const QString& name)
{
    PngReadJob job;
    // Declared before openPng, so structures that openPng creates are freed even if it throws
    // halfway.
    ReadStructs structs{&job};
    openPng(job, data, name);

    qint64 declaredWidth = 0;
    qint64 declaredHeight = 0;
    // Zero sides skip this check and are left for libpng to refuse.
    if (declaredSize(data, &declaredWidth, &declaredHeight) && declaredWidth > 0
        && declaredHeight > 0 && !imageSizeAllowed(declaredWidth, declaredHeight))
        throw readError(name, tooLargeReason(declaredWidth, declaredHeight));

    if (!pngReadHeader(&job))
        throw failure(job, name);
    // Runs on the values libpng accepted; this also covers the cases where the check above was
    // skipped.
    if (!imageSizeAllowed(job.width, job.height))
        throw readError(name, tooLargeReason(job.width, job.height));
    if (!pngSetUpTransforms(&job))
        throw failure(job, name);
    // Any other row size would not match the QImage's four bytes per pixel, so the file is refused
    // instead of read out of bounds.
    if (job.rowBytes != std::size_t(job.width) * 4)
        throw readError(name, QStringLiteral("unsupported pixel layout"));

    // Format_ARGB32 is not premultiplied, so the stored straight alpha lands unchanged.
    QImage image(int(job.width), int(job.height), QImage::Format_ARGB32);
    if (image.isNull())
        throw readError(name, QStringLiteral("not enough memory for the image"));
    std::vector<png_bytep> rows(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y)
        rows[y] = image.scanLine(int(y));
    job.rows = rows.data();
    // If reading the rows fails, the partly filled image is discarded along with the thrown Error.
    if (!pngReadRows(&job))
        throw failure(job, name);
    return image;
}

// Only the header phase runs, with no transforms and no area check, so the text of a picture too
// large to decode can still be read. QHash::insert replaces, so for a repeated key the later chunk
// wins; a null text becomes an empty value.
QHash<QByteArray, QByteArray> pngText(const QByteArray& data, const QString& name)
{
    PngReadJob job;
    ReadStructs structs{&job};
    openPng(job, data, name);
    if (!pngReadHeader(&job))
        throw failure(job, name);
    png_textp chunks = nullptr;
    const int count = png_get_text(job.png, job.info, &chunks, nullptr);
    QHash<QByteArray, QByteArray> text;
    for (int i = 0; i < count; ++i)
        text.insert(QByteArray(chunks[i].key), QByteArray(chunks[i].text ? chunks[i].text : ""));
    return text;
}

QSize pngSize(const QByteArray& data, const QString& name)
{
    PngReadJob job;
    ReadStructs structs{&job};
    openPng(job, data, name);
    qint64 declaredWidth = 0;
    qint64 declaredHeight = 0;
    // libpng's own side limit would refuse these before telling the size.
    if (declaredSize(data, &declaredWidth, &declaredHeight)
        && (declaredWidth > kMaxImageSide || declaredHeight > kMaxImageSide)
        && declaredWidth > 0 && declaredHeight > 0 && declaredWidth <= PNG_UINT_31_MAX
        && declaredHeight <= PNG_UINT_31_MAX)
        return QSize(int(declaredWidth), int(declaredHeight));
    if (!pngReadHeader(&job))
        throw failure(job, name);
    return QSize(int(job.width), int(job.height));
}

namespace {

// Everything pngWrite needs, reached by the callbacks through libpng's error and io pointers. rows
// points into the converted image and text into encodePng's png_text vector; both must outlive
// pngWrite.
struct PngWriteJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray* out = nullptr;
    bool outOfMemory = false;
    char message[kMessageSize] = {};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    int compressionLevel = -1;
    bool singleFilter = false;
    bool runLength = false;
    png_textp text = nullptr;
    int textCount = 0;
    png_bytep* rows = nullptr;
};

void writeErrorFn(png_structp png, png_const_charp text)
{
    auto* job = static_cast<PngWriteJob*>(png_get_error_ptr(png));
    copyMessage(job->message, text);
    png_longjmp(png, 1);
}

// QByteArray::append may throw bad_alloc, which must not unwind through libpng's C frames. It is
// caught here, and png_error is called only after the handler has finished, so the jump never
// starts from inside a catch block.
void writeDataFn(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<PngWriteJob*>(png_get_io_ptr(png));
    try {
        job->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        job->outOfMemory = true;
    }
    if (job->outOfMemory)
        png_error(png, "out of memory");
}

// Output goes to memory, so there is nothing to flush.
void flushFn(png_structp) {}

bool pngWrite(PngWriteJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_structp png = job->png;
    png_set_write_fn(png, job, writeDataFn, flushFn);
    if (job->compressionLevel >= 0)
        png_set_compression_level(png, job->compressionLevel);
    if (job->singleFilter)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    if (job->runLength)
        png_set_compression_strategy(png, Z_RLE);
    // Always 8 bits per sample and never interlaced; only the colour type follows the alpha flag.
    png_set_IHDR(png, job->info, job->width, job->height, 8,
                 job->alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // Text set before png_write_info is written with the header, before the IDAT chunks.
    if (job->textCount > 0)
        png_set_text(png, job->info, job->text, job->textCount);
    png_write_info(png, job->info);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // QImage rows are B, G, R, A bytes on little-endian, so the order is reversed to R, G, B for
    // the file.
    png_set_bgr(png);
    if (!job->alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drops the unused fourth byte
#else
    if (job->alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    png_write_image(png, job->rows);
    // Writes the closing IEND chunk; all output has already gone through writeDataFn.
    png_write_end(png, job->info);
    return true;
}

struct WriteStructs {
    PngWriteJob* job;
    ~WriteStructs() { png_destroy_write_struct(&job->png, &job->info); }
};

} // namespace

QByteArray encodePng(const QImage& source, const PngOptions& options, const QString& name)
{
    if (source.isNull())
        throw writeError(name, QStringLiteral("the image is empty"));
    // Converting to straight ARGB32 stores unpremultiplied values, as PNG requires; RGB32 keeps a
    // fourth byte that the filler transform then drops.
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw writeError(name, QStringLiteral("not enough memory for the image"));

    QByteArray out;
    PngWriteJob job;
    job.out = &out;
    job.width = png_uint_32(image.width());
    job.height = png_uint_32(image.height());
    job.alpha = alpha;
    // Out-of-range levels are clamped: 12 becomes 9, and -5 becomes -1, the default.
    job.compressionLevel = qBound(-1, options.compressionLevel, 9);
    job.singleFilter = options.singleFilter;
    job.runLength = options.runLength;
    // The png_text entries borrow the QByteArrays inside options, which outlive the call;
    // constData is null-terminated, as libpng expects for keys.
    std::vector<png_text> text(std::size_t(options.text.size()));
    for (qsizetype i = 0; i < options.text.size(); ++i) {
        png_text& chunk = text[std::size_t(i)];
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(options.text[i].first.constData());
        chunk.text = const_cast<png_charp>(options.text[i].second.constData());
        chunk.text_length = std::size_t(options.text[i].second.size());
    }
    job.text = text.data();
    job.textCount = int(text.size());
    std::vector<png_bytep> rows(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y)
        rows[y] = const_cast<png_bytep>(image.constScanLine(int(y)));
    job.rows = rows.data();

    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, writeErrorFn, silentWarningFn);
    if (job.png)
        job.info = png_create_info_struct(job.png);
    // Declared right after creation, so a failed info struct still frees the write struct.
    WriteStructs structs{&job};
    if (!job.png || !job.info)
        throw writeError(name, QStringLiteral("out of memory"));
    if (!pngWrite(&job))
        throw writeError(name, QString::fromLatin1(job.message));
    return out;
}

} // namespace morvane::imaging
