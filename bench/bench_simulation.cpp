// The rules of one tick without any drawing (three rat steps, the object
// clock with an object tick in it, the census and its outcome), from 16 rats
// and no objects up to the full tables. The object clock is handed an empty
// frame, which every drawing operation clips to nothing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "heavy_state.h"
#include "objects/clock.h"
#include "ratios.h"
#include "world/rats.h"
#include "world/tick.h"

namespace {

using sk::bench::CLIENT_SIZE;

// One game per table size, made once: loading the pictures is start-up
// work, not part of what is measured.
sk::bench::HeavyGame& gameOf(int32_t rats, int32_t objects) {
    static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<sk::bench::HeavyGame>> games;
    auto& game = games[{rats, objects}];
    if (!game) {
        game = std::make_unique<sk::bench::HeavyGame>(rats, objects);
    }
    return *game;
}

void BM_TwoViewCopies(benchmark::State& state) {
    sk::bench::twoViewCopies(state, static_cast<size_t>(CLIENT_SIZE) * CLIENT_SIZE);
}
BENCHMARK(BM_TwoViewCopies);

void BM_Simulation(benchmark::State& state) {
    sk::bench::HeavyGame& heavy = gameOf(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    sk::World& world = heavy.game->world;
    sk::ClockEvents& marks = heavy.game->events;
    for (auto _ : state) {
        heavy.restore();
        marks.count = 0;
        world.counters.frameCount += 1;
        for (int32_t step = 0; step < sk::RAT_STEPS_PER_TICK; ++step) {
            sk::ratStep(world);
        }
        sk::advanceObjectClock(world, marks);
        const sk::Census census = sk::takeCensus(world.rats);
        benchmark::DoNotOptimize(sk::decideOutcome(world, census));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Simulation)
    ->Args({16, 0})
    ->Args({32, 0})
    ->Args({48, 0})
    ->Args({70, 0})
    ->Args({70, 50})
    ->Args({70, 100})
    ->Args({70, 200});

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the picture loaders need it
    std::vector<sk::bench::Ratio> ratios;
    for (const char* size : {"32/0", "48/0", "70/0", "70/50", "70/100", "70/200"}) {
        ratios.push_back({std::string("simulation ") + size + " / simulation 16/0",
                          std::string("BM_Simulation/") + size, "BM_Simulation/16/0"});
    }
    ratios.push_back({"simulation 16/0 / two view copies", "BM_Simulation/16/0", "BM_TwoViewCopies"});
    ratios.push_back({"simulation 70/200 / two view copies", "BM_Simulation/70/200", "BM_TwoViewCopies"});
    return sk::bench::runWithRatios(argc, argv, std::move(ratios));
}
