/*
 * Converts a picture to and from clipboard data. pictureMimeData offers the same alpha-keeping PNG
 * bytes under the program's own type and image/png, plus a BMP flattened over white.
 * pictureFromMimeData reads back in a fixed order: own type, PNG, BMP, any toolkit image, then a
 * copied picture file. holdsPicture tests those same formats, so when it answers true, one of the
 * reading branches will be taken.
 */
#include "canvas/ClipboardPicture.h"

#include "imaging/ImageIO.h"
#include "imaging/PhotoReader.h"

#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace morvane {

namespace {

const QString kPng = QStringLiteral("image/png");
const QString kBmp = QStringLiteral("image/bmp");

QString ownType()
{
    return QLatin1String(kPictureMimeType);
}

// Pictures with alpha are painted source-over onto an opaque white canvas, so half-transparent
// pixels come out lightened toward white; pictures without alpha are only converted.
QImage overWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

// A picture file copied in the file manager: the first local file among the
// copied ones that has a picture's extension.
QString copiedPictureFile(const QMimeData* data)
{
    if (!data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && imaging::hasRegisteredExtension(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

QMimeData* pictureMimeData(const QImage& picture)
{
    // Converting to ARGB32 first gives the PNG an alpha channel even when the picture has none.
    // One encoding then serves both the own type and image/png.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const QByteArray png = imaging::encodeImage(argb, imaging::ImageFormat::Png);
    auto* data = new QMimeData;
    data->setData(ownType(), png);
    data->setData(kPng, png);
    data->setData(kBmp, imaging::encodeImage(overWhite(picture), imaging::ImageFormat::Bmp));
    return data;
}

bool holdsPicture(const QMimeData* data)
{
    return data
        && (data->hasFormat(ownType()) || data->hasFormat(kPng) || data->hasFormat(kBmp)
            || data->hasImage() || !copiedPictureFile(data).isEmpty());
}

QImage pictureFromMimeData(const QMimeData* data)
{
    if (!data)
        return {};
    const QString name = QStringLiteral("the clipboard picture");
    if (data->hasFormat(ownType()))
        return imaging::decodeImage(data->data(ownType()), imaging::ImageFormat::Png, name);
    if (data->hasFormat(kPng))
        return imaging::decodeImage(data->data(kPng), imaging::ImageFormat::Png, name);
    if (data->hasFormat(kBmp))
        return imaging::decodeImage(data->data(kBmp), imaging::ImageFormat::Bmp, name);
    if (data->hasImage())
        return qvariant_cast<QImage>(data->imageData());
    const QString file = copiedPictureFile(data);
    if (!file.isEmpty())
        return imaging::PhotoReader::upright(file);
    return {};
}

} // namespace morvane
