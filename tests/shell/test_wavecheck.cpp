// The check of a WAV file's bytes before it becomes a sound effect: every
// file is built here, chunk by chunk, and handed over in a buffer of exactly
// its size, so that a read past the end shows under the sanitizers.
#include <gtest/gtest.h>

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/wavecheck.h"
#include "world/sound.h"

namespace sk {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are stored low byte first, so 22050 (0x5622) becomes 0x22, 0x56. Bits above the
// lower 16 are dropped.
void put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

// Copies exactly four characters and no terminator, so a shorter name must be filled up with
// spaces, as "fmt " is.
void putTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// What goes into a fmt chunk. The two optional fields are worked out from the others unless a test
// sets them, which is how a header that contradicts itself is made.
struct Format {
    uint32_t format;
    uint32_t channels;
    uint32_t rate;
    uint32_t bits;
    std::optional<uint32_t> blockAlign;  // channels x bits / 8 unless given
    std::optional<uint32_t> byteRate;    // rate x block alignment unless given
    uint32_t extraBytes;                 // beyond the 16 of PCM, e.g. 2 for cbSize
};

// The defaults give a block alignment of 2 and a byte rate of 44100. The format tag comes last and
// can be changed too, so the tests also build headers that are not PCM with it.
Format pcm(uint32_t channels = 1, uint32_t rate = 22050, uint32_t bits = 16, uint32_t format = 1) {
    return Format{format, channels, rate, bits, std::nullopt, std::nullopt, 0};
}

// Writes the fields in the order the file format fixes: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, then the
// extra ones as zeros.
Bytes fmtBody(const Format& f) {
    const uint32_t align = f.blockAlign.value_or(f.channels * f.bits / 8);
    Bytes body;
    put16(body, f.format);
    put16(body, f.channels);
    put32(body, f.rate);
    // Uses the alignment as written, so a false alignment also changes the byte rate. The product
    // wraps at 32 bits for the highest rate tested, which does no harm there because the rate
    // itself is refused with its own reason.
    put32(body, f.byteRate.value_or(f.rate * align));
    put16(body, align);
    put16(body, f.bits);
    body.resize(body.size() + f.extraBytes, 0);
    return body;
}

// One chunk as it will be written. The id is a bare pointer that is not copied, so it must outlive
// the chunk, as a string literal does.
struct Chunk {
    const char* id;
    Bytes body;
    std::optional<uint32_t> claimed;  // the size written in the header, if not the body's
    bool padded;                      // an odd body followed by its pad byte
};

Chunk chunk(const char* id, Bytes body) {
    return {id, std::move(body), std::nullopt, true};
}

// A chunk whose header claims a size other than its body's.
Chunk claiming(const char* id, Bytes body, uint32_t claimed) {
    return {id, std::move(body), claimed, true};
}

// An odd chunk written without its pad byte.
Chunk unpadded(const char* id, Bytes body) {
    return {id, std::move(body), std::nullopt, false};
}

Chunk fmtChunk(const Format& f = pcm()) {
    return chunk("fmt ", fmtBody(f));
}

// The samples follow a pattern that wraps at a byte (0, 37, 74, up to 222, then 3). A claimed size
// changes only the header, never the number of bytes written.
Chunk dataChunk(uint32_t bytes, std::optional<uint32_t> claimed = std::nullopt) {
    Bytes body(bytes);
    for (uint32_t i = 0; i < bytes; ++i) {
        body[i] = static_cast<uint8_t>(i * 37);
    }
    return {"data", body, claimed, true};
}

// Cuts the body from its end and lets the header state the smaller size, so the chunk is complete
// but too small: with 14 bytes the bits per sample are gone.
Chunk shortFmt(uint32_t size) {
    Bytes body = fmtBody(pcm());
    body.resize(size);
    return chunk("fmt ", body);
}

// Joins the chunks into a file behind a 12-byte header. The defaults make a proper WAV file; other
// tags give files that must be turned away at once.
Bytes riffFile(const std::vector<Chunk>& chunks, const char* riff = "RIFF", const char* form = "WAVE") {
    Bytes out;
    putTag(out, riff);
    put32(out, 0);  // patched below
    putTag(out, form);
    for (const Chunk& chunk : chunks) {
        putTag(out, chunk.id);
        put32(out, chunk.claimed.value_or(static_cast<uint32_t>(chunk.body.size())));
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        // Chunks start at even offsets, so an odd body is followed by one byte that its size does
        // not count.
        if (chunk.padded && chunk.body.size() % 2 == 1) {
            out.push_back(0);
        }
    }
    // The RIFF size leaves out the tag and the size field itself, hence the 8. It can be filled in
    // only now that the whole length is known: a file with 200 bytes of samples is 12 + 24 + 8 +
    // 200 = 244 bytes long and states 236.
    const auto riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    }
    return out;
}

