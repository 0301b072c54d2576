#include "shell/packtools.h"

#include <cstdio>
#include <memory>

#include "game/levelpacks.h"
#include "platform/files.h"
#include "player/solvecheck.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace sk {

namespace {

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

int checkLevelPack(const std::string& programDirectory, const std::string& path) {
    LevelPack pack;
    if (!readPack(path, pack)) {
        return 2;
    }
    const std::vector<SolveReport> reports = checkPackSolve(programDirectory, pack);
    std::fputs(formatSolveTable(pack, reports).c_str(), stdout);
    int32_t never = 0;
    for (size_t maze = 0; maze < reports.size(); ++maze) {
        if (reports[maze].clears == 0) {
            std::fprintf(stderr, "skurrow: %s: maze %zu was never cleared\n", path.c_str(), maze + 1);
            ++never;
        }
    }
    std::fflush(stdout);
    return never > 0 ? 1 : 0;
}

}  // namespace sk
