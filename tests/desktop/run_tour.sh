#!/bin/sh
# Plays the desktop tour in a window under Xvfb and leaves its pictures in SHOTS_DIR; with
# CLASSIC_SCRIPT, a second run of the classic edition (--classic) on a fresh save file adds
# its pictures beside them.
# usage: run_tour.sh RAMPRUSH_BINARY ASSETS_DIR SCRIPT SHOTS_DIR [CLASSIC_SCRIPT]
set -eu
binary=$1 assets=$2 script=$3 shots=$4 classic=${5:-}
here=$(dirname "$0")
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_tour.sh: xvfb-run is not installed; no pictures taken" >&2
    exit 0
fi
rm -rf "$shots"
mkdir -p "$shots"

# tour PREFIX SCRIPT [OPTION]: one run; its output goes to PREFIXout.txt and PREFIXerr.txt.
tour() {
    name=$1 file=$2
    shift 2
    # Four llvmpipe threads: the other tests run beside this one.
    LP_NUM_THREADS=${LP_NUM_THREADS:-4} sh "$here/in_xvfb.sh" 1280x720 \
        "$binary" play "$@" --prefs :memory: --assets "$assets" --script "$file" --shots "$shots" \
        >"$shots/${name}out.txt" 2>"$shots/${name}err.txt" || {
        status=$?
        echo "run_tour.sh: the ${name}tour failed with status $status" >&2
        tail -n 20 "$shots/${name}err.txt" >&2
        exit "$status"
    }
}

tour "" "$script"
if [ -n "$classic" ]; then tour classic- "$classic" --classic; fi
