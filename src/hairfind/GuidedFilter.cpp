/*
 * Implements the guided filter with normalized box means over (2·radius+1)² windows, using
 * reflected borders. The guide and input must be the same size.
 */
#include "hairfind/GuidedFilter.h"

#include <opencv2/imgproc.hpp>

namespace morvane::hairfind {

namespace {

cv::Mat boxMean(const cv::Mat& m, int radius)
{
    cv::Mat out;
    cv::boxFilter(m, out, CV_32F, cv::Size(2 * radius + 1, 2 * radius + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return out;
}

} // namespace

cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& input, int radius, double epsilon)
{
    const cv::Mat meanI = boxMean(guide, radius);
    const cv::Mat meanP = boxMean(input, radius);
    const cv::Mat varI = boxMean(guide.mul(guide), radius) - meanI.mul(meanI);
    const cv::Mat covIP = boxMean(guide.mul(input), radius) - meanI.mul(meanP);
    // In each window, the output is modelled as a·guide + b. Where the guide is flat, its variance
    // is near zero compared with epsilon, so a drops to about 0 and the output becomes the input's
    // local mean.
    const cv::Mat a = covIP / (varI + epsilon);
    const cv::Mat b = meanP - a.mul(meanI);
    // Averaging a and b over every window that covers a pixel gives the smooth result.
    return boxMean(a, radius).mul(guide) + boxMean(b, radius);
}

} // namespace morvane::hairfind
