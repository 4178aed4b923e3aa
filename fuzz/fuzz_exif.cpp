// The Exif block reader on arbitrary leading bytes of a JPEG file, as the
// thumbnail loader reads them: defaults for anything damaged, a thumbnail
// that is a part of the bytes read, and an orientation that turns a picture.
#include "common/Error.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/JpegCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane;
    const QByteArray head = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const imaging::ExifPreview preview = imaging::readExifPreview(head);
    if (preview.orientation < 1 || preview.orientation > 8)
        std::abort();
    if (!preview.thumbnail.isEmpty() && !head.contains(preview.thumbnail))
        std::abort();

    const QImage picture(3, 2, QImage::Format_RGB32);
    const QImage shown = imaging::orientedForViewing(picture, preview.orientation);
    const bool across = preview.orientation >= 5;
    if (shown.size() != (across ? picture.size().transposed() : picture.size()))
        std::abort();

    // The loader decodes the camera's thumbnail; keep to small ones, the
    // JPEG decoder has its own target.
    if (preview.thumbnail.isEmpty())
        return 0;
    try {
        const QSize size = imaging::jpegSize(preview.thumbnail, QStringLiteral("thumbnail.jpg"));
        if (qint64(size.width()) * size.height() <= 512 * 512)
            (void)imaging::orientedForViewing(imaging::decodeJpeg(preview.thumbnail, QStringLiteral("thumbnail.jpg")),
                                              preview.orientation);
    } catch (const Error&) {
    }
    return 0;
}
