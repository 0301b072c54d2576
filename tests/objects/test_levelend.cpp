/*
 * Checks levelBonus from a table.
 */
#include <gtest/gtest.h>

#include "objects/levelend.h"

namespace sk {
namespace {

TEST(LevelBonus, SixTimesTwiceTheLevelPlusSeventyFiveLessTheTime) {
    struct Case {
        int32_t level, seconds, bonus;
    };
    // Level 1 in 1 second gives 6 * (2 * (1 + 75) - 1) = 906; overtime goes negative.
    const Case cases[] = {{0, 100, 300}, {0, 150, 0}, {0, 151, -6}, {1, 1, 906}, {39, 0, 1368}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelBonus(c.level, c.seconds), c.bonus) << c.level << "/" << c.seconds;
    }
}

}  // namespace
}  // namespace sk
