// Stands in for platform/files_posix.cpp: defining every file function the
// game calls here keeps the linker from taking that object from the platform library.
#include "fuzz/memory_files.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace sk {

namespace fuzz {

std::map<std::string, std::vector<uint8_t>>& memoryFiles() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

}  // namespace fuzz

int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    const auto found = fuzz::memoryFiles().find(path);
    if (found == fuzz::memoryFiles().end()) {
        return -1;
    }
    const int64_t count = std::min(capacity, static_cast<int64_t>(found->second.size()));
    if (count > 0) {
        std::memcpy(buffer, found->second.data(), static_cast<size_t>(count));
    }
    return count;
}

// The levels and packs too come from memory: a target that wants them puts
// their bytes there.
int64_t readDataFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    return readFileStart(path, buffer, capacity);
}

bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size) {
    fuzz::memoryFiles()[path].assign(bytes, bytes + size);
    return true;
}

// A save in memory is whole at once: nothing is ever left to remove.
int32_t removeInterruptedSaves(const std::string&) {
    return 0;
}

PathKind pathKind(const std::string& path) {
    return fuzz::memoryFiles().count(path) != 0 ? PathKind::File : PathKind::Missing;
}

std::string setFileAside(const std::string& path) {
    auto& files = fuzz::memoryFiles();
    const auto found = files.find(path);
    if (found == files.end()) {
        return {};
    }
    const std::string aside = path + ".damaged";
    files[aside] = found->second;
    files.erase(path);
    return aside;
}

bool removeFile(const std::string& path) {
    return fuzz::memoryFiles().erase(path) != 0;
}

}  // namespace sk
