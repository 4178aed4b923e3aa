/*
 * Reads and writes pictures by format. The format comes from the file name's extension through
 * kRegistry. On reading, formatOfContent must find the same format in the leading bytes; the data
 * then goes to the PNG, JPEG or HEIF codec, or for BMP, GIF, TIFF and ICO to a Qt image plugin
 * pinned to that format. Sizes are taken from headers and checked against the image limits before
 * pixels are decoded. Writing encodes in memory first and only then hands the bytes on to be
 * stored. Failures are thrown as readError or writeError naming the file.
 */
#include "imaging/ImageIO.h"

#include "common/SafeFile.h"
#include "imaging/CodecErrors.h"
#include "imaging/HeifCodec.h"
#include "imaging/ImageLimits.h"
#include "imaging/PngCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace morvane::imaging {

namespace {

struct Registration {
    const char* extension;
    ImageFormat format;
};

// Suffixes are compared in lower case against this table. registeredExtensions lists entries in
// this order, and several extensions may share a format.
constexpr Registration kRegistry[] = {
    {"png", ImageFormat::Png},  {"jpg", ImageFormat::Jpeg}, {"jpeg", ImageFormat::Jpeg},
    {"jpe", ImageFormat::Jpeg}, {"jfif", ImageFormat::Jpeg}, {"bmp", ImageFormat::Bmp},
    {"gif", ImageFormat::Gif},  {"tif", ImageFormat::Tiff}, {"tiff", ImageFormat::Tiff},
    {"ico", ImageFormat::Ico},  {"heic", ImageFormat::Heif}, {"heif", ImageFormat::Heif},
    {"avif", ImageFormat::Heif},
};

// The Qt image plugin of the formats that do not have a codec of their own.
QByteArray qtFormatName(ImageFormat format)
{
    // PNG, JPEG, HEIF and Unknown get an empty name; they are routed to their own code or refused
    // before a plugin would need one.
    switch (format) {
    case ImageFormat::Bmp: return QByteArrayLiteral("bmp");
    case ImageFormat::Gif: return QByteArrayLiteral("gif");
    case ImageFormat::Tiff: return QByteArrayLiteral("tiff");
    case ImageFormat::Ico: return QByteArrayLiteral("ico");
    default: return {};
    }
}

QString formatTitle(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png: return QStringLiteral("PNG");
    case ImageFormat::Jpeg: return QStringLiteral("JPEG");
    case ImageFormat::Bmp: return QStringLiteral("BMP");
    case ImageFormat::Gif: return QStringLiteral("GIF");
    case ImageFormat::Tiff: return QStringLiteral("TIFF");
    case ImageFormat::Ico: return QStringLiteral("ICO");
    case ImageFormat::Heif: return QStringLiteral("HEIF");
    case ImageFormat::Unknown: break;
    }
    return QStringLiteral("image");
}

