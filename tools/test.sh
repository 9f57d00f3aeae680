#!/usr/bin/env bash
# Builds everything and runs every test, after installing what is missing.
# Usage: tools/test.sh [preset]   (default: "default"; "asan" for the sanitizer build;
#                                 "windows" for the 32-bit Windows build, tested under Wine)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

tools/setup-debian.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# The end-to-end tests write down any test that needed a second run (tests/e2e/second_run.sh).
second_runs="build/$preset/second-runs.txt"
rm -f "$second_runs"
status=0
ctest --preset "$preset" -j "$(nproc)" || status=$?
if [ -s "$second_runs" ]; then
    echo "End-to-end tests that needed a second run ($preset):"
    sed 's/^/    /' "$second_runs"
fi
exit $status
