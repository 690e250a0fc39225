#!/bin/sh
# Plays the desktop tour in a window under Xvfb and leaves its pictures in SHOTS_DIR.
# usage: run_tour.sh RAMPRUSH_BINARY ASSETS_DIR SCRIPT SHOTS_DIR
set -eu
binary=$1 assets=$2 script=$3 shots=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_tour.sh: xvfb-run is not installed; no pictures taken" >&2
    exit 0
fi
rm -rf "$shots"
mkdir -p "$shots"
# Four llvmpipe threads: the other tests run beside this one.
LP_NUM_THREADS=${LP_NUM_THREADS:-4} xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" play --prefs :memory: --assets "$assets" --script "$script" --shots "$shots" \
    >"$shots/out.txt" 2>"$shots/err.txt" || {
    status=$?
    echo "run_tour.sh: the tour failed with status $status" >&2
    tail -n 20 "$shots/err.txt" >&2
    exit "$status"
}
