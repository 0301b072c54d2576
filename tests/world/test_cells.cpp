/*
 * Checks the linked lists that group the slots of the object and rat tables by grid cell. first
 * gives the head slot of a list and next leads from slot to slot until END_OF_LIST, with records
 * outside the grid gathered on OFF_GRID_LIST. listObjects and listRats build the lists from a
 * table, linkSlot and unlinkSlot change one list, and walk copies a list into a vector for
 * comparison. Lists must run in rising slot order, the order in which a pass over the table meets
 * the records.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world/cells.h"

namespace sk {
namespace {

// SLOTS is deduced from the argument, so the same walk serves both object and rat lists.
template <int32_t SLOTS>
std::vector<int32_t> walk(const CellLists<SLOTS>& cells, int32_t list) {
    std::vector<int32_t> slots;
    for (int32_t slot = cells.first[list]; slot != END_OF_LIST; slot = cells.next[slot]) {
        slots.push_back(slot);
        // A list longer than the number of slots must repeat one, which means it loops. The walk
        // then fails and stops instead of running forever.
        if (slots.size() > static_cast<size_t>(SLOTS)) {
            ADD_FAILURE() << "list " << list << " does not end";
            break;
        }
    }
    return slots;
}

// Every record is marked FREE_SLOT, so a test sees only the slots it fills itself.
ObjectTable emptyObjects() {
    ObjectTable objects;
    for (ObjectRecord& object : objects.objects) {
        object = ObjectRecord{0, 0, FREE_SLOT, 0, 0};
    }
    return objects;
}

TEST(CellLists, ObjectsAreListedByTheCellTheRulesWouldFindInSlotOrder) {
    // Cells are 20 wide, and integer division finds them: 119 / 20 = 5 and 79 / 20 = 3, but 120 /
    // 20 = 6. Division drops toward zero, so -19 / 20 is still 0 while -25 / 20 is -1. The slots
    // are filled out of order on purpose, since the lists must be sorted by slot.
    ObjectTable objects = emptyObjects();
    objects.objects[7] = ObjectRecord{100, 60, Gas, 5, 0};        // cell (5, 3)
    objects.objects[2] = ObjectRecord{100, 60, StopSign, 4, 0};   // same cell, lower slot
    objects.objects[150] = ObjectRecord{119, 79, Poison, 0, 0};   // inside the same cell, off its corner
    objects.objects[3] = ObjectRecord{120, 60, Bomb, 6, 0};       // the next cell right
    objects.objects[9] = ObjectRecord{-5, -19, Bomb, 6, 0};       // truncation toward zero: cell (0, 0)
    objects.objects[11] = ObjectRecord{640, 20, Nuclear, 4, 0};   // column 32, off the grid
    objects.objects[12] = ObjectRecord{-25, 20, Nuclear, 4, 0};   // column -1, off the grid
    objects.objects[4] = ObjectRecord{100, 60, FREE_SLOT, 0, 0};  // a free slot is nowhere

    ObjectCells cells;
    listObjects(objects, cells);

    EXPECT_EQ(walk(cells, cellListOf(5, 3)), (std::vector<int32_t>{2, 7, 150}));
    EXPECT_EQ(walk(cells, cellListOf(6, 3)), (std::vector<int32_t>{3}));
    EXPECT_EQ(walk(cells, cellListOf(0, 0)), (std::vector<int32_t>{9}));
    EXPECT_EQ(walk(cells, OFF_GRID_LIST), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(cellListOf(32, 1), OFF_GRID_LIST);
    EXPECT_EQ(cellListOf(1, -1), OFF_GRID_LIST);
    EXPECT_TRUE(walk(cells, cellListOf(4, 3)).empty());
}

TEST(CellLists, OnlyLiveRatsAreListed) {
    RatTable rats{};
    for (RatRecord& rat : rats.rats) {
        rat.life = 0;
    }
    // All four rats lie in cell (1, 1), as 30, 38 and 22 divided by 20 all give 1. Only the sixth
    // value, life, can decide who is listed.
    rats.rats[5] = RatRecord{30, 30, Left, ADULT_AGE, Male, 20, 0, 0, 0, 0};
    rats.rats[1] = RatRecord{38, 22, Up, ADULT_AGE, Killer, 1, 0, 0, 0, 0};
    rats.rats[3] = RatRecord{30, 30, Left, ADULT_AGE, Female, 0, 0, 0, 0, 0};   // dead
    rats.rats[69] = RatRecord{30, 30, Left, ADULT_AGE, Female, -4, 0, 0, 0, 0};  // dead below zero

    RatCells cells;
    listRats(rats, cells);

    EXPECT_EQ(walk(cells, cellListOf(1, 1)), (std::vector<int32_t>{1, 5}));
}

TEST(CellLists, LinkingKeepsSlotOrderAndUnlinkingLeavesTheRest) {
    struct Case {
        const char* name;
        std::vector<int32_t> before;
        int32_t slot;
        bool link;  // else unlink
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"into an empty list", {}, 7, true, {7}},
        {"before every slot", {3, 9}, 1, true, {1, 3, 9}},
        {"between two slots", {3, 9}, 5, true, {3, 5, 9}},
        {"after every slot", {3, 9}, 12, true, {3, 9, 12}},
        {"the first slot off", {3, 5, 9}, 3, false, {5, 9}},
        {"a middle slot off", {3, 5, 9}, 5, false, {3, 9}},
        {"the last slot off", {3, 5, 9}, 9, false, {3, 5}},
        {"a slot not on the list", {3, 9}, 5, false, {3, 9}},
        {"from an empty list", {}, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectTable objects = emptyObjects();
        // (40, 40) is cell (2, 2), the list under test; the neighbour in slot 20 falls in cell (3,
        // 2).
        for (int32_t slot : c.before) {
            objects.objects[slot] = ObjectRecord{40, 40, Poison, 0, 0};
        }
        objects.objects[20] = ObjectRecord{60, 40, Poison, 0, 0};  // a neighbour list that must not change
        ObjectCells cells;
        listObjects(objects, cells);
        const int32_t list = cellListOf(2, 2);
        // Both calls receive the lists but no table, so they change only the links. Whoever moves
        // a record has to update the table separately.
        if (c.link) {
            linkSlot(cells, list, c.slot);
        } else {
            unlinkSlot(cells, list, c.slot);
        }
        EXPECT_EQ(walk(cells, list), c.after);
        EXPECT_EQ(walk(cells, cellListOf(3, 2)), (std::vector<int32_t>{20}));
    }
}

// Whatever the table holds, walking a cell's list and keeping the slots that
// really lie in that cell gives exactly what a pass over the whole table
// gives, in the same order; every used slot is on exactly one list.
TEST(CellLists, EveryCellAnswersAsAPassOverTheWholeTable) {
    // The fixed seed gives the same 200 tables on every run.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int32_t> coordinate(-60, WORLD_SIZE + 60);
    std::uniform_int_distribution<int32_t> kind(0, 9);
    std::uniform_int_distribution<int32_t> aligned(-2, GRID_SIZE + 1);
    for (int32_t round = 0; round < 200; ++round) {
        ObjectTable objects = emptyObjects();
        for (ObjectRecord& object : objects.objects) {
            // Of the ten values, 0 to 4 place an object on a cell corner, 5 to 7 place one
            // anywhere, and 8 and 9 leave the slot free.
            const int32_t k = kind(random);
            // Most objects sit on cell corners as the rules put them, many
            // sharing a cell; the rest anywhere, on the grid or off it.
            if (k < 5) {
                // The remainder keeps its sign, so -2 gives 1 and the cells run from 1 to 8. So
                // few cells make shared ones common.
                object = ObjectRecord{CELL_SIZE * (aligned(random) % 6 + 3), CELL_SIZE * (aligned(random) % 6 + 3), k, 1, 0};
            } else if (k < 8) {
                object = ObjectRecord{coordinate(random), coordinate(random), k - 2, 1, 0};
            }
        }
        ObjectCells cells;
        listObjects(objects, cells);

        std::vector<int32_t> seen(OBJECT_SLOTS, 0);
        // Goes past the grid on both sides so that cells served by OFF_GRID_LIST are asked about
        // too.
        for (int32_t cy = -3; cy <= GRID_SIZE + 2; ++cy) {
            for (int32_t cx = -3; cx <= GRID_SIZE + 2; ++cx) {
                std::vector<int32_t> expected;
                for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
                    const ObjectRecord& object = objects.objects[slot];
                    if (object.kind != FREE_SLOT && object.x / CELL_SIZE == cx && object.y / CELL_SIZE == cy) {
                        expected.push_back(slot);
                    }
                }
                std::vector<int32_t> found;
                for (int32_t slot : walk(cells, cellListOf(cx, cy))) {
                    const ObjectRecord& object = objects.objects[slot];
                    // Needed because the off-grid list mixes records from many different cells.
                    if (object.x / CELL_SIZE == cx && object.y / CELL_SIZE == cy) {
                        found.push_back(slot);
                    }
                }
                // Vectors compare element by element, so a wrong order fails as well as a wrong
                // slot.
                ASSERT_EQ(found, expected) << "cell " << cx << ", " << cy << " in round " << round;
            }
        }
        // Lists are numbered from 0 up to and including OFF_GRID_LIST. Counting over all of them
        // reveals a slot that was left out or linked twice, which the filtered comparison above
        // could miss.
        for (int32_t list = 0; list <= OFF_GRID_LIST; ++list) {
            for (int32_t slot : walk(cells, list)) {
                seen[slot] += 1;
            }
        }
        for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
            ASSERT_EQ(seen[slot], objects.objects[slot].kind != FREE_SLOT ? 1 : 0) << "slot " << slot;
        }
    }
}

}  // namespace
}  // namespace sk
