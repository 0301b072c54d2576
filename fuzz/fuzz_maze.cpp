// The maze compiler: any text may be offered as a maze source. A maze the
// compiler passes must be one the game's own loader takes, or a level built
// by the tools would be refused by the program that ships with it.
#include <cstdlib>
#include <string>

#include "world/levels.h"
#include "world/mazecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sk::LevelLibrary library;
    uint8_t cells[sk::LEVEL_BYTES] = {};
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!sk::parseMaze(text, cells).empty() || !sk::checkMaze(cells).fit()) {
        return 0;
    }
    static uint8_t image[sk::LIBRARY_BYTES];
    for (int32_t level = 0; level < sk::LEVEL_COUNT; ++level) {
        std::copy(cells, cells + sk::LEVEL_BYTES, image + level * sk::LEVEL_BYTES);
    }
    if (!sk::takeLevelLibrary(image, sizeof image, library)) {
        std::abort();
    }
    return 0;
}
