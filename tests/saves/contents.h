// The two contents the save tests swap between: each file must always hold
// exactly one of them, whole.
#pragma once

#include "game/scores.h"
#include "world/world.h"

namespace sk::saves {

inline HighScoreTable table(bool second) {
    HighScoreTable table{};
    fillDefaultHighScores(table);
    if (second) {
        for (int32_t e = 0; e < HIGH_SCORE_ENTRIES; ++e) {
            setEntryName(table.entries[e], u"a much longer name here", 21);
            table.entries[e].score = 90000 - 1000 * e;
            table.entries[e].level = static_cast<int16_t>(39 - e);
        }
    }
    return table;
}

inline Options options(bool second) {
    Options options{};
    options.soundOn = second ? 0 : 1;
    for (int32_t i = 0; i < 4; ++i) {
        options.reserved32[i] = second ? -1 - i : i;
        options.reserved16[i] = static_cast<int16_t>(second ? 0x7f00 + i : i);
    }
    return options;
}

}  // namespace sk::saves
