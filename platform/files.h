// Reading and saving the game's small files: the one place where the game
// flow meets the platform's file system. Paths are the bytes the system
// names files with, handed on as they are: on the desktop nothing decodes
// them, so a name that is no UTF-8 works as well as any.
#pragma once

#include <cstdint>
#include <string>

namespace sk {

// Reads up to `capacity` bytes from the start of a regular file: the count
// read, or -1 when there is none to open. A read error ends the read where
// it is. Nothing else is opened, and opening never waits.
int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity);

// Reads up to `capacity` bytes from the start of one of the files the game
// reads for its levels (level.lvl, a level pack) as readFileStart does. The
// page keeps those among the files it unpacks at start, apart from the
// player's own.
int64_t readDataFileStart(const std::string& path, uint8_t* buffer, int64_t capacity);

// A whole regular file of at most `limit` bytes, as readFileStart reads it.
enum class ReadOutcome { Read, Missing, NotRegular, Unreadable, TooLong };
ReadOutcome readWholeFile(const std::string& path, int64_t limit, std::string& bytes);

// A file opened for reading by openRegularFile, closed with it.
class OpenedFile {
public:
    explicit OpenedFile(int fd) : fd_(fd) {}
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept : fd_(other.release()) {}
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    OpenedFile& operator=(OpenedFile&&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int release();  // the descriptor, no longer closed here

private:
    int fd_;
};

// Opens a file for reading once it is known to be a regular file, without
// waiting, and makes sure of it again once open; not open otherwise.
OpenedFile openRegularFile(const std::string& path);

// Replaces a file whole or not at all: the bytes go to a temporary file
// beside it (the file's name, SAVING_MARK and six letters or digits) that
// takes the file's place only once they are all written. Only a regular
// file, a link to one or a free name is written.
bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size);

// What marks a temporary file of writeFileWhole, after the file's own name.
constexpr const char* SAVING_MARK = ".skurrow-saving-";

// Whether `name` is the name of a temporary file that a save of the file
// named `fileName` (no folder) writes.
bool isInterruptedSaveName(const std::string& fileName, const std::string& name);

// Removes what a save cut short (the program killed, the machine off) may
// have left beside `path`: the regular files named as writeFileWhole names
// its temporary files, and nothing else. Returns how many went.
int32_t removeInterruptedSaves(const std::string& path);

// What a path names, following links.
enum class PathKind { Missing, File, Other };
PathKind pathKind(const std::string& path);

// Moves a file the game cannot use out of its way, whole: renamed to the
// path plus ".damaged" (or ".damaged-2" and on, never over another file).
// Returns the new path, or an empty one when it stays where it is.
std::string setFileAside(const std::string& path);

// Removes a regular file; false when none was there or it could not go.
bool removeFile(const std::string& path);

}  // namespace sk
