// A second program that saves gallery items, so tests can run saves side
// by side with their own and cut a save short at any step, as a station
// sharing the gallery folder or a crash would.
//
//   gallerywriter add <content root> <person> <writer> <count>
//       saves <count> items, each numbered from the folder's picture count
//       as the program's view would; the items carry the writer and their
//       index (see GalleryWriterItems.h)
//   gallerywriter crash <content root> <person> <step>
//       saves one item and ends the process abruptly at the given write
//       step (1 = the first); exits 0 when the save has fewer steps

#include "canvas/Composition.h"
#include "common/SafeFile.h"
#include "gallery/GalleryFolder.h"
#include "library/ContentPaths.h"
#include "gallery/writer/GalleryWriterItems.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

using namespace morvane;

namespace {

void saveOne(const GalleryFolder& folder, int writer, int index)
{
    Composition canvas;
    const test::WriterItem item(writer, index);
    item.fill(canvas);
    folder.saveItem(canvas, canvas.hair().image, item.placementText(), int(folder.pictureFiles().size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const GalleryFolder folder(ContentPaths(args[2]), args[3]);
    try {
        if (args[1] == QLatin1String("add") && args.size() == 6) {
            const int writer = args[4].toInt();
            for (int index = 0, count = args[5].toInt(); index < count; ++index)
                saveOne(folder, writer, index);
            return 0;
        }
        if (args[1] == QLatin1String("crash")) {
            const int crashAt = args[4].toInt();
            int step = 0;
            setWriteStepHookForTesting([&step, crashAt](WriteStep, const QString&) {
                if (++step == crashAt)
                    ::_exit(test::kCrashedExitCode);
            });
            saveOne(folder, 3, 0);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
