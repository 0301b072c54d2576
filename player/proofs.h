// Proofs that a pack's mazes can be cleared: for each maze, the inputs of a
// run of the computer player that cleared it, carried in the pack
// (PackProof) so that anyone can check the claim without trusting the
// computer player of the day, and watch how it was done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/levelpack.h"

namespace sk {

// A run of the computer player on `maze` at level `level` with `seed`, its
// inputs recorded: a carried proof when it cleared the maze within
// SOLVE_PLAYER_TICK_LIMIT ticks, else one not carried.
PackProof recordProof(const std::string& programDirectory, const PackMaze& maze, int32_t level, uint32_t seed);

// What playing a maze's proof back gave.
struct ProofCheck {
    bool cleared = false;
    int32_t tick = 0;     // the tick of the clear, counted as the proof counts
    std::string problem;  // why it proves nothing; empty when cleared
};

// Plays the proof of `maze` on it at level `level`, set up as the solve
// check sets up its runs, with no other input. A proof whose lines do not
// read, that loses the level or that leaves it unfinished proves nothing.
ProofCheck checkProof(const std::string& programDirectory, const PackMaze& maze, int32_t level);

// Gives every maze of the pack (maze n at level n) a proof from the first of
// seeds 1..seeds with which the computer player clears it. When one is never
// cleared the pack stays as it was and the mazes' numbers (from 1) are
// returned.
std::vector<int32_t> provePack(const std::string& programDirectory, LevelPack& pack, int32_t seeds);

}  // namespace sk
