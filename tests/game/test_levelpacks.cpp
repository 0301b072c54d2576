#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/levelpacks.h"
#include "game/pacing.h"
#include "game/savefile.h"
#include "game/scores.h"
#include "game/script.h"
#include "game/setup.h"
#include "world/levels.h"

namespace sk {
namespace {

// A pack of one ringed room with a pillar at (x, 5), so that two packs of
// different pillars are different mazes.
LevelPack roomPack(int32_t pillar) {
    LevelPack pack;
    pack.name = "Room";
    pack.mazes.resize(1);
    std::array<uint8_t, LEVEL_BYTES>& cells = pack.mazes[0].cells;
    for (int32_t i = 0; i < LEVEL_BYTES; ++i) {
        const int32_t cx = i % GRID_SIZE;
        const int32_t cy = i / GRID_SIZE;
        cells[static_cast<size_t>(i)] = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1 ? Wall : Floor;
    }
    cells[static_cast<size_t>(pillar + GRID_SIZE * 5)] = Wall;
    return pack;
}

// A game at the title screen in a folder of its own holding level.lvl, its
// files kept there as a player's are.
struct TitleGame {
    TitleGame() : services(3, RunOutput{}) {
        EXPECT_TRUE(folder.isValid());
        EXPECT_TRUE(QFile::copy(QStringLiteral(SKURROW_BIN_DIR "/level.lvl"), folder.filePath("level.lvl")));
        GameSetup setup;
        setup.services = &services;
        setup.programDirectory = folder.path().toStdString() + "/";
        setup.drawing = SetupDrawing::Surfaces;
        setup.files = SetupFiles::Scores;
        setup.start = SetupStart::TitleScreen;
        setup.keepsGame = true;
        EXPECT_TRUE(setUpGame(*game, setup));
    }
    bool has(const std::string& name) const { return QFile::exists(folder.filePath(QString::fromStdString(name))); }
    std::string take(const LevelPack& pack) {
        bool taken = false;
        const std::string notice = switchLevelPack(*game, pack, "room.pack", &taken);
        EXPECT_TRUE(taken);
        return notice;
    }

