#pragma once

#include <QPointF>
#include <QSize>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace morvane {

// The centres of a face's two eyes, the one on the picture's left first.
struct EyePair {
    QPointF left, right;

    QPointF middle() const { return (left + right) / 2.0; }
    double distance() const { return std::hypot(right.x() - left.x(), right.y() - left.y()); }
    // Degrees clockwise as seen (y grows downwards): 0 for a level eye line.
    double angle() const
    {
        return std::atan2(right.y() - left.y(), right.x() - left.x()) * 180.0 / std::numbers::pi;
    }
    EyePair mapped(const QTransform& transform) const
    {
        return {transform.map(left), transform.map(right)};
    }
    bool operator==(const EyePair&) const = default;
};

// The same eyes in the mirror image of a picture `width` pixels wide: the
// eye on the left is still named first.
inline EyePair mirroredEyes(const EyePair& eyes, int width)
{
    return {QPointF(width - eyes.right.x(), eyes.right.y()), QPointF(width - eyes.left.x(), eyes.left.y())};
}

} // namespace morvane
