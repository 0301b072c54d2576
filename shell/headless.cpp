#include "shell/headless.h"

#include <cstdio>
#include <memory>

#include "shell/game.h"
#include "world/levels.h"

namespace sk {

void HeadlessServices::playSound(const char*) {
    ++soundsPlayed_;
}

MessageAnswer HeadlessServices::messageBox(const char* text, const char* caption, MessageButtons buttons,
                                           MessageIcon) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

namespace {

int32_t usedObjectSlots(const ObjectTable& objects) {
    int32_t used = 0;
    for (const ObjectRecord& object : objects.objects) {
        if (object.kind != FREE_SLOT) {
            ++used;
        }
    }
    return used;
}

// The client area of a run without a window: the largest window the game
// makes.
constexpr int32_t HEADLESS_CLIENT_SIZE = 640;

}  // namespace

int runHeadless(const HeadlessOptions& options) {
    HeadlessServices services(options.seed);
    auto game = std::make_unique<Game>();
    initGame(*game, services, options.programDirectory);
    World& world = game->world;
    if (!loadLevelLibrary(world, game->programDirectory)) {
        return 1;
    }
    world.options.soundOn = 1;
    world.state.viewWidth = HEADLESS_CLIENT_SIZE;
    world.state.viewHeight = HEADLESS_CLIENT_SIZE;
    startGame(*game, options.levelSet);

    for (int64_t event = 1; event <= options.ticks; ++event) {
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(*game);
        if (!report.ran) {
            continue;
        }
        if (options.census) {
            std::printf("tick=%d level=%d males=%d females=%d killers=%d score=%d objects=%d\n",
                        world.counters.frameCount, world.state.levelIndex, report.census.males,
                        report.census.females, report.census.killers, world.state.score,
                        usedObjectSlots(world.objects));
        }
        if (report.outcome == Outcome::Lost) {
            if (options.census) {
                std::printf("lost tick=%d level=%d score=%d\n", world.counters.frameCount,
                            world.state.levelIndex, world.state.score);
            }
            break;
        }
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace sk
