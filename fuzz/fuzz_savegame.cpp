// A saved game: any bytes may lie where skurrow.sav is kept. A save that is
// refused must leave the game as it was; one that is taken must restore a
// game that plays on and draws without a sanitizer report, and whose bytes
// read back the same.
//
// Input: a mode byte, then the bytes. An odd mode reads them as the whole
// file; an even one takes them as the save's body and gives it a right
// header and checksum, so that the fuzzer reaches the records themselves.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/memory_files.h"
#include "game/game.h"
#include "game/headless_run.h"
#include "game/picture.h"
#include "game/savegame.h"

namespace {

constexpr int32_t CLIENT_WIDTH = 240;
constexpr int32_t CLIENT_HEIGHT = 320;
constexpr int32_t TICKS_PLAYED = 40;

void putU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static sk::RunServices services(1, sk::RunOutput{});
    static sk::Game* game = [] {
        auto* made = new sk::Game;
        sk::initGame(*made, services, "/fuzz/");
        made->world.state.viewWidth = CLIENT_WIDTH;
        made->world.state.viewHeight = CLIENT_HEIGHT;
        sk::createSurfaces(made->drawing, CLIENT_WIDTH);
        made->client = sk::makeSurface(CLIENT_WIDTH, CLIENT_HEIGHT);
        return made;
    }();
    std::vector<uint8_t> file;
    if ((data[0] & 1U) != 0) {
        file.assign(data + 1, data + size);
    } else {
        file.assign(sk::SAVE_MAGIC, sk::SAVE_MAGIC + sizeof sk::SAVE_MAGIC);
        putU32(file, sk::SAVE_VERSION);
        putU32(file, static_cast<uint32_t>(size - 1));
        putU32(file, sk::saveChecksum(data + 1, size - 1));
        file.insert(file.end(), data + 1, data + size);
    }

    sk::initGame(*game, services, "/fuzz/");
    game->world.state.viewWidth = CLIENT_WIDTH;
    game->world.state.viewHeight = CLIENT_HEIGHT;
    const std::vector<uint8_t> before = sk::saveGameBytes(*game);
    sk::SavedRun run;
    if (!sk::restoreGame(*game, file.data(), file.size(), &run).empty()) {
        if (sk::saveGameBytes(*game) != before) {
            std::abort();  // a refused save changed the game
        }
        return 0;
    }
    // Saved back, it is read the same again (a name entry whose table entry
    // is gone is the one thing a restore changes, so the file itself may
    // differ once).
    const std::vector<uint8_t> again = sk::saveGameBytes(*game, run);
    if (!sk::restoreGame(*game, again.data(), again.size(), &run).empty() || sk::saveGameBytes(*game, run) != again) {
        std::abort();
    }
    sk::composeClient(*game);
    for (int32_t tick = 0; tick < TICKS_PLAYED; ++tick) {
        sk::settleRun(*game, services);
        services.advanceClock(sk::TICK_MS);
        if (sk::gameTick(*game).ran) {
            sk::composeClient(*game);
        }
    }
    return 0;
}
