#!/usr/bin/env bash
# How the built program starts and ends: without a window manager, at the session's end, with
# no display at all, and with a layout it cannot read.
# Usage: lifecycle.sh PROGRAM DAMAGED_PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
damaged=$2
shots=$3
mkdir -p "$shots"

# No display: one clear line, and a failure status rather than an abort.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" >"$e2e_work/out" 2>"$e2e_work/err" && status=0 || status=$?
check "without a display the program exits with status 1 (was $status)" test "$status" = 1
check "and says why in one line" test "$(wc -l <"$e2e_work/err")" = 1
grep -q "cannot open a display" "$e2e_work/err" && pass "the line names the display" || fail "stderr: $(cat "$e2e_work/err")"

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
