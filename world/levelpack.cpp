/*
 * Turns level pack text into mazes and back, and copies mazes between a pack and the fixed-size
 * level library. Reading goes line by line through a small set of stages, and the first fault ends
 * it with the maze, line and sometimes cell where it lies. The result is built aside and handed
 * over only at the end, so a failed read leaves the caller's pack as it was. Writing passes its
 * text fields through a cleaning step that shares the reader's UTF-8 decoder.
 */
#include "world/levelpack.h"

#include <cstring>

namespace sk {

namespace {

constexpr std::string_view PACK_LAYOUT_PREFIX = "skurrow level pack ";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not
// one (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8Length(std::string_view text, size_t at) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // The smallest value that needs a sequence of this length. C0 80 decodes to 0, below 0x80, so
    // it is refused as overlong.
    uint32_t lowest = 0;
    uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        value = lead & 0x07;
    } else {
        // A continuation byte, 0x80 to 0xBF, or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Length(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// Tabs are let through, and so are bytes from 0x80 up, which belong to longer UTF-8 sequences.
bool hasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Returns a view into the same characters, so it lasts no longer than the text it was given.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of a "key: value" line, when the line has that key.
bool keyValue(std::string_view line, std::string_view key, std::string_view& value) {
    // The size test comes first so that reading the character after the key stays inside the line.
    // The key must start the line and touch its colon: "name : x" is not a name line.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') {
        return false;
    }
    value = trimmed(line.substr(key.size() + 1));
    return true;
}

// One "proof:" line after a maze's rows: the seed line first, then the
// replay's lines. Only their count and length are checked here; what they
// say is the solve check's to judge.
std::string readProofLine(std::string_view value, PackProof& proof, int32_t& lineCount) {
    constexpr std::string_view SEED = "seed ";
    if (value.substr(0, SEED.size()) == SEED) {
        if (proof.carried) {
            return "a second proof: seed line for one maze";
        }
        const std::string_view digits = value.substr(SEED.size());
        uint64_t seed = 0;
        // Ten digits are enough for UINT32_MAX, 4294967295, and the largest ten-digit number still
        // fits 64 bits, so the sum below cannot overflow before the range test. Signs and inner
        // spaces are refused.
        const bool number = !digits.empty() && digits.size() <= 10 &&
                            digits.find_first_not_of("0123456789") == std::string_view::npos;
        for (const char digit : number ? digits : std::string_view()) {
            seed = seed * 10 + static_cast<uint64_t>(digit - '0');
        }
        if (!number || seed > UINT32_MAX) {
            return "the proof's seed is not a number from 0 to " + std::to_string(UINT32_MAX);
        }
        // Set only once the seed has passed, since this flag is what lets the later proof lines
        // in.
        proof.carried = true;
        proof.seed = static_cast<uint32_t>(seed);
        return {};
    }
    if (!proof.carried) {
        return "a proof: line before the proof's seed line";
    }
    if (value.size() > PACK_MOST_FIELD_BYTES) {
        return "a proof line is longer than " + std::to_string(PACK_MOST_FIELD_BYTES) + " bytes";
    }
    // The count belongs to the caller, which zeroes it at each maze title; the seed line is not
    // counted.
    if (++lineCount > PACK_MOST_PROOF_LINES) {
        return "the proof is longer than " + std::to_string(PACK_MOST_PROOF_LINES) + " lines";
    }
    // Every stored line ends in '\n', the form writeLevelPack splits again.
    proof.lines += std::string(value) + "\n";
    return {};
}

// Testing for blank first also keeps front() off an empty line. A note needs its ';' in the first
// column; an indented one is not a note.
bool isNoteOrBlank(std::string_view line) {
    return trimmed(line).empty() || line.front() == ';';
}

// Only chooses between two error messages after a full maze; real rows are judged by parseMazeRow.
bool looksLikeRow(std::string_view line) {
    return !line.empty() && (line.front() == '#' || line.front() == '.' || line.front() == '=');
}

// Splits text into lines, each without its '\n' and a '\r' before it.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // Text ending in '\n' gives no extra empty line: "a\n" is one line. The test is >= because
        // a last line without '\n' leaves at_ one past the size.
        if (at_ >= text_.size()) {
            return false;
        }
        size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    }
    // The number of the line last handed out, counting from 1, or 0 before the first.
    int32_t number() const { return number_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    int32_t number_ = 0;
};