Bytes plainWave(const Format& f = pcm(), uint32_t dataBytes = 200) {
    return riffFile({fmtChunk(f), dataChunk(dataBytes)});
}

WaveCheck check(const Bytes& bytes) {
    // A copy of exactly the file's size: nothing readable lies beyond it.
    const Bytes exact(bytes);
    // An empty vector's data pointer may or may not be null, so null is passed outright and the
    // empty file is tested the same way everywhere.
    return checkWave(exact.empty() ? nullptr : exact.data(), exact.size());
}

TEST(WaveCheck, PlainPcmFilesOfEveryPlayedFormatPass) {
    for (const uint32_t bits : {8u, 16u}) {
        for (const uint32_t channels : {1u, 2u}) {
            // 8000 and 96000 are the ends of the accepted range; the values just outside them are
            // refused in a later test.
            for (const uint32_t rate : {8000u, 22050u, 96000u}) {
                SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(channels) + " channels, " +
                             std::to_string(rate) + " Hz");
                // Ten whole sample frames: 10 bytes for one channel of 8 bits, 40 for two channels
                // of 16 bits.
                const uint32_t dataBytes = 10 * channels * bits / 8;
                const WaveCheck result = check(plainWave(pcm(channels, rate, bits), dataBytes));
                EXPECT_TRUE(result.playable) << result.problem;
                EXPECT_EQ(result.problem, "");
                EXPECT_EQ(result.channels, static_cast<int32_t>(channels));
                EXPECT_EQ(result.sampleRate, static_cast<int32_t>(rate));
                EXPECT_EQ(result.bitsPerSample, static_cast<int32_t>(bits));
                // 12 bytes of file header, 8 + 16 for the fmt chunk and 8 for the data header make
                // 44.
                EXPECT_EQ(result.dataOffset, 44u);
                EXPECT_EQ(result.dataBytes, dataBytes);
            }
        }
    }
}

