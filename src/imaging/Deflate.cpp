/*
 * Thin wrappers over zlib's one-shot calls. deflate packs a buffer into a zlib stream,
 * inflateExactly unpacks one into a buffer of known size, and crc32Of checksums bytes.
 */
#include "imaging/Deflate.h"

#include <zlib.h>

#include <limits>

namespace morvane::imaging {

namespace {

// A length must be non-negative and fit zlib's uLong to be passed on unchanged.
bool fitsULong(qint64 length)
{
    return length >= 0 && quint64(length) <= std::numeric_limits<uLong>::max();
}

} // namespace

std::optional<QByteArray> deflate(const QByteArray& raw)
{
    // compressBound is zlib's worst case, so the buffer always has room; it is then cut to the
    // length compress2 wrote.
    uLongf length = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(length), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                  reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    packed.resize(qsizetype(length));
    return packed;
}

bool inflateExactly(const char* packed, qint64 packedLength, char* out, qint64 expectedLength)
{
    if (!fitsULong(packedLength) || !fitsULong(expectedLength))
        return false;
    uLongf length = uLongf(expectedLength);
    // A stream longer than expectedLength fails with a buffer error, but a shorter one succeeds,
    // so the length comparison catches it.
    return uncompress(reinterpret_cast<Bytef*>(out), &length, reinterpret_cast<const Bytef*>(packed),
                      uLong(packedLength))
               == Z_OK
        && qint64(length) == expectedLength;
}

quint32 crc32Of(const QByteArray& bytes)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                         uInt(bytes.size())));
}

} // namespace morvane::imaging
