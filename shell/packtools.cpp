/*
 * Runs the two pack commands from reading to exit code, with results on standard output and
 * complaints on standard error. Exporting turns a pack file or the shipped library into one
 * LevelPack and writes its text. Checking plays the mazes first, then the proofs the pack came
 * with, and adds both kinds of failure into one fault count. Only with no faults and a path for
 * proofs does it go on to record new ones and write the pack.
 */
#include "shell/packtools.h"

#include <cstdio>
#include <memory>

#include "game/levelpacks.h"
#include "platform/files.h"
#include "player/proofs.h"
#include "player/solvecheck.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace sk {

namespace {

// Prints the reason for a refusal itself, so a caller only has to return 2 and leave `pack`
// unused.
bool readPack(const std::string& path, LevelPack& pack) {
    const PackProblem problem = readLevelPackFile(path, pack);
    if (!problem.ok()) {
        std::fprintf(stderr, "skurrow: %s\n", problem.message(path).c_str());
    }
    return problem.ok();
}

}  // namespace

int exportLevelPack(const std::string& programDirectory, const std::string& levelsPath, const std::string& outPath) {
    LevelPack pack;
    if (!levelsPath.empty()) {
        if (!readPack(levelsPath, pack)) {
            return 2;
        }
    } else {
        auto library = std::make_unique<LevelLibrary>();
        if (!readShippedLibrary(programDirectory, *library)) {
            std::fprintf(stderr, "skurrow: couldn't read %s%s\n", programDirectory.c_str(), LEVEL_FILE);
            return 1;
        }
        pack = shippedPack(*library);
    }
    const std::string text = writeLevelPack(pack);
    if (!writeFileWhole(outPath, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()))) {
        std::fprintf(stderr, "skurrow: couldn't write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int checkLevelPack(const std::string& programDirectory, const std::string& path, const std::string& proofsPath) {
    LevelPack pack;
    if (!readPack(path, pack)) {
        return 2;
    }
    const std::vector<SolveReport> reports = checkPackSolve(programDirectory, pack);
    std::fputs(formatSolveTable(pack, reports).c_str(), stdout);
    int32_t faults = 0;
    // Mazes are indexed from 0 but printed from 1: index 4 is reported as maze 5.
    for (size_t maze = 0; maze < reports.size(); ++maze) {
        if (reports[maze].clears == 0) {
            std::fprintf(stderr, "skurrow: %s: maze %zu was never cleared\n", path.c_str(), maze + 1);
            ++faults;
        }
    }
    // Proofs are tried even for mazes the player never cleared, so one maze can add two faults.
    for (size_t maze = 0; maze < pack.mazes.size(); ++maze) {
        if (!pack.mazes[maze].proof.carried) {
            continue;
        }
        const ProofCheck proof = checkProof(programDirectory, pack.mazes[maze], static_cast<int32_t>(maze));
        if (proof.cleared) {
            std::printf("maze %zu: its proof (seed %u) clears it at tick %d\n", maze + 1, pack.mazes[maze].proof.seed,
                        proof.tick);
        } else {
            std::fprintf(stderr, "skurrow: %s: maze %zu: %s\n", path.c_str(), maze + 1, proof.problem.c_str());
            ++faults;
        }
    }
    // Pushes out the buffered table and proof lines before the mazes are played again.
    std::fflush(stdout);
    if (faults > 0 || proofsPath.empty()) {
        if (faults > 0 && !proofsPath.empty()) {
            std::fprintf(stderr,
                         "skurrow: %s was not written: only a pack whose every maze was cleared carries proofs\n",
                         proofsPath.c_str());
        }
        return faults > 0 ? 1 : 0;
    }
    // The check's clears are not kept; the first seed that clears each maze
    // is played again, this time recorded.
    const std::vector<int32_t> never = provePack(programDirectory, pack, SOLVE_CHECK_SEEDS);
    // provePack has put its proofs into `pack` itself, so the text below must be made after it.
    // One maze left uncleared stops the write.
    if (!never.empty()) {
        std::fprintf(stderr, "skurrow: %s: maze %d was not cleared again; nothing written\n", path.c_str(),
                     never.front());
        return 1;
    }
    const std::string text = writeLevelPack(pack);
    // Measured before the file is opened, so a pack that is too long leaves whatever is at
    // `proofsPath` as it was. Exactly PACK_MOST_BYTES still passes.
    if (text.size() > PACK_MOST_BYTES) {
        std::fprintf(stderr,
                     "skurrow: %s was not written: with its proofs the pack would be longer than a pack can be\n",
                     proofsPath.c_str());
        return 1;
    }
    if (!writeFileWhole(proofsPath, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()))) {
        std::fprintf(stderr, "skurrow: couldn't write %s\n", proofsPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sk
