#include "shell/wavecheck.h"

#include <cstring>
#include <utility>

namespace sk {

namespace {

constexpr size_t RIFF_HEADER_BYTES = 12;  // "RIFF", size, "WAVE"
constexpr size_t CHUNK_HEADER_BYTES = 8;  // id, size
constexpr size_t PCM_FORMAT_BYTES = 16;
constexpr uint16_t PCM_FORMAT = 1;

uint16_t u16At(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t u32At(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

bool tagIs(const uint8_t* at, const char* tag) {
    return std::memcmp(at, tag, 4) == 0;
}

// A chunk's id for a message: garbage is shown as '?', not sent to a terminal.
std::string idOf(const uint8_t* at) {
    std::string id(4, '?');
    for (size_t i = 0; i < 4; ++i) {
        if (at[i] >= 0x20 && at[i] < 0x7F) {
            id[i] = static_cast<char>(at[i]);
        }
    }
    return "'" + id + "'";
}

WaveCheck refused(std::string problem) {
    WaveCheck check;
    check.problem = std::move(problem);
    return check;
}

// The format chunk's body, `size` bytes at `at`: an empty string when it
// describes sound we play.
std::string formatProblem(const uint8_t* at, uint32_t size, WaveCheck& check) {
    if (size < PCM_FORMAT_BYTES) {
        return "the fmt chunk holds " + std::to_string(size) + " bytes, fewer than " + std::to_string(PCM_FORMAT_BYTES);
    }
    const uint16_t format = u16At(at);
    const uint16_t channels = u16At(at + 2);
    const uint32_t rate = u32At(at + 4);
    const uint32_t byteRate = u32At(at + 8);
    const uint16_t blockAlign = u16At(at + 12);
    const uint16_t bits = u16At(at + 14);
    if (format != PCM_FORMAT) {
        return "format " + std::to_string(format) + " is not PCM (1)";
    }
    if (channels != 1 && channels != 2) {
        return std::to_string(channels) + " channels, not 1 or 2";
    }
    if (bits != 8 && bits != 16) {
        return std::to_string(bits) + " bits per sample, not 8 or 16";
    }
    if (rate < static_cast<uint32_t>(WAVE_LOWEST_RATE) || rate > static_cast<uint32_t>(WAVE_HIGHEST_RATE)) {
        return "sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(WAVE_LOWEST_RATE) + ".." +
               std::to_string(WAVE_HIGHEST_RATE);
    }
    const uint32_t frameBytes = channels * bits / 8u;
    if (blockAlign != frameBytes) {
        return "block alignment " + std::to_string(blockAlign) + " is not " + std::to_string(frameBytes) + " for " +
               std::to_string(channels) + " x " + std::to_string(bits) + " bits";
    }
    if (byteRate != rate * frameBytes) {
        return "byte rate " + std::to_string(byteRate) + " is not " + std::to_string(rate * frameBytes) + " for " +
               std::to_string(rate) + " Hz x " + std::to_string(frameBytes) + " bytes";
    }
    check.channels = channels;
    check.sampleRate = static_cast<int32_t>(rate);
    check.bitsPerSample = bits;
    return {};
}

}  // namespace

WaveCheck checkWave(const uint8_t* bytes, size_t size) {
    if (size < RIFF_HEADER_BYTES) {
        return refused("too short for a WAV file (" + std::to_string(size) + " bytes)");
    }
    if (!tagIs(bytes, "RIFF") || !tagIs(bytes + 8, "WAVE")) {
        return refused("not a RIFF WAVE file");
    }
    // The RIFF size is not trusted: writers get it wrong, and the chunks are
    // walked against what the buffer really holds. All sums are done in 64
    // bits so that no chunk size can wrap them.
    WaveCheck check;
    bool formatSeen = false;
    uint64_t at = RIFF_HEADER_BYTES;
    for (int32_t chunk = 0; chunk < WAVE_MOST_CHUNKS; ++chunk) {
        if (at + CHUNK_HEADER_BYTES > size) {
            return refused(formatSeen ? "no data chunk" : "no fmt chunk");
        }
        const uint8_t* header = bytes + at;
        const uint32_t chunkBytes = u32At(header + 4);
        const uint64_t body = at + CHUNK_HEADER_BYTES;
        const uint64_t left = size - body;
        if (tagIs(header, "data")) {
            // The reader of the samples expects the format first.
            if (!formatSeen) {
                return refused("the data chunk comes before the fmt chunk");
            }
            if (chunkBytes > left) {
                return refused("the data chunk claims " + std::to_string(chunkBytes) + " bytes but the file holds " +
                               std::to_string(left));
            }
            if (chunkBytes == 0) {
                return refused("the data chunk holds no samples");
            }
            // Whatever follows the samples is never read.
            check.playable = true;
            check.dataOffset = static_cast<size_t>(body);
            check.dataBytes = chunkBytes;
            return check;
        }
        if (chunkBytes > left) {
            return refused("chunk " + idOf(header) + " claims " + std::to_string(chunkBytes) +
                           " bytes but the file holds " + std::to_string(left));
        }
        if (tagIs(header, "fmt ") && !formatSeen) {
            std::string problem = formatProblem(bytes + body, chunkBytes, check);
            if (!problem.empty()) {
                return refused(std::move(problem));
            }
            formatSeen = true;
        }
        // A chunk of an odd size is followed by one byte of padding.
        at = body + chunkBytes + (chunkBytes & 1u);
    }
    return refused("more than " + std::to_string(WAVE_MOST_CHUNKS) + " chunks before the samples");
}

}  // namespace sk
