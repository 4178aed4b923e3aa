/*
 * Finds the client's own hair as a soft mask the size of the photo. The photo is shrunk to a
 * working copy whose long side is at most kWorkingSide, colour seeds are laid around the face, and
 * grabCut runs on the seeded area. Only cut pieces touching sure hair are kept, and too little
 * hair gives a null image. The kept cut is scaled back to the matching full-size rectangle,
 * smoothed by a guided filter that follows the photo's grey edges, and written into an all-zero
 * mask with the face below the brows cleared.
 */
#include "hairfind/HairFinder.h"

#include "common/Error.h"
#include "hairfind/FaceFrame.h"
#include "hairfind/GuidedFilter.h"
#include "hairfind/HairSeeds.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

using namespace hairfind;

constexpr int kCutIterations = 4;
// Less hair than this, in squared eye distances, is stubble or a shadow at
// the temples: no hair to colour or hide.
constexpr double kLeastHairArea = 0.3;
// The refinement's reach and its respect for edges, against the eye distance
// at full size: about a strand's wave.
constexpr double kRefineRadius = 0.04;
// The guided filter's regularisation, against grey values scaled to 0..1 in refine.
constexpr double kRefineEpsilon = 0.002;

// The Mat shares rgb's pixels, so rgb must outlive it; the const_cast is only there because
// cv::Mat takes a non-const pointer, and every use of this view in find only reads from it.
cv::Mat bgraView(const QImage& rgb)
{
    return cv::Mat(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                   size_t(rgb.bytesPerLine()));
}

// Photos whose long side is already within kWorkingSide are not enlarged and keep a scale of 1; an
// 1800×1200 photo gets scale 600/1800 and becomes 600×400.
cv::Mat workingCopy(const cv::Mat& bgra, double& scale)
{
    const int longSide = std::max(bgra.cols, bgra.rows);
    scale = std::min(1.0, double(kWorkingSide) / longSide);
    cv::Mat small = bgra;
    if (scale < 1.0)
        cv::resize(bgra, small,
                   cv::Size(std::max(1, int(std::lround(bgra.cols * scale))),
                            std::max(1, int(std::lround(bgra.rows * scale)))),
                   0, 0, cv::INTER_AREA);
    // Recomputed from the rounded width so the scale matches the pixels the cut sees: a 701×1000
    // portrait starts at 0.6, its width rounds 420.6 up to 421, and scale becomes 421/701 ≈
    // 0.6006.
    scale = double(small.cols) / bgra.cols;
    cv::Mat bgr;
    // grabCut needs three 8-bit channels, so the alpha channel is dropped.
    cv::cvtColor(small, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

// The graph cut's hair, only the parts joined to hair seen for certain: dark
// clothing or a shadow apart from the head is not hair.
cv::Mat cutHair(const cv::Mat& bgr, Seeds& seeds)
{
    // Only the area's labels are used, so every position in the cut below is relative to
    // seeds.area.
    cv::Mat labels = seeds.labels(seeds.area);
    cv::Mat background;
    cv::Mat foreground;
    // The empty rectangle and the empty colour models are grabCut's due when it starts from the
    // mask labels alone.
    cv::grabCut(bgr(seeds.area), labels, cv::Rect(), background, foreground, kCutIterations,
                cv::GC_INIT_WITH_MASK);
    cv::Mat hair = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    cv::Mat parts;
    const int count = cv::connectedComponents(hair, parts, 8, CV_32S);
    std::vector<uchar> keep(size_t(count), 0);
    // A view of the same area, so its positions match those of parts.
    const cv::Mat sure = seeds.sureHair(seeds.area);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            if (sure.at<uchar>(y, x))
                keep[size_t(parts.at<int>(y, x))] = 1;
    // Label 0 is everything the cut left out; a sure pixel there would otherwise mark all non-hair
    // as hair.
    keep[0] = 0;
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            hair.at<uchar>(y, x) = keep[size_t(parts.at<int>(y, x))] ? 255 : 0;
    return hair;
}

// Flooring the start and ceiling the end covers every full-size pixel a working pixel touches: x =
// 10 at scale 1/3 starts at 30, and the result is clipped to the photo.
cv::Rect toFullSize(const cv::Rect& r, double scale, cv::Size full)
{
    const int x0 = int(std::floor(r.x / scale));
    const int y0 = int(std::floor(r.y / scale));
    const int x1 = int(std::ceil(r.br().x / scale));
    const int y1 = int(std::ceil(r.br().y / scale));
    return cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect(0, 0, full.width, full.height);
}

// The cut carried to full size, its border following the photo's own edges.
cv::Mat refine(const cv::Mat& hair, const cv::Mat& bgraArea, double eyeDistance)
{
    cv::Mat soft;
    hair.convertTo(soft, CV_32F, 1.0 / 255);
    cv::resize(soft, soft, bgraArea.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat grey;
    cv::cvtColor(bgraArea, grey, cv::COLOR_BGRA2GRAY);
    grey.convertTo(grey, CV_32F, 1.0 / 255);
    // An eye distance of 120 photo pixels gives 0.04 × 120 = 4.8, rounded to 5; never below 2.
    const int radius = std::max(2, int(std::lround(kRefineRadius * eyeDistance)));
    cv::Mat refined = guidedFilter(grey, soft, radius, kRefineEpsilon);
    cv::Mat out;
    refined.convertTo(out, CV_8U, 255.0); // saturates below 0 and above 1
    return out;
}

QImage find(const QImage& photo, const FoundFace& face)
{
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    const cv::Mat bgra = bgraView(rgb);
    double scale = 1;
    const cv::Mat work = workingCopy(bgra, scale);
    // This frame is in working-copy pixels, so the least hair area is too: an eye distance of 60
    // needs at least 0.3 × 3600 = 1080 hair pixels.
    const FaceFrame frame(face, scale);
    Seeds seeds = seedHair(work, frame);
    if (seeds.labels.empty() || seeds.area.empty())
        return {};
    const cv::Mat hair = cutHair(work, seeds);
    const double unit = frame.eyeDistance();
    if (cv::countNonZero(hair) < kLeastHairArea * unit * unit)
        return {};

    const cv::Rect area = toFullSize(seeds.area, scale, bgra.size());
    // A second frame at scale 1, so the filter radius and the cleared face are in photo pixels.
    const FaceFrame fullFrame(face, 1.0);
    QImage mask(rgb.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    // Shares the mask's bits, so what is written into it lands in the returned image; everything
    // outside the area stays 0.
    cv::Mat maskView(mask.height(), mask.width(), CV_8U, mask.bits(), size_t(mask.bytesPerLine()));
    refine(hair, bgra(area), fullFrame.eyeDistance()).copyTo(maskView(area));
    // Cleared after the filter, which can spread hair back into the face.
    fillFace(maskView, fullFrame, 0);
    return mask;
}

} // namespace

QImage findOwnHair(const QImage& photo, const FoundFace& face)
{
    if (photo.isNull())
        return {};
    try {
        return find(photo, face);
    } catch (const cv::Exception& e) {
        throw Error(QStringLiteral("The client's hair could not be searched on this photo: %1")
                        .arg(QString::fromStdString(e.err)));
    }
}

} // namespace morvane
