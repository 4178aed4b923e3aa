#pragma once

#include <QByteArray>
#include <QImage>

namespace morvane::imaging {

// What a camera's Exif block (the APP1 segment of a JPEG) says about the
// picture: how it should be turned for viewing and its small preview.
struct ExifPreview {
    int orientation = 1;  // the Exif Orientation tag, 1 ... 8; 1 when absent
    QByteArray thumbnail; // the embedded JPEG thumbnail; empty when there is none
};

// Reads the Exif block from the leading bytes of a JPEG file (the block
// lies within the first 64 KiB). Damaged or missing data gives the
// defaults; it never throws.
ExifPreview readExifPreview(const QByteArray& jpegHead);

// The picture turned and mirrored as the Exif orientation asks, for viewing.
QImage orientedForViewing(const QImage& image, int orientation);

} // namespace morvane::imaging
