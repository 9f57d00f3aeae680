#!/usr/bin/env bash
# Where a program's start-up goes: starts it RUNS times under perf's CPU clock on the current
# display, keeps the samples up to its main window's first frame, and prints the median
# milliseconds of each bucket (the libraries loaded, fonts, the X connection, the platform
# plugin, ...; see buckets.py). The program runs in the environment this script gets.
#
# Usage: bench/profile/profile.sh BENCH_BIN_DIR RUNS PROGRAM [ARGUMENT...]
#   BENCH_BIN_DIR   the build's bench folder, with xwait and stampexec
# Exits 0 with a note and no table where perf cannot sample here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1 runs=$2
shift 2
hz=10000

command -v perf >/dev/null || { echo "profile: skipped (no perf; Debian's linux-perf has it)"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-profile-XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! perf record -q -e cpu-clock -o "$work/probe.data" -- true >/dev/null 2>&1; then
    echo "profile: skipped (perf may not sample here; see /proc/sys/kernel/perf_event_paranoid)"
    exit 0
fi

alive() { [ -e "/proc/$1" ] && ! grep -q '^State:\s*Z' "/proc/$1/status" 2>/dev/null; }

dirs=()
for ((run = 1; run <= runs; run++)); do
    dir=$work/run$run
    mkdir -p "$dir"
    rm -f "$work/ready"
    "$bin/xwait" --title "Quorvel IDE v1.0" --timeout 20 --since-file "$dir/stamp" --ready-file "$work/ready" \
        >"$dir/xwait.out" 2>"$dir/xwait.err" &
    watcher=$!
    i=0
    while [ ! -e "$work/ready" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
    # perf's own start stays out of the figures: the stamp is taken after it, just before the exec.
    perf record -q --call-graph dwarf,16384 -k CLOCK_MONOTONIC -e cpu-clock -F $hz -o "$dir/perf.data" -- \
        "$bin/stampexec" "$dir/stamp" "$@" >"$dir/program.log" 2>&1 &
    recorder=$!
    status=0
    wait "$watcher" || status=$?
    program=$(cat "/proc/$recorder/task/$recorder/children" 2>/dev/null | cut -d' ' -f1)
    [ -z "$program" ] || kill -TERM "$program" 2>/dev/null || true
    i=0
    while alive "$recorder" && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    alive "$recorder" && { [ -z "$program" ] || kill -KILL "$program" 2>/dev/null || true; }
    wait "$recorder" 2>/dev/null || true
    if [ $status -ne 0 ]; then
        echo "profile: run $run did not show its window: $(cat "$dir/xwait.err")" >&2
        continue
    fi
    frame_ms=$(sed -n 's/^frame_ms=//p' "$dir/xwait.out")
    awk -v s="$(cat "$dir/stamp")" -v f="$frame_ms" 'BEGIN {printf "%.0f\n", s + f * 1e6}' >"$dir/frame_ns"
    perf script -i "$dir/perf.data" -F tid,time,ip,dso 2>/dev/null >"$dir/script.txt" || true
    dirs+=("$dir")
done
[ ${#dirs[@]} -gt 0 ] || { echo "profile: no run showed its window"; exit 1; }
python3 "$here/buckets.py" $hz "${dirs[@]}"
