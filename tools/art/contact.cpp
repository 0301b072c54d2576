// The contact sheet: everything the builder made, enlarged, for looking at
// the pictures together, plus a small maze per set laid out from its
// tileset with the same quarter and window choices the game makes, with
// rats, objects and tunnel mouths drawn through their masks. The mazes are
// the real test of the edge blocks: a step or seam shows there first.
#include "tools/art/artkit.h"
#include "tools/art/compose.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace sk::art {
namespace {

constexpr QRgb GROUND = 0xff6c7074u;
constexpr int ZOOM = 4;

// Nearest-neighbour zoom; transparent pixels (of the icon) show the ground.
QImage enlarge(const QImage& image, int zoom) {
    QImage out = blank(image.width() * zoom, image.height() * zoom);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = image.pixel(x / zoom, y / zoom);
            out.setPixel(x, y, isOpaque(p) ? (p | 0xff000000u) : GROUND);
        }
    }
    return out;
}

// Places pictures left to right in rows, 24 pixels apart.
class Shelf {
public:
    explicit Shelf(int width) : width_(width) {}
    void add(const QImage& image) {
        if (x_ > 24 && x_ + image.width() > width_) {
            newRow();
        }
        items_.push_back({x_, y_, image});
        x_ += image.width() + 24;
        rowHeight_ = std::max(rowHeight_, image.height());
    }
    void newRow() {
        y_ += rowHeight_ + 24;
        x_ = 24;
        rowHeight_ = 0;
    }
    QImage render() const {
        QImage out = blank(width_, y_ + rowHeight_ + 24, GROUND);
        for (const Item& i : items_) {
            paste(out, i.x, i.y, i.image);
        }
        return out;
    }

private:
    struct Item {
        int x, y;
        QImage image;
    };
    int width_;
    int x_ = 24, y_ = 24, rowHeight_ = 0;
    std::vector<Item> items_;
};

// '#' wall, '=' tunnel, anything else floor; the letters also put things
// down: m f y k rats (each turned a quarter further than the one before),
// b bomb, n nuclear, p poison, s stop sign, g gas.
const char* const MAZE[] = {
    "##############",
    "#.m..#########",
    "#.##.#####b.##",
    "#.#..f====..k#",
    "#.#.#######.##",
    "#...#.n...#.p#",
    "###=#.###.#.##",
    "###=#.#.#.y..#",
    "###=..#.s.#..#",
    "#.g....##....#",
    "##############",
};
constexpr int MAZE_W = 14;
constexpr int MAZE_H = 11;

char at(int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= MAZE_W || cy >= MAZE_H) {
        return '#';
    }
    const char c = MAZE[cy][cx];
    return (c == '#' || c == '=') ? c : '.';
}
bool isFloor(int cx, int cy) { return at(cx, cy) == '.'; }
bool isTunnel(int cx, int cy) { return at(cx, cy) == '='; }

void copy(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    paste(dst, dx, dy, crop(src, sx, sy, w, h));
}

// AND with the mask, then OR with the sprite, as the game draws.
void maskedDraw(QImage& dst, int dx, int dy, const QImage& sheet, int sx, int sy, int mx, int my) {
    for (int j = 0; j < 20; ++j) {
        for (int i = 0; i < 20; ++i) {
            if (!dst.valid(dx + i, dy + j)) {
                continue;
            }
            const QRgb d = dst.pixel(dx + i, dy + j);
            const QRgb m = sheet.pixel(mx + i, my + j);
            const QRgb s = sheet.pixel(sx + i, sy + j);
            dst.setPixel(dx + i, dy + j, ((d & m) | s) | 0xff000000u);
        }
    }
}

