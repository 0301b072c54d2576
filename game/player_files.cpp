/*
 * Takes a file from outside through four steps: find its kind, check its bytes, match it to the
 * mazes in play, then write it over the player's own file and have the game read it. Problems
 * travel as text, where an empty string means none and anything else is the tail of a sentence
 * that still needs its subject. takePlayerFile repeats the check of the bytes but not the one of
 * the mazes, so a caller must ask playerFileMazesProblem before it.
 */
#include "game/player_files.h"

#include <cstring>
#include <memory>

#include "game/levelpacks.h"
#include "game/savefile.h"
#include "game/savegame.h"
#include "game/scores.h"
#include "platform/files.h"

namespace sk {

namespace {

// Only the text is folded to lower case, and only A to Z, so the ending must be given in lower
// case: "SCORES.DAT" ends with ".dat".
bool endsWith(const std::string& text, const char* ending) {
    const size_t length = std::strlen(ending);
    if (text.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = text[text.size() - length + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != ending[i]) {
            return false;
        }
    }
    return true;
}

// None gives an empty path, which takePlayerFile never writes to, since checkPlayerFile refuses
// that kind first.
std::string pathOf(const Game& game, PlayerFile kind) {
    switch (kind) {
    case PlayerFile::Scores:
        return highScorePath(game);
    case PlayerFile::Options:
        return optionsPath(game);
    case PlayerFile::SavedGame:
        return saveFilePath(game);
    case PlayerFile::None:
        break;
    }
    return {};
}

std::string sizeLine(size_t size, int32_t wanted) {
    return "is " + std::to_string(size) + " bytes long, not the " + std::to_string(wanted) + " of one";
}

}  // namespace

const char* playerFileName(PlayerFile kind) {
    switch (kind) {
    case PlayerFile::Scores:
        return HIGH_SCORE_FILE;
    case PlayerFile::Options:
        return OPTIONS_FILE;
    case PlayerFile::SavedGame:
        return SAVE_FILE;
    case PlayerFile::None:
        break;
    }
    return "";
}

PlayerFile playerFileKind(const std::string& name, const uint8_t* bytes, size_t size) {
    if (endsWith(name, ".dat")) {
        return PlayerFile::Scores;
    }
    if (endsWith(name, ".opt")) {
        return PlayerFile::Options;
    }
    if (endsWith(name, ".sav")) {
        return PlayerFile::SavedGame;
    }
    // The size is tested before the compare, so that a file shorter than the mark is not read past
    // its end.
    if (bytes != nullptr && size >= sizeof SAVE_MAGIC && std::memcmp(bytes, SAVE_MAGIC, sizeof SAVE_MAGIC) == 0) {
        return PlayerFile::SavedGame;
    }
    // From here the size alone decides, so the answer is only a guess until checkPlayerFile has
    // read the contents.
    if (size == static_cast<size_t>(HIGH_SCORE_FILE_BYTES)) {
        return PlayerFile::Scores;
    }
    if (size == static_cast<size_t>(OPTIONS_FILE_BYTES)) {
        return PlayerFile::Options;
    }
    return PlayerFile::None;
}

std::string checkPlayerFile(PlayerFile kind, const uint8_t* bytes, size_t size) {
    // Null with a size of zero is let through as an empty file, and the rules of its kind judge it
    // below.
    if (bytes == nullptr && size > 0) {
        return "could not be read";
    }
    switch (kind) {
    case PlayerFile::Scores: {
        // The exact size is settled before decoding, so the validity test further down judges a
        // table filled from a whole file.
        if (size != static_cast<size_t>(HIGH_SCORE_FILE_BYTES)) {
            return sizeLine(size, HIGH_SCORE_FILE_BYTES) + " high-score table";
        }
        HighScoreTable table{};
        decodeHighScores(bytes, size, table);
        if (!isHighScoreTableValid(table)) {
            return "is no high-score table: its scores are out of order or out of range";
        }
        return {};
    }
    case PlayerFile::Options: {
        if (size != static_cast<size_t>(OPTIONS_FILE_BYTES)) {
            return sizeLine(size, OPTIONS_FILE_BYTES) + " options file";
        }
        Options options{};
        decodeOptions(bytes, size, options);
        // The sound switch is the one option looked at here; other values in a file of the right
        // size are not judged.
        if (options.soundOn != 0 && options.soundOn != 1) {
            return "is no options file: its sound switch is neither on nor off";
        }
        return {};
    }
    case PlayerFile::SavedGame: {
        if (size > MOST_SAVE_BYTES) {
            return "is too long for a saved game";
        }
        // Filled in by summarizeSave, and used only when no save was found, to end the sentence
        // begun with "it".
        std::string problem;
        const SaveSummary summary = summarizeSave(bytes, size, &problem);
        if (!summary.present) {
            return "is no saved game: it " + problem;
        }
        if (!summary.playing) {
            return "holds a game that is over: there is nothing to resume";
        }
        return {};
    }
    case PlayerFile::None:
        break;
    }
    return "is not a high-score table (.dat), an options file (.opt) or a saved game (.sav)";
}

std::string playerFileMazesProblem(const Game& game, const std::string& name, PlayerFile kind, const uint8_t* bytes,
                                   size_t size) {
    // A save carries the id of its mazes, so its name is not looked at. One that cannot be
    // summarized gives no problem here, because checkPlayerFile is the place that reports it.
    if (kind == PlayerFile::SavedGame) {
        const SaveSummary summary = summarizeSave(bytes, size);
        return summary.present ? otherMazesProblem(game, summary.levelsId) : std::string();
    }
    if (kind != PlayerFile::Scores) {
        return {};
    }
    // The name without its folder, its ending and a browser's " (n)".
    const size_t folder = name.find_last_of("/\\");
    // For example "in/skurrow (2).dat" becomes "skurrow (2).dat", then "skurrow (2)", and at last
    // "skurrow".
    std::string stem = name.substr(folder == std::string::npos ? 0 : folder + 1);
    stem = stem.substr(0, stem.rfind('.'));
    const size_t copy = stem.rfind(" (");
    if (copy != std::string::npos && stem.back() == ')') {
        stem.erase(copy);
    }
    // The shipped mazes have an empty id. A pack's id is 16 lower-case hex digits, which with the
    // dash before them make the 17 characters added in the length test.
    const std::string shippedStem = "skurrow";
    std::string id;
    if (stem == shippedStem) {
        id.clear();
    } else if (stem.size() == shippedStem.size() + 17 &&
               stem.compare(0, shippedStem.size() + 1, shippedStem + "-") == 0 &&
               stem.find_first_not_of("0123456789abcdef", shippedStem.size() + 1) == std::string::npos) {
        id = stem.substr(shippedStem.size() + 1);
    } else {
        return {};
    }
    if (id == game.levelsId) {
        return {};
    }
    return id.empty() ? "is the shipped mazes' table; go back to the shipped mazes to import it"
                      : "is the table of level pack " + id + "; open that pack to import it";
}

bool takePlayerFile(Game& game, PlayerFile kind, const uint8_t* bytes, size_t size) {
    if (!checkPlayerFile(kind, bytes, size).empty()) {
        return false;
    }
    // This has to come before the write, which replaces the waiting save and with it the score to
    // be entered.
    if (kind == PlayerFile::SavedGame) {
        enterSavedGameScore(game);
    }
    if (!writeFileWhole(pathOf(game, kind), bytes, static_cast<int64_t>(size))) {
        return false;
    }
    // Reached only after a full write, so a failed one does not make the game reload anything.
    switch (kind) {
    case PlayerFile::Scores:
        prepareHighScores(game);
        break;
    case PlayerFile::Options:
        loadOptions(game);
        break;
    case PlayerFile::SavedGame:
        offerSavedGame(game);
        break;
    case PlayerFile::None:
        break;
    }
    return true;
}

}  // namespace sk
