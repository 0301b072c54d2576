// Replays: a recorded game read back as the input stream that made it, the
// text that cannot be a replay refused with its line, and the hooks in front
// of the game's door that a recorder and a player use.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/input.h"
#include "game/replay.h"
#include "game/script.h"
#include "render_qt/glyphs.h"
#include "support/fake_services.h"

namespace sk {
namespace {

using test::FakeServices;

// Keeps each input the game took, with the tick it ran before.
struct Tape final : GameObserver {
    std::vector<GameInput> inputs;
    std::vector<int64_t> events;
    int64_t ticks = 0;
    int32_t beforeTicks = 0;
    GameInput pauseBeforeTick{InputKind::Pause};
    bool pauseBefore = false;

    void beforeTick(Game& game) override {
        ++beforeTicks;
        if (pauseBefore) {
            pauseBefore = false;
            applyInput(game, pauseBeforeTick);
        }
    }
    void tickRan(const Game&) override { ++ticks; }
    void inputApplied(const GameInput& input, bool taken) override {
        if (taken) {
            inputs.push_back(input);
            events.push_back(ticks + 1);
        }
    }
};

// A game in play on an all-floor maze with no rats, so that ticks run
// without a level end for a while, and a full stock.
struct ReplayTest : testing::Test {
    void SetUp() override {
        prepareTextGlyphs();
        services.freeDraws = true;
        initGame(*game, services, "/nonexistent/");
        World& world = game->world;
        std::memset(world.grid.cells, Floor, sizeof world.grid.cells);
        for (RatRecord& rat : world.rats.rats) {
            rat.life = 0;
        }
        world.state.viewWidth = 240;
        world.state.viewHeight = 294;
        world.state.idle = 0;
        world.state.halted = 0;
        world.state.multiplier = 1;
        world.state.score = 5000;  // enough for the empty high-score table
        for (int32_t& count : world.stock.counts) {
            count = STOCK_CAP;
        }
        createSurfaces(game->drawing, 240);
        game->client = makeSurface(240, 294, COLOUR_GREY);
        game->commandBarHeight = 26;
        addObserver(*game, &recorder);
        addObserver(*game, &tape);
    }

    void tickOnce() {
        services.clockMs += TICK_MS;
        gameTick(*game);
    }

    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    TextRecorder recorder;
    Tape tape;
};

bool sameInput(const GameInput& a, const GameInput& b) {
    return a.kind == b.kind && a.a == b.a && a.b == b.b && a.nameLength == b.nameLength &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0;
}

TEST_F(ReplayTest, ARecordingReadsBackAsTheInputsTheGameTookWithTheirTicks) {
    ReplayHeader header;
    header.seed = 4000000000u;
    header.tickMs = 250;
    header.program = "9.8.7";
    header.hasClient = true;
    header.clientWidth = 240;
    header.clientHeight = 294;
    header.commandBarHeight = 26;
    recorder.begin(header);

    // A name with what a line could mistake: spaces, '#', '%', a non-ASCII
    // letter and a character outside the basic plane.
    const std::u16string name = u"A n#%\u00e9\U0001F400";
    const GameInput played[] = {
        GameInput{InputKind::SelectSlot, Gas},
        GameInput{InputKind::Tap, 210, 330},
        GameInput{InputKind::ScrollBy, -3, 7},
        GameInput{InputKind::ScrollTo, 100, 50},
        GameInput{InputKind::ToggleSound},
        GameInput{InputKind::StartSet, 2},  // refused: a game is in play
        GameInput{InputKind::Pause},
        GameInput{InputKind::Tap, 30, 30},  // taken while paused: the stock keeps it off the maze
        GameInput{InputKind::Pause},
        GameInput{InputKind::Abort},
        answerInput(Answer::No),
        GameInput{InputKind::Abort},
        answerInput(Answer::Yes),
        answerInput(Answer::Name, name.data(), static_cast<int32_t>(name.size())),
    };
    // A few ticks between them: with no rats the level is cleared on the
    // eighth.
    for (size_t i = 0; i < std::size(played); ++i) {
        applyInput(*game, played[i]);
        if (i == 0 || i == 2 || i == 5) {
            tickOnce();
        }
    }
    recorder.finish();
    ASSERT_EQ(game->world.state.idle, 1) << "the abort ended the game";

    const ParsedScript parsed = parseScriptText(recorder.text());
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.header.replay);
    EXPECT_EQ(parsed.header.format, REPLAY_FORMAT);
    EXPECT_EQ(parsed.header.seed, 4000000000u);
    EXPECT_EQ(parsed.header.tickMs, 250);
    EXPECT_EQ(parsed.header.program, "9.8.7");
    EXPECT_EQ(parsed.header.clientHeight, 294);
    EXPECT_EQ(parsed.header.commandBarHeight, 26);
    ASSERT_EQ(parsed.lines.size(), tape.inputs.size() + 1) << recorder.text();
    for (size_t i = 0; i < tape.inputs.size(); ++i) {
        EXPECT_TRUE(sameInput(inputOf(parsed.lines[i]), tape.inputs[i])) << "line " << i << "\n" << recorder.text();
        EXPECT_EQ(parsed.lines[i].event, tape.events[i]) << i;
    }
    EXPECT_EQ(parsed.lines.back().action, ScriptAction::End);
    EXPECT_EQ(parsed.lines.back().event, tape.ticks + 1);
    // What the game turned away is kept for a reader, never played back.
    EXPECT_NE(recorder.text().find("# not taken: "), std::string::npos);
    EXPECT_EQ(tape.inputs.size(), std::size(played) - 1);
}

TEST_F(ReplayTest, PanelPressesBesideEverySlotAreWrittenAsSelectingNothing) {
    recorder.begin(ReplayHeader{});
    applyInput(*game, GameInput{InputKind::SelectSlot, 99});
    recorder.finish();
    const ParsedScript parsed = parseScriptText(recorder.text());
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.lines.size(), 2u);
    const GameInput back = inputOf(parsed.lines[0]);
    EXPECT_EQ(back.kind, InputKind::SelectSlot);
    EXPECT_TRUE(back.a < 0 || back.a >= OBJECT_KINDS);
}

