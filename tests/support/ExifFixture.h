#pragma once

// Camera-style JPEG files for tests and benchmarks: an Exif APP1 segment
// with an orientation tag and an embedded JPEG thumbnail, placed right
// after the start marker as cameras write it.

#include <QByteArray>

namespace morvane::test {

namespace exif_detail {

inline void put16(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xff));
    out.append(char(value & 0xff));
}

inline void put32(QByteArray& out, quint32 value)
{
    put16(out, int(value >> 16));
    put16(out, int(value & 0xffff));
}

inline void entry(QByteArray& out, int tag, int type, quint32 value)
{
    put16(out, tag);
    put16(out, type);
    put32(out, 1);
    if (type == 3) {
        put16(out, int(value));
        put16(out, 0);
    } else {
        put32(out, value);
    }
}

} // namespace exif_detail

// The Exif payload (big-endian TIFF): IFD0 with the orientation, IFD1 with
// the thumbnail's offset and length, then the thumbnail bytes.
inline QByteArray exifPayload(const QByteArray& thumbnail, int orientation)
{
    using namespace exif_detail;
    QByteArray tiff("MM\0\x2a", 4);
    put32(tiff, 8);
    const quint32 ifd1 = 8 + 2 + 12 + 4;
    const quint32 data = ifd1 + 2 + 2 * 12 + 4;
    put16(tiff, 1);
    entry(tiff, 0x0112, 3, quint32(orientation));
    put32(tiff, ifd1);
    put16(tiff, 2);
    entry(tiff, 0x0201, 4, data);
    entry(tiff, 0x0202, 4, quint32(thumbnail.size()));
    put32(tiff, 0);
    return tiff + thumbnail;
}

// `jpeg` with an Exif segment holding `payload` inserted after its SOI.
inline QByteArray withExifPayload(const QByteArray& jpeg, const QByteArray& payload)
{
    QByteArray segment("\xff\xe1", 2);
    exif_detail::put16(segment, int(payload.size() + 8));
    segment.append(QByteArray("Exif\0\0", 6));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

inline QByteArray withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail, int orientation)
{
    return withExifPayload(jpeg, exifPayload(thumbnail, orientation));
}

} // namespace morvane::test
