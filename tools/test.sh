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
ctest --preset "$preset" -j "$(nproc)"
