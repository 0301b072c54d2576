// The browser keeps the player's files in its local storage, one entry per
// path holding the file's bytes in base64: the same bytes, in the same
// layout, as the desktop keeps on disk. A storage that refuses the write
// (full, or turned off by the player) fails the save as a disk would.
#include "platform/files.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace sk {

namespace {

constexpr const char* STORAGE_PREFIX = "skurrow:";

}  // namespace

int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    if (capacity < 0) {
        return -1;
    }
    // clang-format off
    return EM_ASM_INT({
        var text;
        try {
            text = window.localStorage.getItem(UTF8ToString($0) + UTF8ToString($1));
        } catch (e) {
            return -1;
        }
        if (text === null) {
            return -1;
        }
        var bytes;
        try {
            bytes = atob(text);
        } catch (e) {
            return 0;  // not base64: read as an empty file, which the game refuses
        }
        var count = Math.min(bytes.length, $3);
        for (var i = 0; i < count; ++i) {
            HEAPU8[$2 + i] = bytes.charCodeAt(i);
        }
        return count;
    }, STORAGE_PREFIX, path.c_str(), buffer, static_cast<int32_t>(capacity > 0x7fffffff ? 0x7fffffff : capacity));
    // clang-format on
}

int64_t readDataFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    // The page's data files lie in its in-memory file system, which holds
    // nothing but regular files and folders.
    std::error_code error;
    if (capacity < 0 || !std::filesystem::is_regular_file(path, error)) {
        return -1;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return -1;
    }
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(capacity));
    return static_cast<int64_t>(file.gcount());
}

bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size) {
    if (size < 0 || size > 0x7fffffff) {
        return false;
    }
    // One setItem replaces the entry whole or leaves it as it was.
    // clang-format off
    return EM_ASM_INT({
        var text = "";
        for (var i = 0; i < $3; ++i) {
            text += String.fromCharCode(HEAPU8[$2 + i]);
        }
        try {
            window.localStorage.setItem(UTF8ToString($0) + UTF8ToString($1), btoa(text));
            return 1;
        } catch (e) {
            return 0;
        }
    }, STORAGE_PREFIX, path.c_str(), bytes, static_cast<int32_t>(size)) != 0;
    // clang-format on
}

PathKind pathKind(const std::string& path) {
    // clang-format off
    return EM_ASM_INT({
        try {
            return window.localStorage.getItem(UTF8ToString($0) + UTF8ToString($1)) === null ? 0 : 1;
        } catch (e) {
            return 0;
        }
    }, STORAGE_PREFIX, path.c_str()) != 0 ? PathKind::File : PathKind::Missing;
    // clang-format on
}

std::string setFileAside(const std::string& path) {
    for (int32_t n = 1; n < 1000; ++n) {
        const std::string aside = path + (n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        if (pathKind(aside) != PathKind::Missing) {
            continue;
        }
        // clang-format off
        const int moved = EM_ASM_INT({
            try {
                var from = UTF8ToString($0) + UTF8ToString($1);
                var text = window.localStorage.getItem(from);
                if (text === null) {
                    return 0;
                }
                window.localStorage.setItem(UTF8ToString($0) + UTF8ToString($2), text);
                window.localStorage.removeItem(from);
                return 1;
            } catch (e) {
                return 0;
            }
        }, STORAGE_PREFIX, path.c_str(), aside.c_str());
        // clang-format on
        return moved != 0 ? aside : std::string{};
    }
    return {};
}

bool removeFile(const std::string& path) {
    if (pathKind(path) != PathKind::File) {
        return false;
    }
    // clang-format off
    EM_ASM({
        try {
            window.localStorage.removeItem(UTF8ToString($0) + UTF8ToString($1));
        } catch (e) {
        }
    }, STORAGE_PREFIX, path.c_str());
    // clang-format on
    return true;
}

// A save here is one setItem, never a temporary entry renamed into place:
// nothing a cut-short save could leave behind.
int32_t removeInterruptedSaves(const std::string&) {
    return 0;
}

}  // namespace sk
