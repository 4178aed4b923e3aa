#pragma once

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace morvane::test {

inline bool sameColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Of the pixels where `where` is 255 (and `leftOut`, when given, is 0),
// the share that still look as before.
inline double shareUnchanged(const QImage& before, const QImage& after, const QImage& where,
                             const QImage& leftOut = {})
{
    qint64 all = 0, same = 0;
    for (int y = 0; y < where.height(); ++y)
        for (int x = 0; x < where.width(); ++x)
            if (where.constScanLine(y)[x] == 255 && (leftOut.isNull() || leftOut.constScanLine(y)[x] == 0)) {
                ++all;
                same += sameColour(before.pixel(x, y), after.pixel(x, y), 12);
            }
    return all ? double(same) / all : 1.0;
}

// The face from the eyes down, well inside the outline of a face box.
inline QRect lowerFace(const QRect& box)
{
    return QRect(box.x() + box.width() / 4, box.y() + box.height() * 11 / 20, box.width() / 2,
                 box.height() / 3);
}

} // namespace morvane::test