TEST_F(ReplayTest, ObserversHearOnlyTicksThatRunAndMayHoldTheOneAboutToRun) {
    tickOnce();
    EXPECT_EQ(tape.beforeTicks, 1);
    EXPECT_EQ(tape.ticks, 1);

    // A pause given before the tick holds that very tick.
    tape.pauseBefore = true;
    tickOnce();
    EXPECT_EQ(tape.beforeTicks, 2);
    EXPECT_EQ(tape.ticks, 1);
    EXPECT_EQ(game->world.state.halted, 1);

    // While paused nothing is asked of the observers at all.
    tickOnce();
    EXPECT_EQ(tape.beforeTicks, 2);
    EXPECT_EQ(tape.ticks, 1);
    ASSERT_EQ(tape.inputs.size(), 1u);
    EXPECT_EQ(tape.events[0], 2) << "the pause ran before the second tick";
}

// Lets only the pause through, as a replay in a window does with the
// player's own input.
struct PauseOnly final : GameObserver {
    bool admits(const GameInput& input) override { return input.kind == InputKind::Pause; }
};

TEST_F(ReplayTest, AnInputAnObserverTurnsAwayNeverReachesTheGame) {
    PauseOnly gate;
    addObserver(*game, &gate);
    const ObjectStock stockBefore = game->world.stock;
    EXPECT_FALSE(applyInput(*game, GameInput{InputKind::SelectSlot, Gas}));
    EXPECT_FALSE(applyInput(*game, GameInput{InputKind::Tap, 210, 330}));
    EXPECT_FALSE(applyInput(*game, GameInput{InputKind::ScrollTo, 100, 100}));
    EXPECT_EQ(game->world.state.selectedKind, 0);
    EXPECT_EQ(std::memcmp(&stockBefore, &game->world.stock, sizeof stockBefore), 0);
    EXPECT_EQ(game->world.state.viewX, 0);
    EXPECT_TRUE(tape.inputs.empty()) << "an input turned away is not heard as played";
    EXPECT_TRUE(applyInput(*game, GameInput{InputKind::Pause}));
    EXPECT_EQ(game->world.state.halted, 1);
}

const char* const HEADER = "# skurrow replay 1\n# seed 7\n# tick-ms 120\n# program 1.0\n# client 640 640 26\n";

