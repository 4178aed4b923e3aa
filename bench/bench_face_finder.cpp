// Finding the client's face on a photo already on the canvas, beside the
// time to place that photo (decode and fit to the canvas), for each demo
// portrait and a 6000 x 4000 camera portrait. The goal is at most 60 ms per
// search; the search runs once per photo. The whole fit (face and eye
// search, then the hairstyle laid eye on eye) is measured on clients
// leaning their heads, where a second look on the turned photo may be
// needed; its goal is the same 60 ms.

#include "FaceGeometry.h"
#include "PortraitPainter.h"

#include "canvas/Composition.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceFit.h"
#include "imaging/ImageIO.h"
#include "imaging/PhotoReader.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <vector>

namespace {

using namespace morvane;

constexpr int kCanvasWidth = 1286;
constexpr int kThreads = 2;
constexpr double kLeanings[] = {-20, -10, 10, 20, 25};

struct Photos {
    QTemporaryDir dir;
    std::vector<QString> paths;
    std::vector<QImage> onCanvas;
    std::vector<QImage> leaning; // Carla leaning -20, -10, 10, 20 and 25 degrees, on the canvas
    QString noFace;

    Photos()
    {
        QVector<demo::PortraitDesign> designs = demo::demoPortraits();
        demo::PortraitDesign camera = designs[1];
        camera.fileName = QStringLiteral("Camera6000x4000.jpg");
        camera.size = QSize(6000, 4000);
        camera.drawSize = QSize(1800, 1200);
        designs << camera;
        for (const demo::PortraitDesign& design : designs) {
            const QString path = dir.filePath(design.fileName);
            imaging::writeImage(path, demo::paintPortrait(design), imaging::WriteOptions{92});
            paths.push_back(path);
            onCanvas.push_back(imaging::PhotoReader(kCanvasWidth, Qt::white, kThreads).read(path).image);
        }
        for (double tilt : kLeanings) {
            demo::PortraitDesign leaningDesign = demo::demoPortraits()[1];
            leaningDesign.tilt = tilt;
            const QString path = dir.filePath(QStringLiteral("Leaning%1.jpg").arg(tilt));
            imaging::writeImage(path, demo::paintPortrait(leaningDesign), imaging::WriteOptions{92});
            leaning.push_back(imaging::PhotoReader(kCanvasWidth, Qt::white, kThreads).read(path).image);
        }
        noFace = dir.filePath(QStringLiteral("NoFace6000x4000.jpg"));
        imaging::writeImage(noFace, bench::photoLikeImage(6000, 4000), imaging::WriteOptions{90});
    }
};

const Photos& photos()
{
    static Photos* made = new Photos;
    return *made;
}

const FaceFinder& finder()
{
    static FaceFinder* made = [] {
        auto* f = new FaceFinder;
        f->load();
        return f;
    }();
    return *made;
}

QString label(std::size_t index)
{
    return QFileInfo(photos().paths[index]).fileName();
}

// What a photo pick costs before any face is looked for.
void BM_PlacePhoto(benchmark::State& state)
{
    const std::size_t index = std::size_t(state.range(0));
    for (auto _ : state) {
        imaging::Photo photo =
            imaging::PhotoReader(kCanvasWidth, Qt::white, kThreads).read(photos().paths[index]);
        benchmark::DoNotOptimize(photo.image.constBits());
    }
    state.SetLabel(label(index).toStdString());
}
BENCHMARK(BM_PlacePhoto)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindFaceOnCanvas(benchmark::State& state)
{
    const std::size_t index = std::size_t(state.range(0));
    const QImage& photo = photos().onCanvas[index];
    std::optional<FoundFace> face;
    for (auto _ : state) {
        face = finder().find(photo);
        benchmark::DoNotOptimize(face);
    }
    if (!face || !face->eyesFound)
        state.SkipWithError("no face with eyes found");
    state.SetLabel(label(index).toStdString());
}
BENCHMARK(BM_FindFaceOnCanvas)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fit to Face on a photo already on the canvas: the face and eye search and
// the hairstyle laid by the eyes, as the first hairstyle over a new photo.
void BM_FitLeaningClientOnCanvas(benchmark::State& state)
{
    const std::size_t index = std::size_t(state.range(0));
    Layer photo;
    photo.image = photos().leaning[index];
    const QSize hairSize(420, 560);
    const QRect hairBox(90, 150, 240, 240);
    const EyePair hairEyes = eyesInFaceBox(hairBox);
    HairPlacement placement;
    bool byEyes = false;
    for (auto _ : state) {
        const std::optional<FoundFace> face = finder().find(photo.image);
        if (!face)
            continue;
        const CanvasFace onCanvas = faceOnCanvas(*face, photo);
        byEyes = onCanvas.eyes.has_value();
        placement = byEyes ? fitHairToEyes(*onCanvas.eyes, hairEyes, hairSize)
                           : fitHairToFace(onCanvas.box, hairBox, hairSize);
        benchmark::DoNotOptimize(placement);
    }
    if (!byEyes)
        state.SkipWithError("no eyes found");
    state.SetLabel(QStringLiteral("leaning %1 deg, hair turned %2").arg(kLeanings[index]).arg(placement.angle)
                       .toStdString());
}
BENCHMARK(BM_FitLeaningClientOnCanvas)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The camera photo at its own 24 megapixels, as when it is not fitted.
void BM_FindFaceWholeCameraPhoto(benchmark::State& state)
{
    const QImage photo = imaging::readImage(photos().paths.back());
    for (auto _ : state) {
        auto face = finder().find(photo);
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(BM_FindFaceWholeCameraPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// No face: every window of every scale is tried and rejected.
void BM_FindNoFaceOnCanvas(benchmark::State& state)
{
    const QImage photo = imaging::PhotoReader(kCanvasWidth, Qt::white, kThreads).read(photos().noFace).image;
    for (auto _ : state) {
        auto face = finder().find(photo);
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(BM_FindNoFaceOnCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the two cascades, once per run of the program.
void BM_LoadCascades(benchmark::State& state)
{
    for (auto _ : state) {
        FaceFinder fresh;
        fresh.load();
    }
}
BENCHMARK(BM_LoadCascades)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runWithApplication(argc, argv, [] {
        photos();
        finder();
    });
}
