// The browser front end. The page's script (web/ui/) owns the HTML: the
// canvas, the menu bar, the dialogs and the sounds; this file owns the game
// and tells the page what to show. Time is the page's clock, and nothing
// here waits: the page asks how long until something is due and sets a
// timeout, as the window sets its timers.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/command_table.h"
#include "game/commands.h"
#include "game/game.h"
#include "game/headless_run.h"
#include "game/high_scores.h"
#include "game/input.h"
#include "game/levelpacks.h"
#include "game/menu_commands.h"
#include "game/pacing.h"
#include "game/pad.h"
#include "game/picture.h"
#include "game/player_files.h"
#include "game/run_options.h"
#include "game/savefile.h"
#include "game/savegame.h"
#include "game/scores.h"
#include "game/script.h"
#include "game/setup.h"
#include "render/text.h"
#include "render/view_scale.h"
#include "web/webdata.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace sk {

namespace web {

namespace {

std::vector<uint8_t>& dataBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

std::vector<PackEntry>& entries() {
    static std::vector<PackEntry> list;
    return list;
}

}  // namespace

bool takeDataFile(std::vector<uint8_t> bytes) {
    std::vector<PackEntry> read = readPack(bytes.data(), bytes.size());
    if (read.empty()) {
        return false;
    }
    // The entries point into the bytes, which move without reallocating.
    dataBytes() = std::move(bytes);
    entries() = readPack(dataBytes().data(), dataBytes().size());
    return true;
}

const std::vector<PackEntry>& packEntries() {
    return entries();
}

}  // namespace web

namespace {

// The data folder lives in the module's memory file system; the player's
// files in the browser's storage (platform/files_web.cpp).
constexpr const char* DATA_DIRECTORY = "/data/";
constexpr const char* PLAYER_DIRECTORY = "/player/";

class PageServices final : public Services {
public:
    explicit PageServices(uint32_t seed) : random_(seed), start_(emscripten_get_now()) {}

    int32_t random() override { return random_.next(); }
    SeededRandom* randomSource() override { return &random_; }
    uint32_t tickCount() override { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - start_)); }
    void playSound(const char* fileName) override {
        EM_ASM({ skurrowPage.playSound(UTF8ToString($0)); }, fileName);
    }
    // Only notices come here (a file that could not be saved); the page
    // shows them without holding the game.
    MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon) override {
        EM_ASM({ skurrowPage.notice(UTF8ToString($0), UTF8ToString($1)); }, text, caption);
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

private:
    SeededRandom random_;
    double start_;
};

struct Page {
    std::unique_ptr<PageServices> services;
    std::unique_ptr<Game> game;
    std::vector<uint32_t> rgba;  // the client in the canvas's byte order, made once
    bool ticking = false;
    uint32_t nextTick = 0;       // tick count at which the next tick is due
    bool away = false;           // the page is hidden or has lost the focus
    bool closeWanted = false;    // Exit came while the level end ran
    PadReader pad;               // the game pads' buttons at the last look
};

Page& page() {
    static Page p;
    return p;
}

bool writeLevelLibrary() {
    const web::PackEntry* levels = web::findEntry(web::packEntries(), LEVEL_FILE);
    if (levels == nullptr) {
        return false;
    }
    std::ofstream out(std::string(DATA_DIRECTORY) + LEVEL_FILE, std::ios::binary);
    out.write(reinterpret_cast<const char*>(levels->bytes), static_cast<std::streamsize>(levels->size));
    return static_cast<bool>(out);
}

// A game on a client of this size, set up as every front end sets one up;
// the page's files are in the module's file system and the browser's storage.
GameSetup pageSetup(Services& services, int32_t width, int32_t height) {
    GameSetup setup;
    setup.services = &services;
    setup.programDirectory = DATA_DIRECTORY;
    setup.scoresDirectory = PLAYER_DIRECTORY;
    setup.optionsDirectory = PLAYER_DIRECTORY;
    setup.clientWidth = width;
    setup.clientHeight = height;
    setup.commandBarHeight = MENU_BAR_ROWS;
    return setup;
}

