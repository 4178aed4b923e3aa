// Filling the photo list from a folder of camera pictures (6000 x 4000
// JPEG): verification plus thumbnails fitted to the cell, with an empty
// thumbnail cache, with a warm one (a second start, or a return to the
// Photos tab), and from files carrying an Exif thumbnail; each beside
// djpeg -scale 1/8 run over the same files one by one. MORVANE_BENCH_PHOTOS
// sets the folder's size (200 by default).
#include "imaging/ImageIO.h"
#include "imaging/JpegCodec.h"
#include "library/FolderListing.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailLoader.h"
#include "support/ExifFixture.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace morvane;

// The image area of a restored panel's cell.
const QSize kBox(84, 84);

int photoCount()
{
    const int count = qEnvironmentVariableIntValue("MORVANE_BENCH_PHOTOS");
    return count > 0 ? count : 200;
}

// One picture encoded once and hard-linked under every name: the decoding
// cost is the same, the disk holds it once. Settled an hour ago, so the
// thumbnails are cached.
struct Folder {
    QTemporaryDir dir;
    QStringList paths;

    explicit Folder(bool exifThumbnail)
    {
        const QImage photo = bench::photoLikeImage(6000, 4000);
        QByteArray jpeg = imaging::encodeJpeg(photo, 90);
        if (exifThumbnail)
            jpeg = test::withExifThumbnail(jpeg, imaging::encodeJpeg(photo.scaled(160, 107), 85), 1);
        const QString first = dir.filePath(QStringLiteral("source.jpg"));
        QFile file(first);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        file.close();
        for (int i = 0; i < photoCount(); ++i) {
            const QString path = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            ::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData());
            paths.append(path);
        }
        QFile::remove(first);
    }
};

Folder& plainFolder()
{
    static Folder instance(false);
    return instance;
}

Folder& exifFolder()
{
    static Folder instance(true);
    return instance;
}

QTemporaryDir& cacheDir()
{
    static QTemporaryDir dir;
    return dir;
}

double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::vector<LoadedThumbnail> fill(Folder& folder, const ThumbnailCache& cache)
{
    QStringList paths;
    for (const QString& name : listOrdinaryFiles(folder.dir.path()))
        paths.append(joinPath(folder.dir.path(), name));
    ThumbnailRequest request;
    request.box = kBox;
    request.cache = &cache;
    request.keep = &imaging::verifyFormat;
    return loadThumbnails(paths, request);
}

void report(benchmark::State& state, const std::vector<LoadedThumbnail>& loaded, double peakMb)
{
    qint64 kept = 0;
    for (const LoadedThumbnail& thumbnail : loaded)
        kept += thumbnail.image.sizeInBytes();
    state.counters["kept_kb_per_photo"] = double(kept) / 1024.0 / double(qMax<size_t>(1, loaded.size()));
    state.counters["peak_rss_mb"] = peakMb;
    if (int(loaded.size()) != photoCount() || loaded.front().image.isNull())
        state.SkipWithError("the fill lost photos");
}

// `warm`: the cache is filled once before the timing; else emptied each time.
void runFill(benchmark::State& state, Folder& folder, bool warm)
{
    const QString root = cacheDir().filePath(QStringLiteral("thumbnails"));
    const ThumbnailCache cache(root);
    QDir(root).removeRecursively();
    if (warm)
        fill(folder, cache);
    resetPeakResident();
    std::vector<LoadedThumbnail> loaded;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            QDir(root).removeRecursively();
            state.ResumeTiming();
        }
        loaded = fill(folder, cache);
    }
    report(state, loaded, peakResidentMb());
}

void BM_FillColdCache(benchmark::State& state) { runFill(state, plainFolder(), false); }
void BM_FillWarmCache(benchmark::State& state) { runFill(state, plainFolder(), true); }
void BM_FillExifThumbnails(benchmark::State& state) { runFill(state, exifFolder(), false); }

void BM_DjpegScaleEighth(benchmark::State& state)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("djpeg not installed");
        return;
    }
    Folder& folder = state.range(0) ? exifFolder() : plainFolder();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : folder.paths) {
            QProcess process;
            process.start(djpeg, {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                                  QStringLiteral("/dev/null"), path});
            process.waitForFinished(-1);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(state.range(0) ? "files with Exif thumbnails" : "plain camera files");
}

} // namespace

BENCHMARK(BM_DjpegScaleEighth)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_FillColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FillWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FillExifThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DjpegScaleEighth)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    return bench::runWithApplication(argc, argv);
}
