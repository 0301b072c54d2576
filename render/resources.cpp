#include "render/resources.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "render/tileset.h"

namespace sk {

Surface loadTileset(const std::string& path) {
    // One byte past the largest tileset tells a file that is far too long
    // from one that just fits.
    std::vector<uint8_t> bytes(TILESET_MOST_FILE_BYTES + 1);
    const int64_t got = readFileStart(path, bytes.data(), static_cast<int64_t>(bytes.size()));
    Surface tiles;
    std::string problem;
    if (got < 0) {
        problem = "cannot be read";
    } else if (static_cast<size_t>(got) > TILESET_MOST_FILE_BYTES) {
        problem = "is far larger than any tileset";
    } else {
        problem = tilesetFromBmp(bytes.data(), static_cast<size_t>(got), tiles);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "skurrow: no tiles from %s: %s\n", path.c_str(), problem.c_str());
    }
    return tiles;
}

}  // namespace sk
