#include "facefit/FaceFinder.h"

#include "common/Error.h"
#include "facefit/FaceChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QTransform>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace morvane {

namespace {

const char* const kFaceCascade = "haarcascade_frontalface_default.xml";
const char* const kEyeCascade = "haarcascade_eye.xml";
// Clients wear glasses: the plain eye cascade misses many eyes behind them.
const char* const kGlassesCascade = "haarcascade_eye_tree_eyeglasses.xml";

// How far the photo is turned for a second look when no face with eyes
// is found on it as it is.
constexpr double kRetryLean = 22.0;

// Candidates checked for eyes, surest first; more only cost time.
constexpr int kMaxCandidates = 4;
constexpr double kScaleStep = 1.1;
constexpr int kMinNeighbours = 3;
// A salon photo shows the head and shoulders: a face narrower than a tenth
// of the picture's short side is not the client's.
constexpr int kMinFaceFraction = 10;
constexpr int kMinFaceSide = 24;
constexpr int kMostElongated = 4;

// A grey copy of `photo` whose long side is at most `side` pixels. A big
// photo is first shrunk by a whole factor (averaging blocks, cheap even at
// 24 megapixels), then by area to the exact size.
cv::Mat workingGrey(const QImage& photo, int side, double& scale)
{
    QImage rgb = photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32
        ? photo
        : photo.convertToFormat(QImage::Format_RGB32);
    const cv::Mat source(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                         size_t(rgb.bytesPerLine()));
    const int longSide = std::max(rgb.width(), rgb.height());
    cv::Mat colour = source;
    const int factor = longSide / side;
    if (factor >= 2)
        cv::resize(source, colour, cv::Size(rgb.width() / factor, rgb.height() / factor), 0, 0,
                   cv::INTER_AREA);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGRA2GRAY);
    if (std::max(grey.cols, grey.rows) > side) {
        const double shrink = double(side) / std::max(grey.cols, grey.rows);
        cv::Mat smaller;
        cv::resize(grey, smaller,
                   cv::Size(std::max(1, int(std::lround(grey.cols * shrink))),
                            std::max(1, int(std::lround(grey.rows * shrink)))),
                   0, 0, cv::INTER_AREA);
        grey = smaller;
    }
    scale = double(grey.cols) / rgb.width();
    cv::equalizeHist(grey, grey);
    return grey;
}

