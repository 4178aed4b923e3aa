#pragma once

#include "hairfind/FaceFrame.h"

#include <opencv2/core.hpp>

namespace morvane::hairfind {

// The regions of the head, in the face frame's units, that seed the search.
namespace region {
// Below the brows down past the chin: never hair.
constexpr double kFaceCentreY = 0.7, kFaceRadiusX = 0.95, kFaceRadiusY = 1.1;
} // namespace region

// What is known of each pixel of the working copy before the graph cut, as
// its mask labels (cv::GC_BGD, GC_FGD, GC_PR_BGD, GC_PR_FGD), or empty when
// no pixel around the face can be told apart as hair.
struct Seeds {
    cv::Mat labels;     // CV_8U, size of the working copy
    cv::Mat sureHair;   // CV_8U, non-zero where the hair is certain
    cv::Rect area;      // where hair may lie, clipped to the picture
};

Seeds seedHair(const cv::Mat& bgr, const FaceFrame& frame);

// The face below the brows, drawn into `mask` (CV_8U) with `value`.
void fillFace(cv::Mat& mask, const FaceFrame& frame, int value);

} // namespace morvane::hairfind
