// The computer player's thinking before a tick against the rules' own tick
// (no frame drawn) in the same state, and how many ticks a headless batch
// runs per second of CPU with no frame drawn.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "heavy_state.h"
#include "player/player.h"
#include "ratios.h"
#include "render/resources.h"
#include "world/levels.h"

namespace {

using namespace sk;

// A game that draws no frame, as headless batches and the player's own
// measurements run.
GameSetup silentSetup(Services& services) {
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = bench::binDirectory();
    setup.drawing = SetupDrawing::Surfaces;
    return setup;
}

// A stretch of real play: the states before each of a run of ticks of a
// level the player is playing, rats and objects about.
struct PlayStretch {
    PlayStretch() : services(5) {
        GameSetup setup = silentSetup(services);
        setup.start = SetupStart::Level;
        setup.startAt = LEVEL;
        loaded = setUpGame(*game, setup);
        addObserver(*game, &player);
        for (int32_t tick = 0; tick < WARM_TICKS + STATES && game->world.state.halted == 0; ++tick) {
            if (tick >= WARM_TICKS) {
                states.push_back(game->world);
            }
            gameTick(*game);
        }
        removeObserver(*game, &player);
    }

    static constexpr int32_t LEVEL = 25;
    static constexpr int32_t WARM_TICKS = 100;
    static constexpr int32_t STATES = 64;
    HeadlessServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    ComputerPlayer player;
    std::vector<World> states;
    bool loaded = false;
};

PlayStretch& stretch() {
    static PlayStretch play;
    return play;
}

// Each iteration is one tick of the stretch, taken in turn.
void BM_RulesTick(benchmark::State& state) {
    PlayStretch& play = stretch();
    size_t next = 0;
    for (auto _ : state) {
        bench::restoreTickState(play.game->world, play.states[next]);
        next = (next + 1) % play.states.size();
        const TickReport report = gameTick(*play.game);
        benchmark::DoNotOptimize(report);
        benchmark::ClobberMemory();
    }
    state.SetLabel(play.loaded ? std::to_string(play.states.size()) + " ticks of level 25" : "no level library");
}
BENCHMARK(BM_RulesTick);

void BM_PlayerThinks(benchmark::State& state) {
    PlayStretch& play = stretch();
    size_t next = 0;
    for (auto _ : state) {
        const PlayerMoves moves = play.player.decide(play.states[next], play.game->commandBarHeight);
        next = (next + 1) % play.states.size();
        benchmark::DoNotOptimize(moves);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayerThinks);

// Whole games as a headless batch runs them: a level from its start, no
// input, until the rats win; items are ticks.
void BM_HeadlessBatch(benchmark::State& state) {
    int64_t ticks = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        HeadlessServices services(seed++);
        auto game = std::make_unique<Game>();
        GameSetup setup = silentSetup(services);
        setup.start = SetupStart::Set;
        setUpGame(*game, setup);
        for (;;) {
            services.advanceClock(TICK_MS);
            const TickReport report = gameTick(*game);
            ++ticks;
            if (!report.ran || report.outcome == Outcome::Lost) {
                break;
            }
        }
    }
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_HeadlessBatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, {{"player thinking / rules tick", "BM_PlayerThinks", "BM_RulesTick", 0.5}});
}