QImage mazeScene(const QImage& tiles, const Sheets& sheets, unsigned seed) {
    std::mt19937 gen(seed);
    auto r = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    QImage pic = blank(20 * MAZE_W, 20 * MAZE_H, 0xff808080u);
    const int lastX = MAZE_W - 1, lastY = MAZE_H - 1;

    for (int cx = 0; cx < MAZE_W; ++cx) {
        for (int cy = 0; cy < MAZE_H; ++cy) {
            const int X = 20 * cx, Y = 20 * cy;
            const bool U = isFloor(cx, cy - 1), D = isFloor(cx, cy + 1), L = isFloor(cx - 1, cy),
                       R = isFloor(cx + 1, cy), UL = isFloor(cx - 1, cy - 1), UR = isFloor(cx + 1, cy - 1),
                       DL = isFloor(cx - 1, cy + 1), DR = isFloor(cx + 1, cy + 1);
            if (at(cx, cy) == '.') {
                copy(pic, X, Y, tiles, 21 * r(4) + 1, 1, 20, 20);
            } else if (at(cx, cy) == '#') {
                copy(pic, X, Y, tiles, 21 * r(4) + 1, 22, 20, 20);
                if (cx >= 1 && cx < lastX && cy >= 1 && cy < lastY && !(U || D || L || R || UL || DL || UR || DR) &&
                    r(6) == 0) {
                    copy(pic, X, Y, tiles, 21 * r(4) + 1, 43, 20, 20);
                }
                if (cx > 0 && cy > 0) {
                    if (U && UL && L) copy(pic, X, Y, tiles, 43, 106, 10, 10);
                    else if (U) copy(pic, X, Y, tiles, 1 + r(10), 106, 10, 10);
                    else if (L) copy(pic, X, Y, tiles, 22, 106 + r(10), 10, 10);
                    else if (UL) copy(pic, X, Y, tiles, 64, 106, 10, 10);
                }
                if (cy > 0 && cx < lastX) {
                    if (U && UR && R) copy(pic, X + 10, Y, tiles, 53, 106, 10, 10);
                    else if (U) copy(pic, X + 10, Y, tiles, 11 - r(10), 106, 10, 10);
                    else if (R) copy(pic, X + 10, Y, tiles, 32, 106 + r(10), 10, 10);
                    else if (UR) copy(pic, X + 10, Y, tiles, 74, 106, 10, 10);
                }
                if (cy < lastY && cx > 0) {
                    if (L && DL && D) copy(pic, X, Y + 10, tiles, 43, 116, 10, 10);
                    else if (D) copy(pic, X, Y + 10, tiles, 1 + r(10), 116, 10, 10);
                    else if (L) copy(pic, X, Y + 10, tiles, 22, 116 - r(10), 10, 10);
                    else if (DL) copy(pic, X, Y + 10, tiles, 64, 116, 10, 10);
                }
                if (cy < lastY && cx < lastX) {
                    if (R && DR && D) copy(pic, X + 10, Y + 10, tiles, 53, 116, 10, 10);
                    else if (R) copy(pic, X + 10, Y + 10, tiles, 32, 116 - r(10), 10, 10);
                    else if (D) copy(pic, X + 10, Y + 10, tiles, 11 - r(10), 116, 10, 10);
                    else if (DR) copy(pic, X + 10, Y + 10, tiles, 74, 116, 10, 10);
                }
            } else if (cx >= 1 && cx < lastX && cy >= 1 && cy < lastY && !(U || D || L || R)) {
                const bool u = !isTunnel(cx, cy - 1), d = !isTunnel(cx, cy + 1), l = !isTunnel(cx - 1, cy),
                           rt = !isTunnel(cx + 1, cy);
                auto quarter = [&](int dx, int dy, bool a, bool b, QPoint both, QPoint first, QPoint second,
                                   QPoint none) {
                    const QPoint s = a && b ? both : a ? first : b ? second : none;
                    copy(pic, X + dx, Y + dy, tiles, s.x(), s.y(), 10, 10);
                };
                quarter(0, 0, u, l, {43, 106}, {1 + r(10), 106}, {22, 106 + r(10)}, {64, 106});
                quarter(10, 0, u, rt, {53, 106}, {11 - r(10), 106}, {32, 106 + r(10)}, {74, 106});
                quarter(0, 10, d, l, {43, 116}, {1 + r(10), 116}, {22, 116 - r(10)}, {64, 116});
                quarter(10, 10, rt, d, {53, 116}, {32, 116 - r(10)}, {11 - r(10), 116}, {74, 116});
            }
        }
    }

    // Things on the floor, then the tunnel mouths over everything.
    int turn = 0;
    for (int cy = 0; cy < MAZE_H; ++cy) {
        for (int cx = 0; cx < MAZE_W; ++cx) {
            const char c = MAZE[cy][cx];
            const int X = 20 * cx, Y = 20 * cy;
            const char* rats = "mfyk";
            const char* things = "bnpsg";
            if (const char* p = std::strchr(rats, c); p && c) {
                static const int columns[4] = {60, 40, 0, 20};
                const int row = static_cast<int>(p - rats);
                const int column = columns[turn++ % 4];
                maskedDraw(pic, X, Y, sheets.rats, column, 20 * row, column, 20 * row + 80);
            } else if (const char* q = std::strchr(things, c); q && c) {
                static const int objectColumns[5] = {4, 7, 8, 13, 18};
                const int column = objectColumns[q - things];
                maskedDraw(pic, X, Y, sheets.objects, 20 * column, 0, 20 * column, 20);
            }
        }
    }
    // A rat half way into the tunnel mouth below cell (3, 5).
    maskedDraw(pic, 60, 112, sheets.rats, 20, 0, 20, 80);
    for (int cx = 1; cx < lastX; ++cx) {
        for (int cy = 1; cy < lastY; ++cy) {
            if (!isTunnel(cx, cy)) {
                continue;
            }
            int column = -1;
            if (isFloor(cx, cy - 1)) column = 1;
            else if (isFloor(cx, cy + 1)) column = 22;
            else if (isFloor(cx - 1, cy)) column = 43;
            else if (isFloor(cx + 1, cy)) column = 64;
            if (column >= 0) {
                maskedDraw(pic, 20 * cx, 20 * cy, tiles, column, 64, column, 85);
            }
        }
    }
    return pic;
}