TEST(ReplayParse, EachKindOfBadReplayIsRefusedNamingItsLine) {
    const struct {
        std::string text;
        int32_t line;
        const char* problem;
    } cases[] = {
        {"# skurrow replay 2\n1 end\n", 1, "newer than this program reads (1)"},
        {"# skurrow replay one\n1 end\n", 1, "replay format must be one whole number"},
        {"# skurrow replay 1\n# seed -1\n1 end\n", 2, "seed must be one whole number"},
        {"# skurrow replay 1\n# tick-ms 0\n1 end\n", 2, "tick period must be one whole number 1..60000"},
        {"# skurrow replay 1\n# client 640\n1 end\n", 2, "the client needs"},
        // Seeded from the clock it would be another game.
        {"# skurrow replay 1\n# tick-ms 120\n1 start grass\n2 end\n", 3, "a replay needs its seed"},
        {std::string(HEADER) + "1 start grass\n2 jump\n3 end\n", 7, "expected '<n> select <kind>'"},
        {std::string(HEADER) + "0 start grass\n1 end\n", 6, "'0' is not a timer event number"},
        {std::string(HEADER) + "1 start lava\n1 end\n", 6, "'lava' is not a level set"},
        {std::string(HEADER) + "1 select 8\n1 end\n", 6, "'8' is not an object kind"},
        {std::string(HEADER) + "1 tap 10001 5\n1 end\n", 6, "two whole numbers -10000..10000"},
        {std::string(HEADER) + "1 view 5\n1 end\n", 6, "expected '<n> select <kind>'"},
        // Each verb takes its own number of words, and the message lists them all.
        {std::string(HEADER) + "1 pause now\n1 end\n", 6,
         "expected '<n> select <kind>', '<n> tap <x> <y>', '<n> pause', '<n> abort', '<n> start <set>', "
         "'<n> scroll <dx> <dy>', '<n> view <x> <y>', '<n> sound', '<n> answer <ok|yes|no|noname>', "
         "'<n> name [<text>]' or '<n> end'"},
        {std::string(HEADER) + "1 select\n1 end\n", 6, "expected '<n> select <kind>'"},
        {std::string(HEADER) + "1 name Ann Lee\n1 end\n", 6, "expected '<n> select <kind>'"},
        {std::string(HEADER) + "1 end 2\n", 6, "expected '<n> select <kind>'"},
        {std::string(HEADER) + "1 answer maybe\n1 end\n", 6, "'maybe' is not an answer"},
        {std::string(HEADER) + "1 answer name\n1 end\n", 6, "'name' is not an answer"},
        {std::string(HEADER) + "1 name ABCDEFGHIJKLMNOPQRS\n1 end\n", 6, "longer than 18 characters"},
        {std::string(HEADER) + "1 name %C3\n1 end\n", 6, "not UTF-8"},
        {std::string(HEADER) + "1 name %ED%A0%80\n1 end\n", 6, "not UTF-8"},
        {std::string(HEADER) + "1 name 50%\n1 end\n", 6, "two hex digits"},
        {std::string(HEADER) + "9 pause\n3 pause\n10 end\n", 7, "event 3 comes before the line above it (9)"},
        {std::string(HEADER) + "1 end\n2 pause\n", 7, "goes on after its end line"},
        {std::string(HEADER) + "1 start grass\n5 tap 10", 7, "cut short"},
        {std::string(HEADER), 6, "cut short"},
        {std::string(HEADER) + std::string("1 pa\0se\n1 end\n", 14), 6, "holds the byte 0"},
        {"\x7f"
         "ELF\x02\x01\x01\n",
         1, "holds the byte 127"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseScriptText(c.text);
        EXPECT_EQ(parsed.errorLine, c.line) << c.text;
        EXPECT_EQ(parsed.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << parsed.error;
        EXPECT_NE(parsed.error.find(c.problem), std::string::npos) << c.text << " gave: " << parsed.error;
        EXPECT_TRUE(parsed.lines.empty());
    }
}

TEST(ReplayParse, PlainScriptsNeedNoHeaderNoOrderAndNoEnd) {
    const ParsedScript parsed = parseScriptText("# seed nonsense is a plain comment here\n9 pause\n3 select gas\n3 tap 1 2 # note\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.header.replay);
    ASSERT_EQ(parsed.lines.size(), 3u);
    EXPECT_EQ(parsed.lines[0].event, 3);
    EXPECT_EQ(parsed.lines[0].action, ScriptAction::Select);
    EXPECT_EQ(parsed.lines[1].action, ScriptAction::Tap);
    EXPECT_EQ(parsed.lines[2].event, 9);
}

}  // namespace
}  // namespace sk
