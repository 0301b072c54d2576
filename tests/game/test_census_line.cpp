// The census lines keep every number whole, however wide: a line cut short
// would compare equal to another run's line cut at the same place.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/census_line.h"

namespace sk {
namespace {

TEST(CensusLine, TheWidestNumbersAreWrittenWhole) {
    constexpr int32_t W = INT32_MIN;
    const struct {
        CensusLine line;
        std::string text;
    } cases[] = {
        {tickCensusLine(W, W, Census{W, W, W}, W, W),
         "tick=-2147483648 level=-2147483648 males=-2147483648 females=-2147483648 killers=-2147483648 "
         "score=-2147483648 objects=-2147483648\n"},
        {clearedLine(W, W, W, W), "cleared tick=-2147483648 level=-2147483648 seconds=-2147483648 score=-2147483648\n"},
        {lostLine(W, W, W), "lost tick=-2147483648 level=-2147483648 score=-2147483648\n"},
        {tickCensusLine(1, 0, Census{8, 8, 0}, 0, 0), "tick=1 level=0 males=8 females=8 killers=0 score=0 objects=0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.line.text), c.text);
    }
}

}  // namespace
}  // namespace sk
