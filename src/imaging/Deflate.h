#pragma once

#include <QByteArray>

#include <optional>

namespace morvane::imaging {

// zlib's deflate stream, for picture data kept inside our own files.

// `raw` deflated at the default level; none when zlib refuses (memory).
std::optional<QByteArray> deflate(const QByteArray& raw);

// Inflates `packed` into exactly `expectedLength` bytes at `out`; false when
// the stream is damaged or holds more or fewer bytes than that.
bool inflateExactly(const char* packed, qint64 packedLength, char* out, qint64 expectedLength);

// CRC-32 of `bytes`, as zlib and PNG compute it.
quint32 crc32Of(const QByteArray& bytes);

} // namespace morvane::imaging
