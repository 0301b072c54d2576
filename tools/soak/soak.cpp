// Plays game after game headless with random input through the game's own
// door (applyInput, gameTick, advanceFlow), checking the world's rules after
// every input, tick and step of the flow. Every other game the computer
// player makes the taps, so that later levels are reached too; the random
// pauses, scrolls and aborts go on around it. Stops at the first broken rule,
// naming the game's seed and tick, so that
//   soak --data-dir DIR --seed <that seed> --games 1
// plays the same game again.
//
//   soak --data-dir DIR [--ticks N] [--seed S] [--games N]
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/input.h"
#include "game/picture.h"
#include "game/scores.h"
#include "game/setup.h"
#include "player/player.h"
#include "tools/soak/invariants.h"
#include "world/levels.h"
#include "world/services.h"

namespace {

constexpr int32_t CLIENT_WIDTH = 640;
constexpr int32_t CLIENT_HEIGHT = 640;
constexpr int32_t COMMAND_BAR = 26;
// A game that neither clears nor loses its levels is given up after this
// many ticks, by the abort command as a player would.
constexpr int64_t LONGEST_GAME = 20000;

// What the game says in a message box is shown, never answered by hand.
void sayNotice(void*, const char* line) { std::fprintf(stderr, "soak: the game said: %s", line); }

// The player's own draws, apart from the game's, so that what the player
// does never shifts the game's random sequence by more than the game itself
// asks for.
class Player {
public:
    explicit Player(uint32_t seed) : random_(seed ^ 0x5eed50a4u) {}
    int32_t below(int32_t n) { return random_.next() % n; }
    bool chance(int32_t inThousand) { return below(1000) < inThousand; }

private:
    sk::SeededRandom random_;
};

struct Totals {
    int64_t ticks = 0;
    int64_t games = 0;
    int64_t levelsCleared = 0;
    int64_t lost = 0;
    int64_t aborted = 0;
    int64_t inputsTaken = 0;
    int32_t bestLevel = 0;
};

class Soak {
public:
    Soak(sk::Game& game, uint32_t seed, Totals& totals)
        : game_(game), services_(seed, sk::RunOutput{nullptr, sayNotice, nullptr}), player_(seed), seed_(seed), totals_(totals) {}

    // Plays one game to its end or until `budget` ticks have run. False at
    // the first broken rule, after saying which.
    bool play(int64_t budget) {
        sk::World& world = game_.world;
        sk::GameSetup setup;
        setup.services = &services_;
        setup.programDirectory = programDirectory;
        setup.scoresDirectory = playerDirectory;
        setup.optionsDirectory = playerDirectory;
        setup.clientWidth = CLIENT_WIDTH;
        setup.clientHeight = CLIENT_HEIGHT;
        setup.viewHeight = CLIENT_HEIGHT - COMMAND_BAR;
        setup.commandBarHeight = COMMAND_BAR;
        // Made once in main and kept from game to game.
        setup.drawing = sk::SetupDrawing::Kept;
        setup.files = sk::SetupFiles::Scores;
        if (!sk::setUpGame(game_, setup)) {
            return fail("the level library cannot be loaded");
        }

        const int32_t set = static_cast<int32_t>(seed_ % sk::LEVEL_SET_COUNT);
        if (!input(sk::GameInput{sk::InputKind::StartSet, set}) || !settle()) {
            return false;
        }
        ++totals_.games;
        for (int64_t tick = 0; tick < budget; ++tick) {
            tick_ = tick;
            if (world.state.idle == 1) {
                return true;  // back on the title screen: the game is over
            }
            if (!randomInputs()) {
                return false;
            }
            if (tick == LONGEST_GAME && !abortGame()) {
                return false;
            }
            services_.advanceClock(sk::TICK_MS);
            const int32_t before = world.state.score;
            const sk::TickReport report = sk::gameTick(game_);
            // The rules never read a picture; one game in four draws every
            // tick's all the same, so that the drawing is soaked too without
            // paying for it in every game.
            if (report.ran && seed_ % 4 == 0) {
                sk::composeClient(game_);
            }
            if (report.ran) {
                ++totals_.ticks;
                if (report.outcome == sk::Outcome::Cleared) {
                    ++totals_.levelsCleared;
                }
                if (report.outcome == sk::Outcome::Lost) {
                    ++totals_.lost;
                }
                if (!holds(sk::soak::checkCensus(world, report.census)) ||
                    !holds(sk::soak::checkScoreChange(before, world.state.score, world.state.multiplier, false))) {
                    return false;
                }
            }
            if (!holds(sk::soak::checkWorld(world)) || !settle()) {
                return false;
            }
            if (world.state.levelIndex > totals_.bestLevel) {
                totals_.bestLevel = world.state.levelIndex;
            }
        }
        return true;
    }

