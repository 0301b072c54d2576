#!/usr/bin/env bash
# A desktop finds the game once it is installed: the menu entry and the
# software-centre entry pass their validators and carry one app id, and the
# entry's Icon= resolves to hicolor files at every size, each one of our two
# drawings with every pixel repeated to a whole square, never resampled.
# Usage: desktop_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"

prefix=$work/prefix
install_to "$prefix"
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[ -f "$desktop" ] || fail "no menu entry $desktop"
[ -f "$metainfo" ] || fail "no software-centre entry $metainfo"
[[ $app_id =~ ^[a-z][a-z0-9]*(\.[A-Za-z][A-Za-z0-9_]*){2,}$ ]] || fail "$app_id is not a reverse-DNS name"

# The validators find nothing to say, not even a hint.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "appstreamcli validate: $report"

# What the validators cannot know: how the entry starts the game and where
# the software centre finds it.
entry() {  # entry <key>: its value in the [Desktop Entry] group
  sed -n '/^\[Desktop Entry\]$/,/^\[/s/^'"$1"'=//p' "$desktop"
}
element() {  # element <name>: the text of each <name> in the metainfo
  grep -o "<$1[ >][^<]*</$1>" "$metainfo" | sed 's/<[^>]*>//g'
}
while read -r what actual expected; do
  [ "$actual" = "$expected" ] || fail "$what is '$actual', not '$expected'"
done <<ROWS
Exec $(entry Exec) skurrow
Icon $(entry Icon) $app_id
Terminal $(entry Terminal) false
metainfo-id $(element id) $app_id
launchable $(element launchable) $app_id.desktop
binary $(element binary) skurrow
ROWS
[ -x "$prefix/bin/$(element binary)" ] || fail "the binary the metainfo provides is not installed"
for category in Game LogicGame; do
  [[ ";$(entry Categories)" == *";$category;"* ]] || fail "Categories=$(entry Categories) lacks $category"
  element category | grep -qx "$category" || fail "the metainfo's categories lack $category"
done

# size:drawing: each icon and the hand-drawn picture it is made from.
for row in 16:icon16 32:icon 48:icon16 64:icon 128:icon 256:icon; do
  size=${row%%:*}
  drawing=$source/data/art/${row#*:}.xpm
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$(entry Icon).png
  [ -f "$icon" ] || fail "Icon=$(entry Icon) has no $size-pixel picture ($icon)"
  [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] ||
    fail "$icon is $(identify -format '%m %w x %h' "$icon")"
  factor=$((size / $(identify -format '%w' "$drawing")))
  convert "$drawing" -sample "$((factor * 100))%" "PNG32:$work/expected-$size.png"
  compare -metric AE "$icon" "$work/expected-$size.png" null: 2>"$work/differ-$size.txt" ||
    fail "$icon is not ${drawing##*/} with each pixel as a $factor x $factor square" \
      "($(cat "$work/differ-$size.txt") pixels differ)"
done
