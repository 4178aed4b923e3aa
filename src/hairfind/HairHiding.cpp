#include "hairfind/HairHiding.h"

#include "common/Error.h"
#include "hairfind/FaceFrame.h"
#include "hairfind/HairFinder.h"
#include "hairfind/HairSeeds.h"
#include "hairfind/RobustStats.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvane {

namespace {

using namespace hairfind;

// The skull's outline in the face frame: skin lies behind the hair inside it.
constexpr double kSkullCentreY = -0.2, kSkullRadiusX = 1.2, kSkullRadiusY = 1.5;
// Mask values from this on are hair to take off; a hairstyle this opaque
// hides what is under it.
constexpr int kHairFrom = 16;
constexpr int kCoveredFrom = 250;
// The fill reaches this far past the mask (eye distances), so the hair's
// soft border and the halo of its strands go too, and the area around it
// that the fill grows from reaches this much further.
constexpr double kGrowth = 0.12;
constexpr double kSurroundings = 0.5;
constexpr int kInpaintRadius = 3;

cv::Mat view8(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8U, image.bits(), size_t(image.bytesPerLine()));
}

FoundFace shifted(FoundFace face, QPoint by)
{
    face.box.translate(by);
    face.leftEye += by;
    face.rightEye += by;
    return face;
}

// Where to fill at full size: hair the hairstyle leaves open, grown a little.
cv::Mat fillRegion(const QImage& hairMask, const QImage& covered, const FaceFrame& frame)
{
    QImage hair = hairMask.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat fill = view8(hair) >= kHairFrom;
    if (!covered.isNull()) {
        QImage cover = covered.convertToFormat(QImage::Format_Grayscale8);
        fill &= view8(cover) < kCoveredFrom;
    }
    fillFace(fill, frame, 0);
    if (cv::countNonZero(fill) == 0)
        return {};
    const int grow = std::max(1, int(std::lround(kGrowth * frame.eyeDistance())));
    cv::dilate(fill, fill, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * grow + 1, 2 * grow + 1)));
    fillFace(fill, frame, 0);
    return fill;
}

// Fills `holes` of `bgr` from the pixels that are neither holes nor `hidden`.
cv::Mat grow(const cv::Mat& bgr, const cv::Mat& holes, const cv::Mat& hidden)
{
    cv::Mat filled;
    cv::inpaint(bgr, holes | hidden, filled, kInpaintRadius, cv::INPAINT_TELEA);
    return filled;
}

// What lay behind the hair, on the reduced copy: skin from the face inside
// the skull, the surroundings outside it. No hair is a source, also hair
// that stays under the hairstyle: it would run into the fill along the
// hairstyle's edge.
cv::Mat behindHair(const cv::Mat& bgr, const cv::Mat& holes, const cv::Mat& allHair, const FaceFrame& frame)
{
    cv::Mat skull = cv::Mat::zeros(bgr.size(), CV_8U);
    cv::fillPoly(skull, std::vector<std::vector<cv::Point>>{frame.ellipse(0, kSkullCentreY, kSkullRadiusX, kSkullRadiusY)},
                 cv::Scalar(255));
    cv::Mat outside;
    cv::bitwise_not(skull, outside);
    cv::Mat result = bgr.clone();
    const cv::Mat holesOutside = holes & outside;
    if (cv::countNonZero(holesOutside) > 0)
        grow(bgr, holesOutside, skull | allHair).copyTo(result, holesOutside);
    const cv::Mat holesInside = holes & skull;
    if (cv::countNonZero(holesInside) > 0)
        grow(bgr, holesInside, outside | allHair).copyTo(result, holesInside);
    return result;
}

// The photo's own grain around the fill, as a standard deviation: from the
// median of the fine detail, so the edges of the face and the clothes in
// the ring do not count as grain.
double grainAround(const cv::Mat& bgr, const cv::Mat& fill, int reach)
{
    cv::Mat ring;
    cv::dilate(fill, ring, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * reach + 1, 2 * reach + 1)));
    ring &= ~fill;
    cv::Mat grey, smooth, detail;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(grey, CV_32F);
    cv::GaussianBlur(grey, smooth, cv::Size(0, 0), 1.5);
    detail = cv::abs(grey - smooth);
    std::vector<float> values;
    for (int y = 0; y < detail.rows; ++y)
        for (int x = 0; x < detail.cols; ++x)
            if (ring.at<uchar>(y, x))
                values.push_back(detail.at<float>(y, x));
    return kMadToSpread * median(values);
}

