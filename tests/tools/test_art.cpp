// The built pictures: the sheets inside the program, the tilesets beside it.
// These check what the drawing code relies on (sizes, grids, the mask rule,
// which column shows what) and the colours the rest of the game agrees on.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <set>
#include <string>

namespace {

// Read as the game reads them: as PNG, with no other format tried.
QImage sheet(const char* name) {
    return QImage(QString(":/sheets/") + name, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage tileset(int set) {
    return QImage(QString(SKURROW_BIN_DIR) + QString("/level%1.bmp").arg(set + 1)).convertToFormat(QImage::Format_RGB32);
}

constexpr QRgb BLACK = 0xff000000u;
constexpr QRgb WHITE = 0xffffffffu;

// A 20 x 20 sprite and its mask, with the rule the masked draw relies on.
struct Sprite {
    std::string what;
    QImage image;
    int x, y, maskX, maskY;
};

std::vector<Sprite> maskedSprites() {
    std::vector<Sprite> all;
    const QImage objects = sheet("OBJECTS");
    for (int c = 0; c < 20; ++c) {
        all.push_back({"OBJECTS column " + std::to_string(c), objects, 20 * c, 0, 20 * c, 20});
    }
    const QImage rats = sheet("RATS");
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            all.push_back({"RATS row " + std::to_string(row) + " column " + std::to_string(col), rats, 20 * col,
                           20 * row, 20 * col, 20 * row + 80});
        }
    }
    for (int set = 0; set < 4; ++set) {
        const QImage tiles = tileset(set);
        for (int c = 0; c < 4; ++c) {
            all.push_back({"tunnel mouth " + std::to_string(c) + " of level" + std::to_string(set + 1) + ".bmp", tiles,
                           21 * c + 1, 64, 21 * c + 1, 85});
        }
    }
    return all;
}

TEST(Sheets, LoadFromTheResourcesAtTheirSizes) {
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {
        {"OBJECTS", 400, 40}, {"RATS", 80, 160},   {"BONUSES", 90, 30},       {"EXPLOSION", 20, 20},
        {"START", 160, 120},  {"TITLE", 100, 40},  {"CONTROL_PANEL", 240, 26}, {"WE_WIN", 32, 32},
    };
    for (const auto& s : sizes) {
        const QImage image = sheet(s.name);
        ASSERT_FALSE(image.isNull()) << s.name;
        EXPECT_EQ(image.width(), s.width) << s.name;
        EXPECT_EQ(image.height(), s.height) << s.name;
    }
    EXPECT_TRUE(QImage(":/sheets/NO_SUCH_SHEET").isNull());

    // The window icon keeps its transparency, so it is not a square block.
    const QImage icon(":/icons/106");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

TEST(Sheets, MasksFollowTheMaskRule) {
    for (const Sprite& s : maskedSprites()) {
        SCOPED_TRACE(s.what);
        int opaque = 0;
        for (int j = 0; j < 20; ++j) {
            for (int i = 0; i < 20; ++i) {
                const QRgb m = s.image.pixel(s.maskX + i, s.maskY + j);
                ASSERT_TRUE(m == BLACK || m == WHITE) << "mask pixel " << i << "," << j;
                if (m == WHITE) {
                    ASSERT_EQ(s.image.pixel(s.x + i, s.y + j), BLACK) << "sprite pixel " << i << "," << j;
                } else {
                    ++opaque;
                }
            }
        }
        // Neither invisible nor a solid square.
        EXPECT_GT(opaque, 20);
        EXPECT_LT(opaque, 400);
    }
}

TEST(Sheets, PicturesThatMustDifferDoDiffer) {
    const QImage objects = sheet("OBJECTS");
    const QImage start = sheet("START");
    auto cell = [](const QImage& image, int x, int y, int w, int h) { return image.copy(x, y, w, h); };
    // The bomb's six counts, the gas frames and the stop sign's wear are each
    // told apart by the picture alone.
    const struct {
        const char* what;
        std::vector<int> columns;
    } groups[] = {
        {"bombs", {0, 1, 2, 3, 4, 5, 6}},
        {"gas frames", {9, 17, 18, 19}},
        {"stop signs", {12, 13, 14, 15}},
    };
    for (const auto& g : groups) {
        for (size_t a = 0; a < g.columns.size(); ++a) {
            for (size_t b = a + 1; b < g.columns.size(); ++b) {
                EXPECT_NE(cell(objects, 20 * g.columns[a], 0, 20, 20), cell(objects, 20 * g.columns[b], 0, 20, 20))
                    << g.what << ": columns " << g.columns[a] << " and " << g.columns[b];
            }
        }
    }
    for (int s = 0; s < 4; ++s) {
        EXPECT_NE(cell(start, 40 * s, 0, 40, 40), cell(start, 40 * s, 40, 40, 40)) << "set icon " << s;
        for (int t = s + 1; t < 4; ++t) {
            EXPECT_NE(cell(start, 40 * s, 0, 40, 40), cell(start, 40 * t, 0, 40, 40)) << "set icons " << s << ", " << t;
        }
    }
}

TEST(Sheets, RatHeadingsAreOneDrawingTurned) {
    const QImage rats = sheet("RATS");
    // Column (x 0 Up, 20 Down, 40 Left, 60 Right) and how many quarter
    // turns clockwise it is from Up.
    const struct {
        int column, quarters;
    } headings[] = {{20, 2}, {40, 3}, {60, 1}};
    for (int row = 0; row < 8; ++row) {
        QImage up = rats.copy(0, 20 * row, 20, 20);
        for (const auto& h : headings) {
            QImage turned = up;
            for (int q = 0; q < h.quarters; ++q) {
                QImage next(20, 20, QImage::Format_RGB32);
                for (int y = 0; y < 20; ++y) {
                    for (int x = 0; x < 20; ++x) {
                        next.setPixel(x, y, turned.pixel(y, 19 - x));
                    }
                }
                turned = next;
            }
            EXPECT_EQ(rats.copy(h.column, 20 * row, 20, 20), turned) << "row " << row << " column " << h.column;
        }
    }
}

// Mean colour of the opaque pixels of a RATS sprite (heading Up).
QColor coat(const QImage& rats, int row) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (rats.pixel(x, 20 * row + 80 + y) == BLACK) {
                const QRgb p = rats.pixel(x, 20 * row + y);
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            }
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

TEST(Sheets, RatColoursAgreeWithTheMinimap) {
    const QImage rats = sheet("RATS");
    const QColor male = coat(rats, 0), female = coat(rats, 1), young = coat(rats, 2), killer = coat(rats, 3);
    // Males blue, like their minimap dot.
    EXPECT_GT(male.blue(), male.red() + 60);
    EXPECT_GT(male.blue(), male.green() + 60);
    // Females magenta: red and blue well above green.
    EXPECT_GT(female.red(), female.green() + 60);
    EXPECT_GT(female.blue(), female.green() + 60);
    // The young are neither.
    EXPECT_GT(young.red(), young.blue() + 60);
    // Killers are the darkest look, with red in them (eyes, rim).
    for (const QColor& other : {male, female, young}) {
        EXPECT_LT(killer.lightness() + 30, other.lightness());
    }
    bool red = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb p = rats.pixel(x, 60 + y);
            red = red || (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80);
        }
    }
    EXPECT_TRUE(red);
}

