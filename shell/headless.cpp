#include "shell/headless.h"

#include <QString>

#include <cstdio>
#include <memory>

#include "game/scores.h"
#include "player/player.h"
#include "render/frame.h"
#include "render_qt/image.h"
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
    initGame(*game, services, options.programDirectory);
    keepPlayerFilesIn(*game, options.scoresDirectory, options.optionsDirectory);
    World& world = game->world;
    if (!loadLevelLibrary(world, game->programDirectory)) {
        return 1;
    }
    // The table the window would start from, so that a game entered here
    // takes its place among the others.
    prepareHighScores(*game);
    world.options.soundOn = 1;
    world.state.viewWidth = options.client.width;
    world.state.viewHeight = options.client.height;
    loadDrawingResources(game->drawing, game->programDirectory, options.client.width);
    game->client = makeSurface(options.client.width, options.client.height);
    game->commandBarHeight = options.commandBarHeight;
    game->drawFrames = !options.dumpFrame.empty();
    ComputerPlayer player;
    if (options.autoplay) {
        game->observers[0] = &player;
    }
    if (options.replay.replay) {
        playReplay(*game, services, options.script, options.replay.tickMs, options.ticksGiven ? options.ticks : -1,
                   options.census);
    } else {
        if (options.level >= 0) {
            startGameAtLevel(*game, options.level);
        } else {
            startGame(*game, options.levelSet);
        }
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
