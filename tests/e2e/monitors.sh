#!/usr/bin/env bash
# Two monitors side by side (RandR monitors on one Xvfb screen, as a desktop with two outputs
# has them), with a window manager: the save dialog opens centred across the monitor of the
# main window, its top a third of the way down, and the error box shows on that monitor; moved
# back, both come back with it.
# Usage: monitors.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1

# The monitors live as long as the server does not reset, which it would when its last client
# left: so -noreset, and the window manager before the program.
e2e_screen=2560x1024x24
e2e_noreset=1
start_display
xrandr --setmonitor Left 1280/339x1024/271+0+0 screen >/dev/null
xrandr --setmonitor Right 1280/339x1024/271+1280+0 none
start_window_manager
monitor_left=(0 1280)
monitor_right=(1280 1280)
height=1024

start_program "$program"
check "the main window comes up" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)

# inside X Y W H MONITOR_X MONITOR_W: the rectangle lies wholly on that monitor.
inside() { [ "$1" -ge "$5" ] && [ $(($1 + $3)) -le $(($5 + $6)) ] && [ "$2" -ge 0 ] && [ $(($2 + $4)) -le "$height" ]; }

for side in right left; do
    if [ "$side" = right ]; then monitor=("${monitor_right[@]}"); else monitor=("${monitor_left[@]}"); fi
    xdotool windowmove --sync "$(frame_of "$main")" $((monitor[0] + 100)) 150
    read -r x y w h < <(geometry "$(frame_of "$main")")
    check "the main window is on the $side monitor ($x,$y ${w}x$h)" inside "$x" "$y" "$w" "$h" "${monitor[@]}"

    key "$main" alt+s
    check "Alt+S opens the save dialog" wait_until 10 window_named "Save As"
    dialog=$(windows_named "Save As" | head -n 1)
    wait_until 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" || true
    read -r x y w h < <(geometry "$(frame_of "$dialog")")
    echo "dialog on the $side monitor: $x,$y ${w}x$h"
    check "the dialog is centred across the $side monitor" test "$x" = $((monitor[0] + (monitor[1] - w) / 2))
    check "its top is a third of the way down the height it leaves free" test "$y" = $(((height - h) / 3))

    type_into_dialog "$e2e_work/no such folder/file.txt"
    check "a failing Save shows the error box" wait_until 10 window_named "$title"
    box=$(windows_named "$title" | head -n 1)
    read -r x y w h < <(geometry "$(frame_of "$box")")
    echo "error box on the $side monitor: $x,$y ${w}x$h"
    check "the box is on the $side monitor" inside "$x" "$y" "$w" "$h" "${monitor[@]}"
    key "$box" Return
    check "OK closes the box" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$title\$'"
done

close_with_alt_f4 "$main" "the program ends with status 0"
finish
