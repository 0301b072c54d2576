#!/usr/bin/env bash
# The real program in a private X server, measured from the outside:
#   1. start-up: from launch to the window's first paint, against the minimal
#      Qt window built beside the benchmarks, in turns, medians of the runs;
#   2. CPU time over wall time for a stretch on the title screen, then for a
#      stretch of a game started by clicking the Grass icon;
#   3. the same for a game in a window at scale 2, and in full screen on a
#      1920 x 1080 screen under a window manager (openbox).
# The CPU time is the program's own (user + system, from /proc/<pid>/stat);
# what the X server spends drawing is not in it.
# Usage: cpu_usage.sh <folder of skurrow and its data> <folder of minimal_window>
#                     [seconds per stretch, default 30] [start-up runs, default 7]
set -euo pipefail

bin=$1
benchbin=$2
seconds=${3:-30}
runs=${4:-7}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

data=$work/data
mkdir -p "$data"
cp "$bin"/level.lvl "$bin"/*.bmp "$bin"/*.WAV "$data"/

# A private X server on a free display, with room for the window at scale 2;
# for the first stretches the window is fitted to a screen that gives it the
# largest client, 640 x 640, at scale 1.
exec 3<> >(true)
Xvfb -displayfd 3 -screen 0 1600x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
read -r -t 10 number <&3 || fail "Xvfb did not start"
export DISPLAY=:$number
unset QT_QPA_PLATFORM  # the real window, not the offscreen stand-in
screen=640x666
client_w=640
client_h=640

now_us() {
  local t=${EPOCHREALTIME/./}
  echo "$t"
}

# Starts a program that prints "first paint" on its first paint and waits for
# that line. Sets first_paint_ms and started_pid; the program keeps running.
start_and_wait_for_paint() {
  local out=$work/paint.$RANDOM
  mkfifo "$out"
  local start
  start=$(now_us)
  SKURROW_REPORT_FIRST_PAINT=1 "$@" >"$out" 2>/dev/null &
  started_pid=$!
  local line=""
  exec 4<"$out"
  while IFS= read -r -t 30 line <&4; do
    if [ "$line" = "first paint" ]; then
      break
    fi
  done
  local end
  end=$(now_us)
  exec 4<&-
  rm -f "$out"
  [ "$line" = "first paint" ] || fail "no first paint from $1"
  first_paint_ms=$(( (end - start) / 1000 ))
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

game=("$bin/skurrow" --data-dir "$data" --seed 7 --screen "$screen")
minimal=("$benchbin/minimal_window" "$client_w" "$client_h")

# 1. Start-up, in turns so that the machine's moods fall on both alike. The
# first run of each warms the file cache and is not counted.
start_and_wait_for_paint "${game[@]}"; stop "$started_pid"
start_and_wait_for_paint "${minimal[@]}"; stop "$started_pid"
: >"$work/game.ms"
: >"$work/minimal.ms"
for _ in $(seq "$runs"); do
  start_and_wait_for_paint "${game[@]}"
  echo "$first_paint_ms" >>"$work/game.ms"
  stop "$started_pid"
  start_and_wait_for_paint "${minimal[@]}"
  echo "$first_paint_ms" >>"$work/minimal.ms"
  stop "$started_pid"
done
game_ms=$(median <"$work/game.ms")
minimal_ms=$(median <"$work/minimal.ms")
echo "start to first paint: game ${game_ms} ms, minimal Qt window ${minimal_ms} ms (medians of $runs)"
awk -v g="$game_ms" -v m="$minimal_ms" 'BEGIN { r = g / m; printf "start-up / minimal window: %.2f (goal <= 1.30: %s)\n", r, r <= 1.3 ? "met" : "missed" }'

# 2. CPU over wall time of one process for a stretch.
clock_ticks=$(getconf CLK_TCK)
cpu_ticks() {  # user + system time of a process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a fields <<<"$stat"
  echo $(( fields[11] + fields[12] ))
}
measure_cpu() {  # measure_cpu <pid> <label> <goal in percent>
  local before after start end
  before=$(cpu_ticks "$1")
  start=$(now_us)
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  end=$(now_us)
  awk -v t=$((after - before)) -v hz="$clock_ticks" -v us=$((end - start)) -v label="$2" -v goal="$3" 'BEGIN {
    p = 100 * (t / hz) / (us / 1e6)
    printf "CPU %s: %.3f %% of one core over %.1f s (goal <= %s %%: %s)\n", label, p, us / 1e6, goal, p <= goal ? "met" : "missed"
  }'
}

start_and_wait_for_paint "${game[@]}"
pid=$started_pid
window=$(xdotool search --sync --name "HandheldSkurrow!" | head -n 1)
sleep 2
measure_cpu "$pid" "on the title screen" 0.2

# The Grass icon: 40 x 40 at (client width / 2 - 110, client height - 50).
xdotool mousemove --window "$window" $((client_w / 2 - 90)) $((client_h - 30)) click 1
sleep 2
measure_cpu "$pid" "while playing" 1
# Still a game on the screen, not the title screen after a lost game: the
# object panel along the bottom is not the title's grey.
xwd -id "$window" -silent | convert xwd:- -crop 1x1+10+$((client_h - 9)) -format "%[hex:p{0,0}]" info: >"$work/panel"
[ "$(cut -c1-6 "$work/panel")" != "808080" ] || fail "the game was not running at the end of the stretch"
stop "$pid"

# 3. A game at scale 2, the window fitted to the real screen.
start_and_wait_for_paint "$bin/skurrow" --data-dir "$data" --seed 7 --scale 2
pid=$started_pid
window=$(xdotool search --sync --name "HandheldSkurrow!" | head -n 1)
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ "$width" -eq $((2 * client_w)) ] || fail "the window is $width wide, not at scale 2"
sleep 1
xdotool windowfocus --sync "$window" key F2
sleep 2
measure_cpu "$pid" "while playing at scale 2" 1
stop "$pid"

# Full screen on 1920 x 1080, under a window manager that gives it the screen.
exec 5<> >(true)
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb2.log" 2>&1 &
read -r -t 10 number <&5 || fail "the second Xvfb did not start"
export DISPLAY=:$number
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
sleep 1
start_and_wait_for_paint "$bin/skurrow" --data-dir "$data" --seed 7
pid=$started_pid
window=$(xdotool search --sync --name "HandheldSkurrow!" | head -n 1)
sleep 1
xdotool windowactivate --sync "$window"
xdotool key F2
sleep 1
xdotool key F11
sleep 2
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ "$width" -eq 1920 ] || fail "full screen is $width wide"
measure_cpu "$pid" "while playing in full screen at 1920 x 1080" 2
stop "$pid"
