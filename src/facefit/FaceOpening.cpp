#include "facefit/FaceOpening.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Why the estimate works: a hairstyle picture is cut out around a face. The
// hair frames the face on both sides, so below the crown every row across
// the face holds a transparent run with hair to its left and to its right,
// and that run is widest at the cheekbones, where the face is widest. The
// face finder's box scales with that width in fixed proportions, so the
// width and the middle of the widest rows give the box.
//
// Where it fails: an opening that is not closed at the sides (an updo or a
// cut with nothing below the ears, hair on one side only), hair falling
// across the face, a picture painted with a face or an opaque background,
// and the gaps between loose curls when the hair hides the cheeks. Such
// hairstyles need their face box written beside them.

namespace morvane {

namespace {

constexpr int kHairAlpha = 128;        // at least this opaque counts as hair
constexpr double kMinRunOfSpan = 0.25;   // an opening spans a quarter of the hair's width...
constexpr double kMinRunOfImage = 0.1;   // ...and a tenth of the picture's
constexpr double kBandTolerance = 0.02;  // rows this close in width belong to one band
constexpr double kNeckNarrowing = 0.85;  // narrower than this share of the widest: the neck
// The finder's face box against the opening, measured on faces cut out
// the way hairstyle pictures are: width 1.3 times the opening, square, its
// top 0.42 box widths above the cheek band's middle.
constexpr double kBoxPerOpening = 1.3;
constexpr double kBoxTopAboveBand = 0.42;

struct Run {
    int start = 0, end = 0; // [start, end)
    int width() const { return end - start; }
    double centre() const { return (start + end) / 2.0; }
};

// The transparent runs of a row that have hair on both sides.
std::vector<Run> enclosedRuns(const QRgb* row, int width)
{
    std::vector<Run> runs;
    int lastHair = -1;
    for (int x = 0; x < width; ++x) {
        if (qAlpha(row[x]) < kHairAlpha)
            continue;
        if (lastHair >= 0 && x - lastHair > 1)
            runs.push_back({lastHair + 1, x});
        lastHair = x;
    }
    return runs;
}

int hairSpan(const QRgb* row, int width)
{
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (qAlpha(row[x]) >= kHairAlpha) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

struct Track {
    std::vector<Run> runs;     // one per row, from `top` down
    std::vector<int> smoothed; // their widths, median of the rows around
    int top = 0;
};

constexpr int kMedianRows = 9; // rows a stray gap between curls may widen

int medianOfLast(const std::vector<Run>& runs)
{
    const std::size_t count = std::min<std::size_t>(runs.size(), kMedianRows);
    std::vector<int> widths;
    for (std::size_t i = runs.size() - count; i < runs.size(); ++i)
        widths.push_back(runs[i].width());
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

// Follows the opening that holds `centre` down from row `top` until it is
// no longer enclosed or narrows at the jaw into the neck.
Track follow(const QImage& image, int top, double centre)
{
    Track track;
    track.top = top;
    int widest = 0;
    for (int y = top; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const std::vector<Run> runs = enclosedRuns(row, image.width());
        const auto holds = std::find_if(runs.begin(), runs.end(), [&](const Run& run) {
            return run.start <= centre && centre < run.end;
        });
        if (holds == runs.end())
            break;
        track.runs.push_back(*holds);
        const int smoothed = medianOfLast(track.runs);
        if (smoothed < kNeckNarrowing * widest) {
            track.runs.pop_back();
            break;
        }
        widest = std::max(widest, smoothed);
        track.smoothed.push_back(smoothed);
        centre = holds->centre();
    }
    return track;
}

std::optional<Track> findOpeningTrack(const QImage& image)
{
    int y = 0;
    while (y < image.height()
           && hairSpan(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width()) == 0)
        ++y;
    const double minimum = std::max(3.0, kMinRunOfImage * image.width());
    for (; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const double span = hairSpan(row, image.width());
        std::vector<Run> runs = enclosedRuns(row, image.width());
        const auto widest = std::max_element(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            return a.width() < b.width();
        });
        if (widest == runs.end() || widest->width() < std::max(minimum, kMinRunOfSpan * span))
            continue;
        Track track = follow(image, y, widest->centre());
        // A face is taller than half its width; a shorter opening is a gap
        // between locks.
        const int maxWidth = std::max_element(track.runs.begin(), track.runs.end(),
                                               [](const Run& a, const Run& b) {
                                                   return a.width() < b.width();
                                               })->width();
        if (int(track.runs.size()) * 2 >= maxWidth)
            return track;
        y += int(track.runs.size());
    }
    return std::nullopt;
}

// The cheek band: the most rows of about one width. Along the cheeks the
// opening's sides run nearly straight, so many rows share its width; where
// the ends of short hair flare out, or a gap between curls joins the face,
// the width changes from row to row and few rows share any one width.
FaceOpening cheekBand(const Track& track)
{
    const std::vector<int>& widths = track.smoothed;
    auto near = [](int a, int b) { return std::abs(a - b) <= std::max(1.0, kBandTolerance * b); };
    int bandWidth = widths.front(), bandRows = 0;
    for (int w : widths) {
        const int rows = int(std::count_if(widths.begin(), widths.end(), [&](int o) { return near(o, w); }));
        if (rows > bandRows || (rows == bandRows && w > bandWidth)) {
            bandRows = rows;
            bandWidth = w;
        }
    }
    double sumX = 0, sumY = 0, sumWidth = 0;
    int count = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (!near(widths[i], bandWidth))
            continue;
        sumX += track.runs[i].centre();
        sumY += track.top + int(i) + 0.5;
        sumWidth += widths[i];
        ++count;
    }
    FaceOpening opening;
    opening.centre = QPointF(sumX / count, sumY / count);
    opening.width = sumWidth / count;
    return opening;
}

} // namespace

std::optional<FaceOpening> findFaceOpening(const QImage& hairstyle)
{
    if (hairstyle.isNull() || !hairstyle.hasAlphaChannel())
        return std::nullopt;
    const QImage image = hairstyle.format() == QImage::Format_ARGB32
        ? hairstyle
        : hairstyle.convertToFormat(QImage::Format_ARGB32);
    const std::optional<Track> track = findOpeningTrack(image);
    if (!track)
        return std::nullopt;
    return cheekBand(*track);
}

std::optional<QRect> estimateFaceBox(const QImage& hairstyle)
{
    const std::optional<FaceOpening> opening = findFaceOpening(hairstyle);
    if (!opening)
        return std::nullopt;
    const double side = kBoxPerOpening * opening->width;
    const QRect box(int(std::lround(opening->centre.x() - side / 2)),
                    int(std::lround(opening->centre.y() - kBoxTopAboveBand * side)),
                    int(std::lround(side)), int(std::lround(side)));
    return box;
}

} // namespace morvane
