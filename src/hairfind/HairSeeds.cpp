#include "hairfind/HairSeeds.h"

#include "hairfind/ColourModel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace morvane::hairfind {

namespace {

// A colour this many spreads away from skin and from the wall, seen where
// hair grows, is hair for certain; nearer the hair's colours than either,
// anywhere hair may fall, it is probably hair.
constexpr double kSureApart = 3.0;
constexpr double kLikelyHair = 3.5;
// Fewer sure hair pixels than this: no hair to speak of.
constexpr int kLeastHairSamples = 40;

cv::Mat regionMask(cv::Size size, const std::vector<std::vector<cv::Point>>& polygons)
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8U);
    cv::fillPoly(mask, polygons, cv::Scalar(255));
    return mask;
}

cv::Mat skinSamples(cv::Size size, const FaceFrame& f)
{
    // The cheeks, below the eyes and beside the nose.
    return regionMask(size, {f.rectangle(-0.6, 0.45, -0.25, 0.85), f.rectangle(0.25, 0.45, 0.6, 0.85)});
}

cv::Mat crownSamples(cv::Size size, const FaceFrame& f)
{
    // Above the forehead: where a head has hair if it has any.
    return regionMask(size, {f.rectangle(-0.55, -1.8, 0.55, -1.45)});
}

cv::Mat templeSamples(cv::Size size, const FaceFrame& f)
{
    // Beside the forehead: hair when it is worn down, the wall when it is
    // pulled back, so only colours like the crown's count.
    return regionMask(size, {f.rectangle(-1.4, -0.95, -1.15, -0.45), f.rectangle(1.15, -0.95, 1.4, -0.45)});
}

cv::Mat wallSamples(cv::Size size, const FaceFrame& f)
{
    // Beside the head above the shoulders, and above the head.
    return regionMask(size, {f.rectangle(-2.9, -2.3, -2.0, -0.7), f.rectangle(2.0, -2.3, 2.9, -0.7),
                             f.rectangle(-1.2, -3.0, 1.2, -2.5)});
}

cv::Mat hairZone(cv::Size size, const FaceFrame& f)
{
    // Round the skull, and falling beside the neck onto the shoulders.
    return regionMask(size, {f.ellipse(0, -0.35, 1.75, 1.95), f.rectangle(-2.4, 0.3, 2.4, 4.5)});
}

// The pixels of `where` whose colour lies far from skin and from the wall
// (and, given `like`, near its colours).
cv::Mat apart(const cv::Mat& colours, const cv::Mat& where, const ColourModel& skin,
              const ColourModel& wall, const ColourModel* like)
{
    cv::Mat out = cv::Mat::zeros(colours.size(), CV_8U);
    for (int y = 0; y < colours.rows; ++y) {
        const auto* colour = colours.ptr<cv::Vec3f>(y);
        const uchar* in = where.ptr<uchar>(y);
        uchar* mark = out.ptr<uchar>(y);
        for (int x = 0; x < colours.cols; ++x) {
            if (in[x] && skin.distance(colour[x]) > kSureApart
                && (wall.samples() == 0 || wall.distance(colour[x]) > kSureApart)
                && (!like || like->distance(colour[x]) < kSureApart))
                mark[x] = 255;
        }
    }
    return out;
}

} // namespace

void fillFace(cv::Mat& mask, const FaceFrame& frame, int value)
{
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{frame.ellipse(
                           0, region::kFaceCentreY, region::kFaceRadiusX, region::kFaceRadiusY)},
                 cv::Scalar(value));
}

Seeds seedHair(const cv::Mat& bgr, const FaceFrame& frame)
{
    const cv::Size size = bgr.size();
    // Brightness apart from the two colour differences; OpenCV's Lab would
    // first build tables that cost more than the whole search.
    cv::Mat colours;
    cv::cvtColor(bgr, colours, cv::COLOR_BGR2YCrCb);
    colours.convertTo(colours, CV_32FC3);
    const ColourModel skin(colours, skinSamples(size, frame));
    const ColourModel wall(colours, wallSamples(size, frame));
    if (skin.samples() == 0)
        return {};

    cv::Mat sure = apart(colours, crownSamples(size, frame), skin, wall, nullptr);
    if (cv::countNonZero(sure) < kLeastHairSamples)
        return {};
    const ColourModel crown(colours, sure);
    sure |= apart(colours, templeSamples(size, frame), skin, wall, &crown);
    fillFace(sure, frame, 0);
    const ColourModel hair(colours, sure);

    const cv::Mat zone = hairZone(size, frame);
    Seeds seeds;
    seeds.labels = cv::Mat(size, CV_8U, cv::Scalar(cv::GC_BGD));
    for (int y = 0; y < size.height; ++y) {
        const auto* colour = colours.ptr<cv::Vec3f>(y);
        const uchar* inZone = zone.ptr<uchar>(y);
        uchar* label = seeds.labels.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) {
            if (!inZone[x])
                continue;
            const double toHair = hair.distance(colour[x]);
            const double toOther = std::min(skin.distance(colour[x]),
                                            wall.samples() ? wall.distance(colour[x]) : 1e9);
            label[x] = toHair < kLikelyHair && toHair < toOther ? cv::GC_PR_FGD : cv::GC_PR_BGD;
        }
    }
    fillFace(seeds.labels, frame, cv::GC_BGD);
    seeds.labels.setTo(cv::GC_FGD, sure);
    seeds.sureHair = sure;
    seeds.area = cv::boundingRect(zone) & cv::Rect(0, 0, size.width, size.height);
    return seeds;
}

} // namespace morvane::hairfind
