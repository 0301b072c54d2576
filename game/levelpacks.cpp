/*
 * Swaps the mazes in play and keeps the library, pack, path and levelsId in step with them. An
 * empty levelsId stands for the shipped mazes, and both file naming and the replay check go by it.
 * Each switch therefore settles the mazes and ID first, then prepares the scores, then offers the
 * saved game.
 */
#include "game/levelpacks.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "game/savefile.h"
#include "game/scores.h"
#include "world/levels.h"

namespace sk {

namespace {

constexpr const char* SET_NAMES[LEVEL_SET_COUNT] = {"Grass", "Desert", "Ice", "Hell"};

constexpr std::string_view REFUSED_START = "This level pack cannot be played; the mazes in play stay.\n";

}  // namespace

std::string levelPackRefusedText(const std::string& message) {
    return std::string(REFUSED_START) + message;
}

// Notices are plain strings, so the kind is told from the wording. A text shorter than
// REFUSED_START, even an empty one, simply compares unequal.
bool isLevelPackNotice(const std::string& text) {
    return text.compare(0, REFUSED_START.size(), REFUSED_START) == 0 || text == LEVEL_PACK_IN_GAME_TEXT;
}

void takeLevelPack(Game& game, const LevelPack& pack, const std::string& path) {
    if (pack.mazes.empty()) {
        return;
    }
    fillLibraryFromPack(pack, game.world.library);
    game.pack = pack;
    game.packPath = path;
    game.levelsId = libraryId(game.world.library);
    auto shipped = std::make_unique<LevelLibrary>();
    // The bytes decide, not the path: a pack equal to level.lvl gets an empty ID, though game.pack
    // still holds it. If level.lvl can't be read, the pack's ID stays.
    if (readShippedLibrary(game.programDirectory, *shipped) &&
        std::memcmp(shipped->bytes, game.world.library.bytes, LIBRARY_BYTES) == 0) {
        game.levelsId.clear();
    }
}

std::string playerFileName(const Game& game, std::string_view name) {
    if (game.levelsId.empty()) {
        return std::string(name);
    }
    // With the ID "ab12", "skurrow.dat" splits at 7 into "skurrow" and ".dat" and gives
    // "skurrow-ab12.dat". A name without a dot is all stem, and the ID ends it.
    const size_t dot = name.rfind('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    return std::string(stem) + "-" + game.levelsId + std::string(extension);
}

std::string switchLevelPack(Game& game, const LevelPack& pack, const std::string& path, bool* taken) {
    *taken = false;
    // An empty return alone doesn't tell a refusal from a switch with nothing to say; `taken`
    // does.
    if (game.world.state.idle == 0 || pack.mazes.empty()) {
        return {};
    }
    takeLevelPack(game, pack, path);
    *taken = true;
    prepareHighScores(game);
    return offerSavedGame(game);
}

bool openLevelPack(Game& game, const PackProblem& problem, const LevelPack& pack, const std::string& file) {
    // Tested before the problem, so a bad pack opened during a game gets only the in-game notice.
    if (game.world.state.idle == 0) {
        game.notices.push_back(LEVEL_PACK_IN_GAME_TEXT);
        return false;
    }
    if (!problem.ok()) {
        game.notices.push_back(levelPackRefusedText(problem.message(file)));
        return false;
    }
    bool taken = false;
    const std::string notice = switchLevelPack(game, pack, file, &taken);
    if (!notice.empty()) {
        game.notices.push_back(notice);
    }
    return taken;
}

std::string switchToShippedMazes(Game& game, bool* taken) {
    *taken = false;
    // Read into a separate buffer, because a failed read may leave partial bytes that must not
    // reach the library in play.
    auto shipped = std::make_unique<LevelLibrary>();
    if (game.world.state.idle == 0 || !readShippedLibrary(game.programDirectory, *shipped)) {
        return {};
    }
    std::memcpy(game.world.library.bytes, shipped->bytes, LIBRARY_BYTES);
    game.pack = LevelPack{};
    game.packPath.clear();
    game.levelsId.clear();
    *taken = true;
    prepareHighScores(game);
    return offerSavedGame(game);
}

LevelPack packInPlay(const Game& game) {
    if (!game.pack.mazes.empty()) {
        return game.pack;
    }
    return shippedPack(game.world.library);
}

LevelPack shippedPack(const LevelLibrary& library) {
    LevelPack pack = packFromLibrary(library);
    pack.name = "Skurrow";
    pack.author = "The Skurrow team";
    pack.description = "The forty mazes the game ships with.";
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        // With ten levels to a set, level 13 gives 13 % 10 + 1 = 4, hence "Desert 4".
        pack.mazes[static_cast<size_t>(level)].title = std::string(SET_NAMES[levelSetOf(level)]) + " " +
                                                       std::to_string(level % LEVELS_PER_SET + 1);
    }
    return pack;
}

std::string otherMazesProblem(const Game& game, const std::string& savedId) {
    // Compares the computed ID, not levelsId, which is empty for the shipped mazes and would match
    // no real ID.
    if (savedId == libraryId(game.world.library)) {
        return {};
    }
    return "was played on other mazes (level pack " + savedId + "); open that pack to go on with it";
}

std::string replayMazesProblem(const Game& game, const ReplayHeader& header) {
    if (header.levels == game.levelsId) {
        return {};
    }
    if (header.levels.empty()) {
        return "was recorded on the shipped mazes, not on the level pack in play";
    }
    return "was recorded on level pack " + header.levels + "; give that pack to watch it";
}

}  // namespace sk
