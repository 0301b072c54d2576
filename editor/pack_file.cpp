/*
 * Moves a LevelPack between memory and disk, with trouble returned as text to show the user.
 * Saving first tries its refusals in order, and only a path that passes them all has the pack
 * turned into text and written.
 */
#include "editor/pack_file.h"

#include <filesystem>
#include <system_error>

#include "editor/maze_editor.h"
#include "game/level_files.h"
#include "platform/files.h"

namespace sk {

namespace {

namespace fs = std::filesystem;

// The folder as the system resolves it, links and ".." followed, so that
// two spellings of one folder compare equal.
fs::path resolvedFolder(const fs::path& folder) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(folder, error), error);
    // A folder that cannot be resolved is compared by its spelling alone, with no links followed.
    return error ? fs::path(folder).lexically_normal() : resolved;
}

}  // namespace

std::string openPackForEditing(const std::string& path, LevelPack& pack) {
    // Only a missing file gives a blank pack; one that is there but unreadable as a pack is
    // reported instead.
    if (pathKind(path) == PathKind::Missing) {
        pack = blankPack();
        return {};
    }
    const PackProblem problem = readLevelPackFile(path, pack);
    return problem.ok() ? std::string() : problem.message(path);
}

bool inProtectedFolder(const std::string& path, const std::vector<std::string>& folders) {
    // A bare file name has an empty parent, which means the current folder, so "a.txt" is compared
    // as ".".
    const fs::path parent = resolvedFolder(fs::path(path).parent_path().empty() ? fs::path(".")
                                                                                : fs::path(path).parent_path());
    for (const std::string& folder : folders) {
        if (!folder.empty() && resolvedFolder(folder) == parent) {
            return true;
        }
    }
    return false;
}

std::string savePackFile(const LevelPack& pack, const std::string& path,
                         const std::vector<std::string>& protectedFolders) {
    if (path.empty()) {
        return "no file named";
    }
    if (inProtectedFolder(path, protectedFolders)) {
        return path + ": the game's own folder; save the pack somewhere else";
    }
    // A missing path is not of this kind, so a new file can still be created.
    if (pathKind(path) == PathKind::Other) {
        return path + ": not a regular file";
    }
    const std::string text = writeLevelPack(pack);
    if (!writeFileWhole(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()))) {
        return path + ": cannot be written";
    }
    return {};
}

}  // namespace sk
