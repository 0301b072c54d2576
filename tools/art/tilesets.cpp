// The four level tilesets. Each set draws its own floor, wall and decoration
// tiles; the edge blocks and tunnel mouths come from two shared templates
// whose pixels name a role (wall, floor, rim, a slope facing some way, the
// dark of a tunnel) and are painted with the set's own textures and tones.
// Keeping the bevel geometry in one template is what lets the game's 10 x 10
// quarters and random windows from different blocks meet without a step.
#include "tools/art/artkit.h"
#include "tools/art/compose.h"

#include <QDir>

#include <cstdio>
#include <vector>

namespace sk::art {
namespace {

constexpr int CELL = 20;
constexpr int PITCH = 21;

enum class Role { Wall, Floor, Rim, Hole, Clear, Slope };
enum Facing { North, East, South, West };

struct Pixel {
    Role role = Role::Wall;
    Facing facing = North;
    bool inner = false;  // the softer inner band of a slope
};

// The placeholder colours of the templates (see data/art/tiles/README).
Pixel decode(QRgb p, const QString& where) {
    if (!isOpaque(p)) {
        return {Role::Clear};
    }
    switch (p & 0xffffffu) {
    case 0x808080: return {Role::Wall};
    case 0xc0c0c0: return {Role::Floor};
    case 0x000000: return {Role::Rim};
    case 0xff00ff: return {Role::Hole};
    case 0xff0000: return {Role::Slope, North, false};
    case 0x800000: return {Role::Slope, North, true};
    case 0x00ff00: return {Role::Slope, East, false};
    case 0x008000: return {Role::Slope, East, true};
    case 0x0000ff: return {Role::Slope, South, false};
    case 0x000080: return {Role::Slope, South, true};
    case 0xffff00: return {Role::Slope, West, false};
    case 0x808000: return {Role::Slope, West, true};
    default: break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%06X", p & 0xffffffu);
    throw ArtError(where.toStdString() + " uses " + hex + ", which is no template role");
}

// Light comes from the top left: slopes facing north are brightest, west a
// little less, south darkest, east a little less.
double slopeAmount(const Pixel& px) {
    static const double outer[4] = {0.55, 0.40, 0.55, 0.38};
    static const double inner[4] = {0.28, 0.20, 0.28, 0.18};
    return px.inner ? inner[px.facing] : outer[px.facing];
}

struct Tones {
    QRgb rim;
    QRgb light;
    QRgb shade;
    QRgb hole;
};

Tones loadTones(const QString& tiles, const QString& set) {
    const QImage t = loadSource(tiles, set + "_tones.xpm", 4, 1);
    for (int i = 0; i < 4; ++i) {
        if (!isOpaque(t.pixel(i, 0))) {
            throw ArtError((set + "_tones.xpm").toStdString() + " must have no transparent pixel");
        }
    }
    return {t.pixel(0, 0), t.pixel(1, 0), t.pixel(2, 0), t.pixel(3, 0)};
}

// Paints a template of roles with the set's textures. Wall and floor take
// the pixel of the first wall and floor tile at the same place in the cell,
// so a piece lines up with the plain tile beside it.
QImage paint(const std::vector<std::vector<Pixel>>& roles, int originX, const QImage& wall, const QImage& floor,
             const Tones& tones) {
    const int h = static_cast<int>(roles.size());
    const int w = static_cast<int>(roles[0].size());
    QImage out = blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel& px = roles[y][x];
            const int tx = (originX + x) % CELL;
            const int ty = y % CELL;
            QRgb c = 0;
            switch (px.role) {
            case Role::Wall: c = wall.pixel(tx, ty); break;
            case Role::Floor: c = floor.pixel(tx, ty); break;
            case Role::Rim: c = tones.rim; break;
            case Role::Hole: c = tones.hole; break;
            case Role::Clear: continue;
            case Role::Slope: {
                const bool lit = px.facing == North || px.facing == West;
                c = mix(wall.pixel(tx, ty), lit ? tones.light : tones.shade, slopeAmount(px));
                break;
            }
            }
            out.setPixel(x, y, c | 0xff000000u);
        }
    }
    return out;
}

std::vector<std::vector<Pixel>> readRoles(const QImage& image, const QString& where) {
    std::vector<std::vector<Pixel>> roles(image.height(), std::vector<Pixel>(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            roles[y][x] = decode(image.pixel(x, y), where);
        }
    }
    return roles;
}

// Turning a template a quarter clockwise turns where each slope faces too,
// so the turned mouths are still lit from the top left.
std::vector<std::vector<Pixel>> turnRoles(std::vector<std::vector<Pixel>> roles, int quarters) {
    const int n = static_cast<int>(roles.size());
    for (int q = 0; q < quarters; ++q) {
        std::vector<std::vector<Pixel>> turned(n, std::vector<Pixel>(n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                Pixel px = roles[n - 1 - x][y];
                px.facing = static_cast<Facing>((px.facing + 1) % 4);
                turned[y][x] = px;
            }
        }
        roles = turned;
    }
    return roles;
}

QImage composeSet(const QString& tiles, const QString& set, const std::vector<std::vector<Pixel>>& edges,
                  const std::vector<std::vector<Pixel>>& mouth) {
    const QImage source = loadSource(tiles, set + ".xpm", 4 * CELL, 3 * CELL);
    const Tones tones = loadTones(tiles, set);

    QImage sheet = blank(4 * PITCH + 1, 6 * PITCH + 1, GRID_COLOUR);
    auto cell = [](int c, int r) { return QPoint(PITCH * c + 1, PITCH * r + 1); };

    for (int c = 0; c < 4; ++c) {
        const QImage floorTile = crop(source, CELL * c, 0, CELL, CELL);
        const QImage wallTile = crop(source, CELL * c, CELL, CELL, CELL);
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                if (!isOpaque(floorTile.pixel(x, y)) || !isOpaque(wallTile.pixel(x, y))) {
                    throw ArtError((set + ".xpm").toStdString() + ": floor and wall tiles must be fully opaque");
                }
            }
        }
        QImage decorated = wallTile;
        stamp(decorated, 0, 0, crop(source, CELL * c, 2 * CELL, CELL, CELL));
        paste(sheet, cell(c, 0).x(), cell(c, 0).y(), floorTile);
        paste(sheet, cell(c, 1).x(), cell(c, 1).y(), wallTile);
        paste(sheet, cell(c, 2).x(), cell(c, 2).y(), decorated);
    }

    const QImage wall = crop(source, 0, CELL, CELL, CELL);
    const QImage floor = crop(source, 0, 0, CELL, CELL);

    // Mouths opening Up, Down, Left, Right: the template opens upwards.
    static const int turns[4] = {0, 2, 3, 1};
    for (int c = 0; c < 4; ++c) {
        const QImage m = paint(turnRoles(mouth, turns[c]), 0, wall, floor, tones);
        putSprite(sheet, cell(c, 3).x(), cell(c, 3).y(), cell(c, 4).x(), cell(c, 4).y(), m);
    }

    const QImage edgeBlocks = paint(edges, 0, wall, floor, tones);
    for (int c = 0; c < 4; ++c) {
        paste(sheet, cell(c, 5).x(), cell(c, 5).y(), crop(edgeBlocks, CELL * c, 0, CELL, CELL));
    }

    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const bool onGrid = x % PITCH == 0 || y % PITCH == 0;
            if (!onGrid && (sheet.pixel(x, y) | 0xff000000u) == GRID_COLOUR) {
                throw ArtError((set + ".xpm").toStdString() +
                               ": a tile uses the grid colour #FF00FF, which would read as a separator");
            }
        }
    }
    return sheet.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

Tilesets composeTilesets(const QString& artDir) {
    const QString tiles = QDir(artDir).filePath("tiles");
    const auto edges = readRoles(loadSource(tiles, "edges.xpm", 4 * CELL, CELL), "edges.xpm");
    const auto mouth = readRoles(loadSource(tiles, "mouth.xpm", CELL, CELL), "mouth.xpm");
    Tilesets sets;
    for (int s = 0; s < 4; ++s) {
        sets[s] = composeSet(tiles, SET_NAMES[s], edges, mouth);
    }
    return sets;
}

}  // namespace sk::art
