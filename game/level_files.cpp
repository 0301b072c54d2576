#include "game/level_files.h"

#include "platform/files.h"
#include "world/levels.h"
#include "world/services.h"

namespace sk {

bool readShippedLibrary(const std::string& programDirectory, LevelLibrary& library) {
    const int64_t got = readDataFileStart(programDirectory + LEVEL_FILE, library.bytes, LIBRARY_BYTES);
    return got >= 0 && takeLevelLibrary(library.bytes, static_cast<size_t>(got), library);
}

bool loadLevelLibrary(World& world, const std::string& programDirectory) {
    // An unplayable library is refused the same way as a missing file.
    if (readShippedLibrary(programDirectory, world.library)) {
        return true;
    }
    world.services->messageBox("Couldn't open level.lvl", "Error", MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

PackProblem readLevelPackFile(const std::string& path, LevelPack& pack) {
    // One byte past the most a pack may hold, so that a longer file is told
    // apart from one exactly at the limit.
    std::string text(static_cast<size_t>(PACK_MOST_BYTES) + 1, '\0');
    const int64_t got = readDataFileStart(path, reinterpret_cast<uint8_t*>(text.data()),
                                          static_cast<int64_t>(text.size()));
    if (got < 0) {
        return {0, 0, -1, "cannot be read"};
    }
    text.resize(static_cast<size_t>(got));
    return readLevelPack(text, pack);
}

}  // namespace sk
