// Reading the mazes' files: level.lvl and level packs. Like every file the
// game reads, each is opened only once it is known to be a regular file and
// without waiting, so a pipe or a device put in a file's place is refused
// instead of hanging the start, and a file swapped for one between a look
// and the open is caught by the open itself.
#pragma once

#include <string>

#include "world/levelpack.h"
#include "world/world.h"

namespace sk {

// Reads level.lvl from the program directory (which ends with a separator).
// A file that is missing, not a regular file or shorter than the library is
// refused with the "Couldn't open level.lvl" message box; a longer one is
// read up to the library's size.
bool loadLevelLibrary(World& world, const std::string& programDirectory);

// Reads level.lvl from the program directory without a word to the player:
// false when it is missing, short or unplayable (`library` then holds what
// was read, as takeLevelLibrary leaves it).
bool readShippedLibrary(const std::string& programDirectory, LevelLibrary& library);

// Reads a pack file, at most PACK_MOST_BYTES of it. Problems as
// readLevelPack, or "cannot be read".
PackProblem readLevelPackFile(const std::string& path, LevelPack& pack);

}  // namespace sk