// Where a file too long to be a pack crosses the limit.
PackProblem tooLong(std::string_view text) {
    // Only the part within the limit is walked, so the last line number reached is where the limit
    // falls. Maze titles are counted without checking what surrounds them.
    Lines lines(text.substr(0, PACK_MOST_BYTES));
    std::string_view line;
    int32_t mazes = 0;
    while (lines.next(line)) {
        std::string_view title;
        if (keyValue(line, "maze", title)) {
            ++mazes;
        }
    }
    return {mazes, lines.number(), -1,
            "the file is longer than a pack can be (" + std::to_string(PACK_MOST_BYTES / 1024) + " KiB)"};
}

// A field as a pack line holds it: one line of UTF-8 with no control
// character and no space at either end, cut on a character's edge.
std::string cleanField(std::string_view text) {
    std::string clean;
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Length(text, at);
        if (length == 0) {
            clean += '?';
            // Step one byte only, so that a valid character right after the bad byte is still
            // kept.
            ++at;
            continue;
        }
        const auto byte = static_cast<uint8_t>(text[at]);
        if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            clean += ' ';
        } else {
            // A character that would cross the limit is dropped whole, and the text ends there.
            if (clean.size() + length > PACK_MOST_FIELD_BYTES) {
                break;
            }
            clean.append(text.substr(at, length));
        }
        at += length;
    }
    // Trimmed last because a control character at an end has just become a space: "\nabc" turns
    // into " abc" and then "abc".
    return std::string(trimmed(clean));
}

}  // namespace

std::string PackProblem::message(std::string_view file) const {
    std::string where(file);
    std::string parts;
    if (maze > 0) {
        parts = "maze " + std::to_string(maze);
    }
    if (line > 0) {
        parts += (parts.empty() ? "" : ", ") + std::string("line ") + std::to_string(line);
    }
    if (!parts.empty()) {
        where += (where.empty() ? "" : ": ") + parts;
    }
    return where.empty() ? what : where + ": " + what;
}

