#!/usr/bin/env bash
# Damaged data files in the real window, one case each: the level library,
# a tileset, a sound, the high-score table and the options. Each gives its
# reaction (a message, the defaults, or silence) and never a crash, and the
# program ends with the right exit code.
# Usage: bad_files_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
source "$(dirname "$0")/common.sh"
pristine=$work/pristine
cp -r "$data" "$pristine"

# A session bus of its own: without one, the menu bar's lookup of it can
# fork a bus while a sanitizer holds its lock, and the start deadlocks.
run() {  # run <case>: starts the game on $data, output to $work/<case>.log
  dbus-run-session -- "$bin/skurrow" --screen 240x320 --data-dir "$data" --seed 7 >"$work/$1.log" 2>&1 &
  game=$!
}

finish() {  # finish <case> <expected exit code>
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game" 2>/dev/null; then
    kill "$game"
    fail "$1: the program did not end"
  fi
  local status=0
  wait "$game" || status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit code $status, not $2 ($(tail -n 3 "$work/$1.log"))"
  ! grep -E "runtime error|AddressSanitizer|LeakSanitizer" "$work/$1.log" || fail "$1: a sanitizer report"
}

# Title screen, a Grass game for a moment, then File, Exit.
play_and_exit() {  # play_and_exit <case>
  timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "$1: no window"
  sleep 1.5
  shot "$1-title"
  xdotool mousemove 30 265 click 1
  sleep 1.5
  shot "$1-playing"
  # File, Exit: the menu opened by the pointer, which needs no keyboard
  # focus, and its item by its key.
  xdotool mousemove 20 8 click 1
  sleep 0.5
  xdotool key x
  sleep 1
  # Leaving a game in play may first ask whether to abort it: yes.
  if kill -0 "$game" 2>/dev/null; then
    xdotool key Return
  fi
  finish "$1" 0
}

# The share of the play field (the view above the panel) that is the grey
# of an empty ground, in percent.
field_grey() {  # field_grey <shot>
  convert "$work/$1.png" -crop 160x200+0+30 +repage -fill white -opaque "#808080" -fill black +opaque white \
    -format "%[fx:int(mean*100)]" info:
}

says() {  # says <case> <text>: the run's output holds the text
  grep -qF -- "$2" "$work/$1.log" || fail "$1: no line saying '$2' in: $(cat "$work/$1.log")"
}

fresh() {
  rm -rf "$data"
  cp -r "$pristine" "$data"
}

wave() {  # wave <file> <rate>: a short mono 16-bit WAV at that rate
  python3 - "$1" "$2" <<'EOF'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1)
w.setsampwidth(2)
w.setframerate(int(sys.argv[2]))
w.writeframes(b"".join(struct.pack("<h", int(20000 * math.sin(i))) for i in range(5)))
w.close()
EOF
}

# --- a clean start, for the pictures the damaged ones are held against
fresh
run clean
play_and_exit clean
clean_grey=$(field_grey clean-playing)

# --- the level library: random bytes, or cut short. The message box, then
# exit code 1 once it is answered.
for library in random short; do
  fresh
  if [ "$library" = random ]; then
    head -c 40960 /dev/urandom >"$data/level.lvl"
  else
    head -c 1000 "$pristine/level.lvl" >"$data/level.lvl"
  fi
  run "library-$library"
  timeout 60 xdotool search --sync --name "^Error$" >/dev/null || fail "library-$library: no message box"
  sleep 0.5
  shot "library-$library"
  xdotool key Return
  finish "library-$library" 1
done

# --- a tileset cut in half, and one of another size: one line each, and a
# plain grey field where the tiles would be, never the rows a decoder left.
fresh
head -c "$(($(stat -c %s "$pristine/level1.bmp") / 2))" "$pristine/level1.bmp" >"$data/level1.bmp"
run tiles-half
play_and_exit tiles-half
says tiles-half "no tiles from $data/level1.bmp: is cut short"
[ "$(field_grey tiles-half-playing)" -ge 80 ] ||
  fail "tiles-half: the field is $(field_grey tiles-half-playing)% grey, not plain ground"
[ "$clean_grey" -lt 50 ] || fail "clean: the tiled field is $clean_grey% grey: the check above proves nothing"

