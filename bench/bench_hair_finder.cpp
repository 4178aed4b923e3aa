// Finding the client's own hair on a 1800 x 2400 portrait (and on each demo
// portrait at its own size), with her face already found, and taking it off
// the photo. The goals on one core (run it under `taskset -c 0`): at most
// 400 ms to find (once per photo), at most 1.5 s to take it off.

#include "PortraitPainter.h"

#include "facefit/FaceFinder.h"
#include "hairfind/HairFinder.h"
#include "hairfind/HairHiding.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace morvane;

struct Portrait {
    QImage photo;
    FoundFace face;
    QImage hair;
};

std::vector<Portrait> makePortraits()
{
    QVector<demo::PortraitDesign> designs = demo::demoPortraits();
    demo::PortraitDesign large = designs[2];
    large.size = QSize(1800, 2400);
    designs.prepend(large);
    FaceFinder finder;
    std::vector<Portrait> portraits;
    for (const demo::PortraitDesign& design : designs) {
        Portrait portrait{demo::paintPortrait(design), {}, {}};
        if (const std::optional<FoundFace> face = finder.find(portrait.photo)) {
            portrait.face = *face;
            portrait.hair = findOwnHair(portrait.photo, portrait.face);
        }
        portraits.push_back(portrait);
    }
    return portraits;
}

const std::vector<Portrait>& portraits()
{
    static const auto* made = new std::vector<Portrait>(makePortraits());
    return *made;
}

// 0: 1800 x 2400; 1 to 4: the demo portraits at their own sizes.
void BM_FindOwnHair(benchmark::State& state)
{
    const Portrait& portrait = portraits().at(size_t(state.range(0)));
    state.SetLabel(QStringLiteral("%1x%2").arg(portrait.photo.width()).arg(portrait.photo.height()).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(findOwnHair(portrait.photo, portrait.face));
}
BENCHMARK(BM_FindOwnHair)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hide Own Hair with no hairstyle over it: all of her hair goes.
void BM_HideOwnHair(benchmark::State& state)
{
    const Portrait& portrait = portraits().at(size_t(state.range(0)));
    state.SetLabel(QStringLiteral("%1x%2").arg(portrait.photo.width()).arg(portrait.photo.height()).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(hideOwnHair(portrait.photo, portrait.face, portrait.hair));
}
BENCHMARK(BM_HideOwnHair)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runWithApplication(argc, argv, [] { portraits(); });
}
