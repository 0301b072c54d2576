#!/usr/bin/env bash
# The Debian package, built by CPack from the install rules: it holds what an
# install into /usr holds, plus what Debian asks for (the manual page
# compressed, the changelog, the note to lintian), depends on the packages of
# the libraries the program and its sound and pad modules link, passes lintian, and
# the program unpacked from it plays and draws what the build does.
# Usage: package_test.sh <cmake> <build folder> <source folder> <cpack>
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
cpack=$4

(cd "$build" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
while IFS='|' read -r name expected; do
  [ "$(field "$name")" = "$expected" ] || fail "$name is '$(field "$name")', not '$expected'"
done <<ROWS
Package|skurrow
Version|$version
Architecture|$arch
Section|games
Maintainer|The Skurrow developers <skurrow@example.org>
ROWS
[ "${deb##*/}" = "skurrow_${version}_$arch.deb" ] || fail "the package is named ${deb##*/}"
# dpkg-shlibdeps found the libraries of the program and of the modules.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libsdl2-2.0-0; do
  [[ ", $(field Depends)," == *", $package ("* ]] || fail "Depends lacks $package: $(field Depends)"
done

# The files, their owner and their modes.
dpkg-deb -c "$deb" >"$work/contents.txt"
{
  installed_files | sed -e 's|^|usr/|' -e 's|^usr/share/man/man6/skurrow\.6$|&.gz|'
  echo usr/share/doc/skurrow/changelog.gz
  echo usr/share/lintian/overrides/skurrow
} | LC_ALL=C sort >"$work/expected.txt"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents.txt" | LC_ALL=C sort >"$work/packed.txt"
diff "$work/expected.txt" "$work/packed.txt" >&2 || fail "the package holds other files than expected (< expected, > packed)"
awk '$2 != "root/root" { print "owner: " $0 }
     $6 == "./usr/bin/skurrow" && $1 != "-rwxr-xr-x" { print "mode: " $0 }
     $6 != "./usr/bin/skurrow" && $1 ~ /^-/ && $1 != "-rw-r--r--" { print "mode: " $0 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode: " $0 }' "$work/contents.txt" >"$work/wrong.txt"
[ ! -s "$work/wrong.txt" ] || fail "wrong owner or mode: $(cat "$work/wrong.txt")"

# The changelog's latest entry is this version.
dpkg-deb -x "$deb" "$work/root"
zcat "$work/root/usr/share/doc/skurrow/changelog.gz" | head -1 | grep -q "^skurrow ($version) " ||
  fail "the changelog starts with '$(zcat "$work/root/usr/share/doc/skurrow/changelog.gz" | head -1)'"

# lintian has nothing to say but the one warning we keep: CPack calls
# ldconfig in postinst and postrm for any shared object under /usr/lib, and
# our sound and pad modules are such, though in a folder of its own that ldconfig never
# reads. The calls are needless and harmless; leaving them out would take
# maintainer scripts of our own that do nothing.
lintian --fail-on error,warning --suppress-tags maintscript-calls-ldconfig "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt" >&2; fail "lintian finds fault with the package"; }

# The program unpacked from the package, with the data unpacked beside it.
headless_run "$work/root/usr/bin/skurrow" "$work/root/usr/share/skurrow" packaged
same_run packaged
