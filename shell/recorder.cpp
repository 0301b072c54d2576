/*
 * Runs the game window with its extras and writes the recording as the game goes. runWindowWith
 * starts the window, checks that a replay fits the mazes, and attaches the recorder, then whoever
 * plays, then the census, before it enters Qt's event loop. The recorder's text reaches the file
 * through FileRecorder::write, which drops everything once the file has failed. After the loop the
 * helpers are detached while the window and game they refer to still exist.
 */
#include "shell/recorder.h"

#include <QApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/census_line.h"
#include "game/levelpacks.h"
#include "game/savefile.h"
#include "game/scores.h"
#include "player/player.h"
#include "render/resources.h"
#include "shell/attract.h"
#include "shell/replayer.h"
#include "shell/view.h"
#include "world/levels.h"
#include "world/sound.h"

namespace sk {

FileRecorder::FileRecorder(std::string path, Services& services) : path_(std::move(path)), services_(services) {
    // Opened without waiting, and used only once it is known to be a
    // regular file: a FIFO put there since would otherwise hold the window.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat info {};
    // The file is emptied here and not by the open, so nothing is cut before fstat has shown a
    // regular file. The "w" of fdopen does not truncate by itself.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0) {
        file_ = ::fdopen(fd, "w");
    }
    if (file_ == nullptr) {
        // A descriptor that did not become a stream still belongs to this constructor, which has
        // to close it.
        if (fd >= 0) {
            ::close(fd);
        }
        fail();
    }
}

FileRecorder::~FileRecorder() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileRecorder::write(std::string_view text) {
    if (file_ == nullptr) {
        return;
    }
    // Flushing each piece hands it to the system at once, so it outlives a crash of the program. A
    // full disk may show up only in the flush, hence both checks.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        std::fclose(file_);
        // Cleared before fail(), whose message box can let events run: a write arriving meanwhile
        // must find no file, and the destructor must not close it twice.
        file_ = nullptr;
        fail();
    }
}

void FileRecorder::fail() {
    if (failed_) {
        return;
    }
    // Set before the box opens, so a further failure while it is on show does not open a second
    // one.
    failed_ = true;
    const std::string text = "Couldn't write the recording to " + path_ + ". The game goes on unrecorded.";
    services_.messageBox(text.c_str(), "Skurrow!", MessageButtons::Ok, MessageIcon::Exclamation);
}

void CensusPrinter::tickRan(const Game& game) {
    const World& world = game.world;
    const Census census = takeCensus(world.rats);
    int32_t objects = 0;
    for (const ObjectRecord& object : world.objects.objects) {
        objects += object.kind != FREE_SLOT ? 1 : 0;
    }
    const CensusLine line = tickCensusLine(world.counters.frameCount, world.state.levelIndex, census, world.state.score,
                                           objects);
    std::fputs(line.text, stdout);
    // Flushed per tick, so a reader at the other end of a pipe gets the line without waiting for a
    // full buffer.
    std::fflush(stdout);
}

ReplayHeader recordingHeader(const Game& game, uint32_t seed, int32_t tickMs, const std::string& programVersion) {
    ReplayHeader header;
    header.replay = true;
    header.format = REPLAY_FORMAT;
    header.hasSeed = true;
    header.seed = seed;
    header.tickMs = tickMs;
    header.program = programVersion;
    header.levels = game.levelsId;
    header.hasClient = true;
    // The view size is the one the game has now, so the header must be made after the window has
    // started.
    header.clientWidth = game.world.state.viewWidth;
    header.clientHeight = game.world.state.viewHeight;
    header.commandBarHeight = game.commandBarHeight;
    return header;
}

// Returns 1 when the window cannot start, 2 when the replay does not fit the mazes, and otherwise
// the event loop's code.
int runWindowWith(const WindowOptions& options, const WindowExtras& extras) {
    WindowedGame run;
    if (!startWindowedGame(run, options)) {
        return 1;
    }
    Game& game = *run.game;
    if (extras.replay) {
        ReplayHeader recorded;
        recorded.levels = extras.replayLevels;
        const std::string problem = replayMazesProblem(game, recorded);
        if (!problem.empty()) {
            const std::string text = "This replay " + problem + ".";
            run.services->messageBox(text.c_str(), "Replay", MessageButtons::Ok, MessageIcon::Exclamation);
            std::fprintf(stderr, "skurrow: the replay %s\n", problem.c_str());
            return 2;
        }
    }
    std::unique_ptr<FileRecorder> recorder;
    if (!extras.recordPath.empty()) {
        recorder = std::make_unique<FileRecorder>(extras.recordPath, *run.services);
        // The header goes in before the recorder starts observing, so that it comes ahead of
        // anything the game does.
        recorder->begin(recordingHeader(game, options.seed, options.tickMs, extras.programVersion));
        addObserver(game, recorder.get());
    }
    // In this order: the recorder hears what the players below it do, and
    // the census is printed once they have all acted.
    ComputerPlayer player;
    CensusPrinter census;
    std::unique_ptr<AttractMode> attract;
    std::unique_ptr<WindowReplay> replay;
    // One of these at most drives the game: a replay wins over autoplay, and autoplay over the
    // demos.
    if (extras.replay) {
        replay = std::make_unique<WindowReplay>(*run.window, game, extras.replayLines, options.tickMs);
    } else if (extras.autoplay) {
        addObserver(game, &player);
    } else if (extras.attract && extras.recordPath.empty()) {
        // A recording holds only what the player did: no demos in it.
        attract = std::make_unique<AttractMode>(*run.window, game, ATTRACT_IDLE_MS);
    }
    if (extras.census) {
        addObserver(game, &census);
    }
    run.window->startReadingPads();
    const int code = QApplication::exec();
    // The player and the census are locals of this function, so the game must let go of them
    // before it returns. The recorder goes last and is finished while its file is still open.
    removeObserver(game, &census);
    attract.reset();
    replay.reset();
    removeObserver(game, &player);
    if (recorder) {
        recorder->finish();
        removeObserver(game, recorder.get());
    }
    return code;
}

}  // namespace sk