    QTemporaryDir folder;
    RunServices services;
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST(LevelPacks, EachSetOfMazesKeepsItsOwnTableAndSavedGame) {
    TitleGame title;
    Game& game = *title.game;
    ASSERT_TRUE(game.levelsId.empty());
    ASSERT_TRUE(title.has("skurrow.dat"));
    const LevelLibrary shipped = game.world.library;

    EXPECT_EQ(title.take(roomPack(7)), "");
    const std::string id = game.levelsId;
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(game.world.library.bytes[7 + GRID_SIZE * 5], Wall);
    EXPECT_EQ(highScorePath(game), title.folder.path().toStdString() + "/skurrow-" + id + ".dat");
    EXPECT_TRUE(title.has("skurrow-" + id + ".dat"));
    EXPECT_EQ(saveFilePath(game), title.folder.path().toStdString() + "/skurrow-" + id + ".sav");

    // A game in play keeps its mazes: no pack is opened under it.
    startGame(game, 0);
    ASSERT_TRUE(keepGame(game));
    EXPECT_TRUE(title.has("skurrow-" + id + ".sav"));
    EXPECT_FALSE(title.has("skurrow.sav"));
    bool taken = true;
    switchLevelPack(game, roomPack(9), "other.pack", &taken);
    EXPECT_FALSE(taken);
    EXPECT_EQ(game.levelsId, id);

    // Back on the shipped mazes (opened as a pack, they are level.lvl's
    // own): nothing is offered; the room pack offers its own game again.
    setGameAside(game);
    EXPECT_EQ(title.take(shippedPack(shipped)), "");
    EXPECT_TRUE(game.levelsId.empty());
    EXPECT_TRUE(game.resumeLine.empty());
    EXPECT_EQ(title.take(roomPack(7)), "");
    EXPECT_FALSE(game.resumeLine.empty());

    // A pack's save copied by hand beside the shipped table is refused and
    // set aside whole, never resumed on the shipped mazes.
    ASSERT_TRUE(QFile::copy(title.folder.filePath(QString::fromStdString("skurrow-" + id + ".sav")),
                            title.folder.filePath("skurrow.sav")));
    const std::string notice = title.take(shippedPack(shipped));
    EXPECT_NE(notice.find("was played on other mazes (level pack " + id + ")"), std::string::npos) << notice;
    EXPECT_TRUE(game.resumeLine.empty());
    EXPECT_FALSE(title.has("skurrow.sav"));
}

TEST(LevelPacks, AReplayPlaysOnlyOnTheMazesItNames) {
    TitleGame title;
    Game& game = *title.game;
    ReplayHeader header;
    EXPECT_EQ(replayMazesProblem(game, header), "");
    header.levels = "0123456789abcdef";
    EXPECT_NE(replayMazesProblem(game, header).find("recorded on level pack 0123456789abcdef"), std::string::npos);
    title.take(roomPack(7));
    header.levels = game.levelsId;
    EXPECT_EQ(replayMazesProblem(game, header), "");
    header.levels.clear();
    EXPECT_NE(replayMazesProblem(game, header).find("shipped mazes"), std::string::npos);

    // The header line is written and read back; a bad one names its line.
    header.replay = true;
    header.levels = game.levelsId;
    const ParsedScript parsed = parseScriptText(formatReplayHeader(header) + "1 end\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.header.levels, game.levelsId);
    const ParsedScript bad = parseScriptText("# skurrow replay 1\n# levels 12ab\n1 end\n");
    EXPECT_EQ(bad.errorLine, 2) << bad.error;
}

TEST(LevelPacks, OpeningAPackTakesItWholeOrChangesNothing) {
    TitleGame title;
    Game& game = *title.game;
    const LevelLibrary shipped = game.world.library;
    PackProblem problem;
    problem.maze = 2;
    problem.line = 40;
    problem.what = "cell (0, 7) breaks the wall ring";
    EXPECT_FALSE(openLevelPack(game, problem, roomPack(7), "mine.pack"));
    ASSERT_EQ(game.notices.size(), 1u);
    EXPECT_EQ(game.notices.back(),
              levelPackRefusedText("mine.pack: maze 2, line 40: cell (0, 7) breaks the wall ring"));
    EXPECT_TRUE(game.levelsId.empty());
    EXPECT_EQ(std::memcmp(game.world.library.bytes, shipped.bytes, LIBRARY_BYTES), 0);

    EXPECT_TRUE(openLevelPack(game, PackProblem{}, roomPack(7), "mine.pack"));
    const std::string id = game.levelsId;
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(game.packPath, "mine.pack");
    startGame(game, 0);
    ASSERT_TRUE(keepGame(game));
    // Not under a game in play: the player is told, under the packs' caption.
    game.notices.clear();
    EXPECT_FALSE(openLevelPack(game, PackProblem{}, roomPack(9), "other.pack"));
    EXPECT_EQ(game.levelsId, id);
    Notice told;
    ASSERT_TRUE(takeNotice(game, told));
    EXPECT_EQ(told.text, LEVEL_PACK_IN_GAME_TEXT);
    EXPECT_STREQ(told.caption, LEVEL_PACK_CAPTION);

    // Back to the shipped mazes only on the title screen; there, their own
    // table, and the pack's saved game is left for the pack.
    bool taken = true;
    EXPECT_EQ(switchToShippedMazes(game, &taken), "");
    EXPECT_FALSE(taken);
    EXPECT_EQ(game.levelsId, id);
    setGameAside(game);
    EXPECT_EQ(switchToShippedMazes(game, &taken), "");
    EXPECT_TRUE(taken);
    EXPECT_TRUE(game.levelsId.empty());
    EXPECT_TRUE(game.pack.mazes.empty());
    EXPECT_EQ(std::memcmp(game.world.library.bytes, shipped.bytes, LIBRARY_BYTES), 0);
    EXPECT_EQ(highScorePath(game), title.folder.path().toStdString() + "/skurrow.dat");
    EXPECT_TRUE(game.resumeLine.empty());
    EXPECT_TRUE(title.has("skurrow-" + id + ".sav"));
    EXPECT_TRUE(openLevelPack(game, PackProblem{}, roomPack(7), "mine.pack"));
    EXPECT_FALSE(game.resumeLine.empty());

    // Without level.lvl there is nothing to go back to: the pack stays.
    setGameAside(game);
    ASSERT_TRUE(QFile::remove(title.folder.filePath("level.lvl")));
    EXPECT_EQ(switchToShippedMazes(game, &taken), "");
    EXPECT_FALSE(taken);
    EXPECT_EQ(game.levelsId, id);
}

TEST(LevelPacks, ARefusedPackIsToldUnderItsOwnCaption) {
    TitleGame title;
    Game& game = *title.game;
    game.notices.push_back(levelPackRefusedText("mine.pack: maze 2, line 40: cell (0, 7) breaks the wall ring"));
    Notice notice;
    ASSERT_TRUE(takeNotice(game, notice));
    EXPECT_STREQ(notice.caption, LEVEL_PACK_CAPTION);
    EXPECT_NE(notice.text.find("mine.pack: maze 2, line 40"), std::string::npos);
}

}  // namespace
}  // namespace sk
