#pragma once

#include "facefit/FaceFinder.h"

#include <opencv2/core.hpp>

#include <vector>

namespace morvane::hairfind {

// Coordinates tied to the head: the origin between the eyes, x along the eye
// line towards the picture's right, y down the face, both in eye distances.
// Every region the hair search looks at is laid out in this frame, so a
// tilted head or a small face changes nothing in the layout.
class FaceFrame {
public:
    // `scale` maps photo pixels to the working copy's pixels.
    FaceFrame(const FoundFace& face, double scale);

    cv::Point2d toImage(double x, double y) const;
    // A region of the frame as a polygon in image pixels.
    std::vector<cv::Point> rectangle(double x0, double y0, double x1, double y1) const;
    std::vector<cv::Point> ellipse(double cx, double cy, double rx, double ry) const;
    double eyeDistance() const { return m_unit; }

private:
    cv::Point2d m_origin;
    cv::Point2d m_across;
    cv::Point2d m_down;
    double m_unit = 1;
};

} // namespace morvane::hairfind
