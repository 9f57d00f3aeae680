#!/usr/bin/env bash
# Where the main window's frame and the save dialog land under the window managers of the big
# desktops: KDE Plasma's KWin (with its Breeze frame, which it sets only once the window is
# mapped), GNOME's mutter, Xfce's xfwm4, and openbox. The outer frame is the window grown by
# what the manager says its frame takes (_NET_FRAME_EXTENTS), which reads the same under every
# EWMH window manager. Each must come out exact: the main window's frame at 416,232 and 555 x 477,
# the dialog's frame centred across the screen, its top a third of the way down the height it
# leaves free.
# Usage: window_managers.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
screen_width=1600 screen_height=1000

# outer_frame WINDOW: "X Y WIDTH HEIGHT" of the window grown by its frame.
outer_frame() {
    local x y w h left right top bottom
    read -r x y w h < <(geometry "$1")
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
    echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}

# framed_at WINDOW X Y W H: the window's outer frame is there.
framed_at() { test "$(outer_frame "$1")" = "$2 $3 $4 $5"; }

# dialog_placed WINDOW: its outer frame centred across the screen, a third of the way down.
dialog_placed() {
    local x y w h
    read -r x y w h < <(outer_frame "$1")
    test "$x $y" = "$(((screen_width - w) / 2)) $(((screen_height - h) / 3))"
}

for manager in openbox xfwm4 mutter kwin; do
    case $manager in
        kwin) command -v kwin_x11 >/dev/null || { echo "SKIP under KWin: kwin-x11 is not installed"; continue; } ;;
        *) command -v "$manager" >/dev/null || { echo "SKIP under $manager: it is not installed"; continue; } ;;
    esac
    start_display  # no window manager yet
    if ! start_window_manager "$manager"; then
        fail "$manager did not take the display: $(tail -n 5 "$e2e_work/$manager.log")"
        x_session_stop
        continue
    fi
    start_program "$program"
    if ! wait_until 20 window_named "$caption"; then
        fail "$manager: no main window"
        x_session_stop
        continue
    fi
    main=$(windows_named "$caption" | head -n 1)
    check "$manager: the main window has a frame" wait_until 10 bash -c "xprop -id $main _NET_FRAME_EXTENTS | grep -q ' = '"
    # Put right once, as soon as the manager has said what its frame takes.
    wait_until 5 framed_at "$main" 416 232 555 477 || true
    echo "$manager: main window's outer frame $(outer_frame "$main"), extents $(xprop -id "$main" _NET_FRAME_EXTENTS)"
    check "$manager: the main window's outer frame is at 416,232 and measures 555 x 477" \
        framed_at "$main" 416 232 555 477

    key "$main" alt+s
    if wait_until 10 window_named "Save As"; then
        dialog=$(windows_named "Save As" | head -n 1)
        wait_until 5 dialog_placed "$dialog" || true
        echo "$manager: dialog's outer frame $(outer_frame "$dialog")"
        check "$manager: the dialog's frame is centred, a third of the way down" dialog_placed "$dialog"
        key "$dialog" Escape
        wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Save As\$'" || true
    else
        fail "$manager: Alt+S opened no dialog"
    fi
    kill -TERM "$program_pid"
    wait_exit "$program_pid" 20
    check "$manager: the program ends with status 0 (was $exit_status)" test "$exit_status" = 0
    x_session_stop
done
finish