// Returns a default PackProblem on success. The stages run FirstLine, Header, Rows, BetweenMazes,
// and then back to Rows for each further maze.
PackProblem readLevelPack(std::string_view text, LevelPack& pack) {
    if (text.size() > PACK_MOST_BYTES) {
        return tooLong(text);
    }
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        text.remove_prefix(UTF8_BOM.size());
    }
    enum class Stage { FirstLine, Header, Rows, BetweenMazes };
    Stage stage = Stage::FirstLine;
    LevelPack read;
    bool named = false;
    bool authored = false;
    int32_t descriptionLines = 0;
    int32_t row = 0;
    int32_t titleLine = 0;
    int32_t proofLines = 0;
    std::array<int32_t, GRID_SIZE> rowLines{};
    const auto mazeNumber = [&] { return static_cast<int32_t>(read.mazes.size()); };

    Lines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const int32_t number = lines.number();
        // A title line belongs to the maze it opens.
        const int32_t maze = mazeNumber() + (stage != Stage::Rows && line.substr(0, 5) == "maze:" ? 1 : 0);
        const auto fail = [&](std::string what) { return PackProblem{maze, number, -1, std::move(what)}; };
        // Checked line by line so the problem can name the line. Splitting first is harmless, as
        // no byte of a longer UTF-8 sequence equals '\n'.
        if (!isUtf8(line)) {
            return fail("the line is not UTF-8 text");
        }
        // Rows are taken before the control character and blank line tests, so inside a maze only
        // ';' notes are skipped and even an empty line goes to parseMazeRow.
        if (stage == Stage::Rows) {
            if (!line.empty() && line.front() == ';') {
                continue;
            }
            const std::string problem = parseMazeRow(line, read.mazes.back().cells.data() + GRID_SIZE * row);
            if (!problem.empty()) {
                return fail(problem);
            }
            // Notes may stand between rows, so a row's place in the file has to be remembered for
            // the check of the whole maze.
            rowLines[static_cast<size_t>(row)] = number;
            if (++row < GRID_SIZE) {
                continue;
            }
            // The maze can be checked only when its last row is in. A faulty cell is traced to its
            // line by its row: cell 3 * GRID_SIZE + 5 lies in row 3. A problem without a cell
            // points to the title line.
            const MazeCheck check = checkMaze(read.mazes.back().cells.data());
            if (!check.fit()) {
                const int32_t cell = check.firstCell();
                return {mazeNumber(), cell >= 0 ? rowLines[static_cast<size_t>(cell / GRID_SIZE)] : titleLine, cell,
                        check.problem()};
            }
            stage = Stage::BetweenMazes;
            continue;
        }
        if (hasControl(line)) {
            return fail("the line holds a control character");
        }
        // This stands before the first-line test, so notes and blank lines may come ahead of the
        // pack's opening line.
        if (isNoteOrBlank(line)) {
            continue;
        }
        std::string_view value;
        if (stage == Stage::FirstLine) {
            if (trimmed(line) == PACK_FIRST_LINE) {
                stage = Stage::Header;
                continue;
            }
            // The exact first line was ruled out above, so a matching start means a pack with a
            // different ending, which earns a clearer message.
            if (line.substr(0, PACK_LAYOUT_PREFIX.size()) == PACK_LAYOUT_PREFIX) {
                return fail("a level pack of another layout (this game reads '" + std::string(PACK_FIRST_LINE) + "')");
            }
            return fail("not a level pack: its first line must be '" + std::string(PACK_FIRST_LINE) + "'");
        }
        if (keyValue(line, "maze", value)) {
            // Opening a maze closes the header, so both lines must have been seen by now. Later
            // mazes pass this without effect, since the flags are never cleared.
            if (!named || !authored) {
                return {0, number, -1, std::string("the header has no ") + (named ? "author:" : "name:") + " line"};
            }
            if (mazeNumber() == PACK_MOST_MAZES) {
                return {PACK_MOST_MAZES + 1, number, -1,
                        "a pack holds at most " + std::to_string(PACK_MOST_MAZES) + " mazes"};
            }
            if (value.size() > PACK_MOST_FIELD_BYTES) {
                return {mazeNumber() + 1, number, -1,
                        "the title is longer than " + std::to_string(PACK_MOST_FIELD_BYTES) + " bytes"};
            }
            read.mazes.emplace_back().title = value;
            // The title line and both counters describe the current maze and start afresh with
            // each one.
            titleLine = number;
            row = 0;
            proofLines = 0;
            stage = Stage::Rows;
            continue;
        }
        // Proof lines count only after a finished maze and go to the one read last. In the header
        // the same line is an unknown header line.
        if (stage == Stage::BetweenMazes && keyValue(line, "proof", value)) {
            const std::string problem = readProofLine(value, read.mazes.back().proof, proofLines);
            if (!problem.empty()) {
                return fail(problem);
            }
            continue;
        }
        if (stage == Stage::BetweenMazes) {
            return fail(looksLikeRow(line) ? "more than 32 maze rows"
                                           : "after a maze's rows only notes, blank lines or the next maze: line");
        }
        // Shared by name and author, and reads the `value` that keyValue has just set. A flag
        // marks the field as seen, so an empty name still counts as given and a second one is
        // refused.
        const auto field = [&](std::string_view key, bool& seen, std::string& into) -> std::string {
            if (seen) {
                return "a second " + std::string(key) + ": line";
            }
            if (value.size() > PACK_MOST_FIELD_BYTES) {
                return "the " + std::string(key) + " is longer than " + std::to_string(PACK_MOST_FIELD_BYTES) +
                       " bytes";
            }
            seen = true;
            into = value;
            return {};
        };
        std::string problem;
        if (keyValue(line, "name", value)) {
            problem = field("name", named, read.name);
        } else if (keyValue(line, "author", value)) {
            problem = field("author", authored, read.author);
        } else if (keyValue(line, "description", value)) {
            if (++descriptionLines > PACK_MOST_DESCRIPTION_LINES) {
                problem = "the description is longer than " + std::to_string(PACK_MOST_DESCRIPTION_LINES) + " lines";
            } else if (value.size() > PACK_MOST_FIELD_BYTES) {
                problem = "a description line is longer than " + std::to_string(PACK_MOST_FIELD_BYTES) + " bytes";
            } else {
                // The count, not the text, decides on the line break, so an empty first line
                // survives: "" and then "b" give "\nb".
                read.description += (descriptionLines > 1 ? "\n" : "") + std::string(value);
            }
        } else {
            problem = "unknown header line (name:, author:, description: or maze: expected)";
        }
        if (!problem.empty()) {
            return fail(problem);
        }
    }
    const int32_t last = lines.number();
    // The stage at the end of the text tells what is lacking; only BetweenMazes, with at least one
    // whole maze read, is a complete pack.
    switch (stage) {
    case Stage::FirstLine:
        return {0, last, -1, "not a level pack: its first line must be '" + std::string(PACK_FIRST_LINE) + "'"};
    case Stage::Header:
        return {0, last, -1, "the pack holds no maze"};
    case Stage::Rows:
        return {mazeNumber(), last, -1,
                "the file ends after " + std::to_string(row) + " of the maze's " + std::to_string(GRID_SIZE) + " rows"};
    case Stage::BetweenMazes:
        break;
    }
    pack = std::move(read);
    return {};
}

