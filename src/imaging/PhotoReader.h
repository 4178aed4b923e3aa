#pragma once

#include "imaging/ImageIO.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace morvane::imaging {

// A photo as the canvas takes it.
struct Photo {
    QImage image;        // Format_RGB32, upright, fitted to the free width when it was wider
    QSize sourceSize;    // the whole picture's size, upright
    int orientation = 1; // the Exif orientation the file declares, applied to `image`
    bool fitted = false; // wider than the free width: resampled to it
};

// Reads photo files (and pictures already in memory) for the canvas:
// turned and mirrored as the camera's Exif orientation asks, fitted to the
// free canvas width, transparent pixels laid over the background colour.
//
// A JPEG that will be scaled down is decoded at the smallest DCT scale (n/8)
// whose upright width is not below the free width, then resampled with
// Lanczos 3 to the exact width; any other picture is decoded whole. HEIF
// pictures come with the file's own rotation and mirroring applied.
class PhotoReader {
public:
    // `freeWidth` 0 or less: the photo is taken whole, never fitted.
    PhotoReader(int freeWidth, const QColor& background, int threads = 2);

    // Throws Error naming the file when it cannot be read or decoded.
    Photo read(const QString& path) const;
    // A picture in memory (Paste): fitted and made opaque, never turned.
    Photo fit(const QImage& picture) const;

    // A small upright picture for a file dialog's preview, at least `minSide`
    // long where the file is, possibly from a damaged file's readable part;
    // `sourceSize` is the whole picture's upright size. Not made opaque.
    static Photo preview(const QString& path, int minSide);
    // The whole picture upright, its alpha channel kept (a copied file on
    // the clipboard). Throws Error naming the file.
    static QImage upright(const QString& path);

private:
    Photo fitDecoded(QImage decoded, QSize sourceSize, int orientation) const;

    int m_freeWidth;
    QColor m_background;
    int m_threads;
};

// The Exif orientation (1 ... 8) a picture file's content declares; 1 when
// it declares none or the format carries its turn in its own boxes (HEIF).
int declaredOrientation(const QByteArray& data, ImageFormat format);

// Whether an orientation swaps width and height.
inline bool turnsSideways(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace morvane::imaging
