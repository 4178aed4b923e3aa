/*
 * Builds a head-tied coordinate frame from the eyes of a found face, or from guesses inside its
 * box. The frame maps points given in eye distances to working-copy pixels. The rectangle() and
 * ellipse() methods turn regions of the frame into image polygons through toImage().
 */
#include "hairfind/FaceFrame.h"

#include <cmath>

namespace morvane::hairfind {

namespace {

// Without eyes, they are placed as the frontal-face box usually holds them.
constexpr double kEyeLineInBox = 0.4;
constexpr double kEyeDistanceInBox = 0.42;

} // namespace

FaceFrame::FaceFrame(const FoundFace& face, double scale)
{
    cv::Point2d left;
    cv::Point2d right;
    if (face.eyesFound) {
        left = {face.leftEye.x(), face.leftEye.y()};
        right = {face.rightEye.x(), face.rightEye.y()};
    } else {
        // Example: a box at (0,0) that is 100 wide and 100 high gives an eye line at y = 40 and
        // eyes at (29,40) and (71,40).
        const double y = face.box.y() + kEyeLineInBox * face.box.height();
        const double cx = face.box.x() + face.box.width() / 2.0;
        const double half = kEyeDistanceInBox * face.box.width() / 2;
        left = {cx - half, y};
        right = {cx + half, y};
    }
    left *= scale;
    right *= scale;
    const cv::Point2d line = right - left;
    // Clamped to 1 pixel, so coinciding eyes give a usable frame instead of a division by zero.
    m_unit = std::max(1.0, std::hypot(line.x, line.y));
    m_origin = (left + right) * 0.5;
    m_across = line * (1.0 / m_unit);
    // Turning "across" by +90° in y-down image coordinates makes y point down an upright face.
    // Example: eyes at (50,100) and (80,100) give unit 30 and origin (65,100), and toImage(0,1) is
    // (65,130).
    m_down = {-m_across.y, m_across.x};
}

cv::Point2d FaceFrame::toImage(double x, double y) const
{
    return m_origin + m_across * (x * m_unit) + m_down * (y * m_unit);
}

std::vector<cv::Point> FaceFrame::rectangle(double x0, double y0, double x1, double y1) const
{
    std::vector<cv::Point> corners;
    for (const cv::Point2d& p : {toImage(x0, y0), toImage(x1, y0), toImage(x1, y1), toImage(x0, y1)})
        corners.emplace_back(cvRound(p.x), cvRound(p.y));
    return corners;
}

std::vector<cv::Point> FaceFrame::ellipse(double cx, double cy, double rx, double ry) const
{
    // 48 points, starting on the frame's +x axis and going towards +y.
    constexpr int kSteps = 48;
    std::vector<cv::Point> points;
    points.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        const double t = 2 * M_PI * i / kSteps;
        const cv::Point2d p = toImage(cx + rx * std::cos(t), cy + ry * std::sin(t));
        points.emplace_back(cvRound(p.x), cvRound(p.y));
    }
    return points;
}

} // namespace morvane::hairfind