// Hands the client surface to the canvas: the page's pixels are bytes R, G,
// B, A where the surface's words are 0xffRRGGBB.
void presentSurface(const Surface& client, std::vector<uint32_t>& rgba) {
    rgba.resize(client.pixels.size());
    for (size_t i = 0; i < client.pixels.size(); ++i) {
        const uint32_t pixel = client.pixels[i];
        rgba[i] = 0xff000000u | (pixel >> 16 & 0xffu) | (pixel & 0xff00u) | (pixel & 0xffu) << 16;
    }
    EM_ASM({ skurrowPage.present($0, $1, $2); }, rgba.data(), client.width, client.height);
}

// Puts the game's picture on the canvas, drawn from the game's state: the
// one place the page does, whatever changed it (a tick, a step of the flow,
// a pause, a set chosen, the title screen).
void showPicture() {
    composeClient(*page().game);
    presentSurface(page().game->client, page().rgba);
}

void censusLine(void*, const char* line) {
    EM_ASM({ skurrowPage.censusLine(UTF8ToString($0)); }, line);
}

void noticeLine(void*, const char* line) {
    EM_ASM({ skurrowPage.noticeLine(UTF8ToString($0)); }, line);
}

void refresh() {
    showPicture();
}

// Tells the page what its menus and dialogs should show now.
void syncPage() {
    const Game& game = *page().game;
    const GameState& state = game.world.state;
    for (const CommandInfo& command : COMMANDS) {
        EM_ASM({ skurrowPage.commandState($0, $1, $2); }, command.number, commandEnabled(game, command.number) ? 1 : 0,
               commandChecked(game, command.number) ? 1 : 0);
    }
    EM_ASM({ skurrowPage.sync($0, $1, $2, $3, $4); }, state.idle, state.halted,
           static_cast<int32_t>(game.flow.question), levelEndRunning(game) ? 1 : 0, state.score);
    // What the keys change without a menu, for the page's tests to read.
    const int32_t kind = state.selectedKind;
    const int32_t stock = kind >= 0 && kind < OBJECT_KINDS ? game.world.stock.counts[kind] : 0;
    const CellCursor& cursor = game.cursor;
    EM_ASM({ skurrowPage.showInput($0, $1, $2, $3, $4, $5); }, kind, state.viewX, state.viewY, stock,
           cursor.shown ? cursor.cellX : -1, cursor.cellY);
}