    std::string programDirectory;
    std::string playerDirectory;

private:
    bool fail(const std::string& problem) {
        std::fprintf(stderr, "soak: seed %u tick %lld: %s\n", seed_, static_cast<long long>(tick_), problem.c_str());
        return false;
    }

    bool holds(const std::string& problem) { return problem.empty() || fail(problem); }

    // One input through the door, with the score rule checked across it.
    bool input(const sk::GameInput& in) {
        const int32_t before = game_.world.state.score;
        if (sk::applyInput(game_, in)) {
            ++totals_.inputsTaken;
        }
        const bool newGame = in.kind == sk::InputKind::StartSet;
        return holds(sk::soak::checkScoreChange(before, game_.world.state.score, game_.world.state.multiplier,
                                                newGame)) &&
               holds(sk::soak::checkWorld(game_.world));
    }

    // Runs the flow until it waits for time that has not come or for
    // nothing: the level end step by step at its due times (the score
    // checked at every count-up step), a set's first level, and the
    // questions, answered at random.
    bool settle() {
        for (int32_t guard = 0; guard < 100000; ++guard) {
            sk::World& world = game_.world;
            const int32_t before = world.state.score;
            if (sk::levelEndRunning(game_)) {
                services_.setClock(game_.flow.levelEnd.due);
                sk::advanceFlow(game_);
            } else if (game_.flow.question != sk::Question::None) {
                if (!answer()) {
                    return false;
                }
                continue;
            } else if (!sk::advanceFlow(game_)) {
                return true;
            }
            if (!holds(sk::soak::checkScoreChange(before, world.state.score, world.state.multiplier, false)) ||
                !holds(sk::soak::checkWorld(world))) {
                return false;
            }
        }
        return fail("the game flow never settled");
    }

    bool answer() {
        switch (game_.flow.question) {
        case sk::Question::LoseNotice:
            return input(sk::answerInput(sk::Answer::Ok));
        case sk::Question::AbortConfirm:
            return input(sk::answerInput(player_.chance(700) ? sk::Answer::Yes : sk::Answer::No));
        case sk::Question::NameEntry: {
            if (player_.chance(500)) {
                return input(sk::answerInput(sk::Answer::NoName));
            }
            char16_t name[sk::NAME_MAX_UNITS];
            const int32_t length = player_.below(sk::NAME_MAX_UNITS + 1);
            for (int32_t i = 0; i < length; ++i) {
                name[i] = static_cast<char16_t>(0x20 + player_.below(0x3000));
            }
            return input(sk::answerInput(sk::Answer::Name, name, length));
        }
        case sk::Question::None:
            break;
        }
        return true;
    }

    bool abortGame() {
        ++totals_.aborted;
        return input(sk::GameInput{sk::InputKind::Abort}) && settle();
    }

