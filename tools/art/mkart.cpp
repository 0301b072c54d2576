// mkart: builds every picture of the game from the pixel-art sources.
//
//   mkart <art folder> <sheet folder> <tileset folder> [--contact <png>]
//
// Writes the eight sheets (TITLE.png ... START.png) and icon.png into the
// sheet folder, where the resource compiler picks them up, and level1.bmp ..
// level4.bmp into the tileset folder. Any fault in a source stops the build
// with a message naming the file.
#include "tools/art/artkit.h"
#include "tools/art/compose.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: mkart <art folder> <sheet folder> <tileset folder> [--contact <png>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        return usage();
    }
    QString contact;
    if (argc == 6) {
        if (std::strcmp(argv[4], "--contact") != 0) {
            return usage();
        }
        contact = QString::fromLocal8Bit(argv[5]);
    }
    const QString art = QString::fromLocal8Bit(argv[1]);
    const QDir sheetDir(QString::fromLocal8Bit(argv[2]));
    const QDir tileDir(QString::fromLocal8Bit(argv[3]));

    using namespace sk::art;
    try {
        if (!QDir().mkpath(sheetDir.path()) || !QDir().mkpath(tileDir.path())) {
            throw ArtError("cannot create the output folders");
        }
        const Tilesets tilesets = composeTilesets(art);
        const Sheets sheets = composeSheets(art, tilesets);

        for (int s = 0; s < 4; ++s) {
            save(tilesets[s], tileDir.filePath(QString("level%1.bmp").arg(s + 1)), "BMP");
        }
        const struct {
            const char* name;
            const QImage* image;
        } named[] = {
            {"TITLE", &sheets.title},   {"EXPLOSION", &sheets.explosion},
            {"BONUSES", &sheets.bonuses}, {"CONTROL_PANEL", &sheets.controlPanel},
            {"WE_WIN", &sheets.weWin},  {"RATS", &sheets.rats},
            {"OBJECTS", &sheets.objects}, {"START", &sheets.start},
        };
        for (const auto& n : named) {
            save(n.image->convertToFormat(QImage::Format_RGB32), sheetDir.filePath(QString(n.name) + ".png"), "PNG");
        }
        save(sheets.icon, sheetDir.filePath("icon.png"), "PNG");
        if (!contact.isEmpty()) {
            save(contactSheet(sheets, tilesets), contact, "PNG");
        }
    } catch (const ArtError& e) {
        std::fprintf(stderr, "mkart: %s\n", e.what());
        return 1;
    }
    return 0;
}
