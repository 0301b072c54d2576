// The one aggregate that owns every record of a run, and the game tick that
// drives it. Shared by every front end (the window, headless runs, tests);
// plain C++, and nothing here waits: the sequences that hold the game (the
// level end, the questions) are steps the front end drives.
#pragma once

#include <string>
#include <vector>

#include "objects/events.h"
#include "render/background.h"
#include "render/hud.h"
#include "render/resources.h"
#include "world/levelpack.h"
#include "world/tick.h"
#include "world/world.h"

namespace sk {

constexpr int32_t LEVEL_SET_COUNT = 4;
// Every point of a game counts this many times, by the set it started in.
constexpr int32_t SET_MULTIPLIERS[LEVEL_SET_COUNT] = {1, 2, 4, 8};

// The level end's count-up: one step every 40 ms, then a two-second hold.
constexpr uint32_t BONUS_STEP_MS = 40;
constexpr uint32_t LEVEL_END_HOLD_MS = 2000;

// The questions the game asks its player. The game waits for the answer
// without blocking: it holds (halted, or a dialog counted open) until the
// front end delivers it as an input.
enum class Question : int32_t {
    None,
    LoseNotice,    // "We win!": the rats have overrun the maze; answered Ok
    AbortConfirm,  // "Are you sure you want to abort?": Yes or No
    NameEntry,     // a new high score: the name, or no name at all
};

// Where the level end stands.
struct LevelEndSteps {
    bool running = false;
    bool counting = false;  // counting the bonus up; else holding the box
    int32_t step = 0;       // the next count-up step
    int32_t bonus = 0;
    uint32_t due = 0;       // tick count at which the next step is due
};

// The game flow between ticks: what the game waits for.
struct GameFlow {
    LevelEndSteps levelEnd;
    Question question = Question::None;
    bool aborting = false;      // the questions come from the abort command
    int32_t startingSet = -1;   // a set's icon is lit; its first level is still to be made
    bool paused = false;        // halted by the pause command, and showing its box
    bool demo = false;          // the computer plays a demo on its own: its mark shows
    // The high-score table could not be saved; the front end says so once
    // (naming the file) and clears it. The game goes on either way.
    bool scoresNotSaved = false;
};

// What the picture of the last tick that ran was drawn from, where the
// records may since have moved on: between ticks the player may scroll,
// choose and put objects down (in a pause too), and the picture shows all of
// it only when the next tick draws.
struct ShownTick {
    bool drawn = false;  // a tick of this level has run; until then it shows as it starts
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t selectedKind = 0;
    int32_t score = 0;
    int32_t stock[OBJECT_KINDS] = {};
    uint32_t objectsInUse[(OBJECT_SLOTS + 31) / 32] = {};
    uint32_t ratsAlive[(RAT_SLOTS + 31) / 32] = {};
};

// The cell cursor of keyboard and pad play: a cell of the maze, or a set
// icon on the title screen. Hidden until a key or the pad moves it, and again
// once the pen is used, so that the pictures of pen play are the rules' own.
// It is the player's pointer and no part of the game: its moves reach the
// game as the view changes and taps they cause.
struct CellCursor {
    bool shown = false;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t set = 0;  // the set icon it marks on the title screen
};

struct Game;
struct GameInput;

// Something that watches the game from in front of its one door: a recorder
// hears every input and every tick, a computer player acts before a tick.
// Plain hooks with nothing to do by default.
class GameObserver {
public:
    virtual ~GameObserver() = default;
    // A tick is about to run; an input given now counts as before it.
    virtual void beforeTick(Game& game);
    // The tick ran.
    virtual void tickRan(const Game& game);
    // An input reached applyInput; `taken` when the game took it.
    virtual void inputApplied(const GameInput& input, bool taken);
    // Whether the input may reach the game at all: a replay shown in a
    // window keeps the player's hands off the game it plays.
    virtual bool admits(const GameInput& input);
};

// A recorder, a player and a census may watch the same game.
constexpr int32_t GAME_OBSERVERS = 3;

struct Game {
    World world;
    HighScoreTable scores;
    std::string programDirectory;  // the data files; ends with a separator
    // Where the player's files are kept, each ending with a separator: beside
    // the data in a portable folder, else the player's own folders.
    std::string scoresDirectory;   // skurrow.dat
    std::string optionsDirectory;  // skurrow.opt
    // The mazes in play: `levelsId` is empty for the shipped ones
    // (level.lvl), else the libraryId of the pack's, which names the pack's
    // own table and saved game (game/levelpacks.h). `pack` holds the pack
    // as read, and `packPath` where from.
    std::string levelsId;
    LevelPack pack;
    std::string packPath;
    DrawingResources drawing;
    Surface client;                // what the window's client area shows
    int32_t commandBarHeight = 0;  // rows of the client area under the menu bar
    ClockEvents events;            // what the object clock did in the last tick
    GameFlow flow;
    // The picture's own state: the level's look, the minimap's last refresh
    // and what the last tick showed. The picture is drawn from these and the
    // records (game/picture.h), never kept.
    LevelLook look;
    MinimapShown minimap;
    ShownTick shown;
    CellCursor cursor;
    // A saved game the title screen offers to resume: its set, level and
    // score as a line. Empty when there is none.
    std::string resumeLine;
    // A player plays this game: it is kept in the save file (a replay, a
    // demo or a headless run is watched, and never writes it).
    bool keepsGame = false;
    // A replay is watched, never played: the game writes none of the
    // player's files (the table, the options), whatever its recording did.
    // An entry it makes stays in memory, for the front end to show.
    bool watched = false;
    // What the front end is to tell the player once, on its own account (a
    // saved game that could not be read or kept), oldest first.
    std::vector<std::string> notices;
    GameObserver* observers[GAME_OBSERVERS] = {};
};

// What one timer event did, for the census of headless runs.
struct TickReport {
    bool ran = false;
    Census census{0, 0, 0};
    Outcome outcome = Outcome::Continue;
    int32_t level = 0;           // at the census, before the outcome
    int32_t score = 0;
    int32_t objects = 0;         // object slots in use
    int32_t clearedSeconds = 0;  // with Cleared: the time the level took
};

// Puts an observer in front of the game's door, in its first free place
// (observers hear each input and tick in the order of their places, so one
// added to a game with no gaps comes after those already there). False, and
// nothing changed, when all GAME_OBSERVERS places are taken; an observer
// already there stays where it is.
bool addObserver(Game& game, GameObserver* observer);

// Takes an observer away from the door; nothing when it is not there.
void removeObserver(Game& game, GameObserver* observer);

// Start-up state of the records, before anything is loaded. The player's
// files are kept with the data until the front end says otherwise.
void initGame(Game& game, Services& services, std::string programDirectory);

// Keeps the player's files in these folders (each ending with a separator);
// an empty one leaves that file beside the data.
void keepPlayerFilesIn(Game& game, const std::string& scoresDirectory, const std::string& optionsDirectory);

// Starts a game in level set 0..3: its first level and its multiplier.
void startGame(Game& game, int32_t levelSet);

// Starts a game at level 0..39 with the settings of that level and the
// multiplier of its set, as the set's own first level starts.
void startGameAtLevel(Game& game, int32_t levelIndex);

// One timer event of the running game. A lost game leaves the lose notice
// asked; a cleared level starts the level end.
TickReport gameTick(Game& game);

// True while the level end holds the game; advanceFlow moves it on once the
// tick count reaches levelEnd.due.
bool levelEndRunning(const Game& game);

// Does the flow's next step when it is due: prepares the level of a set
// whose icon was lit, or moves the level end on by one step when the tick
// count has reached its time. Returns whether the picture changed.
bool advanceFlow(Game& game);

}  // namespace sk
