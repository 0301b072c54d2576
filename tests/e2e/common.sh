# Shared set-up of the end-to-end tests, sourced by each: a work folder with
# a copy of the data files, a private X server, and the picture helpers.
# Needs $bin (the folder holding skurrow and its data files) set first.

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"
cp "$bin"/level.lvl "$bin"/*.bmp "$bin"/*.WAV "$data"/

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A private X server on a free display, 1024 x 768 unless the test sets
# XVFB_SCREEN (WxHxDEPTH) before sourcing this.
exec 3<> >(true)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
read -r -t 10 number <&3 || fail "Xvfb did not start"
export DISPLAY=:$number
# The test runner may ask Qt for its offscreen platform; this program needs X.
export QT_QPA_PLATFORM=xcb

shot() {  # shot <name>: the game's 240 x 294 window as a PNG
  xwd -root -silent | convert xwd:- -crop 240x294+0+0 +repage "$work/$1.png"
}
pixel() {  # pixel <name> <x> <y>: RRGGBB
  convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
white_share() {  # white_share <name> <w>x<h>+<x>+<y>: share of pure white pixels, in percent
  convert "$work/$1.png" -crop "$2" +repage -fill black +opaque white -format "%[fx:int(mean*100)]" info:
}
