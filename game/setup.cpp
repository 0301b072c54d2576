/*
 * Builds a ready game from a GameSetup in one fixed order: records and folders, view and drawing,
 * mazes, player files, then the start. The start comes last because it acts on the mazes and
 * settings put in place before it. A failed library load returns early, so the files and start
 * steps are skipped.
 */
#include "game/setup.h"

#include "game/levelpacks.h"
#include "game/scores.h"
#include "world/levels.h"

namespace sk {

// `setup.services` is dereferenced at once and defaults to null, so the caller must set it.
bool setUpGame(Game& game, const GameSetup& setup) {
    initGame(game, *setup.services, setup.programDirectory);
    keepPlayerFilesIn(game, setup.scoresDirectory, setup.optionsDirectory);
    World& world = game.world;
    world.state.viewWidth = setup.clientWidth;
    // Zero or less means the whole client: viewHeight 0 with clientHeight 640 gives a view of 640.
    world.state.viewHeight = setup.viewHeight > 0 ? setup.viewHeight : setup.clientHeight;
    switch (setup.drawing) {
    case SetupDrawing::Pictures:
        loadDrawingResources(game.drawing, game.programDirectory, setup.clientWidth);
        game.client = makeSurface(setup.clientWidth, setup.clientHeight, setup.clientFill);
        break;
    case SetupDrawing::Surfaces:
        createSurfaces(game.drawing, setup.clientWidth);
        game.client = makeSurface(setup.clientWidth, setup.clientHeight, setup.clientFill);
        break;
    // The view size above is still set from `setup`, so the kept client surface has to match it.
    case SetupDrawing::Kept:
        break;
    }
    game.commandBarHeight = setup.commandBarHeight;
    game.keepsGame = setup.keepsGame;
    game.watched = setup.watched;

    world.state.levelIndex = 0;
    world.state.score = 0;
    // A pack without mazes counts as no pack and falls through to the library on disk.
    if (setup.levels != nullptr && !setup.levels->mazes.empty()) {
        takeLevelPack(game, *setup.levels, setup.levelsPath);
    } else if (!loadLevelLibrary(world, game.programDirectory)) {
        return false;
    }
    if (setup.files != SetupFiles::None) {
        // The table a player's game would start from, so that a score made
        // here takes its place among the others.
        prepareHighScores(game);
    }
    if (setup.files == SetupFiles::ScoresAndOptions) {
        loadOptions(game);
    } else if (setup.files == SetupFiles::Scores) {
        world.options.soundOn = 1;
    }

    switch (setup.start) {
    // Lets a caller alter the library first, as startTrial does before it calls startGameAtLevel.
    case SetupStart::Nothing:
        break;
    case SetupStart::TitleScreen:
        world.state.idle = 1;
        world.state.halted = 1;
        world.counters.dialogOpen = 0;
        world.state.selectedKind = Bomb;
        world.counters.frameCount = 0;
        world.counters.objectTickPhase = 0;
        break;
    case SetupStart::Set:
        startGame(game, setup.startAt);
        break;
    case SetupStart::Level:
        startGameAtLevel(game, setup.startAt);
        break;
    }
    return true;
}

}  // namespace sk
