#!/usr/bin/env bash
# How the built program starts and ends: without a window manager, at the session's end, with
# no display at all, and with a layout it cannot read.
# Usage: lifecycle.sh PROGRAM DAMAGED_PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
damaged=$2
shots=$3
mkdir -p "$shots"

# No display: one clear line that names what was tried, and a failure status rather than an
# abort; also where DISPLAY names a display nobody serves, with no Wayland to fall back on.
no_display() {
    local what=$1 said=$2 status
    shift 2
    env -u WAYLAND_DISPLAY "$@" "$program" >"$e2e_work/out" 2>"$e2e_work/err" && status=0 || status=$?
    check "$what: the program exits with status 1 (was $status)" test "$status" = 1
    check "$what: it says why in one line: $(cat "$e2e_work/err")" test "$(wc -l <"$e2e_work/err")" = 1
    check "$what: the line says \"$said\"" grep -qF ": cannot open a display: $said" "$e2e_work/err"
}
no_display "without a display" "DISPLAY is not set" -u DISPLAY QT_QPA_PLATFORM=xcb
no_display "with a display nobody serves" 'the X display ":999" did not answer' -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR DISPLAY=:999

start_display  # no window manager
start_program "$program"
check "the main window comes up without a window manager" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
read -r x y w h < <(geometry "$main")
echo "window without a manager: $x,$y ${w}x$h"
check "the window itself is at 416,232 and measures 555 x 477" test "$x $y $w $h" = "416 232 555 477"

kill -TERM "$program_pid"
wait_exit "$program_pid" 20
check "SIGTERM ends the session with status 0 (was $exit_status)" test "$exit_status" = 0

start_program "$program"
wait_until 20 window_named "$caption"
kill -HUP "$program_pid"
wait_exit "$program_pid" 20
check "SIGHUP too (was $exit_status)" test "$exit_status" = 0

# A layout that cannot be read: a box of its own, then status 1.
start_program "$damaged"
check "a damaged layout shows the Application Error box" wait_until 20 window_named "Application Error"
answer_startup_failure "$shots/startup-failure.png"
finish