TEST(Sheets, BonusRowsAreRedGreenCyanOnGrey) {
    const QImage bonuses = sheet("BONUSES");
    auto hueOf = [](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        if (r > 180 && g < 100 && b < 100) return 'r';
        if (g > 180 && r < 100 && b < 100) return 'g';
        if (g > 180 && b > 180 && r < 100) return 'c';
        return '-';
    };
    const char rows[3] = {'r', 'g', 'c'};
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 6; ++k) {
            std::set<char> hues;
            int digitPixels = 0;
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 15; ++x) {
                    const char h = hueOf(bonuses.pixel(15 * k + x, 10 * row + y));
                    if (h != '-') {
                        hues.insert(h);
                        ++digitPixels;
                    }
                }
            }
            EXPECT_EQ(hues, std::set<char>{rows[row]}) << "row " << row << " value " << k;
            EXPECT_GT(digitPixels, 8) << "row " << row << " value " << k;
        }
    }
    EXPECT_EQ(bonuses.pixel(0, 0), 0xff808080u);
}

TEST(Sheets, ControlPanelHasAOnePixelFrame) {
    const QImage panel = sheet("CONTROL_PANEL");
    const QRgb frame = panel.pixel(0, 0);
    for (int x = 0; x < 240; ++x) {
        EXPECT_EQ(panel.pixel(x, 0), frame);
        EXPECT_EQ(panel.pixel(x, 25), frame);
        if (x > 0 && x < 239) {
            EXPECT_NE(panel.pixel(x, 1), frame) << x;
        }
    }
    for (int y = 0; y < 26; ++y) {
        EXPECT_EQ(panel.pixel(0, y), frame);
        EXPECT_EQ(panel.pixel(239, y), frame);
    }
}

