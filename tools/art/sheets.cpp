// The eight built-in sheets and the program icon, composed from the
// pixel-art sources. Sprites go in with masks made from the sources'
// transparency; nothing here is drawn by hand that the sources could hold.
#include "tools/art/artkit.h"
#include "tools/art/compose.h"

#include <QDir>

#include <string>
#include <vector>

namespace sk::art {
namespace {

constexpr int CELL = 20;
constexpr QRgb BLACK = 0xff000000u;

// Glyphs of a strip font: runs of non-empty columns, left to right.
std::vector<QImage> splitGlyphs(const QImage& strip, const std::string& name, size_t expected) {
    std::vector<QImage> glyphs;
    int start = -1;
    for (int x = 0; x <= strip.width(); ++x) {
        bool empty = true;
        for (int y = 0; x < strip.width() && y < strip.height(); ++y) {
            empty = empty && !isOpaque(strip.pixel(x, y));
        }
        if (!empty && start < 0) {
            start = x;
        } else if (empty && start >= 0) {
            glyphs.push_back(crop(strip, start, 0, x - start, strip.height()));
            start = -1;
        }
    }
    if (glyphs.size() != expected) {
        throw ArtError(name + " holds " + std::to_string(glyphs.size()) + " glyphs, expected " +
                       std::to_string(expected));
    }
    return glyphs;
}

// Small digits: the glyphs 0..9 are 4 x 7 each, side by side.
struct Digits {
    QImage glyph[10];
};

Digits loadDigits(const QString& art) {
    const QImage strip = loadSource(art, "font/digits.xpm", 40, 7);
    Digits d;
    for (int i = 0; i < 10; ++i) {
        d.glyph[i] = crop(strip, 4 * i, 0, 4, 7);
    }
    return d;
}

// A number in the small digits, one pixel apart, in `colour`.
QImage number(const Digits& digits, const std::string& text, QRgb colour) {
    const int width = static_cast<int>(text.size()) * 5 - 1;
    QImage out = blank(width, 7);
    for (size_t i = 0; i < text.size(); ++i) {
        stamp(out, static_cast<int>(i) * 5, 0, recolour(digits.glyph[text[i] - '0'], colour));
    }
    return out;
}

QImage composeObjects(const QString& art, const Digits& digits, const QImage& killerRight) {
    const QImage bomb = loadSource(art, "objects/bomb.xpm", CELL, CELL);
    const QImage gas = loadSource(art, "objects/gas.xpm", 4 * CELL, CELL);
    const QImage stop = loadSource(art, "objects/stop.xpm", 4 * CELL, CELL);

    QImage sheet = blank(20 * CELL, 2 * CELL, BLACK);
    auto put = [&](int column, const QImage& sprite) { putSprite(sheet, CELL * column, 0, CELL * column, CELL, sprite); };

    put(0, bomb);
    for (int n = 1; n <= 6; ++n) {
        // The fuse count sits on the bomb's belly, white on a dark rim.
        QImage numbered = bomb;
        const QImage digit = recolour(digits.glyph[n], 0xffffffffu);
        stamp(numbered, 7, 8, outline(digit, 0xff301010u));
        stamp(numbered, 8, 9, digit);
        put(n, numbered);
    }
    put(7, loadSource(art, "objects/drum.xpm", CELL, CELL));
    put(8, loadSource(art, "objects/skull.xpm", CELL, CELL));
    put(9, crop(gas, 0, 0, CELL, CELL));
    put(10, loadSource(art, "objects/male.xpm", CELL, CELL));
    put(11, loadSource(art, "objects/female.xpm", CELL, CELL));
    for (int wear = 0; wear < 4; ++wear) {
        put(12 + wear, crop(stop, CELL * wear, 0, CELL, CELL));
    }
    put(16, killerRight);
    for (int frame = 1; frame < 4; ++frame) {
        put(16 + frame, crop(gas, CELL * frame, 0, CELL, CELL));
    }
    return sheet;
}

// Rows: adult male, adult female, young, killer; columns: the head points
// Up, Down, Left, Right. Each look is drawn once, heading up.
QImage composeRats(const std::vector<QImage>& looks) {
    QImage sheet = blank(4 * CELL, 8 * CELL, BLACK);
    static const int turns[4] = {0, 2, 3, 1};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            putSprite(sheet, CELL * col, CELL * row, CELL * col, CELL * (row + 4), turnClockwise(looks[row], turns[col]));
        }
    }
    return sheet;
}

QImage composeBonuses(const Digits& digits) {
    static const char* values[6] = {"5", "10", "20", "40", "80", "160"};
    static const QRgb colours[3] = {0xffff3030u, 0xff30f030u, 0xff30f0f0u};
    QImage sheet = blank(90, 30, 0xff808080u);
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 6; ++k) {
            const QImage face = number(digits, values[k], colours[row]);
            const int x = 15 * k + (14 - face.width()) / 2;
            const int y = 10 * row + 1;
            stamp(sheet, x + 1, y + 1, recolour(face, BLACK));
            stamp(sheet, x, y, face);
        }
    }
    return sheet;
}

