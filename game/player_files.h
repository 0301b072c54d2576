// The player's three files (the high-score table, the options and the saved
// game) taken in from outside, as a front end that cannot see the desktop's
// folder moves them: each is checked whole by the game's own readers before
// anything is written, so a damaged file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game.h"

namespace sk {

enum class PlayerFile : int32_t { None = -1, Scores = 0, Options = 1, SavedGame = 2 };

// The desktop's name of the file: skurrow.dat, skurrow.opt, skurrow.sav.
const char* playerFileName(PlayerFile kind);

// Which file `name` and its bytes are: by the name's ending first (a
// browser may have added " (1)" before it), else by what the bytes look
// like. None when neither tells.
PlayerFile playerFileKind(const std::string& name, const uint8_t* bytes, size_t size);

// Empty when the bytes are a whole, good file of this kind; else one line
// saying what is wrong with it. A short or long file is refused here even
// where the game's start-up would make do with it: an import replaces what
// the player has, so only what the desktop itself writes is taken.
std::string checkPlayerFile(PlayerFile kind, const uint8_t* bytes, size_t size);

// Whether a good file named `name` belongs to the mazes in play, each set
// of which keeps its own table and saved game: a saved game played on other
// mazes is refused, and so is a table named for other mazes as the desktop
// and Export name them (skurrow-ID.dat for a level pack's, skurrow.dat for
// the shipped mazes', a browser's " (1)" before the ending allowed); a
// table of any other name is taken for the mazes in play. Empty when it
// belongs, else one line saying whose it is.
std::string playerFileMazesProblem(const Game& game, const std::string& name, PlayerFile kind, const uint8_t* bytes,
                                   size_t size);

// Writes checked bytes as the player's file and lets the game see them: the
// table and the options are read again, a saved game is offered on the
// title screen. A saved game already waiting gives its score to the table
// first, as starting a new set does, so that no score is lost. False when
// the file was refused or could not be written; the game then reads nothing.
bool takePlayerFile(Game& game, PlayerFile kind, const uint8_t* bytes, size_t size);

}  // namespace sk