TEST(Tilesets, AreTwentyFourBitPicturesOfTheGridSize) {
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set);
        QFile file(QString(SKURROW_BIN_DIR) + QString("/level%1.bmp").arg(set + 1));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(30);
        ASSERT_EQ(head.size(), 30);
        EXPECT_EQ(head.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<unsigned char>(head[28]), 24);  // bits per pixel
        const QImage tiles = tileset(set);
        EXPECT_EQ(tiles.width(), 85);
        EXPECT_EQ(tiles.height(), 127);
    }
}

TEST(Tilesets, SeparatorLinesLieBetweenTheCells) {
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set);
        const QImage tiles = tileset(set);
        ASSERT_EQ(tiles.size(), QSize(85, 127));
        const QRgb grid = tiles.pixel(0, 0);
        for (int y = 0; y < 127; ++y) {
            for (int x = 0; x < 85; ++x) {
                const bool separator = x % 21 == 0 || y % 21 == 0;
                if (separator) {
                    ASSERT_EQ(tiles.pixel(x, y), grid) << x << "," << y;
                } else {
                    // A cell that slipped by a pixel would show the grid colour inside.
                    ASSERT_NE(tiles.pixel(x, y), grid) << x << "," << y;
                }
            }
        }
    }
}

TEST(Tilesets, TunnelMouthsOpenTowardTheirFloor) {
    // Mask column, and a point near the open side and near the closed side.
    const struct {
        const char* heading;
        int column;
        QPoint open, closed;
    } mouths[] = {
        {"Up", 1, {10, 1}, {10, 18}},
        {"Down", 22, {10, 18}, {10, 1}},
        {"Left", 43, {1, 10}, {18, 10}},
        {"Right", 64, {18, 10}, {1, 10}},
    };
    for (int set = 0; set < 4; ++set) {
        const QImage tiles = tileset(set);
        for (const auto& m : mouths) {
            EXPECT_EQ(tiles.pixel(m.column + m.open.x(), 85 + m.open.y()), WHITE) << set << " " << m.heading;
            EXPECT_EQ(tiles.pixel(m.column + m.closed.x(), 85 + m.closed.y()), BLACK) << set << " " << m.heading;
        }
    }
}

TEST(Tilesets, EdgeBlocksShareOneRim) {
    // Quarters and random windows of different blocks meet in the world
    // picture; their rims must lie on the same rows and columns.
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set);
        const QImage t = tileset(set);
        const QRgb rim = t.pixel(1, 106);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(t.pixel(1 + i, 106), rim) << "top of the horizontal edge";
            EXPECT_EQ(t.pixel(1 + i, 125), rim) << "foot of the horizontal edge";
            EXPECT_EQ(t.pixel(22, 106 + i), rim) << "left of the vertical edge";
            EXPECT_EQ(t.pixel(41, 106 + i), rim) << "right of the vertical edge";
        }
        for (int i = 4; i < 16; ++i) {
            EXPECT_EQ(t.pixel(43 + i, 106), rim) << "outer corner, top";
            EXPECT_EQ(t.pixel(43, 106 + i), rim) << "outer corner, left";
        }
        EXPECT_EQ(t.pixel(64, 106), rim) << "inner corner, top left";
        EXPECT_EQ(t.pixel(83, 125), rim) << "inner corner, bottom right";
        // Away from the corners the inner block is plain wall top.
        EXPECT_NE(t.pixel(74, 116), rim);
    }
}

}  // namespace
