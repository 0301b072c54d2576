/*
 * Constant tables tie command numbers to menu places, texts, keys and front-end actions, and the
 * functions below read them to say what is offered or checked and to carry a choice out. A menu
 * choice goes through runCommand, which finds its row, turns it away if the level end forbids it,
 * changes the game and hands back the action left to the front end. Play keys take a separate path
 * through runPlayKey to the cell cursor. An information dialog holds the game from runCommand
 * until the front end calls informationClosed.
 */
#include "game/command_table.h"

#include <cstring>

#include "game/savefile.h"
#include "game/scores.h"
#include "render/layout.h"

namespace sk {

namespace {

// The menus hold numbers only, so a number added to one needs its own row in COMMANDS: without it
// findCommand gives null, and the entry is neither enabled nor run.
constexpr int32_t FILE_MENU[] = {CMD_RESUME,    0,         CMD_GRASS, CMD_DESERT,      CMD_ICE,
                                 CMD_HELL,      CMD_ABORT, 0,         CMD_HIGH_SCORES, CMD_OPEN_PACK,
                                 CMD_EDIT_PACK, 0,         CMD_EXIT};
constexpr int32_t OPTIONS_MENU[] = {CMD_SOUND, CMD_PAUSE, 0, CMD_MARKED_RATS};
constexpr int32_t VIEW_MENU[] = {CMD_ZOOM_IN, CMD_ZOOM_OUT, CMD_ACTUAL_SIZE, 0, CMD_FULL_SCREEN, CMD_FILL_SCREEN};
constexpr int32_t HELP_MENU[] = {CMD_HOW_TO_PLAY, CMD_INSTRUCTIONS, 0, CMD_ABOUT};

// The range test needs the four set numbers to be consecutive and in set order, since runCommand
// also subtracts CMD_GRASS to get the set: CMD_GRASS gives 0 and CMD_HELL must give 3.
bool isSetCommand(int32_t number) {
    return number >= CMD_GRASS && number <= CMD_HELL;
}

// Both the level end in runCommand and the replay viewer let these through, so a new view action
// left out here would be refused in both places.
bool isViewAction(FrontEndAction action) {
    return action == FrontEndAction::ZoomIn || action == FrontEndAction::ZoomOut ||
           action == FrontEndAction::ActualSize || action == FrontEndAction::FullScreen ||
           action == FrontEndAction::FillScreen;
}

}  // namespace

// The counts include the separators: the File menu has 10 commands and 3 zeros, so its count is
// 13.
const MenuInfo MENUS[MENU_COUNT] = {
    {"&File", FILE_MENU, static_cast<int32_t>(std::size(FILE_MENU))},
    {"&Options", OPTIONS_MENU, static_cast<int32_t>(std::size(OPTIONS_MENU))},
    {"&View", VIEW_MENU, static_cast<int32_t>(std::size(VIEW_MENU))},
    {"&Help", HELP_MENU, static_cast<int32_t>(std::size(HELP_MENU))},
};

// The keys are set one by one: some standard key sequences are empty on
// Linux desktops.
const CommandInfo COMMANDS[COMMAND_COUNT] = {
    {CMD_RESUME, "&Resume Game", false, {"Ctrl+R"}, FrontEndAction::None},
    {CMD_GRASS, "&Grass", false, {"Ctrl+1", "F2", "Ctrl+N"}, FrontEndAction::None},
    {CMD_DESERT, "&Desert", false, {"Ctrl+2"}, FrontEndAction::None},
    {CMD_ICE, "&Ice", false, {"Ctrl+3"}, FrontEndAction::None},
    {CMD_HELL, "&Hell", false, {"Ctrl+4"}, FrontEndAction::None},
    {CMD_ABORT, "&Abort", false, {"Ctrl+A"}, FrontEndAction::None},
    {CMD_HIGH_SCORES, "&High Scores", false, {"Ctrl+H"}, FrontEndAction::HighScores},
    {CMD_OPEN_PACK, "&Open Level Pack...", false, {"Ctrl+O"}, FrontEndAction::OpenPack},
    {CMD_EDIT_PACK, "&Edit Level Pack...", false, {"Ctrl+E"}, FrontEndAction::EditPack},
    {CMD_EXIT, "E&xit", false, {"Ctrl+Q"}, FrontEndAction::Close},
    {CMD_SOUND, "&Sound", true, {"M"}, FrontEndAction::None},
    {CMD_PAUSE, "&Pause", true, {"P", "Pause"}, FrontEndAction::None},
    {CMD_MARKED_RATS, "&Marked Rats", true, {}, FrontEndAction::None},
    // Ctrl+= too: on most keyboards + is the shifted = key.
    {CMD_ZOOM_IN, "Zoom &In", false, {"Ctrl++", "Ctrl+="}, FrontEndAction::ZoomIn},
    {CMD_ZOOM_OUT, "Zoom &Out", false, {"Ctrl+-"}, FrontEndAction::ZoomOut},
    {CMD_ACTUAL_SIZE, "&Actual Size", false, {"Ctrl+0"}, FrontEndAction::ActualSize},
    {CMD_FULL_SCREEN, "&Full Screen", true, {"F11", "Alt+Return", "Alt+Enter"}, FrontEndAction::FullScreen},
    // A small picture on a large screen is filled out smoothly; the window
    // stays at whole-number scales.
    {CMD_FILL_SCREEN, "Fill &Screen", true, {}, FrontEndAction::FillScreen},
    {CMD_HOW_TO_PLAY, "&How to Play", false, {"F1"}, FrontEndAction::HowToPlay},
    {CMD_INSTRUCTIONS, "&Instructions", false, {}, FrontEndAction::Instructions},
    {CMD_ABOUT, "&About", false, {}, FrontEndAction::About},
};

// findCommand does not search this table, so runCommand turns these numbers away; the front end
// has to act on them itself.
const CommandInfo VIEWER_COMMANDS[VIEWER_COMMAND_COUNT] = {
    {CMD_REPLAY_FASTER, "Replay &Faster", false, {"]"}, FrontEndAction::None},
    {CMD_REPLAY_SLOWER, "Replay S&lower", false, {"["}, FrontEndAction::None},
    {CMD_REPLAY_PAUSE, "Pause &Replay", true, {"Space"}, FrontEndAction::None},
    {CMD_REPLAY_STEP, "S&tep Replay", false, {"."}, FrontEndAction::None},
};

// Slots count from 0, so key 8 chooses slot 7. The rows must fill the array exactly (8 slots, 4
// arrows, 3 ways to put down): a row too few would leave a null key, which strcmp in runPlayKey
// cannot take.
const PlayKey PLAY_KEYS[PLAY_KEY_COUNT] = {
    // The panel's slots.
    {"1", PlayAction::SelectSlot, 0},
    {"2", PlayAction::SelectSlot, 1},
    {"3", PlayAction::SelectSlot, 2},
    {"4", PlayAction::SelectSlot, 3},
    {"5", PlayAction::SelectSlot, 4},
    {"6", PlayAction::SelectSlot, 5},
    {"7", PlayAction::SelectSlot, 6},
    {"8", PlayAction::SelectSlot, 7},
    // The cursor.
    {"Left", PlayAction::CursorLeft},
    {"Right", PlayAction::CursorRight},
    {"Up", PlayAction::CursorUp},
    {"Down", PlayAction::CursorDown},
    // Putting down: the main Enter key and the keypad's.
    {"Space", PlayAction::PutDown},
    {"Return", PlayAction::PutDown},
    {"Enter", PlayAction::PutDown},
};

// The row returned lies in the constant table, so the pointer stays valid for the whole run and is
// not to be freed.
const CommandInfo* findCommand(int32_t number) {
    for (const CommandInfo& command : COMMANDS) {
        if (command.number == number) {
            return &command;
        }
    }
    return nullptr;
}

bool commandEnabled(const Game& game, int32_t number) {
    return commandEnabledWhen(number, game.world.state.idle == 0, !game.resumeLine.empty());
}

// The level end is not considered here: a game in its level end still counts as playing, and
// runCommand does its own refusing then.
bool commandEnabledWhen(int32_t number, bool playing, bool resumable) {
    if (isSetCommand(number) || number == CMD_OPEN_PACK) {
        return !playing;
    }
    if (number == CMD_RESUME) {
        return !playing && resumable;
    }
    if (number == CMD_ABORT || number == CMD_PAUSE) {
        return playing;
    }
    // Whatever has no condition of its own is offered whenever it has a row, which also makes
    // unknown numbers and the viewer's own commands false.
    return findCommand(number) != nullptr;
}

bool viewerMayGive(int32_t number) {
    for (const CommandInfo& viewer : VIEWER_COMMANDS) {
        if (viewer.number == number) {
            return true;
        }
    }
    const CommandInfo* command = findCommand(number);
    // Commands whose action is None, such as Sound and Abort, fail this test, and so do the
    // dialogs and the level pack commands.
    return command != nullptr && (command->frontEnd == FrontEndAction::Close || isViewAction(command->frontEnd));
}

bool commandChecked(const Game& game, int32_t number) {
    const GameState& state = game.world.state;
    if (number == CMD_SOUND) {
        return game.world.options.soundOn == 1;
    }
    if (number == CMD_MARKED_RATS) {
        return game.world.options.markedRats == 1;
    }
    if (number == CMD_PAUSE) {
        // Halted by the player: the level end and a lost game halt it too.
        return state.idle == 0 && state.halted == 1 && !levelEndRunning(game) &&
               game.flow.question != Question::LoseNotice;
    }
    return false;
}

// The outcome's taken means only that no early return was met. What applyInput answers is not
// looked at, so an input the game refused still ends the tap and still reports its front-end
// action.
CommandOutcome runCommand(Game& game, int32_t number) {
    const CommandInfo* command = findCommand(number);
    if (command == nullptr) {
        return {};
    }
    // The level end holds the game: nothing but leaving and the view is
    // taken until it is over, as the menu could not be opened while it ran.
    if (levelEndRunning(game) && command->frontEnd != FrontEndAction::Close && !isViewAction(command->frontEnd)) {
        return {};
    }
    World& world = game.world;
    if (isSetCommand(number)) {
        applyInput(game, GameInput{InputKind::StartSet, number - CMD_GRASS});
    } else if (number == CMD_RESUME) {
        // A set chosen on the title screen leaves idle at 1 until advanceFlow starts it, so
        // commandEnabled alone would still allow a resume. Without the startingSet test the saved
        // game could be restored and then replaced at once by the waiting set.
        if (!commandEnabled(game, number) || game.flow.startingSet >= 0) {
            return {};
        }
        bool restored = false;
        const std::string problem = resumeSavedGame(game, &restored);
        // A problem becomes a notice for the player; the command still counts as taken.
        if (!problem.empty()) {
            game.notices.push_back(problem);
        }
    } else if (number == CMD_ABORT) {
        applyInput(game, GameInput{InputKind::Abort});
    } else if (number == CMD_SOUND) {
        applyInput(game, GameInput{InputKind::ToggleSound});
        saveOptions(game);
    } else if (number == CMD_PAUSE) {
        // On the title screen the choice is taken but no Pause input is made, so none reaches
        // applyInput.
        if (world.state.idle == 0) {
            applyInput(game, GameInput{InputKind::Pause});
        }
    } else if (number == CMD_MARKED_RATS) {
        // Only the picture reads it: the game and its replays go on alike.
        world.options.markedRats = world.options.markedRats == 1 ? 0 : 1;
        saveOptions(game);
    } else if (opensInformation(command->frontEnd)) {
        // The hold begins before the front end is told to show its dialog, so the game cannot run
        // on between the two.
        world.counters.dialogOpen = 1;
    }
    // A menu choice never counts as the start of a tap.
    cancelTap(game);
    return CommandOutcome{true, command->frontEnd};
}

// Each action named here makes runCommand set dialogOpen, so the front end must follow its dialog
// with informationClosed or the game stays held.
bool opensInformation(FrontEndAction action) {
    return action == FrontEndAction::About || action == FrontEndAction::Instructions ||
           action == FrontEndAction::HighScores || action == FrontEndAction::HowToPlay;
}

// dialogOpen is a flag, not a count, and the abort question sets it too: one call clears it
// whoever set it.
void informationClosed(Game& game) {
    game.world.counters.dialogOpen = 0;
}

// Names must match exactly, case included and without modifiers: "3" chooses slot 2, while
// "Ctrl+3" matches nothing here and belongs to COMMANDS.
bool runPlayKey(Game& game, const char* key) {
    if (key == nullptr) {
        return false;
    }
    for (const PlayKey& play : PLAY_KEYS) {
        if (std::strcmp(play.key, key) == 0) {
            return runPlayAction(game, play.action, play.slot);
        }
    }
    return false;
}

}  // namespace sk
