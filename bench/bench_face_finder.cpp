// Finding the client's face on a photo already on the canvas, beside the
// time to place that photo (decode and fit to the canvas), for each demo
// portrait and a 6000 x 4000 camera portrait. The goal is at most 60 ms per
// search; the search runs once per photo.

#include "FaceGeometry.h"
#include "PortraitPainter.h"

#include "facefit/FaceFinder.h"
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

struct Photos {
    QTemporaryDir dir;
    std::vector<QString> paths;
    std::vector<QImage> onCanvas;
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
