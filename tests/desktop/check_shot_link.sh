#!/bin/sh
# A picture is never written through a symbolic link planted in the shots folder: the
# `shot` line fails with one error line and the file the link points at is left as it was.
# usage: check_shot_link.sh RAMPRUSH_BINARY ASSETS_DIR
set -eu
binary=$1 assets=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "check_shot_link.sh: xvfb-run is not installed; nothing checked" >&2
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/shots"
echo precious >"$work/keep.txt"
ln -s "$work/keep.txt" "$work/shots/planted.png"
printf 'wait 0.1\nshot fine\nshot planted\n' >"$work/script.play"
status=0
LP_NUM_THREADS=2 sh "$(dirname "$0")/in_xvfb.sh" 640x360 "$binary" play --prefs :memory: --assets "$assets" \
    --script "$work/script.play" --shots "$work/shots" >"$work/out.txt" 2>"$work/err.txt" || status=$?
fail() {
    echo "check_shot_link.sh: $1" >&2
    cat "$work/err.txt" >&2
    exit 1
}
[ "$status" = 1 ] || fail "the run ended with status $status, not 1"
grep -qx "line 3: $work/shots/planted.png is a symbolic link; not written" "$work/err.txt" ||
    fail "no error line for the planted link"
[ "$(cat "$work/keep.txt")" = precious ] || fail "the link's target was written"
[ -s "$work/shots/fine.png" ] || fail "the ordinary picture was not written"
