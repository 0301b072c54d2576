// The command line's level pack tools: --export-pack writes the mazes in
// play as a pack file, --check-pack has the computer player try every maze
// of a pack. Both run without a window and return the exit code.
#pragma once

#include <string>

namespace sk {

// Writes the mazes in play to `outPath`: the pack at `levelsPath`, or the
// shipped forty when it is empty. 0 when written, 1 when level.lvl or the
// file cannot be used, 2 when the pack is refused.
int exportLevelPack(const std::string& programDirectory, const std::string& levelsPath, const std::string& outPath);

// Plays every maze of the pack over SOLVE_CHECK_SEEDS seeds and prints the
// table on standard output, then plays back the proofs the pack carries,
// a line each. With `proofsPath`, a pack whose every maze was cleared is
// written there with a proof for each. 0 when every maze was cleared at
// least once and every proof held (and the file was written), 1 when not,
// 2 when the pack is refused.
int checkLevelPack(const std::string& programDirectory, const std::string& path, const std::string& proofsPath = {});

}  // namespace sk
