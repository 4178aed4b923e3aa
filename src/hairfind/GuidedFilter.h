#pragma once

#include <opencv2/core.hpp>

namespace morvane::hairfind {

// The guided filter: smooths `input` (CV_32F) everywhere except across the
// edges of `guide` (CV_32F, 0..1), so a hard mask takes the soft border of
// the strands it covers. `radius` in pixels, `epsilon` how strong an edge
// of the guide must be to be kept (in the guide's squared units).
cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& input, int radius, double epsilon);

} // namespace morvane::hairfind
