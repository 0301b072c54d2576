// The high-score table: any file may lie where skurrow.dat is kept. It is
// read at start-up, a finished game's score is entered and the table saved,
// as at the end of a game. Whatever the file held, the table the game keeps
// must follow the rules the board is drawn by, and the saved file must be
// exactly that table.
//
// Input: a 32-bit score (its sign dropped: no game ends below 0), a byte
// whose remainder by 40 is the level, then the file.
#include <cstdlib>
#include <cstring>

#include "fuzz/memory_files.h"
#include "game/game.h"
#include "game/scores.h"
#include "world/services.h"

namespace {

constexpr size_t PREFIX_BYTES = 5;

class Quiet final : public sk::Services {
public:
    int32_t random() override { return 0; }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    sk::MessageAnswer messageBox(const char*, const char*, sk::MessageButtons, sk::MessageIcon) override {
        return sk::MessageAnswer::Ok;
    }
};

bool sameEntries(const sk::HighScoreTable& a, const sk::HighScoreTable& b) {
    for (int32_t e = 0; e < sk::HIGH_SCORE_ENTRIES; ++e) {
        const sk::HighScoreEntry& x = a.entries[e];
        const sk::HighScoreEntry& y = b.entries[e];
        if (x.score != y.score || x.level != y.level || std::memcmp(x.name, y.name, sizeof x.name) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < PREFIX_BYTES) {
        return 0;
    }
    static Quiet services;
    static sk::Game* game = [] {
        auto* made = new sk::Game;
        sk::initGame(*made, services, "/fuzz/");
        return made;
    }();
    uint32_t rawScore = 0;
    std::memcpy(&rawScore, data, sizeof rawScore);
    const int32_t score = static_cast<int32_t>(rawScore & 0x7fffffffu);
    const int32_t level = data[4] % sk::LEVEL_COUNT;

    auto& files = sk::fuzz::memoryFiles();
    files.clear();
    const std::string path = sk::highScorePath(*game);
    files[path].assign(data + PREFIX_BYTES, data + size);

    game->flow = sk::GameFlow{};
    sk::prepareHighScores(*game);
    const bool replaced = files[path] != std::vector<uint8_t>(data + PREFIX_BYTES, data + size);
    if (!sk::isHighScoreTableValid(game->scores)) {
        std::abort();
    }
    game->world.state.score = score;
    game->world.state.levelIndex = level;
    const bool entered = sk::enterHighScore(*game);
    if (!sk::isHighScoreTableValid(game->scores)) {
        std::abort();
    }
    if (entered) {
        const sk::HighScoreEntry& made = game->scores.entries[game->scores.insertIndex];
        if (made.score != score || made.level != level || made.name[0] != 0) {
            std::abort();
        }
    }
    for (const sk::HighScoreEntry& entry : game->scores.entries) {
        if (sk::nameLength(entry) >= sk::HIGH_SCORE_NAME_UNITS) {
            std::abort();
        }
    }
    // A good table and a game that makes no entry save nothing; otherwise
    // what was saved reads back as the table held.
    if (!replaced && !entered) {
        return 0;
    }
    const auto saved = files.find(path);
    if (saved == files.end() || saved->second.size() != static_cast<size_t>(sk::HIGH_SCORE_FILE_BYTES)) {
        std::abort();
    }
    sk::HighScoreTable reread{};
    sk::decodeHighScores(saved->second.data(), saved->second.size(), reread);
    if (!sameEntries(reread, game->scores)) {
        std::abort();
    }
    return 0;
}
