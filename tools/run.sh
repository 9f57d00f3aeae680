#!/usr/bin/env bash
# Builds the program and starts it, after installing what is missing. With no display to show it
# on, it runs on a virtual one instead, saves a screenshot of its window, closes it, and says
# where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup-debian.sh
cmake --preset default >/dev/null
source build/default/names.sh
cmake --build --preset default --target "$QUORVEL_EXECUTABLE"
program=build/default/app/$QUORVEL_EXECUTABLE

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

# The package's screenshot does just that: a private X session, the window once it is painted
# and settled, Alt+F4, and a failure unless the program then exits with status 0.
shot=$PWD/build/default/screenshots/run.png
packaging/make-screenshot.sh "$program" "$shot" >/dev/null
echo "No display was found, so the program ran on a virtual one (exit status 0)."
echo "Screenshot of its window: $shot"