QRect toQRect(const cv::Rect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

struct FaceFinder::Cascades {
    cv::CascadeClassifier face;
    cv::CascadeClassifier eye;
    cv::CascadeClassifier glasses;
};

FaceFinder::FaceFinder(QString cascadeFolder)
    : m_folder(cascadeFolder.isEmpty() ? standardCascadeFolder() : std::move(cascadeFolder))
{
}

FaceFinder::~FaceFinder() = default;

QString FaceFinder::standardCascadeFolder()
{
    const QStringList places{
        QStringLiteral("/usr/share/opencv4/haarcascades"),
        QStringLiteral("/usr/local/share/opencv4/haarcascades"),
        QStringLiteral("/usr/share/opencv/haarcascades"),
    };
    for (const QString& place : places)
        if (QFileInfo::exists(place + QLatin1Char('/') + QLatin1String(kFaceCascade)))
            return place;
    return places.first();
}

void FaceFinder::load() const
{
    if (m_cascades)
        return;
    auto cascades = std::make_unique<Cascades>();
    auto read = [this](cv::CascadeClassifier& cascade, const char* name) {
        const QString path = QDir(m_folder).filePath(QLatin1String(name));
        bool loaded = false;
        try {
            loaded = QFileInfo(path).isFile() && cascade.load(QFile::encodeName(path).toStdString());
        } catch (const cv::Exception&) {
            loaded = false;
        }
        if (!loaded)
            throw Error(QStringLiteral("The face detection data %1 is missing or damaged (package "
                                       "opencv-data)")
                            .arg(QDir::toNativeSeparators(path)));
    };
    read(cascades->face, kFaceCascade);
    read(cascades->eye, kEyeCascade);
    read(cascades->glasses, kGlassesCascade);
    m_cascades = std::move(cascades);
}

namespace {

struct Eyes {
    QPointF left, right; // in the photo's pixels
};

// Eyes are searched at this face width: at the working size a face may be
// too small for the eye cascade.
constexpr int kEyeSearchFaceWidth = 240;

// A grey, contrast-stretched copy of the part of `photo` inside `region`,
// at most `width` pixels wide; `scale` receives copy pixels per photo pixel.
cv::Mat greyRegion(const QImage& photo, const QRect& region, int width, double& scale)
{
    const QImage part = photo.copy(region).convertToFormat(QImage::Format_RGB32);
    const cv::Mat source(part.height(), part.width(), CV_8UC4, const_cast<uchar*>(part.constBits()),
                         size_t(part.bytesPerLine()));
    cv::Mat grey;
    cv::cvtColor(source, grey, cv::COLOR_BGRA2GRAY);
    scale = 1;
    if (grey.cols > width) {
        scale = double(width) / grey.cols;
        cv::Mat smaller;
        cv::resize(grey, smaller, cv::Size(width, std::max(1, int(std::lround(grey.rows * scale)))), 0, 0,
                   cv::INTER_AREA);
        grey = smaller;
    }
    cv::equalizeHist(grey, grey);
    return grey;
}

// The head may lean this far either way; a steeper eye line is two other things.
const double kMaxEyeSlope = std::tan(30.0 * std::numbers::pi / 180.0);

// Both eyes in the upper half of a face box (photo pixels): one each side of
// the middle, a plausible distance apart, on a line that leans no more than
// a tilted head does. The plain eye cascade is asked first, the one for
// eyes behind glasses when it finds no pair.
std::optional<Eyes> findEyes(cv::CascadeClassifier& plain, cv::CascadeClassifier& glasses,
                             const QImage& photo, const QRect& face)
{
    const QRect band = QRect(face.x(), face.y() + face.height() / 6, face.width(), face.height() * 5 / 12)
                           .intersected(photo.rect());
    if (band.width() < kMinFaceSide || band.height() < kMinFaceSide / 2)
        return std::nullopt;
    double scale = 1;
    const cv::Mat grey = greyRegion(photo, band, kEyeSearchFaceWidth, scale);
    const double faceWidth = face.width() * scale;
    const int smallest = std::max(8, int(faceWidth / 9));
    const int largest = std::max(smallest + 1, int(faceWidth / 2));
    const double middle = (face.center().x() - band.x()) * scale;
    for (cv::CascadeClassifier* cascade : {&plain, &glasses}) {
        std::vector<cv::Rect> found;
        cascade->detectMultiScale(grey, found, kScaleStep, kMinNeighbours, 0, cv::Size(smallest, smallest),
                                  cv::Size(largest, largest));
        std::optional<Eyes> best;
        double bestSpread = 0;
        for (const cv::Rect& a : found) {
            for (const cv::Rect& b : found) {
                const QPointF ca(a.x + a.width / 2.0, a.y + a.height / 2.0);
                const QPointF cb(b.x + b.width / 2.0, b.y + b.height / 2.0);
                if (!(ca.x() < middle && cb.x() >= middle))
                    continue;
                const double spread = std::hypot(cb.x() - ca.x(), cb.y() - ca.y());
                if (std::abs(ca.y() - cb.y()) > kMaxEyeSlope * (cb.x() - ca.x()) || spread < 0.2 * faceWidth
                    || spread > 0.7 * faceWidth || (best && spread <= bestSpread))
                    continue;
                const QPointF origin(band.x(), band.y());
                best = Eyes{origin + ca / scale, origin + cb / scale};
                bestSpread = spread;
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

} // namespace

std::optional<FoundFace> FaceFinder::find(const QImage& photo) const
{
    load();
    // OpenCV refuses some shapes (a strip thousands of pixels long shrinks
    // to zero rows) and reports its own lack of memory as cv::Exception;
    // neither may leave this module as anything but "no face" or bad_alloc.
    try {
        return search(photo);
    } catch (const cv::Exception& error) {
        if (error.code == cv::Error::StsNoMem)
            throw std::bad_alloc();
        return std::nullopt;
    }
}

std::optional<FoundFace> FaceFinder::search(const QImage& photo) const
{
    if (photo.isNull() || photo.width() < kMinFaceSide || photo.height() < kMinFaceSide)
        return std::nullopt;
    std::optional<FoundFace> upright = findUpright(photo);
    if (upright && upright->eyesFound)
        return upright;
    // No portrait is shaped like a strip; turning one would only cost memory.
    if (std::max(photo.width(), photo.height()) > kMostElongated * std::min(photo.width(), photo.height()))
        return upright;
    // The frontal cascades see a head leaning up to about 15 degrees; a
    // head leaning further is looked for on the photo turned against it.
    for (double lean : {kRetryLean, -kRetryLean}) {
        QTransform turn;
        turn.rotate(-lean);
        const QImage turned = photo.convertToFormat(QImage::Format_RGB32)
                                  .transformed(turn, Qt::SmoothTransformation);
        const std::optional<FoundFace> found = findUpright(turned);
        if (!found || !found->eyesFound)
            continue;
        // Back into the photo's pixels: the eyes exactly, the box about its middle.
        const QTransform back = QImage::trueMatrix(turn, photo.width(), photo.height()).inverted();
        FoundFace face = *found;
        face.leftEye = back.map(found->leftEye);
        face.rightEye = back.map(found->rightEye);
        const QPointF middle = back.map(QRectF(found->box).center());
        face.box.moveCenter(middle.toPoint());
        return face;
    }
    return upright;
}

std::optional<FoundFace> FaceFinder::findUpright(const QImage& photo) const
{
    if (photo.width() < kMinFaceSide || photo.height() < kMinFaceSide)
        return std::nullopt;
    double scale = 1;
    const cv::Mat grey = workingGrey(photo, kWorkingSide, scale);
    const int minSide = std::max(kMinFaceSide, std::min(grey.cols, grey.rows) / kMinFaceFraction);

    std::vector<cv::Rect> boxes;
    std::vector<int> levels;
    std::vector<double> weights;
    m_cascades->face.detectMultiScale(grey, boxes, levels, weights, kScaleStep, kMinNeighbours, 0,
                                      cv::Size(minSide, minSide), cv::Size(), true);
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    weights.resize(boxes.size(), 0.0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    if (order.size() > std::size_t(kMaxCandidates))
        order.resize(kMaxCandidates);

    auto inPhoto = [scale](const QRectF& box) {
        return QRectF(box.x() / scale, box.y() / scale, box.width() / scale, box.height() / scale);
    };
    std::vector<FaceCandidate> candidates;
    std::vector<std::optional<Eyes>> eyes;
    for (std::size_t i : order) {
        const QRect box = inPhoto(QRectF(toQRect(boxes[i]))).toRect();
        eyes.push_back(findEyes(m_cascades->eye, m_cascades->glasses, photo, box));
        candidates.push_back({box, weights[i], eyes.back().has_value()});
    }
    const std::optional<FaceCandidate> chosen = chooseFace(candidates);
    if (!chosen)
        return std::nullopt;
    const std::size_t index = std::size_t(
        std::find_if(candidates.begin(), candidates.end(),
                     [&](const FaceCandidate& c) { return c.box == chosen->box; })
        - candidates.begin());

    // Not clipped to the photo: the fit needs the face's true width.
    FoundFace face;
    face.box = chosen->box;
    if (const auto& found = eyes[index]) {
        // The detector's box wanders sideways by a few pixels; the eyes do not.
        face.box.moveLeft(int(std::lround((found->left.x() + found->right.x()) / 2.0 - face.box.width() / 2.0)));
        face.eyesFound = true;
        face.leftEye = found->left;
        face.rightEye = found->right;
    }
    return face;
}

} // namespace morvane
