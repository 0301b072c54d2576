// The cost of a tick in the page, on the heavy state the desktop's
// benchmarks use (bench/heavy_state.h), so the two can be set side by side
// in one run. The page asks for it with ?bench=N.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/heavy_state.h"
#include "web/webdata.h"

extern "C" EMSCRIPTEN_KEEPALIVE double skBenchTicks(int32_t ticks) {
    const sk::web::PackEntry* levels = sk::web::findEntry(sk::web::packEntries(), sk::LEVEL_FILE);
    if (levels == nullptr || ticks < 1) {
        return -1.0;
    }
    ::mkdir("/bench", 0755);
    ::mkdir("/bin", 0755);
    {
        std::ofstream out(std::string("/bin/") + sk::LEVEL_FILE, std::ios::binary);
        out.write(reinterpret_cast<const char*>(levels->bytes), static_cast<std::streamsize>(levels->size));
    }
    static sk::bench::HeavyGame heavy;
    // One tick unmeasured, as a benchmark's warm-up.
    heavy.restore();
    sk::gameTick(*heavy.game);
    const double start = emscripten_get_now();
    for (int32_t i = 0; i < ticks; ++i) {
        heavy.restore();
        sk::gameTick(*heavy.game);
    }
    return (emscripten_get_now() - start) / ticks;
}
