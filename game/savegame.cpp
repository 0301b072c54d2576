/*
 * Turns a game into the bytes of a save and back. saveGameBytes copies the game into a SaveImage,
 * runs it through visit with a Writer, and puts a header of magic, version, length and checksum in
 * front. readImage goes the other way: header, checksum, visit with a Reader, then invalidPart for
 * the values. summarizeSave and restoreGame both rest on readImage, and the game is written to
 * after the whole image has passed. Problems are worded as the end of a sentence that begins with
 * the file's name.
 */
#include "game/savegame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "game/input.h"
#include "game/picture.h"
#include "world/levelpack.h"
#include "world/levels.h"
#include "world/services.h"

namespace sk {

namespace {

// Bounds on numbers no game reaches, so that a crafted save cannot carry
// a count into an overflow.
constexpr int32_t MOST_COUNT = 1 << 24;
// Half the range of an int32_t, so a serial at the bound can still be counted up.
constexpr int32_t MOST_SERIAL = 1 << 30;
// The bounds must admit what the game itself reaches, or it would refuse its own saves.
static_assert(FRAME_COUNT_WRAP <= MOST_SERIAL && MOST_ELAPSED_SECONDS <= MOST_COUNT);
constexpr int32_t MOST_BAR = 200;
// A view's height may include the command bar, so the world's size alone would be too low a bound.
constexpr int32_t MOST_CLIENT_HEIGHT = WORLD_SIZE + MOST_BAR;

// Everything a save holds, read whole before any of it reaches the game.
struct SaveImage {
    uint32_t seed = 0;
    uint64_t draws = 0;
    SavedRun run;
    World world{};
    GameFlow flow;
    // The time left, not the tick it ends at: the tick count of a later run has nothing to do with
    // that of this one.
    uint32_t levelEndDueIn = 0;
    // The row of the score table that waits for a name, or -1 for none.
    int32_t insertIndex = -1;
    int32_t commandBarHeight = 0;
    LevelLook look;
    MinimapShown minimap;
    ShownTick shown;
    ClockEvents events;
};

}  // namespace

// The common CRC-32, low bit first: the text "123456789" gives 0xCBF43926. Saves carry the result,
// so a change here would make existing ones fail their check.
uint32_t saveChecksum(const uint8_t* bytes, size_t size) {
    // Built at the first call and kept. Entry n is what eight single-bit steps make of the byte n,
    // so the loop below can take a byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFU;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

namespace {

// Little-endian out, whatever the machine.
struct Writer {
    std::vector<uint8_t> bytes;

    // The low byte goes first: 300 is written as 2C 01 and six zero bytes.
    void u64(uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void u32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void u16(uint16_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    // These take references because visit hands the same fields to the Reader, which fills them.
    // The Writer leaves them unchanged.
    void i64(int64_t& value) { u64(static_cast<uint64_t>(value)); }
    void i32(int32_t& value) { u32(static_cast<uint32_t>(value)); }
    void i32(uint32_t& value) { u32(value); }
    void i16(int16_t& value) { u16(static_cast<uint16_t>(value)); }
    void i64(uint64_t& value) { u64(value); }
    void flag(bool& value) { bytes.push_back(value ? 1 : 0); }
    void raw(uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
};

// Reads what the Writer wrote and remembers trouble in two flags, so visit needs no checks of its
// own and readImage looks at the flags once at the end.
struct Reader {
    const uint8_t* at;
    size_t left;
    bool failed = false;
    bool badFlag = false;

    // A failure sticks: after one field that does not fit, later ones fail too, even if they are
    // short enough for the bytes left. The size is compared with the count left, so no pointer is
    // formed past the end.
    bool take(size_t size) {
        if (failed || left < size) {
            failed = true;
            return false;
        }
        return true;
    }
    // Gives 0 after a failure. The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300 on a machine of
    // either byte order.
    uint64_t unsignedOf(int bytesWide) {
        if (!take(static_cast<size_t>(bytesWide))) {
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytesWide; ++i) {
            value |= uint64_t{at[i]} << (8 * i);
        }
        at += bytesWide;
        left -= static_cast<size_t>(bytesWide);
        return value;
    }
    void i64(int64_t& value) { value = static_cast<int64_t>(unsignedOf(8)); }
    void i64(uint64_t& value) { value = unsignedOf(8); }
    void i32(int32_t& value) { value = static_cast<int32_t>(static_cast<uint32_t>(unsignedOf(4))); }
    void i32(uint32_t& value) { value = static_cast<uint32_t>(unsignedOf(4)); }
    void i16(int16_t& value) { value = static_cast<int16_t>(static_cast<uint16_t>(unsignedOf(2))); }
    // A byte above 1 is noted as damage and not quietly taken for false, as the Writer puts out
    // nothing but 0 and 1.
    void flag(bool& value) {
        const uint64_t byte = unsignedOf(1);
        badFlag = badFlag || byte > 1;
        value = byte == 1;
    }
    // On failure the target keeps what it held. That does no harm, as readImage then refuses the
    // image.
    void raw(uint8_t* data, size_t size) {
        if (take(size)) {
            std::memcpy(data, at, size);
            at += size;
            left -= size;
        }
    }
};

// Passes an enum as 32 bits whatever its own width. When writing, the last line stores the same
// value back; when reading, the number is not checked here but in invalidPart.
template <typename Io, typename Enum>
void enumeration(Io& io, Enum& value) {
    int32_t number = static_cast<int32_t>(value);
    io.i32(number);
    value = static_cast<Enum>(number);
}

// The one list of what a save holds and in which order, for writing and
// reading alike.
template <typename Io>
void visit(Io& io, SaveImage& image) {
    // The order of these calls is the file format. A field added, dropped or moved shifts what
    // follows it, so such a change needs a new SAVE_VERSION. The world's services and options are
    // not listed, and restoreGame keeps those of the running game.
    io.i32(image.seed);
    io.i64(image.draws);
    io.i64(image.run.timerEvents);
    io.i32(image.run.clockMs);

    World& world = image.world;
    io.raw(world.library.bytes, sizeof world.library.bytes);
    io.raw(world.grid.cells, sizeof world.grid.cells);
    for (RatRecord& rat : world.rats.rats) {
        // Fields are named one by one, so the format does not hang on the order or padding of the
        // struct in memory.
        for (int32_t* field : {&rat.x, &rat.y, &rat.dir, &rat.age, &rat.sex, &rat.life, &rat.litter, &rat.gestation,
                               &rat.wait, &rat.sterile}) {
            io.i32(*field);
        }
    }
    for (ObjectRecord& object : world.objects.objects) {
        for (int32_t* field : {&object.x, &object.y, &object.kind, &object.count, &object.phase}) {
            io.i32(*field);
        }
    }
    for (int32_t& count : world.stock.counts) {
        io.i32(count);
    }
    for (BonusPopup& popup : world.popups.popups) {
        for (int32_t* field : {&popup.x, &popup.y, &popup.kind, &popup.timer}) {
            io.i32(*field);
        }
    }
    for (int32_t& cell : world.occupancy.cells) {
        io.i32(cell);
    }
    GameState& state = world.state;
    for (int32_t* field : {&state.score, &state.multiplier, &state.levelIndex, &state.viewX, &state.viewY,
                           &state.selectedKind, &state.viewWidth, &state.viewHeight, &state.idle, &state.halted}) {
        io.i32(*field);
    }
    TickCounters& counters = world.counters;
    for (int32_t* field : {&counters.frameCount, &counters.objectTickPhase, &counters.noRatsTicks,
                           &counters.elapsedSeconds, &counters.bombChain, &counters.dialogOpen}) {
        io.i32(*field);
    }
    io.i32(world.input.tapPending);
    io.i32(world.input.penDown);
    io.i16(world.input.lastPenX);
    io.i16(world.input.lastPenY);

    GameFlow& flow = image.flow;
    io.flag(flow.levelEnd.running);
    io.flag(flow.levelEnd.counting);
    io.i32(flow.levelEnd.step);
    io.i32(flow.levelEnd.bonus);
    // Stands in for flow.levelEnd.due, which is not listed.
    io.i32(image.levelEndDueIn);
    enumeration(io, flow.question);
    io.flag(flow.aborting);
    io.i32(flow.startingSet);
    io.flag(flow.paused);
    io.i32(image.insertIndex);
    io.i32(image.commandBarHeight);

    io.i32(image.look.serial);
    io.raw(image.look.variant, sizeof image.look.variant);
    io.raw(image.look.decoration, sizeof image.look.decoration);
    io.raw(&image.look.slide[0][0], sizeof image.look.slide);

    MinimapShown& map = image.minimap;
    io.i32(map.serial);
    io.i32(map.levelIndex);
    io.raw(map.grid.cells, sizeof map.grid.cells);
    io.i32(map.dotCount);
    // The count goes before the dots, so when reading it is already known here. It has not been
    // checked yet, and the clamp keeps a damaged one from running past the array: -1 reads no
    // dots, a huge count reads RAT_SLOTS of them.
    for (int32_t n = 0; n < std::clamp(map.dotCount, 0, RAT_SLOTS); ++n) {
        io.i32(map.dots[n].i);
        io.i32(map.dots[n].j);
        io.i32(map.dots[n].sex);
    }

    ShownTick& shown = image.shown;
    io.flag(shown.drawn);
    for (int32_t* field : {&shown.viewX, &shown.viewY, &shown.selectedKind, &shown.score}) {
        io.i32(*field);
    }
    for (int32_t& count : shown.stock) {
        io.i32(count);
    }
    for (uint32_t& bits : shown.objectsInUse) {
        io.i32(bits);
    }
    for (uint32_t& bits : shown.ratsAlive) {
        io.i32(bits);
    }

    ClockEvents& events = image.events;
    io.i32(events.count);
    // Clamped for the same reason as the dots. As these two lists hold just what is in use, the
    // length of a save varies.
    for (int32_t n = 0; n < std::clamp(events.count, 0, CLOCK_EVENT_SLOTS); ++n) {
        ClockEvent& event = events.events[n];
        enumeration(io, event.kind);
        io.i32(event.x);
        io.i32(event.y);
        io.i32(event.reach);
    }
}

// Both ends count as inside. The arguments widen to 64 bits, so a bound such as 2 * WORLD_SIZE is
// compared without loss.
bool within(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

bool gridValid(const LevelGrid& grid) {
    return std::all_of(std::begin(grid.cells), std::end(grid.cells), [](uint8_t cell) { return cell <= Tunnel; });
}

bool onWorld(int32_t x, int32_t y) {
    return within(x, 0, WORLD_SIZE - 1) && within(y, 0, WORLD_SIZE - 1);
}

// Why a save's records could not be played from, or an empty string. Every
// bound is one the rules keep in play, so that what the rules index or add
// up stays in range.
std::string invalidPart(const SaveImage& image) {
    if (image.draws > MOST_SAVED_DRAWS) {
        return "its random source";
    }
    if (!within(image.run.timerEvents, 0, int64_t{1} << 53)) {
        return "its timer events";
    }
    const World& world = image.world;
    // The library is unpacked into a scratch copy for the sake of the verdict, which is all that
    // is used of it.
    auto library = std::make_unique<LevelLibrary>();
    if (!takeLevelLibrary(world.library.bytes, LIBRARY_BYTES, *library) || !gridValid(world.grid)) {
        return "its mazes";
    }
    for (const RatRecord& rat : world.rats.rats) {
        // The counters are checked for dead rats too, but place, direction and sex just for living
        // ones. A slot with life 0 and x at -5 passes; the same slot with an age of 1 << 25 does
        // not.
        for (const int32_t field : {rat.age, rat.life, rat.litter, rat.gestation, rat.wait, rat.sterile}) {
            if (!within(field, -MOST_COUNT, MOST_COUNT)) {
                return "its rats";
            }
        }
        if (rat.life > 0 && (!onWorld(rat.x, rat.y) || !within(rat.dir, Left, Up) || !within(rat.sex, Male, Killer))) {
            return "its rats";
        }
    }
    for (const ObjectRecord& object : world.objects.objects) {
        // The other fields of a free slot may hold leftovers, so they are not looked at.
        if (object.kind == FREE_SLOT) {
            continue;
        }
        if (!within(object.kind, Bomb, KillerRat) || !onWorld(object.x, object.y) ||
            !within(object.count, -MOST_COUNT, MOST_COUNT) || !within(object.phase, -MOST_COUNT, MOST_COUNT)) {
            return "its objects";
        }
    }
    for (const int32_t count : world.stock.counts) {
        if (!within(count, 0, STOCK_CAP)) {
            return "its stock";
        }
    }
    for (const BonusPopup& popup : world.popups.popups) {
        // A popup may lie partly or wholly off the world, so its bounds reach one world's size
        // beyond each edge.
        if (popup.kind != FREE_SLOT &&
            (!within(popup.kind, 0, 63) || !within(popup.timer, 0, POPUP_TICKS) ||
             !within(popup.x, -WORLD_SIZE, 2 * WORLD_SIZE) || !within(popup.y, -WORLD_SIZE, 2 * WORLD_SIZE))) {
            return "its bonus popups";
        }
    }
    for (const int32_t cell : world.occupancy.cells) {
        // NO_RAT is the top of the range and marks a cell without a rat, so it has to pass.
        if (!within(cell, 0, NO_RAT)) {
            return "its rats' cells";
        }
    }
    const GameState& state = world.state;
    // The title screen keeps whatever the last game left, or nothing yet.
    const int32_t multipliers[] = {1, 2, 4, 8, state.idle != 0 ? 0 : 1};
    // The multiplier must be one of the list. Its last place allows 0 on the title screen and
    // merely repeats 1 while a game is in play. The selected kind is held below OBJECT_KINDS.
    if (!within(state.score, 0, MOST_SCORE) ||
        std::find(std::begin(multipliers), std::end(multipliers), state.multiplier) == std::end(multipliers) ||
        !within(state.levelIndex, 0, LAST_LEVEL) || !within(state.selectedKind, 0, OBJECT_KINDS - 1) ||
        !within(state.viewWidth, 1, WORLD_SIZE) || !within(state.viewHeight, 1, MOST_CLIENT_HEIGHT) ||
        !within(state.idle, 0, 1) || !within(state.halted, 0, 1) || !within(state.viewX, -WORLD_SIZE, WORLD_SIZE) ||
        !within(state.viewY, -WORLD_SIZE, MOST_CLIENT_HEIGHT)) {
        return "its game state";
    }
    const TickCounters& counters = world.counters;
    if (!within(counters.frameCount, 0, MOST_SERIAL) || !within(counters.objectTickPhase, 0, OBJECT_TICK_DIVIDER) ||
        !within(counters.noRatsTicks, 0, MOST_COUNT) || !within(counters.elapsedSeconds, 0, MOST_COUNT) ||
        !within(counters.bombChain, 0, MOST_COUNT) || !within(counters.dialogOpen, 0, 1) ||
        !within(world.input.tapPending, 0, 1) || !within(world.input.penDown, 0, 1)) {
        return "its counters";
    }
    const GameFlow& flow = image.flow;
    const LevelEndSteps& end = flow.levelEnd;
    // Some of these tests hold fields against each other. saveGameBytes writes no time left unless
    // the level end runs, so a time without it is damage, and a running level end needs a halted
    // game. A name entry needs a row, because restoreGame indexes the score table with it. The bar
    // must be lower than the view, which leaves at least one row for the world.
    if (!within(end.step, 0, MOST_COUNT) || !within(end.bonus, 0, MOST_COUNT) ||
        image.levelEndDueIn > LEVEL_END_HOLD_MS || (!end.running && image.levelEndDueIn != 0) ||
        (end.running && state.halted != 1) ||
        !within(static_cast<int32_t>(flow.question), 0, static_cast<int32_t>(Question::NameEntry)) ||
        !within(flow.startingSet, -1, LEVEL_SET_COUNT - 1) || !within(image.insertIndex, -1, HIGH_SCORE_ENTRIES - 1) ||
        (flow.question == Question::NameEntry && image.insertIndex < 0) ||
        !within(image.commandBarHeight, 0, MOST_BAR) || image.commandBarHeight >= state.viewHeight) {
        return "its game flow";
    }
    if (!within(image.look.serial, 0, MOST_SERIAL) || !levelLookValid(image.look)) {
        return "its maze's look";
    }
    const MinimapShown& map = image.minimap;
    // The count of dots is checked before the loop below uses it as its limit.
    if (!within(map.serial, 0, MOST_SERIAL) || !within(map.levelIndex, 0, LAST_LEVEL) || !gridValid(map.grid) ||
        !within(map.dotCount, 0, RAT_SLOTS)) {
        return "its minimap";
    }
    for (int32_t n = 0; n < map.dotCount; ++n) {
        if (!within(map.dots[n].i, 0, 2 * GRID_SIZE) || !within(map.dots[n].j, 0, 2 * GRID_SIZE)) {
            return "its minimap";
        }
    }
    const ShownTick& shown = image.shown;
    if (!within(shown.viewX, -WORLD_SIZE, WORLD_SIZE) || !within(shown.viewY, -WORLD_SIZE, MOST_CLIENT_HEIGHT) ||
        !within(shown.selectedKind, 0, OBJECT_KINDS - 1) || !within(shown.score, 0, MOST_SCORE) ||
        !std::all_of(std::begin(shown.stock), std::end(shown.stock),
                     [](int32_t count) { return within(count, 0, STOCK_CAP); })) {
        return "its picture";
    }
    const ClockEvents& events = image.events;
    // Checked first, as the loop below trusts the count to stay inside the array.
    if (!within(events.count, 0, CLOCK_EVENT_SLOTS)) {
        return "its blasts";
    }
    for (int32_t n = 0; n < events.count; ++n) {
        const ClockEvent& event = events.events[n];
        if ((event.kind != ClockEventKind::Fire && event.kind != ClockEventKind::Zone) || !onWorld(event.x, event.y) ||
            !within(event.reach, 0, WORLD_SIZE)) {
            return "its blasts";
        }
    }
    return {};
}

// The numbers of a header, little-endian.
uint32_t u32At(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Returns an empty string when the image is complete and valid. The checks go from the outside in,
// so the words name the first thing that is wrong, and a later check may rely on the earlier ones.
// After a refusal the image may be half filled and must not be used.
std::string readImage(const uint8_t* bytes, size_t size, SaveImage& image) {
    if (size == 0) {
        return "is empty";
    }
    if (size < sizeof SAVE_MAGIC || std::memcmp(bytes, SAVE_MAGIC, sizeof SAVE_MAGIC) != 0) {
        // A file shorter than the magic is called cut short if the bytes it has agree with the
        // magic, and something else if they do not.
        return size < sizeof SAVE_MAGIC && std::memcmp(bytes, SAVE_MAGIC, size) == 0 ? "is cut short"
                                                                                     : "is not a saved game";
    }
    if (size < SAVE_HEADER_BYTES) {
        return "is cut short";
    }
    // The header is the magic in bytes 0 to 7, then the version at 8, the payload's length at 12
    // and its checksum at 16.
    const uint32_t version = u32At(bytes + 8);
    if (version > SAVE_VERSION) {
        return "was saved by a newer version of the game";
    }
    if (version != SAVE_VERSION) {
        return "is damaged (an unknown version)";
    }
    const uint32_t payload = u32At(bytes + 12);
    // The size is known to cover the header, so the subtraction cannot wrap. With a header of 20
    // bytes, a file of 120 must state a payload of exactly 100: more means the end is missing,
    // less means something was added.
    if (payload > size - SAVE_HEADER_BYTES) {
        return "is cut short";
    }
    if (payload < size - SAVE_HEADER_BYTES) {
        return "is damaged (bytes after its end)";
    }
    const uint8_t* body = bytes + SAVE_HEADER_BYTES;
    // Compared before a field is read, so chance damage is reported as such and not as some odd
    // value further in.
    if (saveChecksum(body, payload) != u32At(bytes + 16)) {
        return "is damaged (its checksum does not match)";
    }
    Reader reader{body, payload};
    visit(reader, image);
    if (reader.failed) {
        return "is cut short";
    }
    // Bytes can be left over even when the checksum matches, for one when a count was clamped and
    // fewer entries were read than it claimed.
    if (reader.left != 0 || reader.badFlag) {
        return "is damaged";
    }
    const std::string part = invalidPart(image);
    return part.empty() ? std::string{} : "is damaged (" + part + ")";
}

}  // namespace

// Reads and checks the save as fully as restoreGame does, so a save that is offered passes the
// same tests when it is resumed. A refused one gives an empty summary, and the reason goes to
// problem if the caller passed one.
SaveSummary summarizeSave(const uint8_t* bytes, size_t size, std::string* problem) {
    auto image = std::make_unique<SaveImage>();
    const std::string why = readImage(bytes, size, *image);
    if (!why.empty()) {
        if (problem != nullptr) {
            *problem = why;
        }
        return {};
    }
    return SaveSummary{true, image->world.state.levelIndex, image->world.state.score, image->world.state.idle == 0,
                       libraryId(image->world.library)};
}

// Gives no bytes when the services have no seeded random source, since seed and draws could not be
// saved. The game is copied into an image because visit wants fields it may write to, and game is
// const.
std::vector<uint8_t> saveGameBytes(const Game& game, const SavedRun& run) {
    const SeededRandom* source = game.world.services != nullptr ? game.world.services->randomSource() : nullptr;
    if (source == nullptr) {
        return {};
    }
    auto image = std::make_unique<SaveImage>();
    image->seed = source->seed();
    image->draws = source->draws();
    image->run = run;
    image->world = game.world;
    image->flow = game.flow;
    const uint32_t now = game.world.services->tickCount();
    // With the end due at tick 1500 and now at 1200, 300 ms are stored; once the time has come, 0.
    // The subtraction is unsigned and stays right when the tick count wraps between the two. The
    // cap matches the bound in invalidPart, so the save is not refused for it.
    image->levelEndDueIn = game.flow.levelEnd.running && !timeReached(now, game.flow.levelEnd.due)
                               ? std::min(game.flow.levelEnd.due - now, LEVEL_END_HOLD_MS)
                               : 0;
    image->insertIndex = game.scores.insertIndex;
    image->commandBarHeight = game.commandBarHeight;
    image->look = game.look;
    image->minimap = game.minimap;
    image->shown = game.shown;
    image->events = game.events;

    Writer body;
    // Grown once: the records take nearly all of it, the clock events the rest.
    body.bytes.reserve(sizeof(World) + sizeof(LevelLook) + sizeof(MinimapShown) + sizeof(ShownTick) +
                       static_cast<size_t>(std::clamp(image->events.count, 0, CLOCK_EVENT_SLOTS)) * sizeof(ClockEvent));
    // The body is written before the header, which needs its length and checksum.
    visit(body, *image);
    Writer file;
    // The cast is there for the signature: raw takes a pointer to writable bytes, but the Writer
    // just copies from it.
    file.raw(reinterpret_cast<uint8_t*>(const_cast<char*>(SAVE_MAGIC)), sizeof SAVE_MAGIC);
    file.u32(SAVE_VERSION);
    file.u32(static_cast<uint32_t>(body.bytes.size()));
    file.u32(saveChecksum(body.bytes.data(), body.bytes.size()));
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    return file.bytes;
}

// Both ways to fail come before the first change to the game, so a returned problem means the game
// is as it was. With keepClientSize the view keeps the size it has now; without it the saved view
// and bar height are taken over.
std::string restoreGame(Game& game, const uint8_t* bytes, size_t size, SavedRun* run, bool keepClientSize) {
    SeededRandom* source = game.world.services != nullptr ? game.world.services->randomSource() : nullptr;
    if (source == nullptr) {
        return "cannot be restored here";
    }
    auto image = std::make_unique<SaveImage>();
    const std::string problem = readImage(bytes, size, *image);
    if (!problem.empty()) {
        return problem;
    }
    World& world = game.world;
    const GameState before = world.state;
    // The image's world carries no services or options from the save, so those of the running game
    // are held here and put back after the assignment. Without that, the calls on services further
    // down would have no object to go to.
    Services* services = world.services;
    const Options options = world.options;
    world = image->world;
    world.services = services;
    world.options = options;
    if (keepClientSize) {
        world.state.viewWidth = before.viewWidth;
        world.state.viewHeight = before.viewHeight;
        // The saved scroll position belonged to a view that may have had another size, so it is
        // fitted again once the present size is in place.
        clampView(world.state, game.commandBarHeight);
    } else {
        game.commandBarHeight = image->commandBarHeight;
    }
    game.flow = image->flow;
    // Neither flag is part of a save, so both are set here.
    game.flow.scoresNotSaved = false;
    game.flow.demo = false;
    source->restore(image->seed, image->draws);
    // Turns the time left back into a tick of this run: 300 ms saved and a count of 10000 now make
    // it due at 10300.
    game.flow.levelEnd.due = services->tickCount() + image->levelEndDueIn;
    game.look = image->look;
    game.minimap = image->minimap;
    game.shown = image->shown;
    game.events = image->events;
    forgetDrawnPictures(game.drawing);
    // The name entry's place in the table: the table on disk holds the
    // entry already, unless it was changed since.
    game.scores.insertIndex = image->insertIndex;
    if (game.flow.question == Question::NameEntry) {
        // The index is inside the table, as invalidPart refuses a name entry without a valid row.
        const HighScoreEntry& entry = game.scores.entries[image->insertIndex];
        // The row must still be the one this game entered: same score, same level and no name yet.
        // Otherwise a typed name would land on another entry.
        if (entry.score != world.state.score || entry.level != world.state.levelIndex || entry.name[0] != 0) {
            // The question is dropped along with what hangs on it: the abort, the open dialog and
            // the pause. Setting idle leaves the title screen in place of a game that was over but
            // for its name.
            game.flow.question = Question::None;
            game.flow.aborting = false;
            world.counters.dialogOpen = 0;
            world.state.idle = 1;
            game.flow.paused = false;
        }
    }
    // The run's clock and timer events go just to callers that ask for them; resumeSavedGame
    // passes null.
    if (run != nullptr) {
        *run = image->run;
    }
    return {};
}

}  // namespace sk
