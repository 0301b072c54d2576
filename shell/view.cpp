#include "shell/view.h"

#include <algorithm>
#include <sstream>

#include "platform/files.h"

namespace sk {

namespace {

// A settings file is two short lines; anything longer is not ours.
constexpr int64_t LARGEST_SETTINGS_FILE = 4096;

}  // namespace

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
        std::istringstream words(line);
        std::string key;
        std::string value;
        if (!(words >> key >> value)) {
            continue;
        }
        if (key == "scale") {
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

std::string formatViewSettings(const ViewSettings& settings) {
    return "scale " + std::to_string(settings.scale) + "\nfullscreen " + (settings.fullScreen ? "1" : "0") + "\n" +
           (settings.fill ? "" : "fill 0\n");
}

ViewSettings readViewSettings(const std::string& path) {
    // Only a regular file, opened without waiting: a FIFO of this name
    // would otherwise hold the start before any window shows.
    removeInterruptedSaves(path);
    std::string text(LARGEST_SETTINGS_FILE, '\0');
    const int64_t got = readFileStart(path, reinterpret_cast<uint8_t*>(text.data()), LARGEST_SETTINGS_FILE);
    if (got < 0) {
        return ViewSettings{};
    }
    text.resize(static_cast<size_t>(got));
    return parseViewSettings(text);
}

bool writeViewSettings(const std::string& path, const ViewSettings& settings) {
    // Written whole or not at all: a crash half-way leaves the last settings.
    const std::string text = formatViewSettings(settings);
    return writeFileWhole(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
}

}  // namespace sk
