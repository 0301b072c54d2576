// The editor's picture of a maze: the game's auto-tiling, steady under
// painting, with the tunnel mouths the play field shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "editor/maze_editor.h"
#include "editor/maze_picture.h"
#include "render/fixtures.h"

namespace sk {
namespace {

// Draws mazes into off-screen surfaces and compares the pixels, and examines the choices of
// planSteadyLook directly. SetUp makes the fixture resources in `game` first and then prepares
// `mine` from them; the tests draw only into `mine`. Redraws and tunnel mouths are found by
// comparing two pictures cell by cell with changedCells. gridOf copies as many bytes as the
// LevelGrid holds, so the maze must have at least that many cells.
LevelGrid gridOf(const PackMaze& maze) {
    LevelGrid grid;
    std::memcpy(grid.cells, maze.cells.data(), sizeof grid.cells);
    return grid;
}

struct MazePictureTest : testing::Test {
    void SetUp() override {
        test::makeFixtureResources(game, FRAME_WIDTH);
        prepareMazeDrawing(mine, game);
    }

    // The 20 x 20 cells whose pixels differ between two pictures.
    static std::vector<std::pair<int32_t, int32_t>> changedCells(const Surface& a, const Surface& b) {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
            for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
                bool differs = false;
                // Both pixel loops also stop on `differs`, so a cell is left at its first
                // differing pixel and is listed once.
                for (int32_t y = cy * CELL_SIZE; y < (cy + 1) * CELL_SIZE && !differs; ++y) {
                    for (int32_t x = cx * CELL_SIZE; x < (cx + 1) * CELL_SIZE && !differs; ++x) {
                        differs = pixelAt(a, x, y) != pixelAt(b, x, y);
                    }
                }
                if (differs) {
                    cells.emplace_back(cx, cy);
                }
            }
        }
        return cells;
    }

    DrawingResources game;
    DrawingResources mine;
};

TEST_F(MazePictureTest, PaintingACellRedrawsOnlyItAndItsNeighbours) {
    // A maze with rock deep enough to be decorated, so that every kind of
    // random choice is in play.
    PackMaze maze = blankMaze("t");
    for (int32_t cy = 10; cy < 20; ++cy) {
        for (int32_t cx = 10; cx < 20; ++cx) {
            maze.cells[cx + GRID_SIZE * cy] = Wall;
        }
    }
    drawMazePicture(mine, maze.cells.data(), 12);
    // This has to be a copy with pixels of its own, because the next drawing overwrites the frame
    // buffer.
    const Surface before = mine.frameBuffer;
    // (5, 6) stands on open floor, clear of the block that starts at (10, 10), so only columns 4
    // to 6 and rows 5 to 7 may change.
    maze.cells[5 + GRID_SIZE * 6] = Wall;
    drawMazePicture(mine, maze.cells.data(), 12);
    for (const auto& [cx, cy] : changedCells(before, mine.frameBuffer)) {
        EXPECT_LE(std::abs(cx - 5), 1) << cx << "," << cy;
        EXPECT_LE(std::abs(cy - 6), 1) << cx << "," << cy;
    }
    // Without this, a picture that ignored the new wall would pass, as the loop above would have
    // nothing to visit.
    EXPECT_FALSE(changedCells(before, mine.frameBuffer).empty());
}

TEST_F(MazePictureTest, TheLookMakesTheChoicesTheGameWouldMake) {
    PackMaze maze = blankMaze("t");
    for (int32_t cy = 8; cy < 24; ++cy) {
        for (int32_t cx = 8; cx < 24; ++cx) {
            // Tunnels run diagonally through the block, for example at (8, 13), where the sum is
            // 21. They give the decoration check cells inside the rock that must stay bare.
            maze.cells[cx + GRID_SIZE * cy] = (cx + cy) % 7 == 0 ? Tunnel : Wall;
        }
    }
    LevelLook look;
    planSteadyLook(gridOf(maze), look);
    EXPECT_TRUE(levelLookValid(look));
    // A decoration only where the game may put one, and some of them.
    int32_t decorated = 0;
    for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
        for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
            const int32_t cell = cx + GRID_SIZE * cy;
            if (look.decoration[cell] == NO_LOOK_CHOICE) {
                continue;
            }
            ++decorated;
            EXPECT_EQ(maze.cells[cell], Wall) << cx << "," << cy;
            // The block spans 8 to 23, so this allows only 9 to 22: its outermost cells touch
            // floor and may not be decorated.
            EXPECT_TRUE(cx > 8 && cx < 23 && cy > 8 && cy < 23) << cx << "," << cy;
        }
    }
    EXPECT_GT(decorated, 0);
    LevelLook again;
    planSteadyLook(gridOf(maze), again);
    // Planning the same grid twice must give the same bytes, so the choices may not depend on
    // anything left over from an earlier plan.
    EXPECT_EQ(std::memcmp(&look.variant, &again.variant, sizeof look.variant), 0);
    EXPECT_EQ(std::memcmp(&look.slide, &again.slide, sizeof look.slide), 0);
}

TEST_F(MazePictureTest, ATunnelBesideFloorShowsItsMouth) {
    PackMaze maze = blankMaze("t");
    // Row 5 becomes rock from wall to wall, which leaves the tunnel with rock to its left and
    // right.
    for (int32_t cx = 1; cx < GRID_SIZE - 1; ++cx) {
        maze.cells[cx + GRID_SIZE * 5] = Wall;
    }
    maze.cells[7 + GRID_SIZE * 5] = Tunnel;  // floor above and below
    drawMazePicture(mine, maze.cells.data(), 3);
    // Comparing with the background leaves just what was drawn on top of it, which must be the
    // mouth and nothing else.
    const auto changed = changedCells(mine.worldBackground, mine.frameBuffer);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_pair(7, 5));
}

TEST_F(MazePictureTest, TheMapShowsTheSetsWallColour) {
    const PackMaze maze = blankMaze("t");
    for (const int32_t level : {0, 15, 27, 39}) {
        drawMazePicture(mine, maze.cells.data(), level);
        // Ten levels share a colour, so levels 0, 15, 27 and 39 pick entries 0, 1, 2 and 3.
        EXPECT_EQ(pixelAt(mine.minimapBackground, 0, 0), pixelOf(MINIMAP_WALL_COLOURS[level / 10])) << level;
        EXPECT_EQ(pixelAt(mine.minimapBackground, 3, 2), pixelOf(0x00C0C0C0)) << level;  // floor of cell (1, 1)
    }
}

}  // namespace
}  // namespace sk
