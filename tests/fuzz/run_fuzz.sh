#!/bin/sh
# Runs every libFuzzer program of a fuzz build for a while, a few at a time. Each starts from
# its checked-in seeds (tests/fuzz/corpus/<target>/) and grows a working corpus of its own in
# BUILD_DIR/corpus/<target>/; an input that breaks it is written to
# tests/fuzz/crashers/<target>/, where the test run replays it from then on. Prints one line
# per target (inputs run, crashers found) and exits 1 when any target broke.
# usage: run_fuzz.sh BUILD_DIR SECONDS JOBS
#        run_fuzz.sh --one PROGRAM BUILD_DIR SECONDS   (one target; what the first form runs)
set -eu
fuzz=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --one ]; then
    program=$2 build=$3 seconds=$4
    name=${program##*/fuzz_}
    work=$build/corpus/$name tmp=$build/tmp/$name crashers=$fuzz/crashers/$name
    mkdir -p "$work" "$tmp" "$crashers"
    before=$(ls "$crashers" | wc -l)
    TMPDIR=$tmp ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$crashers/" "$work" "$fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1 || true
    rm -rf "$tmp"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log" | tail -n 1)
    found=$(($(ls "$crashers" | wc -l) - before))
    echo "$name: ${runs:-?} inputs in $seconds s, $found new crashers"
    exit 0
fi

build=$(cd "$1" && pwd) seconds=$2 jobs=$3
ls "$build"/fuzz_* >/dev/null 2>&1 || { echo "run_fuzz.sh: no fuzz programs in $build" >&2; exit 2; }
mkdir -p "$build/logs"
ls "$build"/fuzz_* | xargs -P "$jobs" -I{} "$fuzz/run_fuzz.sh" --one {} "$build" "$seconds" | tee "$build/logs/summary.txt"
echo "logs: $build/logs/"
if grep -q ' [1-9][0-9]* new crashers' "$build/logs/summary.txt"; then exit 1; fi
