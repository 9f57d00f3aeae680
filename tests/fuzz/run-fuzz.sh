#!/usr/bin/env bash
# Builds the fuzzers (the "fuzz" preset, clang's libFuzzer with ASan and UBSan) and runs each for a
# bounded time from its corpus: the layout fuzzer from tests/fuzz/corpus/layout, then the resource
# container's, which is small, for a quarter of that time from tests/fuzz/corpus/container.
# Prints the executions and the coverage reached; fails on any crash, sanitizer report, leak,
# time-out or memory blow-up. A failing input is minimised into build/fuzz/findings/; once the bug
# is fixed it belongs in the corpus, where tests/platform's corpus test replays it in every build.
# Usage: tests/fuzz/run-fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

tools/setup-debian.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Where llvm-14 keeps llvm-symbolizer under its own name, for the sanitizers' stack traces.
export PATH=/usr/lib/llvm-14/bin:$PATH
findings=build/fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"
# New inputs go to scratch folders, the first one named: the committed corpora are only read.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# fuzz NAME CORPUS SECONDS [OPTION...]: runs build/fuzz/tests/fuzz/NAME_fuzzer from
# tests/fuzz/corpus/CORPUS; exits with status 1, after printing and minimising what it found, on
# any finding.
fuzz() {
    local name=$1 corpus=$2 limit=$3
    shift 3
    local fuzzer=build/fuzz/tests/fuzz/${name}_fuzzer log=$findings/$name.log status=0
    mkdir -p "$scratch/$name"
    "$fuzzer" -max_total_time="$limit" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$findings/$name-" -print_final_stats=1 "$@" \
        "$scratch/$name" "tests/fuzz/corpus/$corpus" >"$log" 2>&1 || status=$?

    # libFuzzer's last status line, e.g. "#1234 DONE cov: 512 ft: 2048 corp: 300/20Kb ...".
    local last executions
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    executions=$(grep -oP '^stat::number_of_executed_units:\s*\K[0-9]+' "$log" || true)
    echo "$name fuzzer (at most $limit s): ${executions:-?} executions," \
        "cov: $(grep -oP 'cov: \K[0-9]+' <<<"$last" || echo '?')" \
        "ft: $(grep -oP 'ft: \K[0-9]+' <<<"$last" || echo '?')" \
        "corp: $(grep -oP 'corp: \K[^ ]+' <<<"$last" || echo '?')"

    shopt -s nullglob
    local found=("$findings/$name"-*)
    shopt -u nullglob
    [ "$status" -eq 0 ] && [ ${#found[@]} -eq 0 ] && return 0
    grep -E -A40 '^==[0-9]+==|runtime error|ERROR: libFuzzer|escaped|refused without|not found as read|other than' "$log" |
        head -n 80 || tail -n 40 "$log"
    local input
    for input in "${found[@]}"; do
        "$fuzzer" -minimize_crash=1 -max_total_time=30 -timeout=5 -rss_limit_mb=2048 \
            -exact_artifact_path="$input.min" "$input" >>"$findings/minimise.log" 2>&1 || true
        echo "FAILED: $input (minimised: $input.min)"
    done
    echo "FAILED: the $name fuzzer found a fault (exit status $status); full log: $log" >&2
    exit 1
}

fuzz layout layout "$seconds" -dict=tests/fuzz/layout.dict
fuzz resource_container container $(((seconds + 3) / 4))
