// Compiles the forty readable maze sources into the level library, refusing
// any maze that is not fit to play; with --pack, writes the same forty as a
// level pack instead, each titled from its source's first note.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "world/levelpack.h"
#include "world/mazecheck.h"

namespace {

// "; Grass 0: The Meadow" gives "The Meadow"; a source with no such note
// gives an empty title.
std::string titleOf(const std::string& text) {
    if (text.empty() || text[0] != ';') {
        return {};
    }
    std::string note = text.substr(1, text.find('\n') == std::string::npos ? std::string::npos : text.find('\n') - 1);
    if (!note.empty() && note.back() == '\r') {
        note.pop_back();
    }
    const size_t colon = note.find(": ");
    const std::string title = colon == std::string::npos ? note : note.substr(colon + 2);
    const size_t start = title.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : title.substr(start);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int LEVELS = sk::LEVEL_COUNT;
    const bool asPack = argc > 1 && std::strcmp(argv[1], "--pack") == 0;
    const int first = asPack ? 2 : 1;
    if (argc != first + LEVELS + 1) {
        std::fprintf(stderr, "usage: mklevels [--pack] OUTPUT LEVEL00 .. LEVEL39\n");
        return 2;
    }
    sk::LevelPack pack;
    pack.name = "Skurrow";
    pack.author = "The Skurrow team";
    pack.description = "The forty mazes the game ships with.";
    pack.mazes.resize(LEVELS);
    int failures = 0;
    for (int level = 0; level < LEVELS; ++level) {
        const char* path = argv[first + 1 + level];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", path);
            ++failures;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        sk::PackMaze& maze = pack.mazes[static_cast<size_t>(level)];
        maze.title = titleOf(text.str());
        std::string problem = sk::parseMaze(text.str(), maze.cells.data());
        if (problem.empty()) {
            problem = sk::checkMaze(maze.cells.data()).problem();
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
            ++failures;
        }
    }
    if (failures > 0) {
        return 1;
    }
    std::ofstream out(argv[first], std::ios::binary | std::ios::trunc);
    if (asPack) {
        out << sk::writeLevelPack(pack);
    } else {
        sk::LevelLibrary library;
        sk::fillLibraryFromPack(pack, library);
        out.write(reinterpret_cast<const char*>(library.bytes), sk::LIBRARY_BYTES);
    }
    return out ? 0 : 1;
}
