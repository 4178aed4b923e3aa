#pragma once

#include <opencv2/core.hpp>

namespace morvane::hairfind {

// The colours of one kind of thing on the photo (skin, hair, the wall) as
// a centre and spread per channel of a brightness and colour-difference
// picture (YCrCb as CV_32FC3): enough to say how far a pixel's colour lies
// from it, in spreads.
class ColourModel {
public:
    // From the pixels of `colours` where `where` (CV_8U) is non-zero.
    ColourModel(const cv::Mat& colours, const cv::Mat& where);

    int samples() const { return m_samples; }
    double distance(const cv::Vec3f& colour) const;

private:
    cv::Vec3d m_centre;
    cv::Vec3d m_spread;
    int m_samples = 0;
};

} // namespace morvane::hairfind