// Lower-cases the first letter so a toolkit message reads as the tail of the error sentence; an
// empty reason stays empty.
QString plainReason(QString reason)
{
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

// Reads through the plugin of `format` only: the content is never sniffed.
class PluginReader {
public:
    // The buffer is opened read-only, so casting away const leaves data unchanged, but data must
    // outlive the reader. m_buffer is declared before m_reader, so it already exists when the
    // reader is built on it.
    PluginReader(const QByteArray& data, ImageFormat format)
        : m_buffer(const_cast<QByteArray*>(&data)), m_reader(&m_buffer, qtFormatName(format))
    {
        m_buffer.open(QIODevice::ReadOnly);
        // With detection off, the named plugin is the only one tried, so data of another format
        // fails instead of being read as that format.
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setDecideFormatFromContent(false);
    }

    QImageReader& reader() { return m_reader; }

    QString reason()
    {
        const QString text = m_reader.errorString();
        // An empty error text falls back to a generic damage reason.
        return text.isEmpty() ? QStringLiteral("the image data is damaged") : plainReason(text);
    }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

QSize pluginSize(const QByteArray& data, ImageFormat format, const QString& name)
{
    PluginReader plugin(data, format);
    // canRead looks only at the header. A plugin that cannot read it, or that reports no valid
    // size, makes the header count as damaged.
    if (!plugin.reader().canRead())
        throw readError(name, QStringLiteral("the %1 header is damaged").arg(formatTitle(format)));
    const QSize size = plugin.reader().size();
    if (!size.isValid())
        throw readError(name, QStringLiteral("the %1 header is damaged").arg(formatTitle(format)));
    return size;
}

// Assembles the value from the highest byte down, so the first byte ends up least significant; the
// caller must keep at + bytes within data. Example: bytes 36 00 00 00 give 54.
quint32 littleEndian(const QByteArray& data, int at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

// The toolkit's BMP reader hands back a picture grey below the last row a
// cut file holds, without a word. Uncompressed rows have a fixed length, so
// a short file shows.
bool bmpRowsMissing(const QByteArray& data)
{
    // Fewer than 26 bytes cannot hold the 14-byte file header and the smallest 12-byte info
    // header, so such a file counts as cut short.
    if (data.size() < 26)
        return true;
    const quint32 pixelsAt = littleEndian(data, 10, 4);
    const quint32 headerSize = littleEndian(data, 14, 4);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    // A 12-byte core header stores 16-bit width, height and bit count. A header of 40 bytes or
    // more stores a 32-bit signed width and height, where a negative height means the rows run top
    // down, and a compression code. Other header sizes are not judged.
    if (headerSize == 12) {
        width = littleEndian(data, 18, 2);
        height = littleEndian(data, 20, 2);
        bits = littleEndian(data, 24, 2);
    } else if (headerSize >= 40 && data.size() >= 34) {
        width = qint32(littleEndian(data, 18, 4));
        height = qAbs(qint64(qint32(littleEndian(data, 22, 4))));
        bits = littleEndian(data, 28, 2);
        compression = littleEndian(data, 30, 4);
    } else {
        return false;
    }
    constexpr qint64 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return false; // run-length coded: the reader sees the end itself
    // Each row is padded to a multiple of 4 bytes. Example: width 3 at 24 bits gives (72 + 31) /
    // 32 * 4 = 12 bytes. With 10 rows and pixels at offset 54, the file needs 174 bytes, so a
    // 170-byte file is reported as truncated.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    return qint64(pixelsAt) + rowBytes * height > data.size();
}

QImage decodeWithPlugin(const QByteArray& data, ImageFormat format, const QString& name)
{
    // The header size is checked against the limits before any pixels are decoded.
    const QSize size = pluginSize(data, format, name);
    if (!imageSizeAllowed(size.width(), size.height()))
        throw readError(name, tooLargeReason(size.width(), size.height()));
    if (format == ImageFormat::Bmp && bmpRowsMissing(data))
        throw readError(name, QStringLiteral("the file is truncated"));
    // Decoding uses its own reader, starting from the beginning of the data.
    PluginReader plugin(data, format);
    QImage image = plugin.reader().read();
    if (image.isNull())
        throw readError(name, plugin.reason());
    // BMP comes out as RGB32 without alpha; GIF, TIFF and ICO always come out as ARGB32.
    const QImage::Format target =
        format == ImageFormat::Bmp ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    if (image.format() != target)
        image = image.convertToFormat(target);
    // A null result after conversion means the converted copy could not be allocated.
    if (image.isNull())
        throw readError(name, QStringLiteral("not enough memory for the image"));
    return image;
}

QSize headerSize(const QByteArray& data, ImageFormat format, const QString& name)
{
    // Only the header is read for each format; Unknown gives an invalid size.
    switch (format) {
    case ImageFormat::Png: return pngSize(data, name);
    case ImageFormat::Jpeg: return jpegSize(data, name);
    case ImageFormat::Heif: return heifSize(data, name);
    case ImageFormat::Unknown: return {};
    default: return pluginSize(data, format, name);
    }
}

bool headerFits(const QByteArray& data, ImageFormat format, const QString& path)
{
    // A header error counts as not fitting, so verifyFormat answers false for it instead of
    // throwing.
    try {
        const QSize size = headerSize(data, format, path);
        return imageSizeAllowed(size.width(), size.height());
    } catch (const Error&) {
        return false;
    }
}

QByteArray readFileContent(const QString& path)
{
    // Existence, folders and the byte limit are checked before opening, so a file over the limit
    // is refused without being read into memory.
    const QFileInfo info(path);
    if (!info.exists())
        throw readError(path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        throw readError(path, QStringLiteral("it is a folder"));
    if (info.size() > kMaxImageFileBytes)
        throw readError(path, QStringLiteral("the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw readError(path, plainReason(file.errorString()));
    QByteArray data = file.readAll();
    // readAll hands back whatever it got even after a read error, so the device error is checked
    // separately.
    if (file.error() != QFileDevice::NoError)
        throw readError(path, plainReason(file.errorString()));
    return data;
}

} // namespace

ImageFormat formatForPath(const QString& path)
{
    // The suffix is the text after the last dot, lower-cased: photo.JPG maps to Jpeg, and a name
    // without a dot gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return ImageFormat::Unknown;
    for (const Registration& entry : kRegistry) {
        if (suffix == QLatin1String(entry.extension))
            return entry.format;
    }
    return ImageFormat::Unknown;
}

bool hasRegisteredExtension(const QString& path)
{
    return formatForPath(path) != ImageFormat::Unknown;
}

QStringList registeredExtensions()
{
    QStringList list;
    for (const Registration& entry : kRegistry)
        list.append(QString::fromLatin1(entry.extension));
    return list;
}

ImageFormat formatOfContent(const QByteArray& head)
{
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    const qsizetype n = head.size();
    // The stronger signatures are tried first; the BMP and ICO tests rest on a few bytes only and
    // run last.
    if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFormat::Png;
    if (n >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
        return ImageFormat::Jpeg;
    if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    // Both byte orders of classic TIFF (42) and BigTIFF (43) are accepted.
    if (n >= 4
        && (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0
            || std::memcmp(b, "II+\0", 4) == 0 || std::memcmp(b, "MM\0+", 4) == 0))
        return ImageFormat::Tiff;
    if (isHeifContent(head))
        return ImageFormat::Heif;
    if (n >= 14 && b[0] == 'B' && b[1] == 'M')
        return ImageFormat::Bmp;
    // Icon directory: reserved 0, type 1, at least one image.
    if (n >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && (b[4] != 0 || b[5] != 0))
        return ImageFormat::Ico;
    return ImageFormat::Unknown;
}

bool verifyFormat(const QString& path)
{
    // The extension and the content must name the same format, and the header's size must pass the
    // image limits.
    const ImageFormat format = formatForPath(path);
    if (format == ImageFormat::Unknown)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Most headers fit in the first block; a JPEG with large metadata
    // segments before its frame header needs the whole file.
    constexpr qint64 kHeadBytes = 64 * 1024;
    QByteArray head = file.read(kHeadBytes);
    if (formatOfContent(head) != format)
        return false;
    if (headerFits(head, format, path))
        return true;
    // A header that does not fit within the first 64 KiB is read again from the whole file. That
    // retry is skipped when the file holds nothing more or exceeds the byte limit. An image over
    // the size limits also goes through this second read and fails again.
    if (file.size() <= head.size() || file.size() > kMaxImageFileBytes)
        return false;
    file.seek(0);
    return headerFits(file.readAll(), format, path);
}

QImage decodeImage(const QByteArray& data, ImageFormat format, const QString& name,
                   const ReadOptions& options)
{
    // Checks run in order: a known format, non-empty data, and content agreeing with the format;
    // only then is a decoder chosen.
    if (format == ImageFormat::Unknown)
        throw readError(name, QStringLiteral("the file type is not supported"));
    if (data.isEmpty())
        throw readError(name, QStringLiteral("the file is empty"));
    if (formatOfContent(data) != format)
        throw readError(name,
                        QStringLiteral("the content is not a %1 image").arg(formatTitle(format)));
    switch (format) {
    case ImageFormat::Png: return decodePng(data, name);
    case ImageFormat::Jpeg:
        // Only JPEG uses the read options: minSide goes to the decoder, and partial decides
        // whether a cut-off file yields its decoded part or an error.
        return decodeJpeg(data, name, options.minSide,
                          options.partial ? Truncated::KeepPartial : Truncated::Refuse);
    case ImageFormat::Heif: return decodeHeif(data, name);
    default: return decodeWithPlugin(data, format, name);
    }
}

QImage readImage(const QString& path, const ReadOptions& options)
{
    const ImageFormat format = formatForPath(path);
    if (format == ImageFormat::Unknown)
        throw readError(path, QStringLiteral("the file type is not supported"));
    return decodeImage(readFileContent(path), format, path, options);
}

QByteArray readImageFileContent(const QString& path)
{
    return readFileContent(path);
}

QByteArray encodeImage(const QImage& image, ImageFormat format, const WriteOptions& options,
                       const QString& name)
{
    if (image.isNull())
        throw writeError(name, QStringLiteral("the image is empty"));
    // PNG and JPEG use their own encoders with the write options. GIF, HEIF and Unknown cannot be
    // written and throw before anything is produced.
    switch (format) {
    case ImageFormat::Png:
        return encodePng(image, PngOptions{options.pngCompressionLevel, options.pngSingleFilter},
                         name);
    case ImageFormat::Jpeg: return encodeJpeg(image, options.jpegQuality, name);
    case ImageFormat::Unknown:
        throw writeError(name, QStringLiteral("the file type is not supported"));
    case ImageFormat::Gif:
        throw writeError(name, QStringLiteral("GIF images cannot be written"));
    case ImageFormat::Heif:
        throw writeError(name, QStringLiteral("HEIF images cannot be written"));
    default: break;
    }
    // BMP is always written as RGB32 without alpha. Other formats are converted to ARGB32 only
    // when the image has an alpha channel, and are otherwise passed on as they are.
    QImage converted = image;
    if (format == ImageFormat::Bmp)
        converted = image.convertToFormat(QImage::Format_RGB32);
    else if (image.hasAlphaChannel())
        converted = image.convertToFormat(QImage::Format_ARGB32);
    // The writer fills a byte array in memory, so a failed encode leaves no partial output behind.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormatName(format));
    if (format == ImageFormat::Tiff)
        writer.setCompression(1); // LZW
    if (!writer.write(converted)) {
        const QString reason = writer.errorString();
        throw writeError(name, reason.isEmpty() ? QStringLiteral("the encoder failed")
                                                : plainReason(reason));
    }
    return out;
}

void writeImage(const QString& path, const QImage& image, const WriteOptions& options)
{
    const ImageFormat format = formatForPath(path);
    // Encoding finishes before writeFileAtomically is called, so an unknown extension or an
    // encoder failure throws without this call touching the file at path.
    writeFileAtomically(path, encodeImage(image, format, options, path));
}

} // namespace morvane::imaging
