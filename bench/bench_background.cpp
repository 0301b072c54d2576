// The level pictures of all forty levels, as each level's set-up builds
// them (world picture and minimap), against copying a finished world
// picture forty times.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <vector>

#include "heavy_state.h"
#include "ratios.h"

namespace {

// One iteration makes as many copies as there are levels, so its time stands directly against one
// iteration of BM_FortyBackgrounds.
void BM_FortyPictureCopies(benchmark::State& state) {
    const size_t words = static_cast<size_t>(sk::FRAME_WIDTH) * sk::FRAME_HEIGHT;
    std::vector<uint32_t> picture(words, 0xff336699u);
    std::vector<uint32_t> copy(words);
    for (auto _ : state) {
        for (int32_t level = 0; level < sk::LEVEL_COUNT; ++level) {
            std::memcpy(copy.data(), picture.data(), words * sizeof(uint32_t));
            // Nothing reads the copy, so these two calls keep the compiler from dropping the
            // memcpy.
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_FortyPictureCopies);

void BM_FortyBackgrounds(benchmark::State& state) {
    // Static, because the library calls this function again for each repetition and the game's
    // set-up should happen once, outside the timed loop.
    static sk::bench::HeavyGame heavy(0, 0);
    sk::World& world = heavy.game->world;
    // A run skipped with an error is left out by RatioReporter, so the ratio then prints as not
    // measured.
    if (!heavy.levelsFound) {
        state.SkipWithError("level.lvl is not beside the benchmarks");
        return;
    }
    for (auto _ : state) {
        for (int32_t level = 0; level < sk::LEVEL_COUNT; ++level) {
            world.state.levelIndex = level;
            // Levels lie back to back in the library: level 2 takes bytes 2 * LEVEL_BYTES up to,
            // but not including, 3 * LEVEL_BYTES.
            std::copy(world.library.bytes + level * sk::LEVEL_BYTES, world.library.bytes + (level + 1) * sk::LEVEL_BYTES,
                      world.grid.cells);
            sk::buildLevelBackground(heavy.game->drawing, world);
            benchmark::DoNotOptimize(heavy.game->drawing.worldBackground.pixels.data());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_FortyBackgrounds);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QGuiApplication, which picks its platform plugin while being
    // constructed; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the picture loaders need it
    return sk::bench::runWithRatios(
        argc, argv, {{"forty backgrounds / forty picture copies", "BM_FortyBackgrounds", "BM_FortyPictureCopies"}});
}
