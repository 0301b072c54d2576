#include "shell/headless.h"

#include <QString>

#include <cstdio>
#include <memory>

#include "game/setup.h"
#include "player/player.h"
#include "render/frame.h"
#include "render/image.h"
#include "world/levels.h"

namespace sk {

namespace {

// What the window would show, as a PNG.
bool saveClientPicture(const Surface& client, const std::string& path) {
    return imageOf(client).save(QString::fromStdString(path), "PNG");
}

}  // namespace

int runHeadless(const HeadlessOptions& options) {
    HeadlessServices services(options.seed);
    auto game = std::make_unique<Game>();
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = options.programDirectory;
    setup.scoresDirectory = options.scoresDirectory;
    setup.optionsDirectory = options.optionsDirectory;
    setup.clientWidth = options.client.width;
    setup.clientHeight = options.client.height;
    setup.commandBarHeight = options.commandBarHeight;
    setup.drawFrames = !options.dumpFrame.empty();
    setup.files = SetupFiles::Scores;
    if (!options.replay.replay) {
        setup.start = options.level >= 0 ? SetupStart::Level : SetupStart::Set;
        setup.startAt = options.level >= 0 ? options.level : options.levelSet;
    }
    if (!setUpGame(*game, setup)) {
        return 1;
    }
    World& world = game->world;
    ComputerPlayer player;
    if (options.autoplay) {
        game->observers[0] = &player;
    }
    if (options.replay.replay) {
        playReplay(*game, services, options.script, options.replay.tickMs, options.ticksGiven ? options.ticks : -1,
                   options.census);
    } else {
        playRun(*game, services, options.script, options.ticks, options.census);
    }
    std::fflush(stdout);
    if (!options.dumpFrame.empty()) {
        // A repaint shows what the last tick left, or the title screen once
        // the game is over.
        composeView(game->drawing, world, game->scores, game->client, game->commandBarHeight);
        if (!saveClientPicture(game->client, options.dumpFrame)) {
            std::fprintf(stderr, "skurrow: couldn't write %s\n", options.dumpFrame.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sk
