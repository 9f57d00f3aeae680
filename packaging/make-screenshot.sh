#!/usr/bin/env bash
# The main window's picture that the AppStream metadata shows in software centres: runs the
# program on a private X display, waits until its window is up, focused and painted, writes a
# PNG of it with the window manager's frame, and closes the window again.
#   QUORVEL_CAPTION=CAPTION make-screenshot.sh PROGRAM OUTPUT_PNG
# Prints the window's size, frame included, as WIDTHxHEIGHT; fails unless the program exits
# with status 0 once its window is closed.
set -euo pipefail
# Without these, a signal (a timeout's, a Ctrl+C) would end the script without its EXIT trap,
# and leave behind what the trap ends or removes.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

program=$1
output=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../tools/x-session.sh"
for name in import compare convert; do
    command -v "$name" >/dev/null || fail "$name is missing; tools/setup-debian.sh installs it (tools/deps/packaging.txt)"
done

trap x_session_stop EXIT
x_session_start
x_session_run "$program"
window=$(x_wait_for_window "${QUORVEL_CAPTION:?is the main window caption}")
# An unfocused window wears the inactive frame.
x_wait_until_active "$window"

geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)"
[ -n "$bottom" ] || fail "the window manager gives no frame extents for window $window"

# ImageMagick stamps the time into a PNG; without it the same window gives the same file.
shoot() {
    import -frame -window "$window" -define png:exclude-chunks=date,time "$1"
}
# The client area of a window that is mapped but not yet painted is all one colour.
painted() {
    [ "$(convert "$1" -crop "${width}x${height}+${left}+${top}" +repage -format %k info:)" -gt 1 ]
}
same() {
    compare -metric AE "$1" "$2" null: 2>/dev/null
}
# The picture is taken once two shots in a row agree, so no paint is still on its way.
ready() {
    shoot "$x_dir/shot.png"
    if [ -f "$x_dir/previous.png" ] && painted "$x_dir/shot.png" && same "$x_dir/previous.png" "$x_dir/shot.png"; then
        return 0
    fi
    mv "$x_dir/shot.png" "$x_dir/previous.png"
    return 1
}
until_true "the window's picture to settle" ready

mkdir -p "$(dirname "$output")"
cp "$x_dir/shot.png" "$output.part"
mv "$output.part" "$output"

x_close_window "$window"
x_wait_for_exit
[ "$x_exit_status" -eq 0 ] || fail "the program exited with status $x_exit_status: $(cat "$x_dir/program.log")"
echo "$((width + left + right))x$((height + top + bottom))"
