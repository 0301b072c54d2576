// The editor's pack file: opened for editing (a blank pack when there is
// none yet) and saved whole, never over the game's own files.
#pragma once

#include <string>
#include <vector>

#include "world/levelpack.h"

namespace sk {

// Reads the pack at `path` into `pack`; a path where nothing is yet gives a
// blank pack to start from. Returns an empty string, or the problem with
// the file, its maze and line named.
std::string openPackForEditing(const std::string& path, LevelPack& pack);

// Whether `path` lies in one of `folders` (each the game's own: its data,
// its table, its options), however either is written.
bool inProtectedFolder(const std::string& path, const std::vector<std::string>& folders);

// Writes the pack to `path` whole or not at all. Returns an empty string,
// or why it was not saved: a path in one of the protected folders, one that
// is no regular file, or one that cannot be written.
std::string savePackFile(const LevelPack& pack, const std::string& path,
                         const std::vector<std::string>& protectedFolders);

}  // namespace sk
