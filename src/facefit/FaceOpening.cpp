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
constexpr double kWidestBand = 0.97;     // rows this close to the widest form the cheek band
constexpr double kNeckNarrowing = 0.9;   // below this share of the widest, a widening is the neck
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
    std::vector<Run> runs; // one per row, from `top` down
    int top = 0;
};

// Follows the opening that holds `centre` down from row `top` until it is
// no longer enclosed or, having narrowed at the jaw, widens into the neck.
Track follow(const QImage& image, int top, double centre)
{
    Track track;
    track.top = top;
    int widest = 0, narrowest = 0;
    bool narrowed = false;
    for (int y = top; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const std::vector<Run> runs = enclosedRuns(row, image.width());
        const auto holds = std::find_if(runs.begin(), runs.end(), [&](const Run& run) {
            return run.start <= centre && centre < run.end;
        });
        if (holds == runs.end())
            break;
        const int w = holds->width();
        if (narrowed && w > narrowest + std::max(2, widest / 50))
            break;
        if (w > widest)
            widest = w;
        if (w < kNeckNarrowing * widest) {
            narrowest = narrowed ? std::min(narrowest, w) : w;
            narrowed = true;
        }
        track.runs.push_back(*holds);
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
    int widest = 0;
    for (const Run& run : track->runs)
        widest = std::max(widest, run.width());
    // The band of rows at nearly the widest: its middle is steadier than
    // the single widest row on a face whose sides run straight.
    double sumX = 0, sumWidth = 0;
    int first = -1, last = -1, count = 0;
    for (int i = 0; i < int(track->runs.size()); ++i) {
        const Run& run = track->runs[std::size_t(i)];
        if (run.width() < kWidestBand * widest)
            continue;
        if (first < 0)
            first = i;
        last = i;
        sumX += run.centre();
        sumWidth += run.width();
        ++count;
    }
    FaceOpening opening;
    opening.centre = QPointF(sumX / count, track->top + (first + last + 1) / 2.0);
    opening.width = sumWidth / count;
    return opening;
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
