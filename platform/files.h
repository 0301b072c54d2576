// Reading and saving the game's small files: the one place where the game
// flow meets the platform's file system. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace sk {

// Reads up to `capacity` bytes from the start of a file: the count read, or
// -1 when the file cannot be opened. A read error ends the read where it is.
int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity);

// Replaces a file whole or not at all: the bytes go to a temporary file that
// takes the file's place only once they are all written.
bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size);

// Removes what a save cut short (the program killed, the machine off) may
// have left beside `path`: regular files named like it plus a dot and six
// letters or digits, the temporary files a save writes before its rename.
// Links and folders of such names are left alone. Returns how many went.
int32_t removeInterruptedSaves(const std::string& path);

// What a path names.
enum class PathKind { Missing, File, Other };
PathKind pathKind(const std::string& path);

// Moves a file the game cannot use out of its way, whole: renamed to the
// path plus ".damaged" (or ".damaged-2" and on, never over another file).
// Returns the new path, or an empty one when it stays where it is.
std::string setFileAside(const std::string& path);

// Removes a regular file; false when none was there or it could not go.
bool removeFile(const std::string& path);

}  // namespace sk
