// The mazes a game plays: the shipped forty of level.lvl, or a level pack
// (world/levelpack.h) given at start or opened while the title screen shows.
// Each set of mazes keeps its own high-score table and saved game beside
// skurrow.dat, named from its mazes, so that a score made on easy mazes
// never stands among the shipped ones and a game saved on one pack never
// resumes on another.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "game/level_files.h"
#include "game/script.h"
#include "world/levelpack.h"

namespace sk {

// The caption of the notices about level packs.
constexpr const char* LEVEL_PACK_CAPTION = "Level pack";

// What is said when a pack is opened with a game in play.
constexpr const char* LEVEL_PACK_IN_GAME_TEXT =
    "A level pack opens on the title screen: end or leave the game in play first.";

// The notice of a pack that was refused: `message` names the file, the
// maze and the line (PackProblem::message), and the player is told that the
// mazes in play stay.
std::string levelPackRefusedText(const std::string& message);

// Whether a notice of game.notices is one of levelPackRefusedText's, or
// LEVEL_PACK_IN_GAME_TEXT.
bool isLevelPackNotice(const std::string& text);

// Puts a pack's mazes in play: fills the library, and names the game's
// levels after them (`levelsId`), unless they are level.lvl's own bytes,
// which keep the shipped table. A pack with no maze changes nothing.
void takeLevelPack(Game& game, const LevelPack& pack, const std::string& path);

// A player's file for the mazes in play: `name` itself ("skurrow.dat") for
// the shipped mazes, else "skurrow-ID.dat" with the pack's ID.
std::string playerFileName(const Game& game, std::string_view name);

// Opens a pack in place of the mazes in play while the title screen shows:
// the pack's table is read (or made), and its saved game offered. Returns
// the notice the offer gives, as offerSavedGame does; false in `taken` when
// a game is in play (nothing changes then).
std::string switchLevelPack(Game& game, const LevelPack& pack, const std::string& path, bool* taken);

// File > Open Level Pack, or a pack file dropped on the game, once the
// pack is read (`problem` from readLevelPack or readLevelPackFile): with a
// game in play nothing changes and the player is told to wait
// (LEVEL_PACK_IN_GAME_TEXT); a refused pack is told in game.notices, named
// by `file` with its maze and line, and the mazes in play stay; a pack read
// whole goes in as switchLevelPack puts it, the notice of its saved game
// told. Returns whether the pack is in play.
bool openLevelPack(Game& game, const PackProblem& problem, const LevelPack& pack, const std::string& file);

// The shipped mazes in place of a level pack while the title screen shows,
// with their own table and saved game, which is offered. Returns the notice
// the offer gives; false in `taken` when a game is in play or level.lvl
// cannot be read (nothing changes then).
std::string switchToShippedMazes(Game& game, bool* taken);

// The mazes in play as a pack, as --export-pack writes them: the pack that
// was read, or the shipped forty (shippedPack).
LevelPack packInPlay(const Game& game);

// The forty levels of a library as the shipped pack, each titled by its set
// and number ("Grass 1").
LevelPack shippedPack(const LevelLibrary& library);

// Whether a game whose library has the ID `savedId` may go on with the
// mazes in play: empty when it may, else why not.
std::string otherMazesProblem(const Game& game, const std::string& savedId);

// Whether a replay plays on the mazes in play: its header names the pack's
// ID (`levelsId`), a replay of the shipped mazes names none. Empty when it
// does, else why not.
std::string replayMazesProblem(const Game& game, const ReplayHeader& header);

}  // namespace sk
