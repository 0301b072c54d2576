// Scripts and replays: any text may be given with --script or --replay. A
// script parsed is in event order, and every line written back out as a
// replay writes it reads back as the same input.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/script.h"

namespace {

bool sameLine(const sk::ScriptLine& a, const sk::ScriptLine& b) {
    return a.event == b.event && a.action == b.action && a.a == b.a && a.b == b.b && a.nameLength == b.nameLength &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const sk::ParsedScript parsed = sk::parseScriptText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty()) {
        if (parsed.errorLine < 1 || parsed.error.rfind("line ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    int64_t previous = 0;
    for (const sk::ScriptLine& line : parsed.lines) {
        if (line.event < previous) {
            std::abort();
        }
        previous = line.event;
        (void)sk::inputOf(line);
        const sk::ParsedScript again = sk::parseScriptText(sk::formatScriptLine(line));
        if (!again.error.empty() || again.lines.size() != 1 || !sameLine(again.lines[0], line)) {
            std::abort();
        }
    }
    return 0;
}