// The offsets expected below follow from each chunk taking 8 bytes of header, its body and a pad
// byte if the body is odd. A LIST of 5 bytes in front takes 14, which moves the samples from 44 to
// 58. Of two fmt chunks the first counts: the second describes a format that would be refused.
TEST(WaveCheck, ChunksAroundTheSoundAreWalkedOver) {
    Format withCbSize = pcm();
    withCbSize.extraBytes = 2;
    Bytes trailing = plainWave();
    // Read as a chunk these bytes would claim far more than the file holds, so the walk has to end
    // at the data chunk.
    trailing.resize(trailing.size() + 301, 0xEE);  // garbage after the samples
    Bytes badRiffSize = plainWave();
    // The size becomes 16 where 236 would be right, and the file still passes: the limit is the
    // length of the buffer, not this field.
    badRiffSize[4] = 0x10;  // the RIFF size says less than the file holds
    badRiffSize[5] = badRiffSize[6] = badRiffSize[7] = 0;
    // Two fewer than the limit, so that fmt and data bring the number to exactly the most that are
    // walked.
    std::vector<Chunk> mostChunks(WAVE_MOST_CHUNKS - 2, chunk("junk", {}));
    mostChunks.push_back(fmtChunk());
    mostChunks.push_back(dataChunk(8));
    const struct {
        const char* name;
        Bytes file;
        size_t dataOffset;
        size_t dataBytes;
    } cases[] = {
        {"fmt with cbSize", riffFile({fmtChunk(withCbSize), dataChunk(8)}), 46, 8},
        {"odd chunk and its pad first", riffFile({chunk("LIST", Bytes(5, 'x')), fmtChunk(), dataChunk(8)}), 58, 8},
        {"chunks between fmt and data",
         riffFile({fmtChunk(), chunk("fact", Bytes(4, 0)), chunk("LIST", Bytes(3, 'y')), dataChunk(8)}), 68, 8},
        {"empty chunk", riffFile({chunk("junk", {}), fmtChunk(), dataChunk(8)}), 52, 8},
        {"a second fmt after the first", riffFile({fmtChunk(), fmtChunk(pcm(9, 10, 24, 3)), dataChunk(8)}), 68, 8},
        {"odd data with 8 bits", plainWave(pcm(1, 8000, 8), 7), 44, 7},
        {"the data's pad byte missing at the end", riffFile({fmtChunk(pcm(1, 8000, 8)), unpadded("data", Bytes(7, 1))}),
         44, 7},
        {"garbage after the samples", trailing, 44, 200},
        {"wrong RIFF size", badRiffSize, 44, 200},
        {"as many chunks as are walked", riffFile(mostChunks), 12 + 8 * (WAVE_MOST_CHUNKS - 2) + 24 + 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveCheck result = check(c.file);
        EXPECT_TRUE(result.playable) << result.problem;
        EXPECT_EQ(result.dataOffset, c.dataOffset);
        EXPECT_EQ(result.dataBytes, c.dataBytes);
    }
}

// Where a file has more than one fault, the expected text also fixes which check comes first.
TEST(WaveCheck, EveryKindOfFaultIsRefusedWithItsReason) {
    Bytes shortHeader = plainWave();
    // One byte less than the 12 that the file header needs.
    shortHeader.resize(11);
    Bytes cutShort = plainWave();
    cutShort.resize(cutShort.size() - 1);
    Bytes fmtCutShort = plainWave();
    // The fmt body starts at 20, so 10 of its 16 bytes are left.
    fmtCutShort.resize(30);
    Bytes dataHeaderCutShort = plainWave();
    // The data header starts at 36, so only its tag is left and no size. Such a stump is not taken
    // for a chunk, and the answer is that there is no data chunk.
    dataHeaderCutShort.resize(40);
    // One more than in the passing case above, which makes the data chunk number 65 and puts it
    // past the limit of 64.
    std::vector<Chunk> tooManyChunks(WAVE_MOST_CHUNKS - 1, chunk("junk", {}));
    tooManyChunks.push_back(fmtChunk());
    tooManyChunks.push_back(dataChunk(8));
    Format wrongAlign = pcm();
    // The derived byte rate becomes 22050 and is wrong as well. The reason expected names the
    // alignment, so that is checked before the byte rate.
    wrongAlign.blockAlign = 1;
    Format wrongByteRate = pcm();
    wrongByteRate.byteRate = 44101;
    const struct {
        const char* name;
        Bytes file;
        const char* problem;
    } cases[] = {
        // clang-format off
        {"empty", {}, "too short for a WAV file (0 bytes)"},
        {"11 bytes", shortHeader, "too short for a WAV file (11 bytes)"},
        {"big-endian RIFX", riffFile({fmtChunk(), dataChunk(8)}, "RIFX"), "not a RIFF WAVE file"},
        {"not WAVE", riffFile({fmtChunk(), dataChunk(8)}, "RIFF", "AVI "), "not a RIFF WAVE file"},
        {"the header alone", riffFile({}), "no fmt chunk"},
        {"no data", riffFile({fmtChunk()}), "no data chunk"},
        {"fmt cut short", fmtCutShort, "chunk 'fmt ' claims 16 bytes but the file holds 10"},
        {"data header cut short", dataHeaderCutShort, "no data chunk"},
        {"data before fmt", riffFile({dataChunk(8), fmtChunk()}), "the data chunk comes before the fmt chunk"},
        {"fmt too short", riffFile({shortFmt(14), dataChunk(8)}), "the fmt chunk holds 14 bytes, fewer than 16"},
        {"float", plainWave(pcm(1, 22050, 32, 3)), "format 3 is not PCM (1)"},
        {"extensible", plainWave(pcm(2, 22050, 16, 0xFFFE)), "format 65534 is not PCM (1)"},
        {"no channels", plainWave(pcm(0, 22050, 16)), "0 channels, not 1 or 2"},
        {"three channels", plainWave(pcm(3, 22050, 16)), "3 channels, not 1 or 2"},
        {"4 bits", plainWave(pcm(1, 22050, 4)), "4 bits per sample, not 8 or 16"},
        {"24 bits", plainWave(pcm(1, 22050, 24)), "24 bits per sample, not 8 or 16"},
        {"32 bits", plainWave(pcm(2, 22050, 32)), "32 bits per sample, not 8 or 16"},
        {"10 Hz", plainWave(pcm(1, 10, 16)), "sample rate 10 Hz is outside 8000..96000"},
        {"0 Hz", plainWave(pcm(1, 0, 16)), "sample rate 0 Hz is outside 8000..96000"},
        {"7999 Hz", plainWave(pcm(1, 7999, 16)), "sample rate 7999 Hz is outside 8000..96000"},
        {"96001 Hz", plainWave(pcm(1, 96001, 16)), "sample rate 96001 Hz is outside 8000..96000"},
        {"4294967295 Hz", plainWave(pcm(1, 0xFFFFFFFFu, 16)), "sample rate 4294967295 Hz is outside 8000..96000"},
        {"block alignment", plainWave(wrongAlign), "block alignment 1 is not 2 for 1 x 16 bits"},
        {"byte rate", plainWave(wrongByteRate), "byte rate 44101 is not 44100 for 22050 Hz x 2 bytes"},
        {"samples cut short", cutShort, "the data chunk claims 200 bytes but the file holds 199"},
        {"data claims 4 GB", riffFile({fmtChunk(), dataChunk(8, 0xFFFFFFFFu)}),
            "the data chunk claims 4294967295 bytes but the file holds 8"},
        {"no samples", plainWave(pcm(), 0), "the data chunk holds no samples"},
        {"chunk past the end", riffFile({claiming("LIST", Bytes(4, 0), 0xFFFFFFF0u), fmtChunk(), dataChunk(8)}),
            "chunk 'LIST' claims 4294967280 bytes but the file holds 44"},
        {"garbage id past the end", riffFile({claiming("\x01Z\xff\x7f", Bytes(4, 0), 1000u), fmtChunk(), dataChunk(8)}),
            "chunk '?Z?\?' claims 1000 bytes but the file holds 44"},
        {"odd chunk without its pad", riffFile({unpadded("LIST", Bytes(3, 'z')), fmtChunk(), dataChunk(8)}),
            "chunk 'mt ?' claims 16777216 bytes"},
        {"too many chunks", riffFile(tooManyChunks), "more than 64 chunks before the samples"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveCheck result = check(c.file);
        EXPECT_FALSE(result.playable);
        // True when the problem begins with the expected text, so a case may leave out the end of
        // a long message. The LIST without its pad byte does: the walk skips the f of "fmt " as if
        // it were the pad, reads "mt " and the size byte 16 as an id, and takes the next four
        // bytes, 0, 0, 0, 1, for a size of 16777216.
        EXPECT_EQ(result.problem.rfind(c.problem, 0), 0u) << result.problem;
    }
}

// Cuts the 108-byte file at each length from 0 to 107. Even the last of these fails, since the
// header claims 64 bytes of samples and only 63 are there.
TEST(WaveCheck, EveryFileCutShortIsRefused) {
    const Bytes whole = plainWave(pcm(2, 44100, 16), 64);
    // Without this the loop could pass for a wrong reason, because a file that was never playable
    // is refused at any length.
    ASSERT_TRUE(check(whole).playable);
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(check(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))).playable);
    }
}