void tellNotices() {
    Notice notice;
    while (takeNotice(*page().game, notice)) {
        page().services->messageBox(notice.text.c_str(), notice.caption, MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void updateTicking() {
    Page& p = page();
    const bool wanted = tickTimerWanted(*p.game);
    if (wanted && !p.ticking) {
        p.nextTick = p.services->tickCount() + TICK_MS;
    }
    p.ticking = wanted;
}

void settleAfterInput();

// Exit in the page: a game in play is kept as the window's close keeps it
// (or, when it cannot be kept, ended as Abort ends it, a qualifying score
// kept), and the page goes back to the title screen, which offers the kept
// game again, instead of leaving a dead page behind.
void closeGame() {
    if (askToLeave(*page().game) == LeaveStep::AfterLevelEnd) {
        page().closeWanted = true;  // asked as soon as the level end is over
    }
}

// What the page does once the level end no longer holds the game.
void afterLevelEnd() {
    Page& p = page();
    if (p.away && pauseWhileAway(*p.game)) {
        showPicture();
    }
    if (p.closeWanted) {
        p.closeWanted = false;
        closeGame();
        settleAfterInput();
    }
}

void settleAfterInput() {
    Game& game = *page().game;
    if (game.flow.startingSet >= 0) {
        showPicture();  // the set's highlight shows while its level is prepared
        advanceFlow(game);
        showPicture();
    }
    if (game.flow.question == Question::None) {
        tellNotices();
        if (game.world.state.idle == 1) {
            refresh();
        }
    }
    updateTicking();
    syncPage();
}

void tick() {
    Game& game = *page().game;
    const TickReport report = gameTick(game);
    if (!report.ran) {
        return;
    }
    showPicture();
    if (report.outcome == Outcome::Lost) {
        updateTicking();
    }
    syncPage();
}

// `size` bytes the page handed over, as they are.
std::string bytesText(const uint8_t* bytes, int32_t size) {
    return bytes == nullptr || size <= 0 ? std::string()
                                         : std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

// The flags the page takes as 1 (on) or 0 (off), for what the desktop
// says by giving the option or not.
bool isFlagParameter(std::string_view name) {
    return name == "census" || name == "frame";
}

// The name a pack given in the address goes by in what is said about it.
constexpr const char* LEVELS_PARAMETER = "levels";

// Ticks of the page's own measurement (not a desktop option).
constexpr NumberOption BENCH_PARAMETER{"bench", 1, 10'000'000};

// The page's parameters, each name once with its last value, as the page
// gives them (skParameter) before it asks for them to be checked.
std::vector<std::pair<std::string, std::string>>& parameters() {
    static std::vector<std::pair<std::string, std::string>> given;
    return given;
}

bool hasParameter(std::string_view name) {
    return std::any_of(parameters().begin(), parameters().end(),
                       [name](const auto& given) { return given.first == name; });
}

std::string parameterValue(std::string_view name) {
    for (const auto& [given, value] : parameters()) {
        if (given == name) {
            return value;
        }
    }
    return {};
}

bool knownParameter(std::string_view name) {
    for (const char* known : {SEED_OPTION.name, SET_OPTION.name, TICKS_OPTION.name, BENCH_PARAMETER.name, "screen",
                              "census", "frame", "script", LEVELS_PARAMETER}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// One parameter's value, checked as the desktop checks the option of that
// name; the script and the pack are checked whole (checkPageParameters).
std::string checkPageParameter(std::string_view name, std::string_view value) {
    int64_t number = 0;
    for (const NumberOption* option : {&SEED_OPTION, &SET_OPTION, &TICKS_OPTION, &BENCH_PARAMETER}) {
        if (name == option->name) {
            return readNumberOption(*option, value, number);
        }
    }
    if (name == "screen") {
        int32_t width = 0;
        int32_t height = 0;
        return readScreenOption(value, width, height);
    }
    if (isFlagParameter(name)) {
        return value == "0" || value == "1"
                   ? std::string()
                   : "bad value '" + std::string(value) + "' for " + std::string(name) + " (expected 0 or 1)";
    }
    return {};
}

// The page's parameters checked in the order the desktop checks its
// command line, so that a link holding several faults is refused with the
// line the desktop gives: names it does not know, the screen, the script,
// what would change a replay, the other values, and last the level pack.
std::string checkPageParameters(bool headless) {
    const std::string scriptText = parameterValue("script");
    const ParsedScript script = parseScriptText(scriptText);
    const bool replay = headless && script.error.empty() && script.header.replay;
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters()) {
        names.push_back(name);
        // A run the page plays for a test or a tool must say what it was
        // asked and nothing else, as the desktop's command line does; the
        // page a player opens lets a link's other parameters be. Beside a
        // replay, what the desktop takes but would change the replayed game
        // is refused as the desktop refuses it.
        const bool changesReplay = replay && !replayChangesProblem(script.header, {name}).empty();
        if (headless && !knownParameter(name) && !changesReplay) {
            return "Unknown option '" + name + "'.";
        }
    }
    std::string problem;
    for (const auto& [name, value] : parameters()) {
        if (name == "screen" && !(problem = checkPageParameter(name, value)).empty()) {
            return problem;
        }
    }
    if (!headless) {
        // Only a headless run plays a script, and a damaged pack in a
        // player's page is told as a notice while the game goes on.
        for (const auto& [name, value] : parameters()) {
            if (!(problem = checkPageParameter(name, value)).empty()) {
                return problem;
            }
        }
        return {};
    }
    if (!script.error.empty()) {
        return "script: " + script.error;
    }
    if (!(problem = replayChangesProblem(script.header, names)).empty()) {
        return problem;
    }
    for (const auto& [name, value] : parameters()) {
        if (!(problem = checkPageParameter(name, value)).empty()) {
            return problem;
        }
    }
    LevelPack pack;
    const PackProblem read = readLevelPack(parameterValue(LEVELS_PARAMETER), pack);
    if (hasParameter(LEVELS_PARAMETER) && !read.ok()) {
        return read.message(LEVELS_PARAMETER);
    }
    return {};
}

}  // namespace

}  // namespace sk

using namespace sk;

extern "C" {

// The data file, copied by the page into memory the module allocated.
EMSCRIPTEN_KEEPALIVE int skLoadData(const uint8_t* bytes, int32_t size) {
    if (bytes == nullptr || size <= 0) {
        return 0;
    }
    if (!web::takeDataFile(std::vector<uint8_t>(bytes, bytes + size))) {
        return 0;
    }
    // Every picture and the glyphs must be whole: a page drawn from half a
    // data file would look like a different game.
    const web::PackEntry* glyphs = web::findEntry(web::packEntries(), "glyphs");
    if (glyphs == nullptr || !useBakedGlyphAtlas(glyphs->bytes, glyphs->size)) {
        return 0;
    }
    std::vector<std::string> pictures;
    for (const char* sheet : SHEET_NAMES) {
        pictures.push_back(std::string("sheet/") + sheet);
    }
    for (int32_t set = 1; set <= TILESET_COUNT; ++set) {
        pictures.push_back("level" + std::to_string(set) + ".bmp");
    }
    for (const std::string& name : pictures) {
        const web::PackEntry* entry = web::findEntry(web::packEntries(), name);
        if (entry == nullptr || web::pictureOf(*entry).width == 0) {
            return 0;
        }
    }
    ::mkdir(DATA_DIRECTORY, 0755);
    return writeLevelLibrary() ? 1 : 0;
}

// Starts the game on the title screen, on the level pack of `pack`'s
// `packSize` bytes when one is given (the one the player opened last,
// named `packName`). Returns 0 when the level library is unusable, 2 when
// the pack was refused (the player is told, and the shipped mazes play),
// else 1.
EMSCRIPTEN_KEEPALIVE int skStart(int32_t width, int32_t height, uint32_t seed, const uint8_t* pack, int32_t packSize,
                                 const char* packName) {
    Page& p = page();
    p.services = std::make_unique<PageServices>(seed);
    p.game = std::make_unique<Game>();
    GameSetup setup = pageSetup(*p.services, width, height);
    setup.clientFill = COLOUR_GREY;  // as the window's client starts
    setup.files = SetupFiles::ScoresAndOptions;
    setup.start = SetupStart::TitleScreen;
    setup.keepsGame = true;  // the page's own game; its headless runs are watched
    LevelPack levels;
    std::string refused;
    if (pack != nullptr && packSize > 0) {
        const std::string name = packName == nullptr ? "" : packName;
        const PackProblem problem = readLevelPack(bytesText(pack, packSize), levels);
        if (problem.ok()) {
            setup.levels = &levels;
            setup.levelsPath = name;
        } else {
            refused = levelPackRefusedText(problem.message(name));
        }
    }
    if (!setUpGame(*p.game, setup)) {
        return 0;
    }
    if (!refused.empty()) {
        p.game->notices.push_back(refused);
    }
    const std::string offered = offerSavedGame(*p.game);
    if (!offered.empty()) {
        p.game->notices.push_back(offered);
    }
    p.rgba.assign(p.game->client.pixels.size(), 0);
    tellNotices();
    refresh();
    updateTicking();
    syncPage();
    return refused.empty() ? 1 : 2;
}

// File > Open Level Pack with the chosen file's bytes (or the pack of the
// address, named "levels"): the pack's mazes play from here, or, refused,
// the player is told why and the mazes in play stay. 1 when the pack is in
// play.
EMSCRIPTEN_KEEPALIVE int skOpenPack(const uint8_t* bytes, int32_t size, const char* name) {
    Page& p = page();
    if (!p.game || p.game->flow.question != Question::None) {
        return 0;
    }
    LevelPack pack;
    const PackProblem problem = readLevelPack(bytesText(bytes, size), pack);
    const bool taken = openLevelPack(*p.game, problem, pack, name == nullptr ? "" : name);
    showPicture();
    settleAfterInput();
    return taken ? 1 : 0;
}

// The most bytes a pack may hold: the page reads one more of a chosen file,
// so that a longer one is refused as too long rather than cut.
EMSCRIPTEN_KEEPALIVE int32_t skPackMostBytes() {
    return static_cast<int32_t>(PACK_MOST_BYTES);
}

// The shipped mazes in place of a level pack, on the title screen; 1 when
// they are in play.
EMSCRIPTEN_KEEPALIVE int skShippedMazes() {
    Page& p = page();
    if (!p.game || p.game->flow.question != Question::None) {
        return 0;
    }
    bool taken = false;
    const std::string notice = switchToShippedMazes(*p.game, &taken);
    if (!notice.empty()) {
        p.game->notices.push_back(notice);
    }
    showPicture();
    settleAfterInput();
    return taken ? 1 : 0;
}

// Which mazes are in play: the level pack's ID, which names its files, or
// an empty line for the shipped mazes.
EMSCRIPTEN_KEEPALIVE const char* skLevelsId() {
    static std::string id;
    id = page().game ? page().game->levelsId : std::string();
    return id.c_str();
}

// The visible area changed shape with a game in play: the game goes on,
// tick for tick, on a client of the new shape, taken up from its own bytes
// as a saved game is resumed on any screen. 0, changing nothing, while a
// question is asked, the level end runs or a set is being started.
EMSCRIPTEN_KEEPALIVE int skReshape(int32_t width, int32_t height) {
    Page& p = page();
    if (!p.game || p.game->world.state.idle != 0 || p.game->flow.question != Question::None ||
        levelEndRunning(*p.game) || p.game->flow.startingSet >= 0) {
        return 0;
    }
    const std::vector<uint8_t> bytes = saveGameBytes(*p.game);
    if (bytes.empty()) {
        return 0;
    }
    auto game = std::make_unique<Game>();
    GameSetup setup = pageSetup(*p.services, width, height);
    setup.clientFill = COLOUR_GREY;
    setup.files = SetupFiles::ScoresAndOptions;
    setup.start = SetupStart::TitleScreen;
    setup.keepsGame = true;
    // The mazes in play go on, and with them the table a score goes to.
    const LevelPack pack = p.game->pack;
    if (!pack.mazes.empty()) {
        setup.levels = &pack;
        setup.levelsPath = p.game->packPath;
    }
    if (!setUpGame(*game, setup) || !restoreGame(*game, bytes.data(), bytes.size(), nullptr, true).empty()) {
        return 0;
    }
    p.game = std::move(game);
    p.rgba.assign(p.game->client.pixels.size(), 0);
    showPicture();
    updateTicking();
    syncPage();
    return 1;
}

// Does whatever has fallen due (ticks, the level end's steps) and returns the
// milliseconds until the next thing is due, or -1 when nothing is.
EMSCRIPTEN_KEEPALIVE int32_t skPump() {
    Page& p = page();
    if (!p.game) {
        return -1;
    }
    Game& game = *p.game;
    const uint32_t now = p.services->tickCount();
    if (flowStepWait(game, now) == 0) {
        if (advanceFlow(game)) {
            showPicture();
        }
        if (!levelEndRunning(game)) {
            updateTicking();
            afterLevelEnd();
        }
        syncPage();
    }
    if (p.ticking && timeReached(now, p.nextTick)) {
        // A page in the background gets its timeouts late; the ticks it
        // missed are not made up at once, as a window's timer does not.
        p.nextTick = std::max(p.nextTick + TICK_MS, now + 1);
        tick();
    }
    int64_t wait = -1;
    if (p.ticking) {
        wait = static_cast<int32_t>(p.nextTick - now);
    }
    const int32_t due = flowStepWait(game, now);
    if (due >= 0) {
        wait = wait < 0 ? due : std::min<int64_t>(wait, due);
    }
    return wait < 0 ? -1 : static_cast<int32_t>(std::max<int64_t>(wait, 0));
}

EMSCRIPTEN_KEEPALIVE void skPenDown(int32_t x, int32_t y) {
    if (page().game) {
        penDown(*page().game, x, y);
        settleAfterInput();
    }
}

EMSCRIPTEN_KEEPALIVE void skPenMove(int32_t x, int32_t y) {
    if (page().game) {
        penMove(*page().game, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void skPenUp(int32_t x, int32_t y) {
    if (page().game) {
        penUp(*page().game, x, y);
        syncPage();
    }
}

// A menu command or its key. Returns what is left to the page (a
// FrontEndAction: the view, the information dialogs), -1 when the command
// was turned away.
EMSCRIPTEN_KEEPALIVE int32_t skCommand(int32_t number) {
    if (!page().game) {
        return -1;
    }
    Game& game = *page().game;
    const CommandOutcome outcome = runCommand(game, number);
    if (!outcome.taken) {
        return -1;
    }
    if (outcome.frontEnd == FrontEndAction::Close) {
        closeGame();
    }
    showPicture();  // a pause box, or what the command left
    settleAfterInput();
    return static_cast<int32_t>(outcome.frontEnd);
}

// A key that reaches the game without a menu: `index` into the play keys.
EMSCRIPTEN_KEEPALIVE void skPlayKey(int32_t index) {
    if (page().game && index >= 0 && index < PLAY_KEY_COUNT && runPlayKey(*page().game, PLAY_KEYS[index].key)) {
        showPicture();
        settleAfterInput();
    }
}

// The game pads at one look, in the browser's standard layout (bit n for
// button n, the left stick's axes times STICK_FULL): the buttons that act
// now, as PadButton bits.
EMSCRIPTEN_KEEPALIVE int32_t skPadPresses(int32_t buttons, int32_t stickX, int32_t stickY) {
    Page& p = page();
    if (!p.game) {
        return 0;
    }
    const uint32_t held = padButtonsHeld(PadLayout::Standard, static_cast<uint32_t>(buttons), stickX, stickY);
    return static_cast<int32_t>(padPresses(p.pad, held, p.services->tickCount()));
}

// A pad button pressed with no dialog open: the menu command it leaves to
// the page, or 0.
EMSCRIPTEN_KEEPALIVE int32_t skPadButton(int32_t button) {
    if (!page().game) {
        return 0;
    }
    const int32_t number = runPadButton(*page().game, static_cast<PadButton>(button));
    if (number == 0) {
        showPicture();
        settleAfterInput();
    }
    return number;
}

// About or Instructions closed: the game goes on behind it.
EMSCRIPTEN_KEEPALIVE void skInformationClosed() {
    if (page().game) {
        informationClosed(*page().game);
        updateTicking();
        syncPage();
    }
}

// The page was hidden or lost the focus (`away` 1), or came back: a game in
// play is paused, as the window pauses when the player leaves it.
EMSCRIPTEN_KEEPALIVE void skAway(int32_t away) {
    Page& p = page();
    if (!p.game) {
        return;
    }
    p.away = away != 0;
    if (p.away && pauseWhileAway(*p.game)) {
        showPicture();
        settleAfterInput();
    }
}

// The answer to the question the game asks: `answer` is an Answer; a name
// comes as UTF-16 units.
EMSCRIPTEN_KEEPALIVE void skAnswer(int32_t answer, const char16_t* name, int32_t nameLength) {
    if (!page().game) {
        return;
    }
    applyInput(*page().game, answerInput(static_cast<Answer>(answer), name, std::max(nameLength, 0)));
    settleAfterInput();
}

// The page's parameters, given one by one (each name once, by its last
// value, as the desktop's options count) before skCheckParameters and
// skHeadless read them; `value` is `length` bytes, a NUL among them too.
EMSCRIPTEN_KEEPALIVE void skParameter(const char* name, const uint8_t* value, int32_t length) {
    parameters().emplace_back(name == nullptr ? "" : name, bytesText(value, length));
}

// Checks the page's parameters as the desktop checks its options of the
// same names (`headless`: the page runs without a player, as --headless).
// Returns the line refusing them, the desktop's own, or an empty one.
EMSCRIPTEN_KEEPALIVE const char* skCheckParameters(int32_t headless) {
    static std::string problem;
    problem = checkPageParameters(headless != 0);
    return problem.c_str();
}

// A run without a player, as the desktop program's headless mode makes it:
// census lines and notices go to the page, and with `frame` the picture the
// run ends on is shown on the canvas. A replay plays the game it recorded
// (its seed, its client, its pace) to its end line, or for `ticks` ticks when
// that is above 0. Its values are checked first (skCheckParameters), and a
// level pack given as `levels` is played. Returns the exit code the desktop
// program would give.
EMSCRIPTEN_KEEPALIVE int skHeadless(uint32_t seed, int32_t levelSet, const char* ticksText, int32_t census,
                                    const char* scriptText, int32_t scriptLength, int32_t width, int32_t height,
                                    int32_t frame) {
    // The script's bytes as they are, a NUL among them too: the parser
    // refuses what the desktop's refuses.
    const ParsedScript parsed = parseScriptText(
        scriptText == nullptr ? std::string_view()
                              : std::string_view(scriptText, static_cast<size_t>(std::max(scriptLength, 0))));
    if (!parsed.error.empty()) {
        noticeLine(nullptr, ("skurrow: script: " + parsed.error + "\n").c_str());
        return 2;
    }
    const ReplayHeader& replay = parsed.header;
    if (replay.replay && replay.hasSeed) {
        seed = replay.seed;
    }
    if (replay.replay && replay.hasClient) {
        width = replay.clientWidth;
        height = replay.clientHeight;
    }
    RunServices services(seed, RunOutput{censusLine, noticeLine, nullptr});
    auto game = std::make_unique<Game>();
    GameSetup setup = pageSetup(services, width, height);
    LevelPack pack;
    if (hasParameter(LEVELS_PARAMETER)) {
        const PackProblem problem = readLevelPack(parameterValue(LEVELS_PARAMETER), pack);
        if (!problem.ok()) {
            noticeLine(nullptr, ("skurrow: " + problem.message(LEVELS_PARAMETER) + "\n").c_str());
            return 2;
        }
        setup.levels = &pack;
        setup.levelsPath = LEVELS_PARAMETER;
    }
    if (replay.replay && replay.hasClient) {
        setup.commandBarHeight = replay.commandBarHeight;
    }
    setup.files = SetupFiles::Scores;
    setup.watched = replay.replay;  // a link with a replay never writes the player's table
    if (!replay.replay) {
        setup.start = SetupStart::Set;
        setup.startAt = std::clamp(levelSet, 0, LEVEL_SET_COUNT - 1);
    }
    if (!setUpGame(*game, setup)) {
        return 1;
    }
    if (replay.replay) {
        const std::string problem = replayMazesProblem(*game, replay);
        if (!problem.empty()) {
            noticeLine(nullptr, ("skurrow: the replay " + problem + "\n").c_str());
            return 2;
        }
    }
    // Checked by skCheckParameters: whole, and 0 when not given.
    int64_t tickCount = 0;
    if (ticksText != nullptr && !readNumberOption(TICKS_OPTION, ticksText, tickCount).empty()) {
        return 2;
    }
    if (replay.replay) {
        playReplay(*game, services, parsed.lines, replay.tickMs, tickCount > 0 ? tickCount : -1, census != 0);
    } else {
        playRun(*game, services, parsed.lines, tickCount, census != 0);
    }
    if (frame != 0) {
        composeClient(*game);
        std::vector<uint32_t> rgba;
        presentSurface(game->client, rgba);
    }
    return 0;
}

// The High Scores dialog's rows as text the page splits: a line per entry,
// name, set, level and score separated by tabs (a name shows no control
// characters). With `reset`, the default table is put back and saved
// first; the page asks the player before it asks for that.
EMSCRIPTEN_KEEPALIVE const char* skHighScores(int32_t reset) {
    static std::string text;
    text.clear();
    if (!page().game) {
        return text.c_str();
    }
    Game& game = *page().game;
    HighScoreRows rows{};
    if (reset != 0) {
        resetHighScores(game);
        rows = highScoreRows(game.scores);
        tellNotices();
    } else {
        rows = currentHighScoreRows(game);
    }
    for (const HighScoreRow& row : rows) {
        text += row.name + "\t" + row.set + "\t" + std::to_string(row.level) + "\t" + std::to_string(row.score) + "\n";
    }
    return text.c_str();
}

// Where the picture goes in an area, as the window places it: the page
// reads scale, left, top, smooth, width and height from the returned words.
EMSCRIPTEN_KEEPALIVE const int32_t* skPlacePicture(int32_t areaW, int32_t areaH, int32_t pictureW, int32_t pictureH,
                                                   int32_t fill) {
    static int32_t words[6];
    const PicturePlacement at = placePicture(areaW, areaH, pictureW, pictureH, fill != 0);
    words[0] = at.scale;
    words[1] = at.left;
    words[2] = at.top;
    words[3] = at.smooth ? 1 : 0;
    words[4] = at.width;
    words[5] = at.height;
    return words;
}

// What the name dialog shows beside the prompt: the score and level kept.
EMSCRIPTEN_KEEPALIVE int32_t skLevel() {
    return page().game ? page().game->world.state.levelIndex : 0;
}

// ---- the player's files taken out and brought in, as the desktop's bytes:
// the page has no folder the player can reach, so these carry the files
// between the page and the desktop program.

// Which file a chosen one is (a PlayerFile), by its name and bytes.
EMSCRIPTEN_KEEPALIVE int32_t skFileKind(const char* name, const uint8_t* bytes, int32_t size) {
    return static_cast<int32_t>(
        playerFileKind(name == nullptr ? "" : name, bytes, static_cast<size_t>(std::max(size, 0))));
}

// Empty when the bytes are a good file of that kind for the mazes in play,
// else one line saying what is wrong; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* skFileCheck(int32_t kind, const uint8_t* bytes, int32_t size, const char* name) {
    static std::string line;
    const PlayerFile file = static_cast<PlayerFile>(kind);
    const size_t length = static_cast<size_t>(std::max(size, 0));
    line = checkPlayerFile(file, bytes, length);
    if (line.empty() && page().game) {
        line = playerFileMazesProblem(*page().game, name == nullptr ? "" : name, file, bytes, length);
    }
    return line.c_str();
}

// Writes a checked file and shows what it changed; 0 when it was refused or
// could not be written. Only the title screen takes files: a game in play
// keeps its own and would write over them.
EMSCRIPTEN_KEEPALIVE int skFileTake(int32_t kind, const uint8_t* bytes, int32_t size) {
    if (!page().game || page().game->world.state.idle != 1 || page().game->flow.question != Question::None) {
        return 0;
    }
    const bool taken = takePlayerFile(*page().game, static_cast<PlayerFile>(kind), bytes,
                                      static_cast<size_t>(std::max(size, 0)));
    settleAfterInput();
    return taken ? 1 : 0;
}

// Hands the file's bytes to the page to save under its desktop name (only
// says whether there is one without `give`); 0 when the page has no such
// file yet.
EMSCRIPTEN_KEEPALIVE int skFileGive(int32_t kind, int32_t give) {
    if (!page().game) {
        return 0;
    }
    const PlayerFile file = static_cast<PlayerFile>(kind);
    const Game& game = *page().game;
    std::string path;
    if (file == PlayerFile::Scores) {
        path = highScorePath(game);
    } else if (file == PlayerFile::Options) {
        path = optionsPath(game);
    } else if (file == PlayerFile::SavedGame) {
        path = saveFilePath(game);
    } else {
        return 0;
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readSaveBytes(path, bytes, problem) || !problem.empty() || bytes.empty()) {
        return 0;
    }
    if (give == 0) {
        return 1;
    }
    // The file's own name, as the desktop keeps it: a level pack's table
    // taken to the desktop never stands in for skurrow.dat.
    const std::string name = path.substr(path.rfind('/') + 1);
    EM_ASM({ skurrowPage.giveFile(UTF8ToString($0), $1, $2); }, name.c_str(), bytes.data(),
           static_cast<int32_t>(bytes.size()));
    return 1;
}

}  // extern "C"
