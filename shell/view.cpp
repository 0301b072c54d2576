/*
 * Chooses the window's starting scale and turns the view settings into a small text file and back.
 * Reading fetches a bounded piece of the file and parses it line by line; a bad line costs only
 * its own setting. Writing formats the settings and replaces the file. Parser, formatter and the
 * recent list share one test of which paths may be kept, so what is written can be read again.
 */
#include "shell/view.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/files.h"

namespace sk {

namespace {

// A settings file is two short lines and a few paths; anything longer is
// not ours.
constexpr int64_t LARGEST_SETTINGS_FILE = 4096 + RECENT_PACKS * (LONGEST_REMEMBERED_PATH + 8);
constexpr const char* RECENT_KEY = "recent ";

}  // namespace

// Asked 0, remembered 3, fitting 2 gives 2; with nothing asked or remembered it is the fitting
// scale. A fitting below 1 counts as 1, which also keeps the clamp's bounds in order.
int32_t startScale(int32_t asked, int32_t remembered, int32_t fitting) {
    const int32_t most = std::max(fitting, 1);
    const int32_t wanted = asked > 0 ? asked : (remembered > 0 ? remembered : most);
    return std::clamp(wanted, 1, most);
}

ViewSettings parseViewSettings(const std::string& text) {
    ViewSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Taken before the line is split into words, since a path may hold spaces.
        if (line.rfind(RECENT_KEY, 0) == 0) {
            std::string path = line.substr(std::strlen(RECENT_KEY));
            // A file with CR LF line ends leaves the CR here, and rememberablePath would refuse
            // the path for it.
            if (!path.empty() && path.back() == '\r') {
                path.pop_back();
            }
            const bool known = std::find(settings.recentPacks.begin(), settings.recentPacks.end(), path) !=
                               settings.recentPacks.end();
            // The first of two equal paths stays, and those past the limit are dropped: the latest
            // come first.
            if (rememberablePath(path) && !known && settings.recentPacks.size() < static_cast<size_t>(RECENT_PACKS)) {
                settings.recentPacks.push_back(path);
            }
            continue;
        }
        std::istringstream words(line);
        std::string key;
        std::string value;
        if (!(words >> key >> value)) {
            continue;
        }
        if (key == "scale") {
            // At most two digits, so std::stoi cannot overflow or throw; "99" gets this far and
            // fails the range below.
            if (value.size() <= 2 &&
                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                const int32_t scale = std::stoi(value);
                if (scale >= 1 && scale <= LARGEST_SCALE) {
                    settings.scale = scale;
                }
            }
        } else if (key == "fullscreen") {
            if (value == "0" || value == "1") {
                settings.fullScreen = value == "1";
            }
        } else if (key == "fill") {
            if (value == "0" || value == "1") {
                settings.fill = value == "1";
            }
        }
    }
    return settings;
}

// An unchosen scale is written as "scale 0", which the parser's range refuses, so it reads back as
// the default 0.
std::string formatViewSettings(const ViewSettings& settings) {
    std::string text = "scale " + std::to_string(settings.scale) + "\nfullscreen " + (settings.fullScreen ? "1" : "0") +
                       "\n" + (settings.fill ? "" : "fill 0\n");
    for (const std::string& path : settings.recentPacks) {
        if (rememberablePath(path)) {
            text += RECENT_KEY + path + "\n";
        }
    }
    return text;
}

bool rememberablePath(const std::string& path) {
    return !path.empty() && path.size() <= LONGEST_REMEMBERED_PATH && path.find_first_of("\r\n") == std::string::npos;
}

std::vector<std::string> withRecentPack(std::vector<std::string> list, const std::string& path) {
    if (!rememberablePath(path)) {
        return list;
    }
    // Erased first, so that reopening a pack moves it to the front and pushes no other out.
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > static_cast<size_t>(RECENT_PACKS)) {
        list.resize(RECENT_PACKS);
    }
    return list;
}

ViewSettings readViewSettings(const std::string& path) {
    // Only a regular file, opened without waiting: a FIFO of this name
    // would otherwise hold the start before any window shows.
    removeInterruptedSaves(path);
    // 4096 + 5 * (1024 + 8) = 9256 bytes at most.
    std::string text(LARGEST_SETTINGS_FILE, '\0');
    const int64_t got = readFileStart(path, reinterpret_cast<uint8_t*>(text.data()), LARGEST_SETTINGS_FILE);
    if (got < 0) {
        return ViewSettings{};
    }
    // Cuts off the unused zero bytes, which would otherwise be parsed as part of the text.
    text.resize(static_cast<size_t>(got));
    return parseViewSettings(text);
}

bool writeViewSettings(const std::string& path, const ViewSettings& settings) {
    // Written whole or not at all: a crash half-way leaves the last settings.
    const std::string text = formatViewSettings(settings);
    return writeFileWhole(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
}

}  // namespace sk
