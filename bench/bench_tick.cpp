// One game tick with a full rat table on the largest client, measured
// against the cheapest thing a tick could do: copying the view's bytes twice
// (level picture to frame, frame to window). The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/background.h"
#include "shell/game.h"
#include "shell/headless.h"
#include "world/levels.h"

namespace {

constexpr int32_t CLIENT_SIZE = 640;
constexpr int32_t KILLERS = 21;  // 49 ordinary rats stay below the losing count

// A maze of pillars and a few tunnels, for when level.lvl is not at hand.
void drawPillarMaze(sk::LevelGrid& grid) {
    for (int32_t cy = 0; cy < sk::GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < sk::GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == sk::GRID_SIZE - 1 || cy == sk::GRID_SIZE - 1;
            const bool pillar = cx % 4 == 0 && cy % 4 == 0;
            const bool tunnel = cx % 8 == 2 && cy % 8 == 4;
            grid.cells[cx + sk::GRID_SIZE * cy] = ring || pillar ? sk::Wall : tunnel ? sk::Tunnel : sk::Floor;
        }
    }
}

// Seventy rats on floor cells all over the world, standing at cell centres
// ready to move; a few bombs and gas clouds among them.
void populate(sk::World& world) {
    int32_t slot = 0;
    int32_t object = 0;
    for (int32_t i = 0; i < sk::CELL_COUNT && slot < sk::RAT_SLOTS; i += 7) {
        const int32_t cx = i % sk::GRID_SIZE;
        const int32_t cy = i / sk::GRID_SIZE;
        if (sk::cellAt(world.grid, cx, cy) != sk::Floor) {
            continue;
        }
        sk::RatRecord& rat = world.rats.rats[slot];
        const bool killer = slot < KILLERS;
        rat = sk::RatRecord{20 * cx + 10, 20 * cy + 10, slot % 4, slot % 3 == 0 ? 100 : 400,
                            killer ? sk::Killer : slot % 2 == 0 ? sk::Male : sk::Female, killer ? 5 : 20,
                            0, 0, 0, 0};
        ++slot;
        if (slot % 10 == 0 && object < 8) {
            world.objects.objects[object++] =
                sk::ObjectRecord{20 * cx, 20 * cy, object % 2 == 0 ? sk::Bomb : sk::Gas, 6, 0};
        }
    }
}

struct TickFixture {
    TickFixture() : services(1) {
        const std::string binDir = QCoreApplication::applicationDirPath().toStdString() + "/../bin/";
        sk::initGame(*game, services, binDir);
        sk::World& world = game->world;
        world.state.viewWidth = CLIENT_SIZE;
        world.state.viewHeight = CLIENT_SIZE;
        sk::loadDrawingResources(game->drawing, binDir, CLIENT_SIZE);
        game->client = sk::makeSurface(CLIENT_SIZE, CLIENT_SIZE);
        game->commandBarHeight = 26;
        if (QFile::exists(QString::fromStdString(binDir + sk::LEVEL_FILE)) &&
            sk::loadLevelLibrary(world, binDir)) {
            sk::startGame(*game, 0);
        } else {
            drawPillarMaze(world.grid);
            world.state.idle = 0;
            world.state.halted = 0;
            world.state.multiplier = 1;
            sk::buildLevelBackground(game->drawing, world);
        }
        populate(world);
        world.options.soundOn = 0;
        // The minimap is refreshed in the measured tick, the dearest of six.
        world.counters.frameCount = sk::MINIMAP_PERIOD - 1;
        snapshot = std::make_unique<sk::World>(world);
    }

    sk::HeadlessServices services;
    std::unique_ptr<sk::Game> game = std::make_unique<sk::Game>();
    std::unique_ptr<sk::World> snapshot;
};

void BM_TwoViewCopies(benchmark::State& state) {
    const size_t words = static_cast<size_t>(CLIENT_SIZE) * CLIENT_SIZE;
    std::vector<uint32_t> background(words, 0xff336699u);
    std::vector<uint32_t> frame(words);
    std::vector<uint32_t> window(words);
    for (auto _ : state) {
        std::memcpy(frame.data(), background.data(), words * sizeof(uint32_t));
        std::memcpy(window.data(), frame.data(), words * sizeof(uint32_t));
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoViewCopies);

void BM_Tick(benchmark::State& state) {
    static TickFixture fixture;  // resources are made once, as at start-up
    for (auto _ : state) {
        state.PauseTiming();
        fixture.game->world = *fixture.snapshot;
        state.ResumeTiming();
        const sk::TickReport report = sk::gameTick(*fixture.game);
        if (!report.ran) {
            state.SkipWithError("the tick did not run");
            break;
        }
        benchmark::DoNotOptimize(report);
        benchmark::DoNotOptimize(fixture.game->client.pixels.data());
    }
}
BENCHMARK(BM_Tick);

// Prints the tick's time over the baseline's, both from this run: the
// medians of the repetitions, real time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double baseline = median("BM_TwoViewCopies");
        const double tick = median("BM_Tick");
        if (baseline > 0 && tick > 0) {
            std::printf("tick / two view copies: %.2f\n", tick / baseline);
        }
    }

private:
    double median(const std::string& name) {
        std::vector<double>& times = times_[name];
        if (times.empty()) {
            return 0;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // text and picture loading need it
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
