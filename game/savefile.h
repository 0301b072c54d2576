// The saved game beside the high-score table, and when the front ends keep,
// offer, resume and let go of it. A game is kept only where the front end
// says a player plays it (Game::keepsGame): never for a replay, a demo or a
// headless run, which are watched, not played.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"
#include "game/savegame.h"

namespace sk {

constexpr const char* SAVE_FILE = "skurrow.sav";

// Reads a save file whole, never waiting on what is no regular file. False
// with `problem` empty when there is none; else `problem` says why it cannot
// be used (no file, unreadable, or, with true and no bytes, too long).
bool readSaveBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem);

// The save file: skurrow.sav beside skurrow.dat.
std::string saveFilePath(const Game& game);

// What the save file holds, without restoring it.
SaveSummary readSaveSummary(const Game& game);

// Looks for a saved game at start-up and offers it on the title screen
// (game.resumeLine). A save that cannot be used is set aside whole; the
// line returned then names the file and what is wrong, for the front end to
// show once. Empty otherwise.
std::string offerSavedGame(Game& game);

// Restores the saved game in place of the title screen. On success the game
// is in play again (paused if it was) and the line returned is empty; else
// the line says why and the title screen stays, without the offer.
std::string resumeSavedGame(Game& game, bool* restored);

// Keeps the game in play in the save file, at a level's start, when the
// player leaves (a pause for focus, the window closed) and at the end of a
// session. Returns false, changing nothing, when it could not be written;
// true too when there was nothing to keep.
bool keepGame(Game& game);

// The caption of the notices about the saved game.
constexpr const char* SAVED_GAME_CAPTION = "Saved game";

// The notice of a game that could not be kept, naming the file.
std::string gameNotKeptText(const Game& game);

// The kept game leaves the screen for the title screen, which offers it
// again: nothing of it is entered or lost.
void setGameAside(Game& game);

// A game that ended (or was entered) has nothing left to resume.
void forgetSavedGame(Game& game);

// A new set is started while a saved game waits: the saved game's score
// goes into the table as an abort would put it (without asking a name), so
// that no score is ever lost, and the save is let go.
void enterSavedGameScore(Game& game);

}  // namespace sk
