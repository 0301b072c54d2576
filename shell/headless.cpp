#include "shell/headless.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdio>
#include <memory>

#include "game/levelpacks.h"
#include "game/picture.h"
#include "game/savefile.h"
#include "game/savegame.h"
#include "game/setup.h"
#include "platform/files.h"
#include "player/player.h"
#include "render_qt/image.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace sk {

namespace {

// What the window would show, as a PNG.
// The file is named by the bytes given, which Qt's own file names could not
// all carry, and is replaced whole.
bool saveClientPicture(const Surface& client, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !imageOf(client).save(&buffer, "PNG")) {
        return false;
    }
    return writeFileWhole(path, reinterpret_cast<const uint8_t*>(png.constData()), png.size());
}

// Goes on with the game saved in `path`, its virtual clock where the saved
// run left it. Returns why it could not, naming the file.
std::string resumeGame(Game& game, HeadlessServices& services, const std::string& path, SavedRun& run) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readSaveBytes(path, bytes, problem)) {
        return problem.empty() ? "couldn't read the saved game " + path : "the saved game " + path + " " + problem;
    }
    if (problem.empty()) {
        const SaveSummary summary = summarizeSave(bytes.data(), bytes.size(), &problem);
        if (summary.present) {
            problem = otherMazesProblem(game, summary.levelsId);
        }
    }
    if (problem.empty()) {
        problem = restoreGame(game, bytes.data(), bytes.size(), &run);
    }
    if (!problem.empty()) {
        return "the saved game " + path + " " + problem;
    }
    const uint32_t shift = run.clockMs - services.tickCount();
    services.setClock(run.clockMs);
    game.flow.levelEnd.due += shift;
    return {};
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
    setup.files = SetupFiles::Scores;
    // A replay is watched: its entry is printed, never written.
    setup.watched = options.replay.replay;
    if (!options.replay.replay && options.resume.empty()) {
        setup.start = options.level >= 0 ? SetupStart::Level : SetupStart::Set;
        setup.startAt = options.level >= 0 ? options.level : options.levelSet;
    }
    LevelPack pack;
    if (!options.levels.empty()) {
        const PackProblem problem = readLevelPackFile(options.levels, pack);
        if (!problem.ok()) {
            std::fprintf(stderr, "skurrow: %s\n", problem.message(options.levels).c_str());
            return 2;
        }
        setup.levels = &pack;
        setup.levelsPath = options.levels;
    }
    if (!setUpGame(*game, setup)) {
        return 1;
    }
    if (options.replay.replay) {
        const std::string problem = replayMazesProblem(*game, options.replay);
        if (!problem.empty()) {
            std::fprintf(stderr, "skurrow: the replay %s\n", problem.c_str());
            return 2;
        }
    }
    World& world = game->world;
    SavedRun resumed;
    if (!options.resume.empty()) {
        const std::string problem = resumeGame(*game, services, options.resume, resumed);
        if (!problem.empty()) {
            std::fprintf(stderr, "skurrow: %s\n", problem.c_str());
            return 2;
        }
        // The saved game's own client, which may not be the one set up.
        createSurfaces(game->drawing, world.state.viewWidth);
        game->client = makeSurface(world.state.viewWidth, world.state.viewHeight);
    }
    ComputerPlayer player;
    if (options.autoplay) {
        addObserver(*game, &player);
    }
    if (options.replay.replay) {
        playReplay(*game, services, options.script, options.replay.tickMs, options.ticksGiven ? options.ticks : -1,
                   options.census);
    } else {
        playRun(*game, services, options.script, options.ticks, options.census, resumed.timerEvents);
    }
    std::fflush(stdout);
    if (!options.saveGame.empty()) {
        const int64_t events = options.ticks > INT64_MAX - resumed.timerEvents ? INT64_MAX
                                                                               : resumed.timerEvents + options.ticks;
        const std::vector<uint8_t> bytes = saveGameBytes(*game, SavedRun{events, services.tickCount()});
        if (!writeFileWhole(options.saveGame, bytes.data(), static_cast<int64_t>(bytes.size()))) {
            std::fprintf(stderr, "skurrow: couldn't write %s\n", options.saveGame.c_str());
            return 1;
        }
    }
    if (!options.dumpFrame.empty()) {
        // A repaint shows what the last tick left, or the title screen once
        // the game is over.
        composeClient(*game);
        if (!saveClientPicture(game->client, options.dumpFrame)) {
            std::fprintf(stderr, "skurrow: couldn't write %s\n", options.dumpFrame.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sk