std::string writeLevelPack(const LevelPack& pack) {
    std::string text(PACK_FIRST_LINE);
    text += "\nname: " + cleanField(pack.name) + "\nauthor: " + cleanField(pack.author) + "\n";
    if (!pack.description.empty()) {
        size_t at = 0;
        // With <=, a description ending in '\n' writes a last empty line: "a\n" gives "a" and "",
        // which the reader joins to "a\n" again. Lines past the limit are left out.
        for (int32_t n = 0; n < PACK_MOST_DESCRIPTION_LINES && at <= pack.description.size(); ++n) {
            size_t end = pack.description.find('\n', at);
            if (end == std::string::npos) {
                end = pack.description.size();
            }
            text += "description: " + cleanField(std::string_view(pack.description).substr(at, end - at)) + "\n";
            at = end + 1;
        }
    }
    for (const PackMaze& maze : pack.mazes) {
        text += "\nmaze: " + cleanField(maze.title) + "\n";
        for (int32_t cy = 0; cy < GRID_SIZE; ++cy) {
            for (int32_t cx = 0; cx < GRID_SIZE; ++cx) {
                text += mazeCellChar(maze.cells[static_cast<size_t>(cx + GRID_SIZE * cy)]);
            }
            text += '\n';
        }
        if (maze.proof.carried) {
            // The seed goes first because readProofLine refuses other proof lines before it.
            text += "proof: seed " + std::to_string(maze.proof.seed) + "\n";
            size_t at = 0;
            // Here < is used, unlike for the description, because the '\n' after the last proof
            // line ends it and starts no new one.
            for (int32_t n = 0; n < PACK_MOST_PROOF_LINES && at < maze.proof.lines.size(); ++n) {
                size_t end = maze.proof.lines.find('\n', at);
                if (end == std::string::npos) {
                    end = maze.proof.lines.size();
                }
                text += "proof: " + cleanField(std::string_view(maze.proof.lines).substr(at, end - at)) + "\n";
                at = end + 1;
            }
        }
    }
    return text;
}

// A short pack is repeated to fill the library: with three mazes, level 3 gets maze 0 again. Mazes
// past LEVEL_COUNT are not used. An empty pack changes nothing, which also avoids a remainder by
// zero.
void fillLibraryFromPack(const LevelPack& pack, LevelLibrary& library) {
    if (pack.mazes.empty()) {
        return;
    }
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        const PackMaze& maze = pack.mazes[static_cast<size_t>(level) % pack.mazes.size()];
        std::memcpy(library.bytes + level * LEVEL_BYTES, maze.cells.data(), LEVEL_BYTES);
    }
}

// Only cells are copied; the name, author, titles and proofs keep their defaults.
LevelPack packFromLibrary(const LevelLibrary& library) {
    LevelPack pack;
    pack.mazes.resize(LEVEL_COUNT);
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        std::memcpy(pack.mazes[static_cast<size_t>(level)].cells.data(), library.bytes + level * LEVEL_BYTES,
                    LEVEL_BYTES);
    }
    return pack;
}

// A 64-bit FNV-1a hash over all the library's bytes, relying on unsigned wraparound. Equal
// libraries give equal ids, and the order of the levels matters.
std::string libraryId(const LevelLibrary& library) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (const uint8_t byte : library.bytes) {
        hash = (hash ^ byte) * 0x100000001B3ULL;
    }
    static const char DIGITS[] = "0123456789abcdef";
    std::string id(16, '0');
    // Digits are filled from the right, lowest four bits first, so the id keeps its leading zeros
    // and is 16 characters long: 0x1F would end in "001f".
    for (int32_t i = 15; i >= 0; --i) {
        id[static_cast<size_t>(i)] = DIGITS[hash & 0xF];
        hash >>= 4;
    }
    return id;
}

}  // namespace sk
