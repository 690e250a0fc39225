#!/bin/sh
# Installs the build into a temporary prefix, checks that every file is in its standard
# place, runs the installed program headless with no --assets, and takes it all away again
# through the install manifest, as `make uninstall` does.
# usage: check_install.sh BUILD_DIR SOURCE_DIR APP_ID
set -eu
build=$1 source=$2 id=$3
tmp=$(mktemp -d)
manifest=$build/install_manifest.txt
restore_manifest() {
    if [ -f "$tmp/saved-manifest" ]; then cp "$tmp/saved-manifest" "$manifest"; else rm -f "$manifest"; fi
}
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check_install.sh: $*" >&2; exit 1; }

# A developer's own `make install` left its manifest here: keep it for their `make uninstall`.
[ -f "$manifest" ] && cp "$manifest" "$tmp/saved-manifest"
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
    restore_manifest
    cat "$tmp/install.log" >&2
    fail "cmake --install failed"
}
cp "$manifest" "$tmp/manifest.txt"
restore_manifest

# Everything in its standard place.
data=$prefix/share/ramprush
[ -x "$prefix/bin/ramprush" ] || fail "no program at bin/ramprush"
for file in "share/applications/$id.desktop" "share/applications/$id.Classic.desktop" \
    "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
diff -r -x README.md "$source/assets" "$data" >"$tmp/data.diff" || {
    cat "$tmp/data.diff" >&2
    fail "the installed data folder differs from the game's assets"
}
# A PNG's width and height are the big-endian words at bytes 16 and 20.
word() { od -An -tu4 --endian=big -j "$2" -N4 "$1" | tr -d ' '; }
for size in 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no ${size} px icon"
    [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || fail "$png is not a PNG"
    [ "$(word "$png" 16)x$(word "$png" 20)" = "${size}x${size}" ] ||
        fail "$png is $(word "$png" 16)x$(word "$png" 20), not ${size}x${size}"
done
# Each entry starts the installed program and names an installed icon.
for entry in "$prefix/share/applications/"*.desktop; do
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -x "$prefix/bin/$program" ] || fail "$entry starts $program, which is not installed"
    [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$entry names icon $icon, which is not installed"
done
# The manifest names every installed file, so removing it leaves nothing.
(cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | sort) >"$tmp/found.txt"
sort "$tmp/manifest.txt" >"$tmp/listed.txt"
diff "$tmp/listed.txt" "$tmp/found.txt" >&2 || fail "the install manifest and the installed files differ"

# The installed program runs from anywhere with no --assets, on the installed data.
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME"
cd "$tmp"
"$prefix/bin/ramprush" lint-levels --level 1 >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt" >&2
    fail "the installed program could not drive level 1"
}
grep -q '^level 1: finished' "$tmp/out.txt" || { cat "$tmp/out.txt" >&2; fail "level 1 was not finished"; }
"$prefix/bin/ramprush" lint-levels --classic --level 1 >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt" >&2
    fail "the installed program could not drive classic level 1"
}
# A broken installed level stops it (the source tree's copy is sound): it reads the installed data.
cp "$data/levels/level01.json" "$tmp/level01.json"
echo '{ "broken": ' >"$data/levels/level01.json"
status=0
"$prefix/bin/ramprush" lint-levels --level 1 >"$tmp/out.txt" 2>&1 || status=$?
[ "$status" = 2 ] && grep -qF "levels/level01.json" "$tmp/out.txt" || {
    cat "$tmp/out.txt" >&2
    fail "a broken installed level was not reported (status $status)"
}
cp "$tmp/level01.json" "$data/levels/level01.json"
# With its data folder gone, it says in one line where it looked, and stops.
mv "$data" "$tmp/data-aside"
status=0
"$prefix/bin/ramprush" --headless --seconds 1 >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$tmp/err.txt")" = 1 ] && grep -qF "$data" "$tmp/err.txt" || {
    cat "$tmp/out.txt" "$tmp/err.txt" >&2
    fail "with no data folder the program did not stop with one line naming $data (status $status)"
}
mv "$tmp/data-aside" "$data"

# Uninstalling takes every installed file away; a save kept in the same folder (a prefix
# of ~/.local shares share/ramprush with the saves) stays.
echo save >"$data/prefs.db"
cmake -D MANIFEST="$tmp/manifest.txt" -P "$source/cmake/Uninstall.cmake" >"$tmp/uninstall.log" 2>&1 || {
    cat "$tmp/uninstall.log" >&2
    fail "uninstalling failed"
}
left=$(cd "$prefix" && find . -type f)
[ "$left" = ./share/ramprush/prefs.db ] || fail "uninstalling left behind: $left"
rm "$data/prefs.db"
cmake -D MANIFEST="$tmp/manifest.txt" -P "$source/cmake/Uninstall.cmake" >"$tmp/uninstall.log" 2>&1
[ ! -e "$data" ] || fail "uninstalling left the data folder $data"
[ -z "$(cd "$prefix" && find . -type f)" ] || fail "uninstalling left files behind"
echo "check_install.sh: installed, ran from $prefix without --assets, and uninstalled"
