/*
 * Reads and writes timed inputs as lines of text, one input to a line: an event number, a verb and
 * its arguments. The table VERBS drives both directions, so a verb's word, argument form and input
 * kind are set in one place. parseScriptText splits the text into lines and words and checks them;
 * inputOf then turns each parsed line into a game input. For recording, scriptLineOf makes a line
 * from an input and formatScriptLineInto prints it. A text with a replay heading is held to
 * stricter rules than a plain script: it needs a seed, events in order and a closing end line.
 */
#include "game/script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/run_options.h"

namespace sk {

namespace {

// The position is the kind's number, which a script may write in place of the name, so a change of
// order changes what numeric scripts mean.
constexpr const char* KIND_NAMES[OBJECT_KINDS] = {"bomb", "gas", "nuclear", "poison", "male", "female", "stop",
                                                  "killer"};
constexpr const char* SET_NAMES[LEVEL_SET_COUNT] = {"grass", "desert", "ice", "hell"};
// By Answer; "name" is never written or read as an answer: a name has a
// verb of its own.
constexpr const char* ANSWER_NAMES[] = {"ok", "yes", "no", "name", "noname"};
constexpr int32_t ANSWER_COUNT = static_cast<int32_t>(std::size(ANSWER_NAMES));

// A press beside every panel slot: selects nothing.
constexpr int32_t NO_KIND = -1;

// World points and view moves are far inside this; a larger number is a
// damaged file, not a move.
constexpr int64_t POINT_LIMIT = 10000;

// What the words after a verb are.
enum class Arguments { None, Kind, Set, Point, Answer, Name };

// A line's verb: its word, the line's action, the input it gives, what
// follows it and how many words that is. Reading, writing and the input of
// a line all go by this table.
struct ScriptVerb {
    const char* word;
    ScriptAction action;
    InputKind input;  // End gives a Pause, never applied
    Arguments arguments;
    int32_t fewestArguments;
    int32_t mostArguments;
    const char* usage;  // the arguments as the error message shows them
};

// A recording of an input writes the first verb that gives it, so Pause
// comes before End.
constexpr ScriptVerb VERBS[] = {
    {"select", ScriptAction::Select, InputKind::SelectSlot, Arguments::Kind, 1, 1, " <kind>"},
    {"tap", ScriptAction::Tap, InputKind::Tap, Arguments::Point, 2, 2, " <x> <y>"},
    {"pause", ScriptAction::Pause, InputKind::Pause, Arguments::None, 0, 0, ""},
    {"abort", ScriptAction::Abort, InputKind::Abort, Arguments::None, 0, 0, ""},
    {"start", ScriptAction::Start, InputKind::StartSet, Arguments::Set, 1, 1, " <set>"},
    {"scroll", ScriptAction::ScrollBy, InputKind::ScrollBy, Arguments::Point, 2, 2, " <dx> <dy>"},
    {"view", ScriptAction::ScrollTo, InputKind::ScrollTo, Arguments::Point, 2, 2, " <x> <y>"},
    {"sound", ScriptAction::Sound, InputKind::ToggleSound, Arguments::None, 0, 0, ""},
    {"answer", ScriptAction::Answer, InputKind::Answer, Arguments::Answer, 1, 1, " <ok|yes|no|noname>"},
    {"name", ScriptAction::Name, InputKind::Answer, Arguments::Name, 0, 1, " [<text>]"},
    {"end", ScriptAction::End, InputKind::Pause, Arguments::None, 0, 0, ""},
};

constexpr bool hasVerb(ScriptAction action) {
    return std::any_of(std::begin(VERBS), std::end(VERBS),
                       [action](const ScriptVerb& verb) { return verb.action == action; });
}

constexpr bool everyActionHasAVerb() {
    // Counts from 0 up to End, so End has to stay the last action for the check to cover them all.
    for (int32_t action = 0; action <= static_cast<int32_t>(ScriptAction::End); ++action) {
        if (!hasVerb(static_cast<ScriptAction>(action))) {
            return false;
        }
    }
    return true;
}
static_assert(everyActionHasAVerb(), "a script action without a verb could be neither read nor written");

const ScriptVerb& verbOf(ScriptAction action) {
    // The search result is used without a test for "not found"; the static_assert above is what
    // makes that sound for every action up to End.
    return *std::find_if(std::begin(VERBS), std::end(VERBS),
                         [action](const ScriptVerb& verb) { return verb.action == action; });
}

const ScriptVerb* verbNamed(std::string_view word) {
    for (const ScriptVerb& verb : VERBS) {
        if (word == verb.word) {
            return &verb;
        }
    }
    return nullptr;
}

// "expected '<n> select <kind>', ... or '<n> end'", from the table.
std::string expectedLines() {
    std::string text = "expected ";
    for (size_t i = 0; i < std::size(VERBS); ++i) {
        // Nothing before the first item, "or" before the last, a comma before those between.
        text += i == 0 ? "" : i + 1 == std::size(VERBS) ? " or " : ", ";
        text += std::string("'<n> ") + VERBS[i].word + VERBS[i].usage + "'";
    }
    return text;
}

// A whole number with nothing after it, within the given range.
bool parseNumber(std::string_view word, int64_t low, int64_t high, int64_t& value) {
    if (word.empty()) {
        return false;
    }
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    // from_chars reports a number too big for 64 bits as an error, and comparing ptr with end
    // refuses trailing characters, so "12x" fails. It takes a minus sign but neither a plus sign
    // nor leading blanks.
    return error == std::errc() && ptr == end && value >= low && value <= high;
}

// A name among `names`, or its index as a number.
bool parseNamed(std::string_view word, const char* const* names, int32_t count, int32_t& index) {
    for (int32_t i = 0; i < count; ++i) {
        // The number is compared as text, so "2" matches index 2 but "02" matches nothing. The
        // index is written only on a match.
        if (word == names[i] || word == std::to_string(i)) {
            index = i;
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    // The words are views into the given text and hold no copy, so that text must outlive them.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        // A carriage return counts as a blank, so lines ending in CR LF read like those ending in
        // LF alone.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) {
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r') {
            ++at;
        }
        // Blanks at the end of the text leave an empty run here, which is not a word.
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

int32_t hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes a name word (UTF-8 with %XX escapes) into UTF-16 units. Returns
// an empty string, or the problem.
std::string decodeName(std::string_view word, ScriptLine& line) {
    // Escapes are undone for the whole word before any UTF-8 is read, because one character may be
    // spread over several escapes: "%C3%A9" becomes the bytes C3 A9, then the single unit 00E9.
    std::string bytes;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            bytes.push_back(word[i]);
            continue;
        }
        // Both digits must lie inside the word. A '%' too near its end gives -1 and is refused
        // below.
        const int32_t high = i + 2 < word.size() ? hexDigit(word[i + 1]) : -1;
        const int32_t low = i + 2 < word.size() ? hexDigit(word[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return "a '%' in a name needs two hex digits after it";
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    line.nameLength = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        // The lead byte tells how many bytes follow: 0 to 3. A continuation byte in lead position,
        // or a lead of 0xF8 or more, fits no pattern and gives -1.
        const int32_t extra = lead < 0x80 ? 0 : (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2
                                                : (lead & 0xf8) == 0xf0 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= bytes.size()) {
            return "the name is not UTF-8";
        }
        // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or
        // 3 following bytes. For C3 A9 this leaves 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int32_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) {
                return "the name is not UTF-8";
            }
            code = (code << 6) | (next & 0x3f);
        }
        constexpr uint32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses a code written in more bytes than it needs (C0 80 gives 0, below 0x80), one
        // beyond Unicode's range, and surrogates, which UTF-8 may not hold.
        if (code < SMALLEST[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return "the name is not UTF-8";
        }
        i += 1 + static_cast<size_t>(extra);
        const int32_t units = code >= 0x10000 ? 2 : 1;
        // Tested before storing, so a pair that would only half fit is refused whole and nothing
        // is stored past NAME_MAX_UNITS.
        if (line.nameLength + units > NAME_MAX_UNITS) {
            return "the name is longer than " + std::to_string(NAME_MAX_UNITS) + " characters";
        }
        if (units == 2) {
            // Code 0x1F600 less 0x10000 is 0xF600; its upper bits give D83D and its lower ten give
            // DE00.
            line.name[line.nameLength++] = static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            line.name[line.nameLength++] = static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            line.name[line.nameLength++] = static_cast<char16_t>(code);
        }
    }
    return {};
}

}  // namespace

// Does the reverse of decodeName: joins surrogate pairs, encodes the codes as UTF-8, then escapes
// the bytes that would not survive as part of one word.
std::string nameWord(const char16_t* name, int32_t length) {
    std::string bytes;
    for (int32_t i = 0; i < length; ++i) {
        uint32_t code = name[i];
        if (code >= 0xd800 && code <= 0xdbff && i + 1 < length && name[i + 1] >= 0xdc00 && name[i + 1] <= 0xdfff) {
            code = 0x10000 + ((code - 0xd800) << 10) + (name[i + 1] - 0xdc00);
            ++i;
        } else if (code >= 0xd800 && code <= 0xdfff) {
            // A surrogate without its partner has no UTF-8 form and decodeName would refuse it.
            // The replacement character is also one unit, so the name keeps its length.
            code = 0xfffd;
        }
        if (code < 0x80) {
            bytes.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            bytes.push_back(static_cast<char>(0xc0 | (code >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            bytes.push_back(static_cast<char>(0xe0 | (code >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else {
            bytes.push_back(static_cast<char>(0xf0 | (code >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    std::string word;
    constexpr const char* HEX = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // A blank would split the word, '#' would start a comment, '%' starts an escape, and
        // parseScriptText refuses most control bytes. "a b" becomes "a%20b"; bytes from 0x80 up
        // pass unchanged.
        if (byte <= 0x20 || byte == 0x7f || c == '%' || c == '#') {
            word.push_back('%');
            word.push_back(HEX[byte >> 4]);
            word.push_back(HEX[byte & 15]);
        } else {
            word.push_back(c);
        }
    }
    return word;
}

namespace {

// Reads a header comment (the text after '#') into the header. Returns an
// empty string, or the problem.
std::string readHeaderComment(const std::vector<std::string_view>& words, ReplayHeader& header) {
    if (words.empty()) {
        return {};
    }
    int64_t value = 0;
    if (words[0] == "seed") {
        // The upper limit is that of 32 bits, so the cast below loses nothing.
        if (words.size() != 2 || !parseNumber(words[1], 0, UINT32_MAX, value)) {
            return "the seed must be one whole number 0..4294967295";
        }
        header.hasSeed = true;
        header.seed = static_cast<uint32_t>(value);
    } else if (words[0] == "tick-ms") {
        if (words.size() != 2 || !parseNumber(words[1], 1, 60000, value)) {
            return "the tick period must be one whole number 1..60000";
        }
        header.tickMs = static_cast<int32_t>(value);
    } else if (words[0] == "program") {
        // Only the first word is kept, and a missing one gives an empty text rather than an error.
        header.program = words.size() > 1 ? std::string(words[1]) : std::string();
    } else if (words[0] == "levels") {
        // Capital hex digits are refused too, so an ID has just one spelling.
        if (words.size() != 2 || words[1].size() != 16 ||
            words[1].find_first_not_of("0123456789abcdef") != std::string_view::npos) {
            return "the levels must be one pack ID of 16 hex digits";
        }
        header.levels = std::string(words[1]);
    } else if (words[0] == "client") {
        int64_t width = 0;
        int64_t height = 0;
        int64_t bar = 0;
        if (words.size() != 4 || !parseNumber(words[1], 1, WORLD_SIZE, width) ||
            !parseNumber(words[2], 1, 100000, height) || !parseNumber(words[3], 0, 1000, bar)) {
            return "the client needs a width 1..640, a height 1..100000 and a bar height 0..1000";
        }
        // Each number is in range by now; this judges the three together, and the header changes
        // only if they pass.
        const std::string problem = clientSizeProblem(width, height, bar);
        if (!problem.empty()) {
            return problem;
        }
        header.hasClient = true;
        header.clientWidth = static_cast<int32_t>(width);
        header.clientHeight = static_cast<int32_t>(height);
        header.commandBarHeight = static_cast<int32_t>(bar);
    }
    // A comment whose first word is none of these also ends up here, so ordinary remarks may stand
    // among the header lines.
    return {};
}

// Reads the words of an input line after its event number.
std::string readAction(const std::vector<std::string_view>& parts, ScriptLine& line) {
    const ScriptVerb* verb = parts.size() > 1 ? verbNamed(parts[1]) : nullptr;
    const size_t arguments = parts.size() < 2 ? 0 : parts.size() - 2;
    // The count is checked against the verb's limits before the switch, which is what lets the
    // cases below index parts[2] and parts[3] without looking.
    if (verb == nullptr || arguments < static_cast<size_t>(verb->fewestArguments) ||
        arguments > static_cast<size_t>(verb->mostArguments)) {
        return expectedLines();
    }
    line.action = verb->action;
    int64_t x = 0;
    int64_t y = 0;
    switch (verb->arguments) {
    case Arguments::None:
        break;
    case Arguments::Kind:
        if (parts[2] == "none") {
            // "none" is tested first because it is no entry of KIND_NAMES; its value of -1 selects
            // no slot.
            line.a = NO_KIND;
        } else if (!parseNamed(parts[2], KIND_NAMES, OBJECT_KINDS, line.a)) {
            return "'" + std::string(parts[2]) +
                   "' is not an object kind (0..7 or bomb, gas, nuclear, poison, male, female, stop, killer)";
        }
        break;
    case Arguments::Point:
        if (!parseNumber(parts[2], -POINT_LIMIT, POINT_LIMIT, x) || !parseNumber(parts[3], -POINT_LIMIT, POINT_LIMIT, y)) {
            return std::string(verb->word) + " needs a world point: two whole numbers -10000..10000";
        }
        line.a = static_cast<int32_t>(x);
        line.b = static_cast<int32_t>(y);
        break;
    case Arguments::Set:
        if (!parseNamed(parts[2], SET_NAMES, LEVEL_SET_COUNT, line.a)) {
            return "'" + std::string(parts[2]) + "' is not a level set (0..3 or grass, desert, ice, hell)";
        }
        break;
    case Arguments::Answer:
        // The table holds "name" to keep its positions in step with Answer, so a match on it, by
        // word or by number, has to be turned away here.
        if (!parseNamed(parts[2], ANSWER_NAMES, ANSWER_COUNT, line.a) || line.a == static_cast<int32_t>(Answer::Name)) {
            return "'" + std::string(parts[2]) + "' is not an answer (ok, yes, no or noname)";
        }
        break;
    case Arguments::Name:
        line.a = static_cast<int32_t>(Answer::Name);
        return arguments == 1 ? decodeName(parts[2], line) : std::string();
    }
    return {};
}

}  // namespace

ParsedScript parseScriptText(std::string_view text) {
    ParsedScript parsed;
    ReplayHeader& header = parsed.header;
    int32_t lineNumber = 0;
    bool bodyStarted = false;
    bool ended = false;
    // Holds lineNumber by reference, so the message names the line being read at the time of
    // failure. Clearing the lines means a caller never gets part of a script; the header keeps
    // what was read so far.
    const auto fail = [&parsed, &lineNumber](const std::string& problem) {
        parsed.lines.clear();
        parsed.errorLine = lineNumber;
        parsed.error = "line " + std::to_string(lineNumber) + ": " + problem;
        return parsed;
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view raw = text.substr(at, end - at);
        // One past the newline. For a last line without a newline this ends at text.size() + 1,
        // and the check for a cut-off line further down relies on that.
        at = end + 1;
        ++lineNumber;
        // Comments are checked as well as inputs. Bytes from 0x80 up pass, since names and remarks
        // may hold UTF-8.
        for (const char c : raw) {
            const auto byte = static_cast<uint8_t>(c);
            if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f) {
                return fail("holds the byte " + std::to_string(byte) + ", which is no text");
            }
        }
        const size_t hash = raw.find('#');
        const std::vector<std::string_view> parts = wordsOf(raw.substr(0, hash));
        if (parts.empty()) {
            // Blank lines are skipped anywhere, and once the first input has been read a comment
            // line is only a remark.
            if (hash == std::string_view::npos || bodyStarted) {
                continue;
            }
            const std::vector<std::string_view> comment = wordsOf(raw.substr(hash + 1));
            // Header comments count only after this heading: a seed line above it, or in a script
            // without it, is passed over as a remark.
            if (comment.size() >= 2 && comment[0] == "skurrow" && comment[1] == "replay") {
                int64_t format = 0;
                if (comment.size() != 3 || !parseNumber(comment[2], 1, INT32_MAX, format)) {
                    return fail("the replay format must be one whole number");
                }
                // Older formats are accepted; a newer one is refused at once, before its other
                // lines could be misread.
                if (format > REPLAY_FORMAT) {
                    return fail("the replay is of format " + std::to_string(format) +
                                ", newer than this program reads (" + std::to_string(REPLAY_FORMAT) + ")");
                }
                header.replay = true;
                header.format = static_cast<int32_t>(format);
            } else if (header.replay) {
                const std::string problem = readHeaderComment(comment, header);
                if (!problem.empty()) {
                    return fail(problem);
                }
            }
            continue;
        }
        if (!bodyStarted && header.replay && !header.hasSeed) {
            // Seeded from anything else, it would be another game.
            return fail("a replay needs its seed: no '# seed' line before its first input");
        }
        bodyStarted = true;
        // This holds for plain scripts too, though only a replay is required to have an end line.
        if (ended) {
            return fail("the replay goes on after its end line");
        }
        ScriptLine line{0, ScriptAction::Pause, 0, 0};
        if (!parseNumber(parts[0], 1, INT64_MAX, line.event)) {
            return fail("'" + std::string(parts[0]) + "' is not a timer event number (1 or more)");
        }
        const std::string problem = readAction(parts, line);
        if (!problem.empty()) {
            // A recording ends every line; one that stops mid-line lost its
            // tail, which says more than the words it kept.
            return fail(header.replay && at > text.size() ? "the replay is cut short in this line (" + problem + ")"
                                                          : problem);
        }
        // Equal event numbers are allowed, since several inputs may belong to one event. A plain
        // script may be out of order, as it is sorted below.
        if (header.replay && !parsed.lines.empty() && line.event < parsed.lines.back().event) {
            return fail("event " + std::to_string(line.event) + " comes before the line above it (" +
                        std::to_string(parsed.lines.back().event) + ")");
        }
        ended = line.action == ScriptAction::End;
        parsed.lines.push_back(line);
    }
    if (header.replay && !ended) {
        // Points the message at the line after the last one, where the end line was expected.
        ++lineNumber;
        return fail("the replay stops before its end line: the file is cut short");
    }
    // The sort has to be stable: inputs for the same event must keep the order in which the text
    // gives them.
    std::stable_sort(parsed.lines.begin(), parsed.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.event < b.event; });
    return parsed;
}

std::string parseScript(const std::string& text, std::vector<ScriptLine>& lines) {
    ParsedScript parsed = parseScriptText(text);
    // Replaces whatever the caller's list held; after an error it is empty.
    lines = std::move(parsed.lines);
    return parsed.error;
}

GameInput inputOf(const ScriptLine& line) {
    const ScriptVerb& verb = verbOf(line.action);
    switch (verb.arguments) {
    case Arguments::None:
        break;
    case Arguments::Kind:
    case Arguments::Set:
        // A kind or a set travels as the single number in the line's first value; a point needs
        // both values.
        return GameInput{verb.input, line.a};
    case Arguments::Point:
        return GameInput{verb.input, line.a, line.b};
    case Arguments::Answer:
        return answerInput(static_cast<Answer>(line.a));
    case Arguments::Name:
        return answerInput(Answer::Name, line.name, line.nameLength);
    }
    return GameInput{verb.input};
}

ScriptLine scriptLineOf(const GameInput& input, int64_t event) {
    ScriptLine line{event, ScriptAction::Pause, input.a, input.b};
    // Takes the first verb that gives this input. Pause and End share one, as do Answer and Name;
    // the order of the table settles the first pair, and the code below the second.
    for (const ScriptVerb& verb : VERBS) {
        if (verb.input == input.kind) {
            line.action = verb.action;
            break;
        }
    }
    if (input.kind == InputKind::SelectSlot) {
        // Slots outside the kinds all become NO_KIND, which is written as "none" and can be read
        // back; the raw number could not.
        line.a = input.a >= 0 && input.a < OBJECT_KINDS ? input.a : NO_KIND;
    } else if (input.kind == InputKind::Answer) {
        line.action = input.a == static_cast<int32_t>(Answer::Name) ? ScriptAction::Name : ScriptAction::Answer;
        // Clamped before the copy, so a length out of range can neither read nor write past
        // NAME_MAX_UNITS units.
        line.nameLength = std::clamp(input.nameLength, 0, NAME_MAX_UNITS);
        std::copy(input.name, input.name + line.nameLength, line.name);
    }
    return line;
}

std::string formatReplayHeader(const ReplayHeader& header) {
    // Has to come first, because the reader ignores other header comments until it has seen it.
    // The format written is this program's own, whatever header.format holds.
    std::string text = "# skurrow replay " + std::to_string(REPLAY_FORMAT) + "\n";
    text += "# seed " + std::to_string(header.seed) + "\n";
    text += "# tick-ms " + std::to_string(header.tickMs) + "\n";
    text += "# program " + (header.program.empty() ? std::string("unknown") : header.program) + "\n";
    // The ID and the client size are left out when not known: an empty ID line would be refused on
    // reading.
    if (!header.levels.empty()) {
        text += "# levels " + header.levels + "\n";
    }
    if (header.hasClient) {
        text += "# client " + std::to_string(header.clientWidth) + " " + std::to_string(header.clientHeight) + " " +
                std::to_string(header.commandBarHeight) + "\n";
    }
    return text;
}

int32_t formatScriptLineInto(const ScriptLine& line, char* buffer, int32_t size) {
    if (size <= 0) {
        return 0;
    }
    const auto event = static_cast<long long>(line.event);
    const ScriptVerb& verb = verbOf(line.action);
    const auto room = static_cast<size_t>(size);
    int written = 0;
    switch (verb.arguments) {
    case Arguments::None:
        written = std::snprintf(buffer, room, "%lld %s\n", event, verb.word);
        break;
    case Arguments::Kind:
        // The range test keeps the index inside KIND_NAMES; NO_KIND and everything else outside it
        // is written as "none".
        written = line.a >= 0 && line.a < OBJECT_KINDS
                      ? std::snprintf(buffer, room, "%lld %s %s\n", event, verb.word, KIND_NAMES[line.a])
                      : std::snprintf(buffer, room, "%lld %s none\n", event, verb.word);
        break;
    case Arguments::Point:
        written = std::snprintf(buffer, room, "%lld %s %d %d\n", event, verb.word, line.a, line.b);
        break;
    case Arguments::Set:
        written = line.a >= 0 && line.a < LEVEL_SET_COUNT
                      ? std::snprintf(buffer, room, "%lld %s %s\n", event, verb.word, SET_NAMES[line.a])
                      : std::snprintf(buffer, room, "%lld %s %d\n", event, verb.word, line.a);
        break;
    case Arguments::Answer:
        written = line.a >= 0 && line.a < ANSWER_COUNT
                      ? std::snprintf(buffer, room, "%lld %s %s\n", event, verb.word, ANSWER_NAMES[line.a])
                      : std::snprintf(buffer, room, "%lld %s %d\n", event, verb.word, line.a);
        break;
    case Arguments::Name: {
        // Once a game at most; the name's escapes are made in a string.
        const std::string name = line.nameLength > 0 ? " " + nameWord(line.name, line.nameLength) : std::string();
        written = std::snprintf(buffer, room, "%lld %s%s\n", event, verb.word, name.c_str());
        break;
    }
    }
    // snprintf returns the length the whole line needed, so a value of size or more means it was
    // cut. The result is then 0 and the buffer holds only a part, so callers must go by the
    // result.
    return written > 0 && written < size ? written : 0;
}

std::string formatScriptLine(const ScriptLine& line) {
    // A name of 18 units escaped is at most 18 * 12 bytes.
    char buffer[320];
    const int32_t length = formatScriptLineInto(line, buffer, static_cast<int32_t>(sizeof buffer));
    // A length of 0 gives an empty string, so a line that did not fit is dropped whole rather than
    // returned in part.
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace sk
