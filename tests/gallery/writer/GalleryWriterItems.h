#pragma once

#include "canvas/Composition.h"
#include "gallery/GalleryFolder.h"
#include "gallery/HiddenText.h"
#include "gallery/LayerFile.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace morvane::test {

inline constexpr int kCrashedExitCode = 42;

// The item a writer saves as its index-th: its photo's colour and the photo
// path of its placement text both name the writer and the index, so a
// picture paired with another save's layer file shows.
class WriterItem {
public:
    WriterItem(int writer, int index) : m_writer(writer), m_index(index) {}

    void fill(Composition& canvas) const
    {
        canvas.photo().image = QImage(6, 4, QImage::Format_RGB32);
        canvas.photo().image.fill(photoColour(m_writer, m_index));
        canvas.addHairLayer();
        canvas.hair().image = QImage(24, 24, QImage::Format_ARGB32);
        canvas.hair().image.fill(qRgba(90, 60, 30, 200));
    }
    QString placementText() const
    {
        return QStringLiteral("1-24*24$/photos/writer%1-item%2.jpg").arg(m_writer).arg(m_index);
    }

    // Writers 1 to 6, indexes up to 255.
    static QRgb photoColour(int writer, int index) { return qRgb(writer * 40, index, 99); }

private:
    int m_writer;
    int m_index;
};

// The writer and index an item's picture names, and those its layer file
// names; empty when a file cannot be read.
struct ItemIdentity {
    std::optional<std::pair<int, int>> byPicture;
    std::optional<std::pair<int, int>> byLayerFile;
};

inline ItemIdentity identify(const QString& picturePath)
{
    ItemIdentity identity;
    try {
        const QString text = PlacementText::decode(HiddenText::read(imaging::readImage(picturePath)));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("writer(\\d+)-item(\\d+)\\.jpg$")).match(text);
        if (match.hasMatch())
            identity.byPicture = std::pair(match.captured(1).toInt(), match.captured(2).toInt());
        const LayerFileContent layers = LayerFile::load(GalleryFolder::layerFileFor(picturePath));
        const QRgb colour = layers.layers.front().image.pixel(0, 0);
        identity.byLayerFile = std::pair(qRed(colour) / 40, qGreen(colour));
    } catch (const std::exception&) {
    }
    return identity;
}

} // namespace morvane::test
