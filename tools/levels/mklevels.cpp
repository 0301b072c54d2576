// Compiles the forty readable maze sources into the level library, refusing
// any maze that is not fit to play.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/levels/mazecheck.h"

int main(int argc, char** argv) {
    constexpr int LEVELS = 40;
    if (argc != LEVELS + 2) {
        std::fprintf(stderr, "usage: mklevels OUTPUT.lvl LEVEL00 .. LEVEL39\n");
        return 2;
    }
    std::vector<uint8_t> library(LEVELS * 1024);
    int failures = 0;
    for (int level = 0; level < LEVELS; ++level) {
        const char* path = argv[level + 2];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", path);
            ++failures;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        uint8_t* cells = library.data() + level * 1024;
        std::string problem = sk::tools::parseMaze(text.str(), cells);
        if (problem.empty()) {
            problem = sk::tools::checkMaze(cells);
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
            ++failures;
        }
    }
    if (failures > 0) {
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));
    return out ? 0 : 1;
}
