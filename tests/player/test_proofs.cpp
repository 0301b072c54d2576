/*
 * Checks that a recorded game can prove a maze clearable. recordProof stores a seed and the lines
 * of input in the maze's proof, and checkProof plays them back and reports whether and when the
 * maze was cleared. provePack does the recording for a whole pack. Each test prepares the text
 * glyphs before it runs a game.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/proofs.h"
#include "player/solvecheck.h"
#include "render_qt/glyphs.h"

namespace sk {
namespace {

const std::string DATA = std::string(SKURROW_BIN_DIR) + "/";

// An open room inside the wall ring: the computer player clears it at
// level 0 within a few hundred ticks.
PackMaze openRoom() {
    PackMaze maze;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const bool ring = cx == 0 || cy == 0 || cx == GRID_SIZE - 1 || cy == GRID_SIZE - 1;
            // Cells are stored row by row, so (cx, cy) is at cx + GRID_SIZE * cy.
            maze.cells[static_cast<size_t>(cx + GRID_SIZE * cy)] = ring ? Wall : Floor;
        }
    }
    return maze;
}

TEST(Proofs, ARecordedClearPlaysBackToTheSameClear) {
    prepareTextGlyphs();
    PackMaze maze = openRoom();
    // A direct run with the same level and seed supplies the tick that the playback has to match.
    const SolveRun played = runSolveSeed(DATA, maze, 0, 2, true, SOLVE_PLAYER_TICK_LIMIT);
    ASSERT_TRUE(played.cleared) << "the fixture should be a maze the player clears";

    maze.proof = recordProof(DATA, maze, 0, 2);
    ASSERT_TRUE(maze.proof.carried);
    EXPECT_EQ(maze.proof.seed, 2u);
    EXPECT_NE(maze.proof.lines.find(" tap "), std::string::npos) << maze.proof.lines;
    EXPECT_EQ(maze.proof.lines.find('#'), std::string::npos) << "no comments in a proof";
    const ProofCheck check = checkProof(DATA, maze, 0);
    EXPECT_TRUE(check.cleared) << check.problem;
    EXPECT_EQ(check.tick, played.tick);
}

TEST(Proofs, AProofThatDoesNotClearItsMazeProvesNothing) {
    prepareTextGlyphs();
    PackMaze maze = openRoom();
    maze.proof = recordProof(DATA, maze, 0, 2);
    ASSERT_TRUE(maze.proof.carried);
    const PackProof recorded = maze.proof;
    const struct {
        const char* name;
        PackProof proof;
        const char* problem;
    } cases[] = {
        {"no proof", PackProof{}, "no proof"},
        {"no input at all", PackProof{true, 2, ""}, "overrun"},
        {"a line that does not read", PackProof{true, 2, "12 jump 3\n"}, "line 1"},
        {"held paused for ever", PackProof{true, 2, "5 pause\n"}, "ends without clearing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        maze.proof = c.proof;
        const ProofCheck check = checkProof(DATA, maze, 0);
        EXPECT_FALSE(check.cleared);
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    }
}

TEST(Proofs, AProvedPackCarriesAProofForEveryMazeOrNone) {
    prepareTextGlyphs();
    LevelPack pack;
    pack.mazes = {openRoom(), openRoom()};
    // The result lists the mazes that could not be proved, so empty means success.
    EXPECT_TRUE(provePack(DATA, pack, 3).empty());
    for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
        SCOPED_TRACE(maze);
        ASSERT_TRUE(pack.mazes[maze].proof.carried);
        EXPECT_TRUE(checkProof(DATA, pack.mazes[maze], static_cast<int32_t>(maze)).cleared);
    }

    // A room of tunnels hides the rats from the player: nothing is proved.
    PackMaze tunnels = openRoom();
    for (uint8_t& cell : tunnels.cells) {
        cell = cell == Floor ? static_cast<uint8_t>(Tunnel) : cell;
    }
    LevelPack mixed;
    mixed.mazes = {openRoom(), tunnels};
    // Mazes are numbered from 1 here, so 2 is the tunnel room at index 1.
    EXPECT_EQ(provePack(DATA, mixed, 2), std::vector<int32_t>{2});
    // The open room can be cleared, yet it carries no proof either, because one failure leaves the
    // whole pack without.
    EXPECT_FALSE(mixed.mazes[0].proof.carried);
    EXPECT_FALSE(mixed.mazes[1].proof.carried);
}

}  // namespace
}  // namespace sk