// Values that a damaged byte takes in DamagedHeadersNeverPointOutsideTheFile.
constexpr uint8_t DAMAGE[] = {0x00, 0x01, 0x02, 0x10, 0x7F, 0x80, 0xFE, 0xFF};

// Whatever a damaged header says, a file that passes describes a format we
// play and samples inside the buffer.
TEST(WaveCheck, DamagedHeadersNeverPointOutsideTheFile) {
    // The LIST chunk with its odd body puts a skipped chunk and a pad byte among the damaged
    // bytes. The whole file is 12 + 12 + 24 + 8 + 40 = 96 bytes long.
    const Bytes whole = riffFile({chunk("LIST", Bytes(3, 'q')), fmtChunk(pcm(2, 8000, 8)), dataChunk(40)});
    int32_t passed = 0;
    // Stops before the 40 bytes of samples, whose values play no part in the check. That leaves 56
    // header bytes with 8 values each, 448 files in all.
    for (size_t at = 0; at < whole.size() - 40; ++at) {
        for (const uint8_t value : DAMAGE) {
            Bytes damaged = whole;
            // The value may be the one already there, as 1 is in the format tag at offset 32; the
            // file is then unchanged and passes.
            damaged[at] = value;
            const WaveCheck result = check(damaged);
            if (!result.playable) {
                EXPECT_FALSE(result.problem.empty()) << at << " = " << int{value};
                continue;
            }
            ++passed;
            // The rule that whoever plays the samples relies on. A size byte of 0x7F in the data
            // header, for example, claims 127 bytes where 40 are held, and must not get this far.
            EXPECT_LE(result.dataOffset + result.dataBytes, damaged.size()) << at << " = " << int{value};
            EXPECT_GE(result.dataBytes, 1u);
            EXPECT_TRUE(result.channels == 1 || result.channels == 2);
            EXPECT_TRUE(result.bitsPerSample == 8 || result.bitsPerSample == 16);
            EXPECT_GE(result.sampleRate, WAVE_LOWEST_RATE);
            EXPECT_LE(result.sampleRate, WAVE_HIGHEST_RATE);
        }
    }
    // Guards against a test that checks nothing: if each damaged file were refused, none of the
    // expectations on passing files would have run.
    EXPECT_GT(passed, 0);  // damage to the RIFF size or the padding goes unnoticed, rightly
}

TEST(WaveCheck, TheGamesOwnSoundsPass) {
    for (const char* fileName : SOUND_FILES) {
        SCOPED_TRACE(fileName);
        QFile file(QStringLiteral(SKURROW_BIN_DIR "/") + QString::fromLatin1(fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        // Turns each char into an unsigned byte; a negative char keeps its bit pattern.
        const Bytes bytes(all.begin(), all.end());
        const WaveCheck result = check(bytes);
        EXPECT_TRUE(result.playable) << result.problem;
        // Stricter than the check itself, which allows bytes after the samples: in these files the
        // samples run to the very end.
        EXPECT_EQ(result.dataOffset + result.dataBytes, bytes.size());
    }
}

}  // namespace
}  // namespace sk
