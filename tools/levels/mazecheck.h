// Checks that a compiled maze is fit to play: 32 x 32 cells of Floor, Wall or
// Tunnel, a Wall ring, and every open cell reachable from every other.
#pragma once

#include <cstdint>
#include <string>

namespace sk::tools {

// Returns an empty string for a good maze, otherwise what is wrong with it.
std::string checkMaze(const uint8_t* cells);

// Parses the readable source of one maze ('#' wall, '.' floor, '=' tunnel;
// lines starting with ';' are notes) into 1024 cell bytes. Returns an empty
// string on success, otherwise "line N: problem".
std::string parseMaze(const std::string& text, uint8_t* cells);

}  // namespace sk::tools
