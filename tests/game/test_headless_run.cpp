// A replay played by the headless loop must run the game it recorded tick
// for tick: its lines count the ticks that ran, so a hold in the recorded
// game (a pause over many timer events) must not shift what follows it, and
// its questions are answered by its own lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/replay.h"
#include "game/replay_feed.h"
#include "game/scores.h"
#include "game/script.h"
#include "render_qt/glyphs.h"

namespace sk {
namespace {

constexpr uint32_t SEED = 77;

// What each tick that ran left: its number, the score and the rats, objects
// and stock byte for byte.
struct TickLog final : GameObserver {
    std::vector<std::string> ticks;

    void tickRan(const Game& game) override {
        const World& world = game.world;
        std::string state = std::to_string(world.counters.frameCount) + " " + std::to_string(world.state.score) + " ";
        state.append(reinterpret_cast<const char*>(&world.rats), sizeof world.rats);
        state.append(reinterpret_cast<const char*>(&world.objects), sizeof world.objects);
        state.append(reinterpret_cast<const char*>(&world.stock), sizeof world.stock);
        ticks.push_back(std::move(state));
    }
};

// A game in play on an all-floor maze with a few rats standing still and a
// full stock, so that the census moves only with what the lines do.
std::unique_ptr<Game> gameInPlay(Services& services) {
    auto game = std::make_unique<Game>();
    initGame(*game, services, "/nonexistent/");
    World& world = game->world;
    std::memset(world.grid.cells, Floor, sizeof world.grid.cells);
    for (RatRecord& rat : world.rats.rats) {
        rat.life = 0;
    }
    for (int32_t n = 0; n < 3; ++n) {
        world.rats.rats[n] = RatRecord{35 + 20 * n, 30, Left, 0, n % 2, 20, 0, 0, 100000, 0};
    }
    world.state.viewWidth = 240;
    world.state.viewHeight = 294;
    world.state.idle = 0;
    world.state.halted = 0;
    world.state.multiplier = 1;
    for (int32_t& count : world.stock.counts) {
        count = STOCK_CAP;
    }
    createSurfaces(game->drawing, 240);
    game->client = makeSurface(240, 294, COLOUR_GREY);
    game->commandBarHeight = 26;
    return game;
}

struct HeadlessRunTest : testing::Test {
    void SetUp() override { prepareTextGlyphs(); }

    // Plays `script` as a player would, its lines at their timer events and
    // its questions answered by its own lines, recording it as a replay.
    void playAndRecord(const std::string& script, int64_t events) {
        std::vector<ScriptLine> lines;
        ASSERT_EQ(parseScript(script, lines), "");
        RunServices services(SEED, RunOutput{});
        std::unique_ptr<Game> game = gameInPlay(services);
        addObserver(*game, &recorder);
        addObserver(*game, &played);
        recorder.begin(ReplayHeader{});
        size_t next = 0;
        for (int64_t event = 1; event <= events; ++event) {
            for (; next < lines.size() && lines[next].event <= event; ++next) {
                applyInput(*game, inputOf(lines[next]));
                settleRun(*game, services, next + 1 < lines.size() ? &lines[next + 1] : nullptr);
            }
            services.advanceClock(TICK_MS);
            gameTick(*game);
            settleRun(*game, services);
        }
        recorder.finish();
    }

    // The recording played back by the headless loop, for at most `ticks`
    // ticks when not negative.
    TickLog replayed(int64_t ticks) {
        const ParsedScript parsed = parseScriptText(recorder.text());
        EXPECT_TRUE(parsed.header.replay);
        EXPECT_EQ(parsed.error, "");
        RunServices services(SEED, RunOutput{});
        std::unique_ptr<Game> game = gameInPlay(services);
        TickLog log;
        addObserver(*game, &log);
        playReplay(*game, services, parsed.lines, TICK_MS, ticks, false);
        return log;
    }

