/*
 * Loads photos for placing and for previews: reads the file, takes the Exif orientation when the
 * content is JPEG, decodes it, turns the pixels upright and returns a Photo with the size of the
 * upright source. read decodes a JPEG at a reduced DCT scale when that scale still covers the free
 * width. read and fit end in fitDecoded, which resamples to the free width and lays the result
 * over the background. preview uses a HEIF file's embedded thumbnail when one can be decoded and
 * otherwise decodes at a reduced size, accepting truncated JPEG data.
 */
#include "imaging/PhotoReader.h"

#include "common/Error.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/HeifCodec.h"
#include "imaging/ImageOps.h"
#include "imaging/JpegCodec.h"
#include "imaging/Resample.h"

namespace morvane::imaging {

namespace {

QSize uprightSize(QSize stored, int orientation)
{
    // Orientations that turn the picture sideways swap width and height.
    return turnsSideways(orientation) ? stored.transposed() : stored;
}

// libjpeg's output size for a scale of n/8: the size times n / 8, rounded up.
int scaledSide(int side, int n)
{
    // Example: side 4001 at n=3 gives (12003+7)/8 = 1501, that is 1500.375 rounded up.
    return int((qint64(side) * n + 7) / 8);
}

// The smallest long side that makes the JPEG decoder pick a scale whose
// upright width is not below `freeWidth`; 0 (a whole decode) when no
// smaller scale fits.
int minSideForWidth(QSize stored, int orientation, int freeWidth)
{
    // The width is taken upright, because freeWidth is upright, while the long side returned is
    // the stored one that the decoder compares. Example: stored 4000x3000, not sideways, freeWidth
    // 1200: 1/8 gives 500 and 2/8 gives 1000, 3/8 gives 1500, so the result is max(1500, 1125) =
    // 1500.
    const int width = uprightSize(stored, orientation).width();
    for (int n = 1; n < 8; ++n) {
        if (scaledSide(width, n) >= freeWidth)
            return qMax(scaledSide(stored.width(), n), scaledSide(stored.height(), n));
    }
    return 0;
}

bool isJpeg(const QByteArray& data, ImageFormat format)
{
    // Both the extension and the content must be JPEG.
    return format == ImageFormat::Jpeg && formatOfContent(data) == ImageFormat::Jpeg;
}

} // namespace

int declaredOrientation(const QByteArray& data, ImageFormat format)
{
    // Any other file counts as orientation 1, upright as stored.
    return isJpeg(data, format) ? readExifPreview(data).orientation : 1;
}

PhotoReader::PhotoReader(int freeWidth, const QColor& background, int threads)
    : m_freeWidth(freeWidth), m_background(background), m_threads(threads)
{
}

Photo PhotoReader::read(const QString& path) const
{
    const ImageFormat format = formatForPath(path);
    const QByteArray data = readImageFileContent(path);
    const int orientation = declaredOrientation(data, format);
    ReadOptions options;
    QSize sourceSize;
    if (isJpeg(data, format)) {
        const QSize stored = jpegSize(data, path);
        sourceSize = uprightSize(stored, orientation);
        if (m_freeWidth > 0 && m_freeWidth < sourceSize.width()) {
            const int minSide = minSideForWidth(stored, orientation, m_freeWidth);
            // The decoder's own output size is checked as well, so a reduced decode is used only
            // when it really reaches the free width.
            if (minSide > 0
                && uprightSize(jpegDecodedSize(data, path, minSide), orientation).width() >= m_freeWidth)
                options.minSide = minSide;
        }
    }
    QImage decoded = orientedForViewing(decodeImage(data, format, path, options), orientation);
    // Without a reduced decode the upright decoded size is the source size.
    if (!sourceSize.isValid() || options.minSide == 0)
        sourceSize = decoded.size();
    // The fit target comes from the full source size, so a reduced decode ends at the size a full
    // decode would reach.
    return fitDecoded(std::move(decoded), sourceSize, orientation);
}

Photo PhotoReader::fit(const QImage& picture) const
{
    if (picture.isNull())
        throw Error(QStringLiteral("There is no picture to place"));
    // The picture is taken as already upright.
    return fitDecoded(picture, picture.size(), 1);
}

Photo PhotoReader::fitDecoded(QImage decoded, QSize sourceSize, int orientation) const
{
    Photo photo;
    photo.sourceSize = sourceSize;
    photo.orientation = orientation;
    // Only a picture wider than the free width is fitted. Example: source 4000x3000 with freeWidth
    // 1200 targets 1200x900, and a 3/8 decode of 1500x1125 is resampled to it.
    photo.fitted = m_freeWidth > 0 && m_freeWidth < sourceSize.width();
    if (photo.fitted) {
        const QSize target = fitToWidth(sourceSize, m_freeWidth);
        if (decoded.size() != target)
            decoded = resampleLanczos3(decoded, target, m_threads);
    }
    photo.image = layOver(decoded, m_background);
    return photo;
}

QImage PhotoReader::upright(const QString& path)
{
    const ImageFormat format = formatForPath(path);
    const QByteArray data = readImageFileContent(path);
    return orientedForViewing(decodeImage(data, format, path), declaredOrientation(data, format));
}

Photo PhotoReader::preview(const QString& path, int minSide)
{
    const ImageFormat format = formatForPath(path);
    const QByteArray data = readImageFileContent(path);
    Photo photo;
    // When no HEIF thumbnail can be decoded, the code falls through to a reduced-size decode of
    // the file.
    if (format == ImageFormat::Heif) {
        photo.image = decodeHeifThumbnail(data, path, minSide);
        if (!photo.image.isNull()) {
            photo.sourceSize = heifSize(data, path);
            return photo;
        }
    }
    photo.orientation = declaredOrientation(data, format);
    ReadOptions options;
    options.minSide = minSide;
    // Lets a truncated JPEG still give a thumbnail, within the rules of decodeJpeg.
    options.partial = true;
    photo.image = orientedForViewing(decodeImage(data, format, path, options), photo.orientation);
    // JPEGs come decoded at a reduced scale: their size is the header's.
    photo.sourceSize = format == ImageFormat::Jpeg
        ? uprightSize(jpegSize(data, path), photo.orientation)
        : photo.image.size();
    return photo;
}

} // namespace morvane::imaging
