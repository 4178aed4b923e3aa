/*
 * Pulls the orientation and the embedded preview out of a JPEG's Exif block. exifPayload walks the
 * marker segments to the first APP1 segment labelled Exif and returns its TIFF data. TiffReader
 * reads that data in the byte order its header names. readExifPreview takes the orientation from
 * the first directory and the preview from the second. Directory offsets count from the start of
 * the TIFF data, which is why the reader indexes the payload and not the file.
 */
#include "imaging/ExifThumbnail.h"

#include <QTransform>

#include <cstdint>

namespace morvane::imaging {

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kThumbnailOffsetTag = 0x0201;
constexpr quint16 kThumbnailLengthTag = 0x0202;

// A TIFF structure inside the APP1 payload; every read is bounds-checked
// and reports failure instead of reading past the end.
class TiffReader {
public:
    TiffReader(const unsigned char* data, qsizetype size) : m_data(data), m_size(size) {}

    // Checks the 8-byte header: a byte-order mark of II (little-endian) or MM (big-endian), then
    // the number 42 read in that order. Every later read uses the order chosen here.
    bool open()
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_littleEndian = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_littleEndian = false;
        else
            return false;
        quint16 magic = 0;
        return u16(2, &magic) && magic == 42;
    }

    bool u16(qint64 at, quint16* value) const
    {
        if (at < 0 || at + 2 > m_size)
            return false;
        const unsigned char* p = m_data + at;
        *value = m_littleEndian ? quint16(p[0] | (p[1] << 8)) : quint16((p[0] << 8) | p[1]);
        return true;
    }

    bool u32(qint64 at, quint32* value) const
    {
        if (at < 0 || at + 4 > m_size)
            return false;
        const unsigned char* p = m_data + at;
        *value = m_littleEndian
            ? quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24)
            : (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
        return true;
    }

    // The value of a SHORT or LONG entry of the directory at `ifd`.
    bool tag(quint32 ifd, quint16 wanted, quint32* value) const
    {
        quint16 count = 0;
        if (!u16(ifd, &count))
            return false;
        // A directory is a 16-bit entry count followed by 12-byte entries: tag id, type, value
        // count and a 4-byte value field. A SHORT (type 3) sits in the first two bytes of that
        // field in either byte order, so a u16 read at entry + 8 gets it, while a LONG (type 4)
        // fills the field. Any other type for the wanted tag gives false.
        for (quint16 i = 0; i < count; ++i) {
            const qint64 entry = qint64(ifd) + 2 + qint64(i) * 12;
            quint16 id = 0;
            quint16 type = 0;
            if (!u16(entry, &id) || !u16(entry + 2, &type))
                return false;
            if (id != wanted)
                continue;
            if (type == 3) {
                quint16 shortValue = 0;
                if (!u16(entry + 8, &shortValue))
                    return false;
                *value = shortValue;
                return true;
            }
            return type == 4 && u32(entry + 8, value);
        }
        return false;
    }

    bool nextDirectory(quint32 ifd, quint32* next) const
    {
        quint16 count = 0;
        // The 4-byte offset of the next directory follows the last entry; an offset of 0 ends the
        // chain and is reported as false.
        return u16(ifd, &count) && u32(qint64(ifd) + 2 + qint64(count) * 12, next) && *next != 0;
    }

    QByteArray bytes(quint32 offset, quint32 length) const
    {
        // A zero length, or a span reaching past the payload's end, gives an empty array, which
        // the caller keeps as no thumbnail.
        if (length == 0 || qint64(offset) + qint64(length) > m_size)
            return {};
        return QByteArray(reinterpret_cast<const char*>(m_data + offset), qsizetype(length));
    }

private:
    const unsigned char* m_data;
    qsizetype m_size;
    bool m_littleEndian = true;
};

// The payload of the first Exif APP1 segment, or empty.
QByteArray exifPayload(const QByteArray& head)
{
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    const qsizetype size = head.size();
    // A JPEG starts with the SOI marker FF D8; anything else has no Exif block to find.
    if (size < 4 || b[0] != 0xff || b[1] != 0xd8)
        return {};
    qsizetype at = 2;
    while (at + 4 <= size && b[at] == 0xff) {
        const int marker = b[at + 1];
        if (marker == 0xda || marker == 0xd9)
            break; // pixel data: no metadata follows
        // The big-endian length counts its own two bytes but not the marker, so the next segment
        // starts 2 + length bytes on. A length below 2 cannot be valid and ends the walk.
        const qsizetype length = (qsizetype(b[at + 2]) << 8) | b[at + 3];
        if (length < 2)
            break;
        // The payload skips the marker, the length and the six-byte label. Example: an APP1
        // segment at offset 2 with length 100 yields bytes 12 to 103, 92 in all, ending exactly
        // where the segment ends.
        if (marker == 0xe1 && length >= 8 && at + 2 + length <= size
            && head.mid(at + 4, 6) == QByteArrayLiteral("Exif\0\0"))
            return head.mid(at + 10, length - 8);
        at += 2 + length;
    }
    return {};
}

} // namespace

ExifPreview readExifPreview(const QByteArray& jpegHead)
{
    ExifPreview preview;
    const QByteArray payload = exifPayload(jpegHead);
    TiffReader tiff(reinterpret_cast<const unsigned char*>(payload.constData()), payload.size());
    quint32 ifd0 = 0;
    // Bytes 4 to 7 of the TIFF header hold the first directory's offset; a missing or malformed
    // header returns the defaults.
    if (!tiff.open() || !tiff.u32(4, &ifd0))
        return preview;
    quint32 orientation = 1;
    // An orientation outside 1 to 8 is ignored, and the default 1 is kept.
    if (tiff.tag(ifd0, kOrientationTag, &orientation) && orientation >= 1 && orientation <= 8)
        preview.orientation = int(orientation);
    quint32 ifd1 = 0;
    quint32 offset = 0;
    quint32 length = 0;
    // The thumbnail's offset and length come from the second directory; if either one is absent,
    // the thumbnail stays empty.
    if (tiff.nextDirectory(ifd0, &ifd1) && tiff.tag(ifd1, kThumbnailOffsetTag, &offset)
        && tiff.tag(ifd1, kThumbnailLengthTag, &length))
        preview.thumbnail = tiff.bytes(offset, length);
    return preview;
}

QImage orientedForViewing(const QImage& image, int orientation)
{
    QTransform turn;
    // Orientation 1 and unknown values return the image untouched. QImage::transformed shifts its
    // result into view, so a negative scale used for mirroring does not move the picture out of
    // frame.
    switch (orientation) {
    case 2: turn.scale(-1, 1); break;
    case 3: turn.rotate(180); break;
    case 4: turn.scale(1, -1); break;
    case 5: turn.scale(-1, 1).rotate(90); break; // turned, then mirrored
    case 6: turn.rotate(90); break;
    case 7: turn.scale(-1, 1).rotate(-90); break;
    case 8: turn.rotate(-90); break;
    default: return image;
    }
    return image.transformed(turn);
}

} // namespace morvane::imaging
