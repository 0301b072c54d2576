/*
 * Moves a saved game between its file and the running game. offerSavedGame reads the file and puts
 * an offer into game.resumeLine, resumeSavedGame restores the game, keepGame writes it and
 * forgetSavedGame removes the file. Reading goes through readSaveBytes, and offering or resuming
 * moves a save that was read but refused out of the way with setAside. The offer line is also
 * state: enterSavedGameScore does nothing while it is empty, so it has to match what the file
 * holds.
 */
#include "game/savefile.h"

#include <cstdio>
#include <vector>

#include "game/levelpacks.h"
#include "game/scores.h"
#include "platform/files.h"

namespace sk {

namespace {

constexpr const char* SET_NAMES[LEVEL_SET_COUNT] = {"Grass", "Desert", "Ice", "Hell"};

// The title screen's offer: the set, the level within it and the score.
std::string resumeLineOf(const SaveSummary& summary) {
    // snprintf cuts a longer line to fit and still ends it. Levels count from 0 inside the game
    // and from 1 on the screen, so index 0 is shown as Grass 1.
    char line[96];
    std::snprintf(line, sizeof line, "Ctrl+R resumes %s %d, score %d", SET_NAMES[levelSetOf(summary.levelIndex)],
                  summary.levelIndex % LEVELS_PER_SET + 1, summary.score);
    return line;
}

std::string noticeFor(const std::string& path, const std::string& problem) {
    return "The saved game " + path + " " + problem + ".";
}

// A save that was read but refused goes out of the way whole.
std::string setAside(const std::string& path, const std::string& problem) {
    // An empty name means the file was not moved, and the notice then says what is wrong without
    // naming a new place.
    const std::string aside = setFileAside(path);
    return noticeFor(path, problem + (aside.empty() ? "" : "; it was kept as " + aside));
}

}  // namespace

// The result tells the callers whether the file may be moved: false with a problem leaves it where
// it is, true with a problem has it set aside.
bool readSaveBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing) {
        return false;
    }
    if (kind == PathKind::Other) {
        problem = "is not a file; it is left as it is";
        return false;
    }
    // One byte more than a save may have is asked for. Getting that byte proves the file too long
    // without reading the rest of it.
    bytes.resize(MOST_SAVE_BYTES + 1);
    const int64_t size = readFileStart(path, bytes.data(), static_cast<int64_t>(bytes.size()));
    if (size < 0) {
        problem = "could not be read";
        return false;
    }
    if (static_cast<size_t>(size) > MOST_SAVE_BYTES) {
        problem = "is too long";
        bytes.clear();
        return true;
    }
    bytes.resize(static_cast<size_t>(size));
    return true;
}

std::string saveFilePath(const Game& game) {
    return game.scoresDirectory + playerFileName(game, SAVE_FILE);
}

SaveSummary readSaveSummary(const Game& game) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // The problem is dropped here. A file that is too long comes back with no bytes and so counts
    // as no save.
    if (!readSaveBytes(saveFilePath(game), bytes, problem) || bytes.empty()) {
        return {};
    }
    return summarizeSave(bytes.data(), bytes.size());
}

std::string offerSavedGame(Game& game) {
    game.resumeLine.clear();
    const std::string path = saveFilePath(game);
    removeInterruptedSaves(path);
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readSaveBytes(path, bytes, problem)) {
        return problem.empty() ? std::string{} : noticeFor(path, problem);
    }
    if (!problem.empty()) {
        // The only problem that comes with true is a file that is too long, so there are no bytes
        // to summarize.
        return setAside(path, problem);
    }
    const SaveSummary summary = summarizeSave(bytes.data(), bytes.size(), &problem);
    if (!summary.present) {
        return setAside(path, problem);
    }
    if (!summary.playing) {
        removeFile(path);  // a game that was over: nothing to offer
        return {};
    }
    // Each set of mazes keeps its own save, so this is a file copied by
    // hand: offered, it would resume on mazes it was never played on.
    problem = otherMazesProblem(game, summary.levelsId);
    if (!problem.empty()) {
        return setAside(path, problem);
    }
    game.resumeLine = resumeLineOf(summary);
    return {};
}

std::string resumeSavedGame(Game& game, bool* restored) {
    *restored = false;
    const std::string path = saveFilePath(game);
    std::vector<uint8_t> bytes;
    std::string problem;
    // The offer is withdrawn before anything can fail, so each way out leaves the title screen
    // without it.
    game.resumeLine.clear();
    if (!readSaveBytes(path, bytes, problem)) {
        return problem.empty() ? std::string{} : noticeFor(path, problem);
    }
    if (problem.empty()) {
        const SaveSummary summary = summarizeSave(bytes.data(), bytes.size(), &problem);
        if (summary.present) {
            problem = otherMazesProblem(game, summary.levelsId);
        }
    }
    if (problem.empty()) {
        // The window is already open, so its client size is kept over the saved one. restoreGame
        // checks the whole save before it writes to the game, and a refusal leaves the title
        // screen's state as it was.
        problem = restoreGame(game, bytes.data(), bytes.size(), nullptr, true);
    }
    if (!problem.empty()) {
        return setAside(path, problem);
    }
    *restored = true;
    return {};
}

bool keepGame(Game& game) {
    // A nonzero idle means no game is in play. A game therefore has to be kept before
    // setGameAside, which sets idle and turns a later call into a success that writes nothing.
    if (!game.keepsGame || game.flow.demo || game.world.state.idle != 0) {
        return true;
    }
    const std::vector<uint8_t> bytes = saveGameBytes(game);
    // No bytes means the game has no seeded random source to save, which counts as a failure and
    // leaves the file alone.
    return !bytes.empty() && writeFileWhole(saveFilePath(game), bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::string gameNotKeptText(const Game& game) {
    return "The game could not be saved in " + saveFilePath(game) + ".";
}

void setGameAside(Game& game) {
    // The line needs just the level and the score, so the id of the mazes stays empty.
    const SaveSummary summary{true, game.world.state.levelIndex, game.world.state.score, true, {}};
    World& world = game.world;
    world.state.idle = 1;
    world.state.halted = 1;
    world.counters.dialogOpen = 0;
    game.flow = GameFlow{};
    game.resumeLine = resumeLineOf(summary);
}

void forgetSavedGame(Game& game) {
    if (!game.keepsGame || game.flow.demo) {
        return;
    }
    removeFile(saveFilePath(game));
    game.resumeLine.clear();
}

void enterSavedGameScore(Game& game) {
    if (!game.keepsGame || game.flow.demo || game.resumeLine.empty()) {
        return;
    }
    const SaveSummary summary = readSaveSummary(game);
    if (summary.present && summary.playing) {
        GameState& state = game.world.state;
        // enterHighScore takes the whole game, so the saved score and level stand in its state
        // during the call. The copy then puts back the full state, whatever the call changed in
        // it.
        const GameState kept = state;
        state.score = summary.score;
        state.levelIndex = summary.levelIndex;
        enterHighScore(game);
        state = kept;
    }
    forgetSavedGame(game);
}

}  // namespace sk
