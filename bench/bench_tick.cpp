// One whole game tick in the heaviest state (three rat steps, the object
// clock with blasts, zones and spreading gas, every drawing step, the panel,
// the minimap and the composition) on the largest client, against the two
// copies of the view that no tick can avoid: level picture to frame, frame
// to window.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <vector>

#include "game/picture.h"
#include "heavy_state.h"
#include "ratios.h"

namespace {

using sk::bench::CLIENT_SIZE;

void BM_TwoViewCopies(benchmark::State& state) {
    sk::bench::twoViewCopies(state, static_cast<size_t>(CLIENT_SIZE) * CLIENT_SIZE);
}
BENCHMARK(BM_TwoViewCopies);

void BM_Tick(benchmark::State& state) {
    static sk::bench::HeavyGame heavy;  // resources are made once, as at start-up
    for (auto _ : state) {
        heavy.restore();
        const sk::TickReport report = sk::gameTick(*heavy.game);
        sk::composeClient(*heavy.game);
        if (!report.ran || report.outcome == sk::Outcome::Lost || report.outcome == sk::Outcome::Cleared) {
            state.SkipWithError("the tick did not run as a tick of play");
            break;
        }
        benchmark::DoNotOptimize(report);
        benchmark::DoNotOptimize(heavy.game->client.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(heavy.levelsFound ? "level " + std::to_string(heavy.game->world.state.levelIndex)
                                     : "pillar maze");
}
BENCHMARK(BM_Tick);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the font and the picture loaders need it
    return sk::bench::runWithRatios(argc, argv,
                                    {{"tick / two view copies", "BM_Tick", "BM_TwoViewCopies", 1.5}});
}
