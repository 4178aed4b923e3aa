/*
 * Writes the demo content tree. It makes every fixed folder, then collects one job per file, each
 * pairing a path with a function that produces the file's bytes: settings, portraits, hairstyle
 * PNGs with face sidecars, side pictures and copied static files. Jobs whose path already exists,
 * letter case ignored, are only counted. The others run in parallel, and the first error is thrown
 * once all of them have finished.
 */
#include "DemoContent.h"

#include "FaceGeometry.h"
#include "HairPainter.h"
#include "PortraitPainter.h"

#include "common/Error.h"
#include "common/SafeFile.h"
#include "facefit/FaceSidecar.h"
#include "imaging/JpegCodec.h"
#include "imaging/PngCodec.h"
#include "library/ContentPaths.h"
#include "library/HairTypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QtConcurrent/QtConcurrentMap>

#include <functional>
#include <vector>

namespace morvane::demo {

namespace {

// Group index, into styleGroupNames(), whose hairstyles also get side pictures.
constexpr int kStyles6 = 5;
// Group index whose first hair type receives 12 hairstyles and whose other types receive 5.
constexpr int kStyles7 = 6;
constexpr int kPhotoQuality = 92;
constexpr int kSidePictureQuality = 90;

struct Job {
    QString path;
    std::function<QByteArray()> make;
};

bool existsIgnoringCase(const QString& path)
{
    return QFileInfo::exists(resolveIgnoringCase(path));
}

void makeFolder(const QString& path)
{
    // Looks the path up ignoring case, so a folder that exists with other letter case counts as
    // present and is not made a second time.
    const QString existing = resolveIgnoringCase(path);
    if (QFileInfo(existing).isDir())
        return;
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

int demoHairstyleCount(int groupIndex, int typeIndex)
{
    // Example: group 6 with type 0 gives hairstyles 1..12 and with any other type 1..5; every
    // other group gets 1..3.
    if (groupIndex == kStyles7)
        return typeIndex == 0 ? 12 : 5;
    return 3;
}

QByteArray demoSettingsText()
{
    const char* const lines[] = {
        "[Morvane 2010]",        "Version=1.0",
        "ThumbsSize=185",        "PercColorMix=30",
        "IntensityMakeUp=5",     "StylesButton=Styles7",
        "TypeButton=Short and Light", "AutoTime=2",
        "SalonName=Salon Aurelia Hair Studio", "Language=EN",
        "AutoFit=1",
    };
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

GenerationResult generateDemoContent(const QString& programFolder, const QString& staticFolder)
{
    const ContentPaths paths(programFolder);
    const QStringList& groups = styleGroupNames();
    const QStringList& types = hairTypeNames();

    const QDir staticDir(staticFolder);
    if (!staticDir.exists())
        throw Error(QStringLiteral("The folder %1 does not exist")
                        .arg(QDir::toNativeSeparators(staticFolder)));

    // Every fixed folder is made up front. Each job still makes its own parent folder, which
    // covers the subfolders of copied static files.
    makeFolder(paths.root());
    makeFolder(paths.photosFolder());
    for (const QString& group : groups)
        for (const QString& type : types)
            makeFolder(paths.hairTypeFolder(group, type));
    for (const QString& type : types)
        makeFolder(QFileInfo(paths.sidePictureFile(type, 1)).path());
    makeFolder(paths.galleryFolder());
    makeFolder(paths.previewFolder());
    makeFolder(paths.tempFolder());

    std::vector<Job> jobs;
    jobs.push_back({paths.settingsFile(), [] { return demoSettingsText(); }});

    for (const PortraitDesign& portrait : demoPortraits() + everydayPortraits()) {
        jobs.push_back({paths.photosFolder() + QLatin1Char('/') + portrait.fileName,
                        [portrait] { return encodePortrait(portrait, kPhotoQuality); }});
    }
    for (int g = 0; g < int(groups.size()); ++g) {
        for (int t = 0; t < int(types.size()); ++t) {
            for (int n = 1; n <= demoHairstyleCount(g, t); ++n) {
                const QString file = paths.hairstyleFile(groups[g], types[t], n);
                // Everything is captured by value, because the jobs run later on pool threads,
                // after these loop variables are gone.
                jobs.push_back({file, [g, t, n, file] {
                                    imaging::PngOptions options;
                                    options.compressionLevel = 3;
                                    return imaging::encodePng(paintHairstyle(designHairstyle(g, t, n)),
                                                              options, file);
                                }});
                // The generator knows where it cut the face opening: an
                // exact face box and the eyes of that face beside every hairstyle.
                jobs.push_back({faceSidecarPath(file), [g, t, n] {
                                    // Designs the hairstyle again instead of sharing the PNG job's
                                    // result, so the two jobs can run in any order on any thread.
                                    const HairDesign design = designHairstyle(g, t, n);
                                    return formatSidecar({hairstyleFaceBox(design), hairstyleEyes(design)});
                                }});
                if (g == kStyles6) {
                    const QString side = paths.sidePictureFile(types[t], n);
                    jobs.push_back({side, [g, t, n, side] {
                                        return imaging::encodeJpeg(
                                            paintSidePicture(designHairstyle(g, t, n)),
                                            kSidePictureQuality, side);
                                    }});
                }
            }
        }
    }

    // Static files: every file under the static folder, at the same place
    // below the program folder.
    QDirIterator it(staticDir.absolutePath(), QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = staticDir.relativeFilePath(source);
        jobs.push_back({paths.root() + relative, [source] { return readWholeFile(source); }});
    }

    GenerationResult result;
    // Pointers into jobs stay valid only while jobs does not grow; nothing is added to it after
    // this point.
    std::vector<Job*> missing;
    for (Job& job : jobs) {
        if (existsIgnoringCase(job.path))
            ++result.kept;
        else
            missing.push_back(&job);
    }

    // The pictures are drawn in parallel. Painting inside the pool's own
    // threads also keeps the raster engine from handing each fill to the
    // same pool, which costs more than it saves for many small shapes.
    QMutex mutex;
    QString firstError;
    // blockingMap returns only after every missing job has run, and a failing job does not stop
    // the others.
    QtConcurrent::blockingMap(missing, [&](Job* job) {
        try {
            makeFolder(QFileInfo(job->path).path());
            writeFileAtomically(job->path, job->make());
        } catch (const Error& error) {
            // Only the first message is kept; later failures are dropped.
            QMutexLocker lock(&mutex);
            if (firstError.isEmpty())
                firstError = error.message();
        } catch (const std::exception& error) {
            // Any other std::exception is reported with the job's path and its what() text.
            QMutexLocker lock(&mutex);
            if (firstError.isEmpty())
                firstError = QStringLiteral("Unable to write to %1: %2")
                                 .arg(QDir::toNativeSeparators(job->path),
                                      QString::fromLocal8Bit(error.what()));
        }
    });
    if (!firstError.isEmpty())
        throw Error(firstError);
    // Reaching this line means every missing job succeeded, so written counts all of them.
    result.written = int(missing.size());
    return result;
}

} // namespace morvane::demo
