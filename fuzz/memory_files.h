// The game's small files kept in memory for the fuzz targets: a target that
// links memory_files.cpp reads and saves through this map instead of the
// disk, so that a save in every run costs no file system work and leaves
// nothing behind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sk::fuzz {

std::map<std::string, std::vector<uint8_t>>& memoryFiles();

}  // namespace sk::fuzz
