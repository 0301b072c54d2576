#include "player/proofs.h"

#include <memory>

#include "game/game.h"
#include "game/headless_run.h"
#include "game/input.h"
#include "game/replay.h"
#include "game/script.h"
#include "player/solvecheck.h"

namespace sk {

namespace {

// The replay's lines without its comments: the inputs the game turned away
// changed nothing, and the pack keeps only what plays.
std::string inputLines(const std::string& text) {
    std::string lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        if (end > at && text[at] != '#') {
            lines.append(text, at, end - at).push_back('\n');
        }
        at = end + 1;
    }
    return lines;
}

}  // namespace

PackProof recordProof(const std::string& programDirectory, const PackMaze& maze, int32_t level, uint32_t seed) {
    // The recorder hears each tick before the player acts on it, so the
    // player's inputs are tagged with the tick they come before.
    TextRecorder recorder;
    if (!runSolveSeed(programDirectory, maze, level, seed, true, SOLVE_PLAYER_TICK_LIMIT, &recorder).cleared) {
        return {};
    }
    return PackProof{true, seed, inputLines(recorder.text())};
}

ProofCheck checkProof(const std::string& programDirectory, const PackMaze& maze, int32_t level) {
    ProofCheck check;
    if (!maze.proof.carried) {
        check.problem = "no proof";
        return check;
    }
    const ParsedScript parsed = parseScriptText(maze.proof.lines);
    if (!parsed.error.empty()) {
        check.problem = "the proof's " + parsed.error;
        return check;
    }
    RunServices services(maze.proof.seed, RunOutput{});
    auto game = std::make_unique<Game>();
    if (!setUpSolveGame(*game, services, programDirectory, maze, level)) {
        check.problem = "the game's data files cannot be read";
        return check;
    }
    // Lines are tagged by the ticks that ran, as a replay's are; timer
    // events that ran nothing (a pause the proof holds) still count against
    // the limit, so a proof that never lets go ends.
    int64_t ticksRun = 0;
    size_t next = 0;
    for (int32_t event = 1; event <= 2 * SOLVE_PLAYER_TICK_LIMIT; ++event) {
        while (next < parsed.lines.size() && parsed.lines[next].event <= ticksRun + 1) {
            const ScriptLine& line = parsed.lines[next++];
            if (line.action != ScriptAction::End) {
                applyInput(*game, inputOf(line));
            }
        }
        services.advanceClock(TICK_MS);
        const TickReport report = gameTick(*game);
        ticksRun += report.ran ? 1 : 0;
        if (report.outcome == Outcome::Cleared) {
            check.cleared = true;
            check.tick = static_cast<int32_t>(ticksRun);
            return check;
        }
        if (report.outcome == Outcome::Lost) {
            check.problem = "the rats overrun the maze at tick " + std::to_string(ticksRun) + " of the proof";
            return check;
        }
    }
    check.problem = "the proof ends without clearing the maze";
    return check;
}

std::vector<int32_t> provePack(const std::string& programDirectory, LevelPack& pack, int32_t seeds) {
    std::vector<PackProof> proofs(pack.mazes.size());
    std::vector<int32_t> never;
    for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
        for (int32_t seed = 1; seed <= seeds && !proofs[maze].carried; ++seed) {
            proofs[maze] = recordProof(programDirectory, pack.mazes[maze], static_cast<int32_t>(maze),
                                       static_cast<uint32_t>(seed));
        }
        if (!proofs[maze].carried) {
            never.push_back(static_cast<int32_t>(maze) + 1);
        }
    }
    if (never.empty()) {
        for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
            pack.mazes[maze].proof = std::move(proofs[maze]);
        }
    }
    return never;
}

}  // namespace sk
