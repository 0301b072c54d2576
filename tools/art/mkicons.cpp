// mkicons: the program icon at the sizes desktops look for, for the install
// tree (share/icons/hicolor/<size>x<size>/apps) and the page's installed app.
//
//   mkicons <art folder> <icon folder> <size>|maskable-<size>...
//
// Writes <size>.png into the icon folder for each size given. A maskable
// icon (maskable-<size>.png) is for launchers that cut icons to a circle or
// a rounded square: the drawing, enlarged the same way, sits whole inside
// the middle circle of 80% of the size that every such cut keeps, on a
// square of the page's background colour. Pixel art stays
// sharp only when every pixel of the drawing becomes a whole square of
// pixels, so a size is never resampled: it is the largest of our drawings
// whose size divides it, each pixel repeated to a square. The 32-pixel icon
// gives 32, 64, 128, 256; the 16-pixel one, drawn again by hand for small
// panels, gives 16 and 48. A size neither divides stops the build.
#include "tools/art/artkit.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Drawing {
    const char* file;
    int size;
};

// Largest first: the first that divides a size is used for it.
constexpr Drawing DRAWINGS[] = {{"icon.xpm", 32}, {"icon16.xpm", 16}};

constexpr int LARGEST_ICON = 1024;

// The page's background, behind a maskable icon: the launcher's cut shows it.
constexpr QRgb MASKABLE_BACKGROUND = 0xff404040;
constexpr const char* MASKABLE_PREFIX = "maskable-";

int usage() {
    std::fprintf(stderr, "usage: mkicons <art folder> <icon folder> <size>|maskable-<size>...\n");
    return 2;
}

// Each pixel of `image` as a factor x factor square.
QImage enlarged(const QImage& image, int factor) {
    QImage out = sk::art::blank(image.width() * factor, image.height() * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
        }
    }
    return out;
}

// A whole number from 1 to LARGEST_ICON, or 0.
int sizeOf(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > LARGEST_ICON) {
        return 0;
    }
    return static_cast<int>(value);
}

// The drawing on a `size` square of the background, at the largest whole
// enlargement whose corners stay inside the circle of radius 0.4 * size.
QImage maskable(const QImage& drawing, int size) {
    int factor = 1;
    while (2 * (factor + 1) * (factor + 1) * drawing.width() * drawing.width() <= (4 * size / 5) * (4 * size / 5)) {
        ++factor;
    }
    const QImage big = enlarged(drawing, factor);
    QImage out = sk::art::blank(size, size, MASKABLE_BACKGROUND);
    sk::art::stamp(out, (size - big.width()) / 2, (size - big.height()) / 2, big);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return usage();
    }
    const QString art = QString::fromLocal8Bit(argv[1]);
    const QDir iconDir(QString::fromLocal8Bit(argv[2]));

    using namespace sk::art;
    try {
        if (!QDir().mkpath(iconDir.path())) {
            throw ArtError("cannot create " + iconDir.path().toStdString());
        }
        for (int i = 3; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument.rfind(MASKABLE_PREFIX, 0) == 0) {
                const int size = sizeOf(argv[i] + std::string(MASKABLE_PREFIX).size());
                if (size < DRAWINGS[0].size * 2) {
                    throw ArtError("bad maskable icon size '" + argument + "'");
                }
                const QImage drawing = loadSource(art, DRAWINGS[0].file, DRAWINGS[0].size, DRAWINGS[0].size);
                save(maskable(drawing, size), iconDir.filePath(QString("%1.png").arg(argv[i])), "PNG");
                continue;
            }
            const int size = sizeOf(argv[i]);
            if (size == 0) {
                throw ArtError(std::string("bad icon size '") + argv[i] + "'");
            }
            const Drawing* source = nullptr;
            for (const Drawing& drawing : DRAWINGS) {
                if (size % drawing.size == 0) {
                    source = &drawing;
                    break;
                }
            }
            if (source == nullptr) {
                throw ArtError("no drawing is a whole fraction of " + std::to_string(size) + " pixels");
            }
            const QImage drawing = loadSource(art, source->file, source->size, source->size);
            save(enlarged(drawing, size / source->size), iconDir.filePath(QString("%1.png").arg(size)), "PNG");
        }
    } catch (const ArtError& e) {
        std::fprintf(stderr, "mkicons: %s\n", e.what());
        return 1;
    }
    return 0;
}
