// What a windowed run may do besides letting the player play: record the
// game as a replay, let the computer player play it, and show demos on the
// title screen while nobody is at the keyboard.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/replay.h"
#include "shell/paths.h"
#include "shell/window.h"

namespace sk {

// A recorder that writes each line to a file as it is made, so that a run
// that ends badly still leaves the game up to that point. A file that cannot
// be written is reported once; the game goes on unrecorded.
class FileRecorder final : public ReplayRecorder {
public:
    FileRecorder(std::string path, Services& services);
    ~FileRecorder() override;
    FileRecorder(const FileRecorder&) = delete;
    FileRecorder& operator=(const FileRecorder&) = delete;

    bool failed() const { return failed_; }

protected:
    void write(std::string_view text) override;

private:
    void fail();

    std::string path_;
    Services& services_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

struct WindowExtras {
    std::string recordPath;      // empty: no recording
    std::string programVersion;  // written in the replay's header
    bool autoplay = false;       // the computer player plays every game started
    bool census = false;         // a census line per tick on standard output
    bool attract = true;         // demos on the title screen after a while
    bool replay = false;         // show the game of `replayLines`
    std::vector<ScriptLine> replayLines;
    std::string replayLevels;  // the replay header's pack ID; empty for the shipped mazes
};

// Prints the census line of every tick that runs, as headless runs do, so
// that a game in the window can be held against its replay.
class CensusPrinter final : public GameObserver {
public:
    void tickRan(const Game& game) override;
};

// The header a recording of this window starts with.
ReplayHeader recordingHeader(const Game& game, uint32_t seed, int32_t tickMs, const std::string& programVersion);

// runWindow with the extras: returns the exit code as runWindow does.
int runWindowWith(const WindowOptions& options, const WindowExtras& extras);

}  // namespace sk
