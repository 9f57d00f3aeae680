#!/usr/bin/env bash
# Builds the program and starts it, after installing what is missing. With no display to show it
# on, it runs on a virtual one instead, saves a screenshot of its window, closes it, and says
# where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default --target Quorvel_IDE_1_0
program=build/default/app/Quorvel_IDE_1_0

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

shot=$PWD/build/default/screenshots/run.png
mkdir -p "$(dirname "$shot")"
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

"$program" &
app=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Quorvel IDE v1.0$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "The program's window did not come up." >&2
    kill "$app" 2>/dev/null || true
    exit 1
fi
sleep 0.3  # let the first frame settle before the picture is taken
import -frame -window "$window" "$shot"
# Closed as a user would close it, through the window manager.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || kill "$app"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && kill "$app"
status=0
wait "$app" || status=$?
echo "No display was found, so the program ran on a virtual one (exit status $status)."
echo "Screenshot of its window: $shot"
