// The pen and the one door every input goes through: raw presses in client
// coordinates on a 240 x 294 client under a 26-row menu bar, recognised as
// drags, minimap taps, panel presses, set icons and taps on the maze.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/input.h"
#include "game/picture.h"
#include "render_qt/glyphs.h"
#include "support/fake_services.h"
#include "support/mazes.h"

namespace sk {
namespace {

using test::FakeServices;

constexpr int32_t CLIENT_WIDTH = 240;
constexpr int32_t CLIENT_HEIGHT = 294;
constexpr int32_t BAR = 26;
// The lowest the view scrolls: the frame's panel rows end at the client's
// bottom edge.
constexpr int32_t LOWEST_VIEW_Y = BAR + 666 - CLIENT_HEIGHT;  // 398
constexpr int32_t RIGHTMOST_VIEW_X = 640 - CLIENT_WIDTH;      // 400

// A game in play with every cell floor, so that any tap inside the world
// has somewhere to go, and every kind in stock.
struct InputTest : testing::Test {
    void SetUp() override {
        prepareTextGlyphs();
        initGame(*game, services, "/nonexistent/");
        World& world = game->world;
        std::memset(world.grid.cells, Floor, sizeof world.grid.cells);
        world.state.viewWidth = CLIENT_WIDTH;
        world.state.viewHeight = CLIENT_HEIGHT;
        world.state.viewX = 100;
        world.state.viewY = 100;
        world.state.idle = 0;
        world.state.halted = 0;
        world.state.multiplier = 1;
        world.state.selectedKind = Bomb;
        world.options.soundOn = 1;
        for (int32_t& count : world.stock.counts) {
            count = STOCK_CAP;
        }
        createSurfaces(game->drawing, CLIENT_WIDTH);
        game->client = makeSurface(CLIENT_WIDTH, CLIENT_HEIGHT, COLOUR_GREY);
        game->commandBarHeight = BAR;
    }

    World& world() { return game->world; }

    void tap(int32_t x, int32_t y) {
        penDown(*game, x, y);
        penUp(*game, x, y);
    }

    void setView(int32_t x, int32_t y) {
        world().state.viewX = x;
        world().state.viewY = y;
    }

    void expectView(int32_t x, int32_t y) {
        EXPECT_EQ(world().state.viewX, x);
        EXPECT_EQ(world().state.viewY, y);
    }

    int32_t placedCount() {
        int32_t used = 0;
        for (const ObjectRecord& object : world().objects.objects) {
            used += object.kind != FREE_SLOT ? 1 : 0;
        }
        return used;
    }

    // The one object put down, at the top-left corner of its cell.
    void expectPlacedAt(int32_t x, int32_t y) {
        ASSERT_EQ(placedCount(), 1);
        EXPECT_EQ(world().objects.objects[0].x, x);
        EXPECT_EQ(world().objects.objects[0].y, y);
    }

    FakeServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(InputTest, ThePenStillWorksWhilePausedButNoTickRuns) {
    ASSERT_TRUE(applyInput(*game, GameInput{InputKind::Pause}));
    ASSERT_EQ(world().state.halted, 1);
    ASSERT_EQ(world().state.idle, 0);

    // A drag: the maze follows the pen.
    penDown(*game, 100, 150);
    penMove(*game, 110, 160);
    penUp(*game, 110, 160);
    expectView(90, 90);
    EXPECT_EQ(placedCount(), 0);

    // A minimap tap centres the view on the tapped point.
    tap(200, 60);
    expectView(170, 143);
    EXPECT_EQ(placedCount(), 0);

    // A panel press selects.
    tap(35, CLIENT_HEIGHT - 1);
    EXPECT_EQ(world().state.selectedKind, Gas);
    EXPECT_EQ(placedCount(), 0);

    // A tap puts the selected kind down.
    tap(50, BAR + 50);
    expectPlacedAt(220, 180);
    EXPECT_EQ(world().objects.objects[0].kind, Gas);
    EXPECT_EQ(world().stock.counts[Gas], STOCK_CAP - 1);

    const int32_t frames = world().counters.frameCount;
    EXPECT_FALSE(gameTick(*game).ran);
    EXPECT_EQ(world().counters.frameCount, frames);
    EXPECT_EQ(world().state.halted, 1);
}

TEST_F(InputTest, MinimapTapMovesTheViewWithinTheClamp) {
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t viewX, viewY;
    };
    // Map column 171 shows world x 0 and map row 31 world y 0, ten world
    // pixels a map pixel; the view is centred on the tapped point.
    const Case cases[] = {
        {"inside", 200, 60, 170, 143},
        {"near the top-left corner, unclamped", 184, 46, 10, 3},
        {"at the right edge exactly", 223, 85, RIGHTMOST_VIEW_X, 393},
        {"top-left corner", 172, 32, 0, 0},
        {"top-right corner", 234, 32, RIGHTMOST_VIEW_X, 0},
        {"bottom-left corner", 172, 94, 0, LOWEST_VIEW_Y},
        {"bottom-right corner", 234, 94, RIGHTMOST_VIEW_X, LOWEST_VIEW_Y},
        {"one map pixel past the clamp", 224, 86, RIGHTMOST_VIEW_X, LOWEST_VIEW_Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setView(100, 100);
        tap(c.x, c.y);
        expectView(c.viewX, c.viewY);
        EXPECT_EQ(placedCount(), 0);
    }
}

TEST_F(InputTest, JustOffTheMinimapIsATapOnTheMaze) {
    struct Case {
        const char* name;
        int32_t x, y;
    };
    // The map's first column and its last row and column do not count.
    const Case cases[] = {
        {"left of it", 171, 60},
        {"right of it", 235, 60},
        {"above it", 200, 31},
        {"below it", 200, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        tap(c.x, c.y);
        expectView(100, 100);
        expectPlacedAt((c.x + 100) / 20 * 20, (c.y - BAR + 100) / 20 * 20);
    }
}

TEST_F(InputTest, MovesOfUpToTwoPixelsKeepTheTap) {
    struct Case {
        int32_t dx, dy;
        bool tap;
    };
    const Case cases[] = {
        {2, 0, true},  {0, -2, true}, {-2, 2, true},   {0, 0, true},
        {3, 0, false}, {0, 3, false}, {-3, -1, false}, {2, -3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        SetUp();
        penDown(*game, 100, 150);
        penMove(*game, 100 + c.dx, 150 + c.dy);
        // Either way the view follows the pen.
        expectView(100 - c.dx, 100 - c.dy);
        penUp(*game, 100 + c.dx, 150 + c.dy);
        if (c.tap) {
            // Where the pen came up: the same world point it went down on.
            expectPlacedAt(200, 220);
        } else {
            EXPECT_EQ(placedCount(), 0);
            EXPECT_EQ(world().stock.counts[Bomb], STOCK_CAP);
        }
        EXPECT_EQ(world().input.penDown, 0);
    }
}

TEST_F(InputTest, ATapLandsOnTheWorldPointUnderThePen) {
    struct Case {
        const char* name;
        int32_t viewX, viewY;
        int32_t x, y;
        bool places;
        int32_t cellLeft, cellTop;
    };
    const Case cases[] = {
        {"top-left corner of the play field", 0, 0, 0, BAR, true, 0, 0},
        {"scrolled", 100, 50, 45, 100, true, 140, 120},
        {"last pixel of the world", RIGHTMOST_VIEW_X, LOWEST_VIEW_Y, 239, BAR + 241, true, 620, 620},
        // The panel's top row is still play field; at the lowest scroll it
        // lies below the maze.
        {"panel's top row at the lowest scroll", 0, LOWEST_VIEW_Y, 50, CLIENT_HEIGHT - 26, false, 0, 0},
        {"panel's top row scrolled higher", 0, LOWEST_VIEW_Y - 1, 50, CLIENT_HEIGHT - 26, true, 40, 620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setView(c.viewX, c.viewY);
        tap(c.x, c.y);
        if (c.places) {
            expectPlacedAt(c.cellLeft, c.cellTop);
            EXPECT_EQ(world().stock.counts[Bomb], STOCK_CAP - 1);
        } else {
            EXPECT_EQ(placedCount(), 0);
            EXPECT_EQ(world().stock.counts[Bomb], STOCK_CAP);
        }
        expectView(c.viewX, c.viewY);
    }
}

TEST_F(InputTest, TheTappedRowIsTakenAsASixteenBitCoordinate) {
    // A release 65536 rows further down lands where one on the row itself
    // would.
    penDown(*game, 50, BAR + 50);
    penUp(*game, 50, BAR + 50 + 65536);
    expectPlacedAt(140, 140);
}

TEST_F(InputTest, PanelSlotsAreThirtyPixelsWide) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // MakeFemale, the kind selected before: nothing taken
    };
    const Case cases[] = {
        {0, CLIENT_HEIGHT - 1, Bomb},
        {29, CLIENT_HEIGHT - 25, Bomb},  // the highest row that selects
        {30, CLIENT_HEIGHT - 1, Gas},
        {239, CLIENT_HEIGHT - 1, KillerRat},
        {240, CLIENT_HEIGHT - 1, MakeFemale},
        {400, CLIENT_HEIGHT - 1, MakeFemale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        world().state.selectedKind = MakeFemale;
        tap(c.x, c.y);
        EXPECT_EQ(world().state.selectedKind, c.selected);
        EXPECT_EQ(placedCount(), 0) << "a press on the panel is never a tap";
    }
}

// The title screen: every level of the library an open room, so that any
// set's first level can be made.
struct TitleInputTest : InputTest {
    void SetUp() override {
        InputTest::SetUp();
        services.freeDraws = true;
        for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
            test::drawLibraryLevel(world().library, level, {"########", "#......#", "#......#", "########"});
        }
        world().state.idle = 1;
        world().state.halted = 1;
        world().state.levelIndex = 0;
        // Each pixel of the icon sheet tells where it came from.
        Surface& icons = sheetOf(game->drawing, Sheet::START);
        icons = makeSurface(160, 80);
        for (int32_t y = 0; y < 80; ++y) {
            for (int32_t x = 0; x < 160; ++x) {
                icons.pixels[static_cast<size_t>(y * 160 + x)] = 0xff000000u | static_cast<uint32_t>(x << 8 | y);
            }
        }
    }

    // Whether the icon of `set` shows its lit picture, the lower row of the
    // sheet, on its 40 x 40 spot at the bottom of the client.
    bool lit(int32_t set) {
        composeClient(*game);
        const Surface& icons = sheetOf(game->drawing, Sheet::START);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                if (pixelAt(game->client, 10 + 60 * set + x, CLIENT_HEIGHT - 50 + y) !=
                    pixelAt(icons, 40 * set + x, 40 + y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(TitleInputTest, APressOnASetIconLightsItAndTheFlowStartsTheSet) {
    struct Case {
        int32_t x, dyFromBottom;
        int32_t set, multiplier;
    };
    const Case cases[] = {{10, 50, 0, 1}, {89, 30, 1, 2}, {150, 20, 2, 4}, {229, 11, 3, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        SetUp();
        penDown(*game, c.x, CLIENT_HEIGHT - c.dyFromBottom);
        EXPECT_TRUE(lit(c.set));
        EXPECT_EQ(world().state.idle, 1) << "the set starts only once the lit icon has been shown";
        ASSERT_TRUE(advanceFlow(*game));
        penUp(*game, c.x, CLIENT_HEIGHT - c.dyFromBottom);
        EXPECT_EQ(world().state.idle, 0);
        EXPECT_EQ(world().state.halted, 0);
        EXPECT_EQ(world().state.levelIndex, 10 * c.set);
        EXPECT_EQ(world().state.multiplier, c.multiplier);
        EXPECT_EQ(placedCount(), 0);
        EXPECT_FALSE(advanceFlow(*game)) << "the set is started once";
    }
}

TEST_F(TitleInputTest, APressElsewhereOnTheTitleScreenDoesNothing) {
    struct Case {
        const char* name;
        int32_t x, y;
    };
    const Case cases[] = {
        {"just left of the first icon", 9, CLIENT_HEIGHT - 30},
        {"just right of the first icon", 50, CLIENT_HEIGHT - 30},
        {"just above an icon", 30, CLIENT_HEIGHT - 51},
        {"the board", 120, 100},
        {"where the minimap is in play", 200, 60},
        {"where the panel is in play", 35, CLIENT_HEIGHT - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Surface before = game->client;
        tap(c.x, c.y);
        EXPECT_FALSE(advanceFlow(*game));
        EXPECT_EQ(world().state.idle, 1);
        EXPECT_EQ(world().state.levelIndex, 0);
        EXPECT_EQ(world().state.selectedKind, Bomb);
        expectView(100, 100);
        EXPECT_EQ(game->client.pixels, before.pixels);
        EXPECT_EQ(placedCount(), 0);
    }
}

TEST_F(InputTest, APendingQuestionTakesOnlyItsAnswer) {
    ASSERT_TRUE(applyInput(*game, GameInput{InputKind::Abort}));
    ASSERT_EQ(game->flow.question, Question::AbortConfirm);
    const GameInput refused[] = {
        {InputKind::StartSet, 1},
        {InputKind::SelectSlot, Gas},
        {InputKind::Tap, 150, 150},
        {InputKind::ScrollBy, 5, 5},
        {InputKind::ScrollTo, 0, 0},
        {InputKind::Pause},
        {InputKind::Abort},
        {InputKind::ToggleSound},
        answerInput(Answer::Ok),
        answerInput(Answer::Name, u"Bo", 2),
        answerInput(Answer::NoName),
    };
    for (const GameInput& input : refused) {
        EXPECT_FALSE(applyInput(*game, input)) << static_cast<int32_t>(input.kind) << " " << input.a;
    }

    // The pen does nothing at all: no tap, no drag, no minimap, no panel.
    tap(50, BAR + 50);
    penDown(*game, 100, 150);
    penMove(*game, 120, 170);
    penUp(*game, 120, 170);
    tap(200, 60);
    tap(35, CLIENT_HEIGHT - 1);

    EXPECT_EQ(game->flow.question, Question::AbortConfirm);
    EXPECT_EQ(world().counters.dialogOpen, 1);
    EXPECT_EQ(world().state.halted, 0);
    EXPECT_EQ(world().state.idle, 0);
    EXPECT_EQ(world().options.soundOn, 1);
    EXPECT_EQ(world().state.selectedKind, Bomb);
    expectView(100, 100);
    EXPECT_EQ(placedCount(), 0);
    EXPECT_EQ(world().stock.counts[Bomb], STOCK_CAP);
    EXPECT_EQ(world().input.penDown, 0);

    // Its answer goes in. A press made while it waited starts nothing that
    // goes on after it; the next press is the pen's again.
    penDown(*game, 50, BAR + 50);
    EXPECT_TRUE(applyInput(*game, answerInput(Answer::No)));
    EXPECT_EQ(game->flow.question, Question::None);
    EXPECT_EQ(world().counters.dialogOpen, 0);
    penMove(*game, 60, BAR + 60);
    penUp(*game, 60, BAR + 60);
    expectView(100, 100);
    EXPECT_EQ(placedCount(), 0);
    tap(50, BAR + 50);
    expectPlacedAt(140, 140);
}

}  // namespace
}  // namespace sk

namespace sk {
namespace {

// What the menu greys does nothing when it comes another way (a script, a
// replay): the sets while a game is on, abort and pause on the title screen.
TEST_F(InputTest, CommandsTheMenuGreysAreRefused) {
    struct Case {
        const char* name;
        int32_t idle;
        GameInput input;
    };
    const Case cases[] = {
        {"abort on the title screen", 1, {InputKind::Abort}},
        {"pause on the title screen", 1, {InputKind::Pause}},
        {"a set while a game is on", 0, {InputKind::StartSet, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        world().state.idle = c.idle;
        world().state.halted = c.idle;
        world().state.score = 500;
        const auto before = std::make_unique<World>(world());
        EXPECT_FALSE(applyInput(*game, c.input));
        EXPECT_EQ(game->flow.question, Question::None);
        EXPECT_EQ(game->flow.startingSet, -1);
        EXPECT_EQ(std::memcmp(before.get(), &world(), sizeof(World)), 0);
    }
    // In play, abort asks.
    SetUp();
    EXPECT_TRUE(applyInput(*game, GameInput{InputKind::Abort}));
    EXPECT_EQ(game->flow.question, Question::AbortConfirm);
}

}  // namespace
}  // namespace sk

namespace sk {
namespace {

// A typed name is cut once, where the answer is made: to the longest the
// table keeps, never between the two halves of a surrogate pair, and a lone
// surrogate is taken as it came.
TEST(AnswerInputTest, TheNameIsCutToTheLongestWithoutSplittingAPair) {
    const std::u16string a17(17, u'a');
    const std::u16string a18(18, u'a');
    const std::u16string pair = u"\U0001F400";  // a rat, two units
    struct Case {
        const char* name;
        std::u16string typed;
        std::u16string kept;
    };
    const Case cases[] = {
        {"short", u"Bo", u"Bo"},
        {"empty", u"", u""},
        {"exactly the longest", a18, a18},
        {"one too many", a18 + u"b", a18},
        {"a pair ending at the limit", std::u16string(16, u'a') + pair + u"zz", std::u16string(16, u'a') + pair},
        {"a pair straddling the limit", a17 + pair, a17},
        {"a lone high surrogate at the limit", a17 + u'\xd800' + u"x", a17 + u'\xd800'},
        {"a lone low surrogate after the limit", a18 + u'\xdc00', a18},
        {"a lone low surrogate at the limit", a17 + u'\xdc00' + u"x", a17 + u'\xdc00'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameInput input = answerInput(Answer::Name, c.typed.data(), static_cast<int32_t>(c.typed.size()));
        EXPECT_EQ(std::u16string(input.name, static_cast<size_t>(input.nameLength)), c.kept);
    }
    // A negative length and a missing name give no name, not a crash.
    EXPECT_EQ(answerInput(Answer::Name, u"Bo", -3).nameLength, 0);
    EXPECT_EQ(answerInput(Answer::Name, nullptr, 5).nameLength, 0);
}

}  // namespace
}  // namespace sk
