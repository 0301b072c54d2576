#!/usr/bin/env bash
# The installed manual page keeps in step with the program: every option
# `skurrow --help` lists is described in it, it describes no option the
# program does not have, and man formats it without a warning.
# Usage: manpage_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"

prefix=$work/prefix
install_to "$prefix"
page=$prefix/share/man/man6/skurrow.6

"$prefix/bin/skurrow" --help >"$work/help.txt" || fail "skurrow --help exited with $?"
# As a reader sees it: no font changes or escapes, no line ends in an option.
LC_ALL=C.UTF-8 MANWIDTH=1000 man --warnings -l "$page" 2>"$work/man.err" >"$work/page.txt"
[ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man warns about $page"; }

long_options() {  # the --names in a text, one a line, sorted
  grep -oE -- '--[[:alnum:]][[:alnum:]-]*' "$1" | LC_ALL=C sort -u
}
long_options "$work/help.txt" >"$work/listed.txt"
long_options "$work/page.txt" >"$work/described.txt"
[ "$(wc -l <"$work/listed.txt")" -ge 10 ] || fail "--help lists only: $(cat "$work/listed.txt")"
comm -23 "$work/listed.txt" "$work/described.txt" >"$work/undescribed.txt"
comm -13 "$work/listed.txt" "$work/described.txt" >"$work/unknown.txt"
[ ! -s "$work/undescribed.txt" ] || fail "the manual page lacks: $(cat "$work/undescribed.txt")"
[ ! -s "$work/unknown.txt" ] || fail "the manual page describes options --help does not list: $(cat "$work/unknown.txt")"

# Each listed option has an entry of its own in OPTIONS, not just a mention.
sed -n '/^OPTIONS$/,/^[A-Z]/p' "$work/page.txt" | grep -E '^ {7}-' >"$work/entries.txt" || true
while read -r option; do
  grep -qE -- "(^|[ ,])$option( |,|\$)" "$work/entries.txt" || fail "OPTIONS has no entry for $option"
done <"$work/listed.txt"