fresh
convert "$pristine/level1.bmp" -crop 84x127+0+0 +repage "BMP3:$data/level1.bmp"
run tiles-size
play_and_exit tiles-size
says tiles-size "no tiles from $data/level1.bmp: is 84 x 127, not 85 x 127"
[ "$(field_grey tiles-size-playing)" -ge 80 ] || fail "tiles-size: no plain grey field"

# --- a sound at 10 Hz: silent, one line, and the game goes on.
fresh
wave "$data/PUTDOWN.WAV" 10
run sound
play_and_exit sound
says sound "no sound from"
[ "$(grep -c "PUTDOWN.WAV" "$work/sound.log")" -eq 1 ] || fail "sound: not exactly one line on PUTDOWN.WAV"

# --- the high-score table: random bytes, or a last entry of -2147483648.
# Either way the default table replaces it.
fresh
run table-clean-default
play_and_exit table-clean-default
cp "$data/skurrow.dat" "$work/default.dat"
for table in random lowest; do
  fresh
  if [ "$table" = random ]; then
    head -c 520 /dev/urandom >"$data/skurrow.dat"
  else
    cp "$work/default.dat" "$data/skurrow.dat"
    printf '\x00\x00\x00\x80' | dd of="$data/skurrow.dat" bs=1 seek=$((9 * 52 + 48)) conv=notrunc status=none
  fi
  run "table-$table"
  play_and_exit "table-$table"
  cmp -s "$data/skurrow.dat" "$work/default.dat" || fail "table-$table: not replaced by the default table"
done

# --- the options: an empty file means the sound is off, so not even a bad
# sound file is opened (silence); a folder in its place counts as missing,
# so the sound is on and the bad file is said.
fresh
: >"$data/skurrow.opt"
wave "$data/PUTDOWN.WAV" 10
run options-empty
play_and_exit options-empty
! grep -q "no sound from" "$work/options-empty.log" || fail "options-empty: a sound file was opened with the sound off"
[ ! -s "$data/skurrow.opt" ] || fail "options-empty: the file was rewritten"

fresh
mkdir "$data/skurrow.opt"
wave "$data/PUTDOWN.WAV" 10
run options-folder
play_and_exit options-folder
says options-folder "no sound from"
[ -d "$data/skurrow.opt" ] || fail "options-folder: the folder was replaced"

# --- no regular file in place of each file the game reads: a FIFO with no
# writer, a folder, a socket and a link to nothing. None is opened or waited
# on, none is replaced, and the game starts as without the file (without its
# level library it says so) and ends as usual.
nonregular() {  # nonregular <kind> <path>
  case $1 in
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    dangling) ln -s "$work/nowhere" "$2" ;;
  esac
}
still_there() {  # still_there <kind> <path>
  case $1 in
    fifo) [ -p "$2" ] ;;
    folder) [ -d "$2" ] ;;
    socket) [ -S "$2" ] ;;
    dangling) [ -L "$2" ] && [ ! -e "$2" ] ;;
  esac
}
for file in level.lvl level1.bmp PUTDOWN.WAV skurrow.dat skurrow.opt skurrow.sav view.conf; do
  for kind in fifo folder socket dangling; do
    case=nonregular-$file-$kind
    fresh
    rm -f "$data/$file"
    nonregular "$kind" "$data/$file"
    run "$case"
    if [ "$file" = level.lvl ]; then
      timeout 30 xdotool search --sync --name "^Error$" >/dev/null || fail "$case: no message box"
      sleep 0.3
      xdotool key Return
      finish "$case" 1
    else
      timeout 30 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "$case: no window"
      sleep 1
      # What stands where the saved game should be is told, as is a table
      # that cannot be saved; each notice is answered.
      told=""
      for _ in 1 2 3; do
        box=$(xdotool search --name "^(Saved game|Error)$" getwindowname 2>/dev/null | head -n 1 || true)
        [ -n "$box" ] || break
        told="$told $box"
        xdotool key Return
        sleep 0.5
      done
      if [ "$file" = skurrow.sav ] && [ "$kind" != dangling ]; then
        [[ $told == *"Saved game"* ]] || fail "$case: no notice of the saved game"
      fi
      xdotool mousemove 20 8 click 1
      sleep 0.5
      xdotool key x
      finish "$case" 0
    fi
    still_there "$kind" "$data/$file" || fail "$case: the $kind was replaced"
  done
done

echo "bad files end-to-end: passed"
