// Where the game's files are: the data it reads (the mazes, tilesets and
// sounds) and the two files the player makes (the high-score table and the
// options).
//
// The data is looked for in this order: --data-dir; the program's own
// folder when it holds level.lvl (the build tree, or a folder that holds
// everything); ../share/skurrow beside the program (an installed game);
// the XDG data folders. The player's files stay beside the data with
// --data-dir and in a writable folder of the program's own ("portable");
// otherwise they go to the XDG data home (the table) and config home (the
// options), so that nothing is ever written into an installed prefix.
//
// Every path is kept as the bytes the system gave (the command line, the
// environment, the program's own path), never decoded to text and back, so
// a folder whose name is no UTF-8 works as well as any.
#pragma once

#include <string>

namespace sk {

struct GamePaths {
    std::string data;     // ends with a separator
    std::string scores;   // the folder of skurrow.dat, ends with a separator
    std::string options;  // the folder of skurrow.opt, ends with a separator
    const char* why;      // how the data folder was chosen, for --paths
};

// The paths for this run; `dataDirOption` is the value of --data-dir, or
// empty when it was not given. Makes no folder.
GamePaths findGamePaths(const std::string& dataDirOption);

// An XDG base folder: the variable's value when it is an absolute path,
// else (unset, empty or relative, which the XDG rules say to ignore) the
// home folder followed by `fallback`. Ends with a separator.
std::string xdgBaseFolder(const char* value, const std::string& home, const char* fallback);

// Why the game may not write a file of its own making (a recording, a level
// pack) at `path`, or an empty string: it must be a new file or a regular
// one, and none of the files the game reads or keeps (its data, the tables,
// the options, the saved games, the view, a level pack's table or save),
// whatever name or link leads to it.
std::string ownFileProblem(const std::string& path, const GamePaths& paths);

// Makes the folders of the player's files where they are missing; false
// when one cannot be made (a save there will then fail and say so).
bool makePlayerFolders(const GamePaths& paths);

// The report of --paths: one line each for the data, the table and the
// options, and how the data folder was chosen.
std::string describePaths(const GamePaths& paths);

}  // namespace sk
