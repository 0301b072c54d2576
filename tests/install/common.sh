# Shared set-up of the install tests, sourced by each. Arguments: the cmake
# program, the build folder and the source folder.
# A work folder removed on exit (with any program still running in it),
# fail(), install_to <prefix>, the files an install holds and the headless
# run the tests compare.

cmake=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# install_to <prefix>: cmake --install of the build into <prefix>.
install_to() {
  "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install into $1 failed"; }
}

app_id=io.github.skurrow.Skurrow
icon_sizes="16 32 48 64 128 256"

# The sound files the program reads, as world/sound.h names them.
sound_files() {
  grep -o '"[A-Z]*\.WAV"' "$source/world/sound.h" | tr -d '"'
}

# Every file an install puts under its prefix, sorted, one a line.
installed_files() {
  {
    echo bin/skurrow
    echo lib/skurrow/libskurrow_sound.so
    echo lib/skurrow/libskurrow_gamepad.so
    for f in level.lvl level1.bmp level2.bmp level3.bmp level4.bmp $(sound_files); do
      echo "share/skurrow/$f"
    done
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    for n in $icon_sizes; do
      echo "share/icons/hicolor/${n}x$n/apps/$app_id.png"
    done
    echo share/man/man6/skurrow.6
    echo share/doc/skurrow/copyright
  } | LC_ALL=C sort
}

# The files under a folder, relative to it, sorted, one a line.
files_under() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# headless_run <program> <data folder> <name>: a short game of Grass into
# $work/<name>.txt (the census) and $work/<name>.png (its last picture);
# with no data folder the program looks for its data itself.
headless_run() {
  "$1" ${2:+--data-dir "$2"} --headless --set 0 --seed 1 --ticks 50 --census \
    --screen 240x320 --dump-frame "$work/$3.png" >"$work/$3.txt" 2>"$work/$3.err" ||
    { status=$?; cat "$work/$3.err" >&2; fail "$3: $1 exited with $status"; }
}

# same_run <name>: the run <name> played and drew exactly what the program in
# the build folder, beside its own data files, does.
same_run() {
  [ -f "$work/built.txt" ] || headless_run "$build/bin/skurrow" "$build/bin" built
  [ "$(wc -l <"$work/$1.txt")" -eq 50 ] || fail "$1: $(wc -l <"$work/$1.txt") census lines, not 50"
  head -1 "$work/$1.txt" | grep -qx 'tick=1 level=0 males=[0-9]* females=[0-9]* killers=0 score=0 objects=0' ||
    fail "$1: the first census line is '$(head -1 "$work/$1.txt")'"
  diff "$work/built.txt" "$work/$1.txt" >&2 || fail "$1: the census differs from the build's"
  cmp "$work/built.png" "$work/$1.png" || fail "$1: the last picture differs from the build's"
}
