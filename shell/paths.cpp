#include "shell/paths.h"

#include <QCoreApplication>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/savefile.h"
#include "game/scores.h"
#include "platform/files.h"
#include "render/resources.h"
#include "shell/view.h"
#include "world/levels.h"
#include "world/sound.h"

namespace sk {

namespace {

constexpr const char* APP_FOLDER = "skurrow/";

std::string withSeparator(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool holdsLevels(const std::string& folder) {
    return pathKind(folder + LEVEL_FILE) == PathKind::File;
}

// A folder the game may keep the player's files in: it exists and can be
// written, so a save there is not refused by the folder itself.
bool writableFolder(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), W_OK) == 0;
}

// The program's folder as the system names it: read from the link the
// kernel keeps, since the path Qt gives has been decoded to text.
std::string programFolder() {
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
    std::string path;
    if (length > 0) {
        path.assign(target.data(), static_cast<size_t>(length));
        path.erase(path.rfind('/') + 1);
    } else {
        path = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    }
    return withSeparator(path);
}

// The folder above `folder` (which ends with a separator), by its name.
std::string parentOf(const std::string& folder) {
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? std::string("./") : trimmed.substr(0, slash + 1);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) {
        return withSeparator(home);
    }
    const passwd* entry = ::getpwuid(::getuid());
    return withSeparator(entry != nullptr && isAbsolute(entry->pw_dir) ? entry->pw_dir : "/");
}

// The XDG data folders to look for the data in, the data home first.
std::vector<std::string> xdgDataFolders(const std::string& dataHome) {
    std::vector<std::string> folders{dataHome};
    const char* list = std::getenv("XDG_DATA_DIRS");
    const std::string dirs = list != nullptr && list[0] != '\0' ? list : "/usr/local/share/:/usr/share/";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string entry = dirs.substr(start, end - start);
        if (isAbsolute(entry.c_str())) {
            folders.push_back(withSeparator(entry));
        }
        start = end + 1;
    }
    return folders;
}

// The name a path has once its folder's links are followed: the same for
// every way of naming one file, whether it exists or not. Empty when its
// folder does not exist.
std::string resolvedName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr) {
        return {};
    }
    return std::string(resolved) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// skurrow-ID.dat or skurrow-ID.sav, ID the 16 hex digits of a pack's mazes.
bool isPackFileName(const std::string& name) {
    constexpr size_t ID_DIGITS = 16;
    const std::string prefix = "skurrow-";
    return name.size() == prefix.size() + ID_DIGITS + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + ID_DIGITS &&
           (name.compare(prefix.size() + ID_DIGITS, 4, ".dat") == 0 ||
            name.compare(prefix.size() + ID_DIGITS, 4, ".sav") == 0);
}

}  // namespace

std::string xdgBaseFolder(const char* value, const std::string& home, const char* fallback) {
    return isAbsolute(value) ? withSeparator(value) : withSeparator(home + fallback);
}

GamePaths findGamePaths(const std::string& dataDirOption) {
    if (!dataDirOption.empty()) {
        // As it always was: everything is read and written there.
        const std::string dir = withSeparator(dataDirOption);
        return GamePaths{dir, dir, dir, "given by --data-dir"};
    }
    const std::string own = programFolder();
    const std::string home = homeFolder();
    const std::string dataHome = xdgBaseFolder(std::getenv("XDG_DATA_HOME"), home, ".local/share");
    const std::string configHome = xdgBaseFolder(std::getenv("XDG_CONFIG_HOME"), home, ".config");
    const std::string tableHome = dataHome + APP_FOLDER;
    const std::string optionsHome = configHome + APP_FOLDER;
    if (holdsLevels(own)) {
        if (writableFolder(own)) {
            return GamePaths{own, own, own, "the program's own folder (portable: everything stays there)"};
        }
        return GamePaths{own, tableHome, optionsHome,
                         "the program's own folder (read-only: the player's files go to the XDG folders)"};
    }
    const std::string installed = parentOf(own) + "share/" + APP_FOLDER;
    if (holdsLevels(installed)) {
        return GamePaths{installed, tableHome, optionsHome, "../share/skurrow beside the program"};
    }
    for (const std::string& folder : xdgDataFolders(dataHome)) {
        if (holdsLevels(folder + APP_FOLDER)) {
            return GamePaths{folder + APP_FOLDER, tableHome, optionsHome, "the XDG data folders"};
        }
    }
    // Nowhere: the program's own folder, where the missing library is then
    // reported as it always was.
    return GamePaths{own, tableHome, optionsHome, "not found: no level.lvl in any of the folders"};
}

bool makePlayerFolders(const GamePaths& paths) {
    bool made = true;
    for (const std::string& folder : {paths.scores, paths.options}) {
        // Each folder on the way, as the XDG rules make them: for the player
        // alone.
        for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
            const std::string step = folder.substr(0, slash);
            if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
                made = false;
                break;
            }
        }
        struct stat info {};
        made = made && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return made;
}

std::string describePaths(const GamePaths& paths) {
    return "data:    " + paths.data + "  (" + paths.why + ")\n" + "scores:  " + paths.scores + "skurrow.dat\n" +
           "options: " + paths.options + "skurrow.opt\n" + "saved:   " + paths.scores + "skurrow.sav\n";
}

std::string ownFileProblem(const std::string& path, const GamePaths& paths) {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    struct stat link {};
    if ((exists && !S_ISREG(target.st_mode)) || (!exists && ::lstat(path.c_str(), &link) == 0)) {
        return "is not a regular file";
    }
    std::vector<std::string> own;
    for (const std::string& folder : {paths.data, paths.scores, paths.options}) {
        for (const char* name : {LEVEL_FILE, HIGH_SCORE_FILE, OPTIONS_FILE, SAVE_FILE, VIEW_SETTINGS_FILE}) {
            own.push_back(folder + name);
        }
        for (int32_t set = 1; set <= TILESET_COUNT; ++set) {
            own.push_back(folder + "level" + std::to_string(set) + ".bmp");
        }
        for (const char* sound : SOUND_FILES) {
            own.push_back(folder + sound);
        }
    }
    // The tables and saved games of level packs, named from their mazes.
    std::error_code error;
    for (const std::string& folder : {paths.scores, paths.options}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (isPackFileName(entry.path().filename().string())) {
                own.push_back(entry.path().string());
            }
        }
    }
    const std::string name = resolvedName(path);
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos && isPackFileName(name.substr(slash + 1))) {
        for (const std::string& folder : {paths.scores, paths.options}) {
            if (resolvedName(folder + name.substr(slash + 1)) == name) {
                return "is one of the game's own files";
            }
        }
    }
    for (const std::string& file : own) {
        struct stat info {};
        const bool same = exists ? ::stat(file.c_str(), &info) == 0 && sameFile(info, target)
                                 : !name.empty() && resolvedName(file) == name;
        if (same) {
            return "is one of the game's own files";
        }
    }
    return {};
}

}  // namespace sk
