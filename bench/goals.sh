#!/bin/bash
# usage: bench/goals.sh [BUILD_DIR]     (make bench-goals)
# Runs the benches behind the game's speed and memory goals and prints one table: each
# figure, its goal and their ratio (below 1 is within a "at most" goal, above 1 within an
# "at least" one). Window figures come from a virtual screen of 1280x720 (Xvfb, Mesa's
# software renderer), once on all cores and once on two rasteriser threads.
# Wall times move with the machine's load: the table starts with the load average.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
game=$build/ramprush
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for tool in jq xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/goals.sh: $tool is missing (make deps installs it)" >&2; exit 2; }
done
for program in "$game" "$build/bench_level" "$build/bench_desktop" "$build/bench_startup" "$build/bench_stunt_car"; do
    [ -x "$program" ] || { echo "bench/goals.sh: $program is not built (make build)" >&2; exit 2; }
done

json() {  # json NAME COMMAND...: the bench's results as JSON in $out/NAME.json
    local name=$1
    shift
    "$@" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.err" ||
        { echo "bench/goals.sh: $name failed:" >&2; tail -5 "$out/$name.err" >&2; }
}
in_window() { "$here/tests/desktop/in_xvfb.sh" 1280x720 "$@"; }
peak_mib() {  # the peak resident memory of COMMAND, in MiB
    /usr/bin/time -f '%M' -o "$out/peak" "$@" >/dev/null 2>&1
    awk '{ printf "%.1f", $1 / 1024 }' "$out/peak"
}
counter() {  # counter BENCH NAME COUNTER [DIGITS]: the counter of the first case named NAME...
    local value
    value=$(jq -r --arg n "$2" --arg c "$3" '[.benchmarks[] | select(.name | startswith($n)) | .[$c]][0] // empty' \
        "$out/$1.json" 2>/dev/null)
    [ -n "$value" ] && printf "%.${4:-2}f" "$value"
}
row() {  # row GOAL FIGURE LIMIT KIND(max|min) UNIT
    local ratio met
    ratio=$(awk -v f="$2" -v l="$3" 'BEGIN { if (f == "" || l == 0) print "-"; else printf "%.2f", f / l }')
    met=$(awk -v f="$2" -v l="$3" -v k="$4" 'BEGIN { if (f == "") print "no figure"; else if ((k == "max" && f <= l) || (k == "min" && f >= l)) print "met"; else print "missed" }')
    printf '| %s | %s %s | %s %s %s | %s | %s |\n' "$1" "${2:-?}" "$5" "$([ "$4" = max ] && echo "≤" || echo "≥")" "$3" "$5" "$ratio" "$met"
}

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
json level "$build/bench_level" --benchmark_filter='BM_LevelRun/|BM_LintAllLevels|BM_LevelRunsMemory'
json startup in_window "$build/bench_startup"
json stunt "$build/bench_stunt_car"
json desktop in_window "$build/bench_desktop"
json desktop2 env LP_NUM_THREADS=2 "$here/tests/desktop/in_xvfb.sh" 1280x720 "$build/bench_desktop"
headless=$(peak_mib "$game" --headless)
classic=$(peak_mib "$game" --headless --classic)
with_sound=$(SDL_AUDIODRIVER=dummy peak_mib "$here/tests/desktop/in_xvfb.sh" 1280x720 \
    "$game" play --prefs :memory: --script "$here/tests/audio/mixed_run.sim" --shots "$out")

echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Goal | Figure | Goal | Ratio | |"
echo "|---|---|---|---|---|"
for level in $(seq 1 12); do
    row "Level $level run, times real time" "$(counter level "BM_LevelRun/$level/" realtime_factor 0)" 2000 min "×"
done
row "lint-levels, all levels, wall" "$(counter level BM_LintAllLevels real_time 0)" 300 max ms
printf '| Memory growth over 100 level runs | %s kB a run | stable | | |\n' "$(counter level BM_LevelRunsMemory growth_kB_per_run 1)"
for start in FirstStart ReturningPlayer; do
    row "Start to menu ($start)" "$(counter startup "BM_StartToMenu$start" median_s 3)" 0.4 max s
done
kit=$(counter stunt BM_KitCarWorldStep real_time)
stunt=$(counter stunt BM_StuntCarWorldStep real_time)
row "Stunt car step over the kit car" "$(awk -v a="$stunt" -v b="$kit" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }')" 1.2 max ×
for cores in desktop desktop2; do
    label=$([ $cores = desktop ] && echo "all cores" || echo "2 threads")
    row "Low preset driving over bare loop ($label)" "$(counter $cores BM_DesktopLevelDrivingFrameAtQuality/0/ x_bare 2)" 3 max ×
    for screen in menu_after_notice garage pause; do
        row "$screen frame over driving ($label)" "$(counter $cores BM_DesktopScreenRatios "${screen}_over_driving" 2)" 1.5 max ×
    done
done
row "Default preset driving frame (all cores)" "$(counter desktop BM_DesktopLevelDrivingFrameAtQuality/1/ median_ms 2)" 8 max ms
row "Headless peak memory (demo)" "$headless" 40 max MiB
row "Headless peak memory (classic demo)" "$classic" 40 max MiB
row "Window peak memory (bench, high preset)" "$(counter desktop BM_DesktopLevelDrivingFrameAtQuality/2/ peak_MiB 1)" 200 max MiB
row "Window peak memory with sound (mixed run)" "$with_sound" 200 max MiB