// "Skurrow!" from the logo glyphs, rimmed and with a drop shadow, on the
// title screen's own grey so that it floats on the board.
QImage composeTitle(const QString& art) {
    const QImage strip = loadSource(art, "font/logo.xpm", 72, 20);
    const std::vector<QImage> glyphs = splitGlyphs(strip, "font/logo.xpm", 7);
    static const char* order = "Skurow!";
    const std::string text = "Skurrow!";

    int width = -2;
    std::vector<const QImage*> line;
    for (char ch : text) {
        const QImage& g = glyphs[std::string(order).find(ch)];
        line.push_back(&g);
        width += g.width() + 2;
    }
    QImage word = blank(width, 20);
    int x = 0;
    for (const QImage* g : line) {
        stamp(word, x, 0, *g);
        x += g->width() + 2;
    }

    QImage sheet = blank(100, 40, 0xff808080u);
    const int left = (100 - (width + 3)) / 2;
    const int top = 9;
    stamp(sheet, left + 2, top + 2, recolour(outline(word, BLACK), 0xff303030u));
    stamp(sheet, left, top, outline(word, 0xff2a1408u));
    stamp(sheet, left + 1, top + 1, word);
    return sheet;
}

// The panel: eight 30-pixel slots, one per object kind, in a 1-pixel frame.
QImage composePanel(const QString& art) {
    const QImage slot = loadSource(art, "panel.xpm", 30, 26);
    QImage sheet = blank(240, 26, BLACK);
    for (int k = 0; k < 8; ++k) {
        paste(sheet, 30 * k, 0, slot);
    }
    frameRect(sheet, 0, 0, 239, 25, 0xff101010u);
    return sheet;
}

QImage flatten(const QImage& image, QRgb ground) {
    QImage out = blank(image.width(), image.height(), ground);
    stamp(out, 0, 0, image);
    return out;
}

// A set icon: a corner of the set's maze, a decorated wall over two floor
// tiles with a rat on them, in a frame. The highlighted one is lit a little
// and framed in gold.
QImage setIcon(const QImage& tiles, int decoration, const QImage& rat, bool highlighted) {
    QImage scene = blank(40, 40, BLACK);
    auto copy = [&](int dx, int dy, int sx, int sy, int w, int h) { paste(scene, dx, dy, crop(tiles, sx, sy, w, h)); };
    copy(0, 0, 1 + 21 * decoration, 43, 20, 20);
    copy(20, 0, 1, 22, 20, 20);
    copy(0, 16, 1, 122, 20, 4);  // the wall's lower slope, from the horizontal edge
    copy(20, 16, 1, 122, 20, 4);
    copy(0, 20, 1, 1, 20, 20);
    copy(20, 20, 22, 1, 20, 20);
    stamp(scene, 17, 19, rat);

    QImage icon = blank(40, 40, BLACK);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb p = scene.pixel(x, y);
            icon.setPixel(x, y, (highlighted ? mix(p, 0xffffffffu, 0.12) : p) | 0xff000000u);
        }
    }
    const QRgb outer = highlighted ? 0xffffe040u : 0xff202020u;
    const QRgb inner = highlighted ? 0xfffff8c0u : 0xffa8a8a8u;
    for (int i = 0; i < 40; ++i) {
        for (int ring = 0; ring < 2; ++ring) {
            const QRgb c = ring == 0 ? outer : inner;
            icon.setPixel(i, ring, c);
            icon.setPixel(i, 39 - ring, c);
            icon.setPixel(ring, i, c);
            icon.setPixel(39 - ring, i, c);
        }
    }
    return icon;
}

}  // namespace

Sheets composeSheets(const QString& artDir, const Tilesets& tilesets) {
    const Digits digits = loadDigits(artDir);
    std::vector<QImage> looks;
    for (const char* look : {"male", "female", "young", "killer"}) {
        looks.push_back(loadSource(artDir, QString("rats/%1.xpm").arg(look), CELL, CELL));
    }

    Sheets s;
    s.objects = composeObjects(artDir, digits, turnClockwise(looks[3], 1));
    s.rats = composeRats(looks);
    s.bonuses = composeBonuses(digits);
    s.explosion = flatten(loadSource(artDir, "explosion.xpm", CELL, CELL), BLACK);
    s.title = composeTitle(artDir);
    s.controlPanel = composePanel(artDir);
    s.weWin = flatten(loadSource(artDir, "wewin.xpm", 32, 32), 0xffc0c0c0u);
    s.icon = loadSource(artDir, "icon.xpm", 32, 32);

    s.start = blank(160, 120, BLACK);
    // The decoration that says most about each set: a butterfly on the
    // hedge, a bleached skull in the sandstone, a snowflake in the ice, a
    // pool of lava in the rock.
    static const int decoration[4] = {3, 1, 1, 2};
    const QImage rat = turnClockwise(looks[0], 1);
    for (int set = 0; set < 4; ++set) {
        paste(s.start, 40 * set, 0, setIcon(tilesets[set], decoration[set], rat, false));
        paste(s.start, 40 * set, 40, setIcon(tilesets[set], decoration[set], rat, true));
    }
    return s;
}

}  // namespace sk::art