    // What a restless player does before a tick: mostly nothing, sometimes
    // a selection and a tap (on a rat, to make progress, or anywhere at
    // all), now and then a scroll, a pause, the sound switch or an abort.
    bool randomInputs() {
        const sk::World& world = game_.world;
        if (seed_ % 2 == 1) {
            const sk::PlayerMoves moves = computer_.decide(world, game_.commandBarHeight);
            for (int32_t i = 0; i < moves.count; ++i) {
                if (!input(moves.inputs[i]) || !settle()) {
                    return false;
                }
            }
        } else if (player_.chance(120)) {
            if (!input(sk::GameInput{sk::InputKind::SelectSlot, player_.below(sk::OBJECT_KINDS + 2) - 1})) {
                return false;
            }
        }
        if (seed_ % 2 == 0 && player_.chance(150)) {
            int32_t x = player_.below(sk::WORLD_SIZE + 80) - 40;
            int32_t y = player_.below(sk::WORLD_SIZE + 80) - 40;
            const sk::RatRecord& rat = world.rats.rats[player_.below(sk::RAT_SLOTS)];
            if (rat.life > 0 && player_.chance(600)) {
                x = rat.x;
                y = rat.y;
            }
            if (!input(sk::GameInput{sk::InputKind::Tap, x, y}) || !settle()) {
                return false;
            }
        }
        if (player_.chance(20)) {
            const sk::GameInput scroll =
                player_.chance(500)
                    ? sk::GameInput{sk::InputKind::ScrollBy, player_.below(401) - 200, player_.below(401) - 200}
                    : sk::GameInput{sk::InputKind::ScrollTo, player_.below(800) - 80, player_.below(800) - 80};
            if (!input(scroll)) {
                return false;
            }
        }
        if (player_.chance(4) && (!input(sk::GameInput{sk::InputKind::Pause}) || !settle())) {
            return false;
        }
        // A paused game is resumed soon, or the soak would only wait.
        if (world.state.halted != 0 && game_.flow.question == sk::Question::None && player_.chance(200) &&
            (!input(sk::GameInput{sk::InputKind::Pause}) || !settle())) {
            return false;
        }
        if (player_.chance(1) && !input(sk::GameInput{sk::InputKind::ToggleSound})) {
            return false;
        }
        if (player_.chance(1) && !abortGame()) {
            return false;
        }
        return true;
    }

    sk::Game& game_;
    sk::RunServices services_;
    Player player_;
    sk::ComputerPlayer computer_;
    uint32_t seed_;
    Totals& totals_;
    int64_t tick_ = 0;
};

int usage() {
    std::fprintf(stderr, "usage: soak --data-dir DIR [--ticks N] [--seed S] [--games N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDirectory;
    int64_t ticks = 100000;
    uint32_t seed = 1;
    int64_t games = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const char* value = argv[++i];
        if (option == "--data-dir") {
            dataDirectory = value;
        } else if (option == "--ticks") {
            ticks = std::strtoll(value, nullptr, 10);
        } else if (option == "--seed") {
            seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        } else if (option == "--games") {
            games = std::strtoll(value, nullptr, 10);
        } else {
            return usage();
        }
    }
    if (dataDirectory.empty() || ticks < 1) {
        return usage();
    }
    if (dataDirectory.back() != '/') {
        dataDirectory += '/';
    }

    // The drawing resources use Qt's fonts for the text; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir playerFiles;
    if (!playerFiles.isValid()) {
        std::fprintf(stderr, "soak: no temporary folder for the player's files\n");
        return 1;
    }

    auto game = std::make_unique<sk::Game>();
    sk::loadDrawingResources(game->drawing, dataDirectory, CLIENT_WIDTH);
    game->client = sk::makeSurface(CLIENT_WIDTH, CLIENT_HEIGHT);

    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t gameSeed = seed; totals.ticks < ticks && (games < 0 || totals.games < games); ++gameSeed) {
        Soak soak(*game, gameSeed, totals);
        soak.programDirectory = dataDirectory;
        soak.playerDirectory = playerFiles.path().toStdString() + "/";
        if (!soak.play(ticks - totals.ticks)) {
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %lld ticks in %lld games from seed %u: %lld levels cleared (best level %d), %lld lost, %lld "
        "aborts asked, %lld inputs taken; every rule held (%.1f s)\n",
        static_cast<long long>(totals.ticks), static_cast<long long>(totals.games), seed,
        static_cast<long long>(totals.levelsCleared), totals.bestLevel + 1, static_cast<long long>(totals.lost),
        static_cast<long long>(totals.aborted), static_cast<long long>(totals.inputsTaken), seconds);
    return 0;
}
