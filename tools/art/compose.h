// The picture builder's composers: each reads its sources from the art
// folder and returns finished pictures at the sizes and layouts the drawing
// code addresses.
#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace sk::art {

struct Sheets {
    QImage objects;       // 400 x 40
    QImage rats;          // 80 x 160
    QImage bonuses;       // 90 x 30
    QImage explosion;     // 20 x 20
    QImage start;         // 160 x 120
    QImage title;         // 100 x 40
    QImage controlPanel;  // 240 x 26
    QImage weWin;         // 32 x 32
    QImage icon;          // 32 x 32, keeps its transparency
};

// The four tilesets in set order (Grass, Desert, Ice, Hell), 85 x 127 each.
using Tilesets = std::array<QImage, 4>;

inline constexpr const char* SET_NAMES[4] = {"grass", "desert", "ice", "hell"};

// The colour of the separator lines of the tileset grid; no tile uses it.
inline constexpr unsigned GRID_COLOUR = 0xffff00ffu;

Tilesets composeTilesets(const QString& artDir);

// The set icons of START are little scenes cut from the finished tilesets.
Sheets composeSheets(const QString& artDir, const Tilesets& tilesets);

// Every sheet and tileset at 4x on a neutral ground, and below them one
// small maze per set drawn the way the game lays out a level.
QImage contactSheet(const Sheets& sheets, const Tilesets& tilesets);

}  // namespace sk::art