// The object panel as the heads-up display fills it: each kind's icon fanned
// out by its stock, and the white box around the chosen kind.
QImage panelScene(const Sheets& sheets) {
    QImage panel = sheets.controlPanel.copy();
    static const int columns[8] = {0, 9, 7, 8, 10, 11, 12, 16};
    static const int stock[8] = {3, 2, 1, 4, 2, 2, 3, 1};
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j < stock[k]; ++j) {
            maskedDraw(panel, 30 * k + 3 * j, 3, sheets.objects, 20 * columns[k], 0, 20 * columns[k], 20);
        }
    }
    frameRect(panel, 60, 2, 88, 23, 0xffffffffu);
    return panel;
}

// The title screen of a 240 x 320 window without its score board: the logo
// and the four set icons where the game puts them, the second one lit as
// when that set is being started.
QImage titleScene(const Sheets& sheets) {
    QImage screen = blank(240, 320, 0xff808080u);
    paste(screen, 70, 30, sheets.title);
    for (int s = 0; s < 4; ++s) {
        paste(screen, 60 * s + 10, 270, crop(sheets.start, 40 * s, s == 1 ? 40 : 0, 40, 40));
    }
    return screen;
}

}  // namespace

QImage contactSheet(const Sheets& sheets, const Tilesets& tilesets) {
    Shelf shelf(1700);
    shelf.add(enlarge(sheets.objects, ZOOM));
    shelf.newRow();
    shelf.add(enlarge(sheets.rats, ZOOM));
    shelf.add(enlarge(sheets.start, ZOOM));
    shelf.add(enlarge(sheets.explosion, ZOOM));
    shelf.newRow();
    shelf.add(enlarge(sheets.title, ZOOM));
    shelf.add(enlarge(sheets.bonuses, ZOOM));
    shelf.add(enlarge(sheets.weWin, ZOOM));
    shelf.add(enlarge(sheets.icon, ZOOM));
    shelf.add(titleScene(sheets));
    shelf.newRow();
    shelf.add(enlarge(sheets.controlPanel, ZOOM));
    shelf.add(panelScene(sheets));
    shelf.newRow();
    shelf.add(enlarge(panelScene(sheets), ZOOM));
    shelf.newRow();
    for (const QImage& t : tilesets) {
        shelf.add(enlarge(t, ZOOM));
    }
    shelf.newRow();
    for (int s = 0; s < 4; ++s) {
        shelf.add(enlarge(mazeScene(tilesets[s], sheets, 7u + static_cast<unsigned>(s)), 2));
    }
    shelf.newRow();
    for (int s = 0; s < 4; ++s) {
        shelf.add(mazeScene(tilesets[s], sheets, 7u + static_cast<unsigned>(s)));
    }
    return shelf.render().convertToFormat(QImage::Format_RGB32);
}

}  // namespace sk::art
