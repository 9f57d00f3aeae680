#!/usr/bin/env bash
# Builds the layout fuzzer (the "fuzz" preset, clang's libFuzzer with ASan and UBSan) and runs it
# for a bounded time from the corpus in tests/fuzz/corpus/layout. Prints the executions and the
# coverage reached; fails on any crash, sanitizer report, leak, time-out or memory blow-up.
# A failing input is minimised into build/fuzz/findings/; once the bug is fixed it belongs in the
# corpus, where tests/platform's corpus test replays it in every build.
# Then the resource container's fuzzer, for a quarter of that time, from tests/fuzz/corpus/container.
# Usage: tests/fuzz/run-fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

tools/setup-debian.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

fuzzer=build/fuzz/tests/fuzz/layout_fuzzer
# Where llvm-14 keeps llvm-symbolizer under its own name, for the sanitizers' stack traces.
export PATH=/usr/lib/llvm-14/bin:$PATH
findings=build/fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"
# New inputs go to a scratch folder, the first one named: the committed corpus is only read.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$findings/fuzz.log

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -dict=tests/fuzz/layout.dict -artifact_prefix="$findings/" -print_final_stats=1 \
    "$scratch" tests/fuzz/corpus/layout >"$log" 2>&1 || status=$?

# libFuzzer's last status line, e.g. "#1234 DONE cov: 512 ft: 2048 corp: 300/20Kb ...".
last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
executions=$(grep -oP '^stat::number_of_executed_units:\s*\K[0-9]+' "$log" || true)
cov=$(grep -oP 'cov: \K[0-9]+' <<<"$last" || true)
ft=$(grep -oP 'ft: \K[0-9]+' <<<"$last" || true)
corpus=$(grep -oP 'corp: \K[^ ]+' <<<"$last" || true)
echo "layout fuzzer (at most ${seconds} s): ${executions:-?} executions, cov: ${cov:-?} ft: ${ft:-?} corp: ${corpus:-?}"

shopt -s nullglob
found=("$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* "$findings"/slow-unit-*)
if [ "$status" -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    grep -E -A40 '^==[0-9]+==|runtime error|escaped|refused without|ERROR: libFuzzer' "$log" | head -n 80 || tail -n 40 "$log"
    for input in "${found[@]}"; do
        "$fuzzer" -minimize_crash=1 -max_total_time=30 -timeout=5 -rss_limit_mb=2048 \
            -exact_artifact_path="$input.min" "$input" >>"$findings/minimise.log" 2>&1 || true
        echo "FAILED: $input (minimised: $input.min)"
    done
    echo "FAILED: the layout fuzzer found a fault (exit status $status); full log: $log" >&2
    exit 1
fi

# The container reader is small: a quarter of the time covers it.
container_seconds=$(((seconds + 3) / 4))
container_fuzzer=build/fuzz/tests/fuzz/resource_container_fuzzer
container_scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$container_scratch"' EXIT
container_log=$findings/fuzz-container.log
status=0
"$container_fuzzer" -max_total_time="$container_seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$findings/container-" -print_final_stats=1 \
    "$container_scratch" tests/fuzz/corpus/container >"$container_log" 2>&1 || status=$?
executions=$(grep -oP '^stat::number_of_executed_units:\s*\K[0-9]+' "$container_log" || true)
echo "resource container fuzzer (at most ${container_seconds} s): ${executions:-?} executions"
found=("$findings"/container-*)
if [ "$status" -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    grep -E -A40 '^==[0-9]+==|runtime error|not found as read|other than|ERROR: libFuzzer' "$container_log" | head -n 80 ||
        tail -n 40 "$container_log"
    echo "FAILED: the resource container fuzzer found a fault (exit status $status); full log: $container_log" >&2
    exit 1
fi
