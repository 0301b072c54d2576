#!/usr/bin/env python3
"""Writes the fuzz targets' seeds into fuzz/seeds/<target>/.

Usage: fuzz/make_seeds.py BIN_DIR

BIN_DIR is a build's bin folder, whose level.lvl, level1.bmp and sound
files our own tools made. The rest is made here from the layouts the game
reads: the default high-score table, options, scripts, small sounds and
tilesets of each pixel format. Run it again when a layout changes.
"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def put(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def default_table():
    entries = b""
    for e in range(10):
        name = "nobody".encode("utf-16-le").ljust(44, b"\0")
        entries += name + struct.pack("<hhi", 0, 0, 100 - 10 * e)
    return entries


def wave(rate, channels, bits, frames):
    align = channels * bits // 8
    samples = bytes((i * 37) & 0xFF for i in range(frames * align))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def bmp(width, height, bits, top_down=False, palette_entries=0):
    stride = (width * bits + 31) // 32 * 4
    rows = b""
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if bits == 8:
                row.append((x + y) % max(palette_entries, 1))
            else:
                row += bytes([x & 0xFF, y & 0xFF, (x * y) & 0xFF] + ([0] if bits == 32 else []))
        rows += bytes(row.ljust(stride, b"\0"))
    palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(palette_entries))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(rows),
                       2835, 2835, palette_entries, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + palette + rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bin_dir = sys.argv[1]
    shutil.rmtree(os.path.join(HERE, "seeds"), ignore_errors=True)

    with open(os.path.join(bin_dir, "level.lvl"), "rb") as f:
        put("levels", "library.lvl", f.read())

    table = default_table()
    put("scores", "default-top", struct.pack("<IB", 500, 12) + table)
    put("scores", "default-last", struct.pack("<IB", 10, 0) + table)
    put("scores", "default-short", struct.pack("<IB", 95, 3) + table[:100])

    put("options", "sound-on", struct.pack("<I", 1) + bytes(24))
    put("options", "sound-off", struct.pack("<I", 0) + bytes(24))
    put("options", "empty", b"")

    for name in os.listdir(os.path.join(SOURCE, "tests", "e2e", "scripts")):
        with open(os.path.join(SOURCE, "tests", "e2e", "scripts", name), "rb") as f:
            put("script", name, f.read())
    put("script", "every-action.txt", b"""# skurrow replay 1
# seed 7
# tick-ms 120
# program 1.0
# client 640 692 26
1 start grass
3 select gas
3 tap 310 330
4 scroll -20 40
5 view 120 200
6 pause
7 pause
8 sound
9 abort
10 answer no
11 select none
20 answer noname
21 name Ann%20Lee
22 end
""")

    with open(os.path.join(bin_dir, "PUTDOWN.WAV"), "rb") as f:
        put("wave", "putdown.wav", f.read())
    put("wave", "mono8.wav", wave(8000, 1, 8, 16))
    put("wave", "stereo16.wav", wave(22050, 2, 16, 16))
    put("wave", "too-slow.wav", wave(10, 1, 16, 5))

    with open(os.path.join(bin_dir, "level1.bmp"), "rb") as f:
        put("tileset", "level1.bmp", f.read())
    put("tileset", "indexed.bmp", bmp(85, 127, 8, palette_entries=16))
    put("tileset", "top-down32.bmp", bmp(85, 127, 32, top_down=True))
    put("tileset", "small24.bmp", bmp(5, 3, 24))

    for level in ("00", "17", "39"):
        with open(os.path.join(SOURCE, "data", "levels", "level%s.txt" % level), "rb") as f:
            put("maze", "level%s.txt" % level, f.read())
    level_packs(bin_dir)
    saved_games(bin_dir)



def level_packs(bin_dir):
    """The shipped forty as a pack, as the program exports them, and a short
    pack of two mazes with a description and notes."""
    import subprocess
    import tempfile

    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(bin_dir, "level.lvl"), work)
        exported = os.path.join(work, "shipped.pack")
        subprocess.run([os.path.join(bin_dir, "skurrow"), "--data-dir", work, "--export-pack", exported],
                       check=True, stderr=subprocess.DEVNULL)
        with open(exported, "rb") as f:
            text = f.read()
    put("maze", "shipped.pack", text)
    mazes = text.split(b"\nmaze: ")
    short = (b"; two mazes\nskurrow level pack 1\nname: Two\nauthor: Seeds\n"
             b"description: first line\ndescription: second line\n")
    for maze in mazes[1:3]:
        short += b"\nmaze: " + maze.rstrip(b"\n") + b"\n"
    put("maze", "two.pack", short.replace(b"\n", b"\r\n"))


def saved_games(bin_dir):
    """Saves of real games, made by the program itself: as whole files
    (mode byte 1) and as bodies the target gives a header (mode byte 0)."""
    import subprocess
    import tempfile

    runs = [["--set", "0", "--seed", "3", "--ticks", "120"],
            ["--set", "2", "--seed", "8", "--ticks", "700"],
            ["--set", "3", "--seed", "5", "--ticks", "2"]]
    with tempfile.TemporaryDirectory() as work:
        for data in ["level.lvl", "level1.bmp", "level2.bmp", "level3.bmp", "level4.bmp"]:
            shutil.copy(os.path.join(bin_dir, data), work)
        for n, run in enumerate(runs):
            saved = os.path.join(work, "game%d.sav" % n)
            subprocess.run([os.path.join(bin_dir, "skurrow"), "--headless", "--data-dir", work, "--save-game", saved]
                           + run, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(saved, "rb") as f:
                whole = f.read()
            put("savegame", "file%d" % n, b"\x01" + whole)
            put("savegame", "body%d" % n, b"\x00" + whole[20:])


if __name__ == "__main__":
    main()