    TickLog played;
    TextRecorder recorder;
};

// Held from event 5 to 24, the game runs tick 10 at event 30: the bomb put
// down then is tagged 10 in the replay. The abort is answered No by the next
// line, as only the replay's own answer can: a run that settles the question
// itself ends the game there.
constexpr const char* HELD_GAME =
    "3 select bomb\n5 pause\n25 pause\n30 tap 120 150\n35 abort\n35 answer no\n40 select gas\n41 tap 80 120\n";
constexpr int64_t HELD_EVENTS = 70;

TEST_F(HeadlessRunTest, AReplayRunsTheTicksOfTheGameItRecorded) {
    playAndRecord(HELD_GAME, HELD_EVENTS);
    // Only a test of tick tags if the hold moved the tap's tag away from its
    // event; only a test of the answers if the game went on after the abort.
    ASSERT_NE(recorder.text().find("\n10 tap 120 150\n"), std::string::npos) << recorder.text();
    ASSERT_EQ(played.ticks.size(), static_cast<size_t>(HELD_EVENTS - 20));

    const TickLog log = replayed(-1);
    ASSERT_EQ(log.ticks.size(), played.ticks.size());
    for (size_t tick = 0; tick < log.ticks.size(); ++tick) {
        ASSERT_EQ(log.ticks[tick], played.ticks[tick]) << "tick " << tick + 1;
    }
}

TEST_F(HeadlessRunTest, AReplayWithATickLimitStopsRightAfterThatTick) {
    playAndRecord(HELD_GAME, HELD_EVENTS);
    for (const size_t limit : {size_t{0}, size_t{1}, size_t{12}}) {
        const TickLog log = replayed(static_cast<int64_t>(limit));
        const std::vector<std::string> expected(played.ticks.begin(),
                                                played.ticks.begin() + static_cast<std::ptrdiff_t>(limit));
        EXPECT_TRUE(log.ticks == expected) << "limit " << limit << ": " << log.ticks.size() << " ticks";
    }
}

// A run to the largest count with a line at its last event, held from the
// first: the events between are passed over, and neither loop counts past
// the largest number (the sanitizer run stops at an overflow).
TEST_F(HeadlessRunTest, RunsToTheLargestEventNumberWithoutOverflow) {
    const ParsedScript parsed = parseScriptText("1 pause\n9223372036854775807 pause\n");
    ASSERT_EQ(parsed.error, "");
    struct Case {
        const char* name;
        int64_t eventsPlayed;
        int32_t ticksRun;
    };
    const Case cases[] = {
        {"a new run", 0, 1},
        {"a resumed run past the pause", 1, 1},
        {"a resumed run at the last event", INT64_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunServices services(SEED, RunOutput{});
        std::unique_ptr<Game> game = gameInPlay(services);
        if (c.eventsPlayed == 1) {
            game->world.state.halted = 1;  // the pause line was played before the save
        }
        playRun(*game, services, parsed.lines, INT64_MAX, false, c.eventsPlayed);
        EXPECT_EQ(game->world.counters.frameCount, c.ticksRun);
        if (c.ticksRun > 0) {
            EXPECT_EQ(game->world.state.halted, 0);  // freed by the last line
        }
    }

    // A replay held by its first line and freed by one at the last tick
    // number runs that one tick and stops there.
    RunServices services(SEED, RunOutput{});
    std::unique_ptr<Game> game = gameInPlay(services);
    TickLog log;
    addObserver(*game, &log);
    playReplay(*game, services, parsed.lines, TICK_MS, -1, false);
    EXPECT_EQ(log.ticks.size(), 1u);
    EXPECT_EQ(game->world.state.halted, 0);
}

// What a run printed: its census and entry lines, and its notices.
struct Printed {
    std::string out;
    std::string notices;

    RunOutput output() {
        return RunOutput{[](void* self, const char* line) { static_cast<Printed*>(self)->out += line; },
                         [](void* self, const char* line) { static_cast<Printed*>(self)->notices += line; }, this};
    }
};

// Hand-made replays of a game in play with 700 points: a question the
// replay answers is answered as recorded, the end line stops it where it
// is, and a question it never answers ends it with a notice. A watched
// game's entry is printed, and nothing is written beside the table; the
// same game played writes its table, so the folder could tell.
TEST_F(HeadlessRunTest, AWatchedReplayAnswersOnlyWhatItRecordedAndWritesNothing) {
    const struct {
        const char* name;
        const char* lines;
        bool watched;
        int32_t ticks;
        const char* printed;  // beside the census lines
        bool unanswered;
        bool tableWritten;
    } cases[] = {
        {"abort answered no", "3 abort\n3 answer no\n10 end\n", true, 9, "", false, false},
        {"end line with the question open", "3 abort\n3 end\n", true, 2, "", false, false},
        {"answer only later", "3 abort\n100 answer yes\n101 end\n", true, 2, "", true, false},
        {"pause never resumed", "2 pause\n50 end\n", true, 1, "", false, false},
        {"entry named", "3 abort\n3 answer yes\n3 name Ann%20Lee\n3 end\n", true, 2,
         "entry place=1 score=700 level=0 name=Ann%20Lee\n", false, false},
        {"entry left unnamed", "3 abort\n3 answer yes\n9 end\n", true, 2, "", true, false},
        {"entry named, played", "3 abort\n3 answer yes\n3 name Ann%20Lee\n3 end\n", false, 2,
         "entry place=1 score=700 level=0 name=Ann%20Lee\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("skurrow-watched-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Printed printed;
        RunServices services(SEED, printed.output());
        std::unique_ptr<Game> game = gameInPlay(services);
        keepPlayerFilesIn(*game, folder.string() + "/", folder.string() + "/");
        game->watched = c.watched;
        game->world.state.score = 700;
        TickLog log;
        addObserver(*game, &log);
        std::vector<ScriptLine> lines;
        ASSERT_EQ(parseScript(c.lines, lines), "");
        playReplay(*game, services, lines, TICK_MS, -1, false);
        EXPECT_EQ(log.ticks.size(), static_cast<size_t>(c.ticks));
        EXPECT_EQ(printed.out, c.printed);
        EXPECT_EQ(printed.notices.find(REPLAY_UNANSWERED_TEXT) != std::string::npos, c.unanswered) << printed.notices;
        EXPECT_EQ(std::filesystem::exists(folder / HIGH_SCORE_FILE), c.tableWritten);
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace sk
