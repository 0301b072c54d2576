/*
 * Each function formats its numbers into the fixed buffer of a CensusLine and returns it by value,
 * so no line depends on memory shared with another.
 */
#include "game/census_line.h"

#include <cstdio>

namespace sk {

CensusLine tickCensusLine(int32_t tick, int32_t level, const Census& census, int32_t score, int32_t objects) {
    CensusLine line;
    // Seven numbers of eleven characters, as -2147483648 is, make 131 characters with the labels
    // and newline, so snprintf cuts nothing.
    std::snprintf(line.text, sizeof line.text, "tick=%d level=%d males=%d females=%d killers=%d score=%d objects=%d\n",
                  tick, level, census.males, census.females, census.killers, score, objects);
    return line;
}

CensusLine clearedLine(int32_t tick, int32_t level, int32_t seconds, int32_t score) {
    CensusLine line;
    std::snprintf(line.text, sizeof line.text, "cleared tick=%d level=%d seconds=%d score=%d\n", tick, level, seconds,
                  score);
    return line;
}

CensusLine lostLine(int32_t tick, int32_t level, int32_t score) {
    CensusLine line;
    std::snprintf(line.text, sizeof line.text, "lost tick=%d level=%d score=%d\n", tick, level, score);
    return line;
}

}  // namespace sk
