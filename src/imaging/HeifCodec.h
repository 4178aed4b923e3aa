#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace morvane::imaging {

// HEIC, HEIF and AVIF pictures (the formats phones and tablets save). The
// file's own rotation, mirroring and crop are applied on decoding, so every
// size and picture here is the one a viewer shows.

// Whether the leading bytes are those of a HEIF container (HEIC or AVIF).
bool isHeifContent(const QByteArray& head);

// The primary picture's size, from the file's boxes alone; throws Error
// naming `name` on bad data. No size limit is applied.
QSize heifSize(const QByteArray& data, const QString& name);

// Decodes the primary picture: Format_RGB32, or Format_ARGB32 when it has an
// alpha channel. Throws Error naming `name` on bad or truncated data.
QImage decodeHeif(const QByteArray& data, const QString& name);

// The file's own thumbnail of the primary picture when it has one at least
// `minSide` long on its longer side and shaped as the picture is; a null
// image otherwise (also for a damaged thumbnail). Never throws.
QImage decodeHeifThumbnail(const QByteArray& data, const QString& name, int minSide);

} // namespace morvane::imaging
