// Phone photos in HEIC, 12 megapixels (4032 x 3024, with the 320-pixel
// thumbnail phones store), against libheif's own command-line converter:
//
// - BM_OpenHeicPhoto: Open Photo through the main window until the fitted
//   photo is on the canvas, and `heif-convert` turning the same file into a
//   JPEG, both timed in the same run. Goal: ratio at most 1.3.
// - BM_ListHeicPhotos: the photo list of a folder of 200 such files with an
//   empty thumbnail cache (verification and thumbnails, as the Photos page
//   makes them), against a loop of `heif-convert` over the same files.
//   Goal: ratio at most 0.1.
//
// Needs heif-enc and heif-convert (libheif-examples). The folder size can be
// changed with MORVANE_BENCH_HEIC_FILES.

#include "app/MainWindow.h"
#include "canvas/Composition.h"
#include "imaging/ImageIO.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailLoader.h"
#include "platform/Dialogs.h"
#include "widgets/MainActions.h"

#include "BenchContent.h"
#include "BenchSupport.h"
#include "InstantDialogs.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

namespace {

using namespace morvane;

constexpr int kFreeWidth = 1286;
constexpr int kPanelWidth = 314;

int folderSize()
{
    const int asked = qEnvironmentVariableIntValue("MORVANE_BENCH_HEIC_FILES");
    return asked > 0 ? asked : 200;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// A content tree with one hairstyle, the 12 MP HEIC in Photos, and a folder
// of hard links to it under as many names.
struct Content {
    QTemporaryDir dir;
    QString root;
    QString photo;
    QString folder;
    QStringList folderFiles;
    QString error;

    Content()
    {
        root = dir.path() + QLatin1Char('/');
        bench::layContentTree(root);

        if (QStandardPaths::findExecutable(QStringLiteral("heif-enc")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("heif-convert")).isEmpty()) {
            error = QStringLiteral("heif-enc and heif-convert are needed (libheif-examples)");
            return;
        }
        const QString source = root + QStringLiteral("source.png");
        imaging::writeImage(source, morvane::bench::photoLikeImage(4032, 3024));
        photo = root + QStringLiteral("Photos/IMG_4032.HEIC");
        if (!run(QStringLiteral("heif-enc"),
                 {QStringLiteral("-q"), QStringLiteral("60"), QStringLiteral("-t"), QStringLiteral("320"),
                  QStringLiteral("-o"), photo, source})) {
            error = QStringLiteral("heif-enc failed");
            return;
        }
        folder = root + QStringLiteral("Phone");
        QDir().mkpath(folder);
        for (int i = 0; i < folderSize(); ++i) {
            const QString name = folder + QStringLiteral("/IMG_%1.HEIC").arg(1000 + i);
            if (::link(QFile::encodeName(photo).constData(), QFile::encodeName(name).constData()) != 0
                && !QFile::copy(photo, name)) {
                error = QStringLiteral("cannot fill the folder");
                return;
            }
            folderFiles.append(name);
        }
    }
};

const Content& content()
{
    static Content* made = new Content;
    return *made;
}

double heifConvertSeconds(const QStringList& files, const QString& outFolder, bool* ok)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        if (!run(QStringLiteral("heif-convert"), {file, outFolder + QStringLiteral("/out.jpg")}))
            *ok = false;
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_OpenHeicPhoto(benchmark::State& state)
{
    if (!content().error.isEmpty()) {
        state.SkipWithError(qPrintable(content().error));
        return;
    }
    bench::InstantDialogs dialogs;
    dialogs.path = content().photo;
    MainWindow window(ContentPaths(content().root), dialogs);
    window.resize(kFreeWidth + kPanelWidth, 1000);
    window.formActivate();
    QAction* open = window.assembly().actions().action(QStringLiteral("AbrirFoto1"));
    QTemporaryDir out;
    bool converted = true;
    double placed = 0;
    double converter = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        open->trigger();
        benchmark::DoNotOptimize(window.assembly().composition().photo().image.constBits());
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        placed += seconds;
        state.PauseTiming();
        converter += heifConvertSeconds({content().photo}, out.path(), &converted);
        state.ResumeTiming();
    }
    if (dialogs.messages != 0 || !converted
        || window.assembly().composition().photo().image.width() != kFreeWidth)
        state.SkipWithError("the photo was not placed or converted as expected");
    const double n = double(state.iterations());
    state.counters["placed_ms"] = placed / n * 1e3;
    state.counters["heif_convert_ms"] = converter / n * 1e3;
    state.counters["ratio"] = placed / converter;
}
BENCHMARK(BM_OpenHeicPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ListHeicPhotos(benchmark::State& state)
{
    if (!content().error.isEmpty()) {
        state.SkipWithError(qPrintable(content().error));
        return;
    }
    QTemporaryDir out;
    bool converted = true;
    double listed = 0;
    double converter = 0;
    int shown = 0;
    for (auto _ : state) {
        QTemporaryDir cacheRoot; // empty: every thumbnail is made
        const ThumbnailCache cache(cacheRoot.path());
        ThumbnailRequest request;
        request.box = QSize(185, 185);
        request.cache = &cache;
        request.keep = &imaging::verifyFormat;
        QElapsedTimer timer;
        timer.start();
        const std::vector<LoadedThumbnail> loaded = loadThumbnails(content().folderFiles, request);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        listed += seconds;
        shown = 0;
        for (const LoadedThumbnail& item : loaded)
            shown += item.image.isNull() ? 0 : 1;
        state.PauseTiming();
        converter += heifConvertSeconds(content().folderFiles, out.path(), &converted);
        state.ResumeTiming();
    }
    if (!converted || shown != content().folderFiles.size())
        state.SkipWithError("the folder was not listed or converted as expected");
    const double n = double(state.iterations());
    state.counters["files"] = double(content().folderFiles.size());
    state.counters["listed_s"] = listed / n;
    state.counters["heif_convert_loop_s"] = converter / n;
    state.counters["ratio"] = listed / converter;
}
BENCHMARK(BM_ListHeicPhotos)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runWithApplication(argc, argv, [] { content(); });
}