QImage hide(const QImage& photo, const FoundFace& face, const QImage& hairMask, const QImage& covered)
{
    QImage out = photo.convertToFormat(QImage::Format_RGB32);
    const FaceFrame fullFrame(face, 1.0);
    const cv::Mat fill = fillRegion(hairMask, covered, fullFrame);
    if (fill.empty())
        return photo;
    const int margin = int(std::lround(kSurroundings * fullFrame.eyeDistance()));
    const cv::Rect area = cv::Rect(cv::boundingRect(fill).tl() - cv::Point(margin, margin),
                                   cv::boundingRect(fill).br() + cv::Point(margin, margin))
        & cv::Rect(0, 0, out.width(), out.height());

    cv::Mat bgra(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(bgra(area), bgr, cv::COLOR_BGRA2BGR);
    const double scale = std::min(1.0, double(kWorkingSide) / std::max(area.width, area.height));
    const cv::Size small(std::max(1, int(std::lround(area.width * scale))),
                         std::max(1, int(std::lround(area.height * scale))));
    cv::Mat reduced, holes;
    cv::resize(bgr, reduced, small, 0, 0, cv::INTER_AREA);
    cv::resize(fill(area), holes, small, 0, 0, cv::INTER_AREA);
    holes = holes > 0;
    const FaceFrame smallFrame(shifted(face, QPoint(-area.x, -area.y)), scale);

    QImage hairGrey = hairMask.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat allHair;
    cv::resize(view8(hairGrey)(area) >= kHairFrom, allHair, small, 0, 0, cv::INTER_AREA);
    allHair = allHair > 0;
    const int reach = std::max(1, int(std::lround(kGrowth * smallFrame.eyeDistance())));
    cv::dilate(allHair, allHair, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * reach + 1, 2 * reach + 1)));
    fillFace(allHair, smallFrame, 0);

    cv::Mat behind;
    cv::resize(behindHair(reduced, holes, allHair, smallFrame), behind, area.size(), 0, 0, cv::INTER_CUBIC);
    cv::Mat grain(area.size(), CV_32F);
    cv::theRNG().state = 2010;
    cv::randn(grain, 0, grainAround(bgr, fill(area), std::max(2, margin / 4)));
    cv::Mat behindF;
    behind.convertTo(behindF, CV_32FC3);
    cv::Mat grain3;
    cv::merge(std::vector<cv::Mat>{grain, grain, grain}, grain3);
    behindF += grain3;

    // Blend by a softened fill, and never into the face.
    cv::Mat weight;
    fill(area).convertTo(weight, CV_32F, 1.0 / 255);
    const double soft = std::max(1.0, kGrowth * fullFrame.eyeDistance() / 2);
    cv::GaussianBlur(weight, weight, cv::Size(0, 0), soft);
    weight = cv::max(weight, 0);
    cv::Mat faceArea = cv::Mat::zeros(area.size(), CV_8U);
    fillFace(faceArea, FaceFrame(shifted(face, QPoint(-area.x, -area.y)), 1.0), 255);
    weight.setTo(0, faceArea);
    cv::Mat ownF;
    bgr.convertTo(ownF, CV_32FC3);
    cv::Mat weight3;
    cv::merge(std::vector<cv::Mat>{weight, weight, weight}, weight3);
    cv::Mat blended = ownF + (behindF - ownF).mul(weight3);
    cv::Mat blended8;
    blended.convertTo(blended8, CV_8UC3);
    cv::Mat blendedBgra;
    cv::cvtColor(blended8, blendedBgra, cv::COLOR_BGR2BGRA);
    blendedBgra.copyTo(bgra(area));
    return out;
}

} // namespace

QImage hideOwnHair(const QImage& photo, const FoundFace& face, const QImage& hairMask, const QImage& covered)
{
    if (photo.isNull() || hairMask.size() != photo.size() || (!covered.isNull() && covered.size() != photo.size()))
        return photo;
    try {
        return hide(photo, face, hairMask, covered);
    } catch (const cv::Exception& e) {
        throw Error(QStringLiteral("The client's hair could not be taken off this photo: %1")
                        .arg(QString::fromStdString(e.err)));
    }
}

} // namespace morvane
