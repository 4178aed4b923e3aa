#pragma once

// A picture whose four quarters have four colours (red, green / blue,
// yellow), so every turn and mirror of it looks different: the fixture of
// the orientation tests. The HEIF files in tests/data/photos hold the same
// picture, 64 x 32, stored with each HEIF orientation.

#include <QImage>
#include <QString>

#include <array>

namespace morvane::test {

inline constexpr std::array<QRgb, 4> kQuadrantColours{qRgb(220, 30, 30), qRgb(30, 200, 30),
                                                      qRgb(30, 30, 220), qRgb(230, 220, 30)};

inline QImage makeQuadrantImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = kQuadrantColours[(y >= size.height() / 2 ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0)];
    }
    return image;
}

// The colours at the middles of the picture's quarters, top-left, top-right,
// bottom-left, bottom-right, as letters R G B Y (M magenta, ? none of them).
inline QString quadrantLetters(const QImage& image)
{
    static constexpr std::array<std::pair<char, QRgb>, 5> kNamed{
        {{'R', qRgb(220, 30, 30)}, {'G', qRgb(30, 200, 30)}, {'B', qRgb(30, 30, 220)},
         {'Y', qRgb(230, 220, 30)}, {'M', qRgb(255, 0, 255)}}};
    QString letters;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = image.width() * (quarter % 2 ? 3 : 1) / 4;
        const int y = image.height() * (quarter / 2 ? 3 : 1) / 4;
        const QRgb pixel = image.pixel(x, y);
        char letter = '?';
        for (const auto& [name, colour] : kNamed) {
            if (qAbs(qRed(pixel) - qRed(colour)) < 48 && qAbs(qGreen(pixel) - qGreen(colour)) < 48
                && qAbs(qBlue(pixel) - qBlue(colour)) < 48)
                letter = name;
        }
        letters.append(QLatin1Char(letter));
    }
    return letters;
}

inline QString photoFixture(const QString& name)
{
    return qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/photos/") + name;
}

} // namespace morvane::test
