// The maze compiler and the level pack reader: any text may be offered as a
// maze source or as a pack. A maze the compiler passes must be one the
// game's own loader takes, or a level built by the tools would be refused by
// the program that ships with it. A pack the reader takes must set up every
// one of its mazes and play on without a sanitizer report (its proofs read
// by the script reader), write back to a text that reads to the same pack,
// and a refused pack must leave the pack held before as it was.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/script.h"
#include "game/setup.h"
#include "world/levelpack.h"
#include "world/levels.h"
#include "world/mazecheck.h"

namespace {

constexpr int32_t TICKS_PLAYED = 30;

void checkMazeSource(const std::string& text) {
    static sk::LevelLibrary library;
    uint8_t cells[sk::LEVEL_BYTES] = {};
    if (!sk::parseMaze(text, cells).empty() || !sk::checkMaze(cells).fit()) {
        return;
    }
    static uint8_t image[sk::LIBRARY_BYTES];
    for (int32_t level = 0; level < sk::LEVEL_COUNT; ++level) {
        std::copy(cells, cells + sk::LEVEL_BYTES, image + level * sk::LEVEL_BYTES);
    }
    if (!sk::takeLevelLibrary(image, sizeof image, library)) {
        std::abort();
    }
}

void checkPack(std::string_view text) {
    static sk::LevelPack held;
    const std::string before = sk::writeLevelPack(held);
    sk::LevelPack pack = held;
    const sk::PackProblem problem = sk::readLevelPack(text, pack);
    if (!problem.ok()) {
        if (sk::writeLevelPack(pack) != before || problem.line < 0 || problem.maze < 0 ||
            problem.maze > sk::PACK_MOST_MAZES + 1) {
            std::abort();  // a refused pack changed what was held, or named no place
        }
        return;
    }
    if (pack.mazes.empty() || pack.mazes.size() > static_cast<size_t>(sk::PACK_MOST_MAZES)) {
        std::abort();
    }
    sk::LevelPack again;
    if (!sk::readLevelPack(sk::writeLevelPack(pack), again).ok() ||
        sk::writeLevelPack(again) != sk::writeLevelPack(pack)) {
        std::abort();
    }
    held = pack;
    // Every maze is set up at its own level and played a little.
    static sk::RunServices services(1, sk::RunOutput{});
    static sk::Game* game = new sk::Game;
    for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
        sk::GameSetup setup;
        setup.services = &services;
        setup.programDirectory = "/fuzz/";
        setup.clientWidth = 240;
        setup.clientHeight = 320;
        setup.drawing = maze == 0 ? sk::SetupDrawing::Surfaces : sk::SetupDrawing::Kept;
        setup.start = sk::SetupStart::Level;
        setup.startAt = static_cast<int32_t>(maze);
        setup.levels = &pack;
        if (!sk::setUpGame(*game, setup) ||
            std::memcmp(game->world.grid.cells, pack.mazes[maze].cells.data(), sk::LEVEL_BYTES) != 0) {
            std::abort();
        }
        for (int32_t tick = 0; tick < TICKS_PLAYED; ++tick) {
            sk::settleRun(*game, services);
            services.advanceClock(sk::TICK_MS);
            sk::gameTick(*game);
        }
        // A proof's lines are read by the script reader when the pack is
        // checked: whatever they hold, that read must not fault.
        sk::parseScriptText(pack.mazes[maze].proof.lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkMazeSource(text);
    checkPack(text);
    return 0;
}
