/*
 * Scores a clear: six points lost per tick.
 */
#include "objects/levelend.h"

namespace sk {

int32_t levelBonus(int32_t levelIndex, int32_t elapsedSeconds) {
    // Index 0, 100 ticks: 6 * (150 - 100) = 300.
    return 6 * (2 * (levelIndex + 75) - elapsedSeconds);
}

}  // namespace sk
