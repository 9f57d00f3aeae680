#!/usr/bin/env bash
# The Windows program under Wine beside other programs' windows, under one window manager: while
# its save dialog or error box is up, the user goes to another program and back to the dialog or
# box, and then closes it. The keyboard must be back with the main window, wherever the user
# went: every way of closing (Escape, a Save, OK in the box) meets every way of going there and
# back (a click, or the window manager asked to activate the window, as a task bar does) and both
# kinds of other program (a Win32 program of the tests' own, and a plain X client).
# Usage: windows_keyboard_back.sh PROGRAM ANOTHER_PROGRAM WINE_TEST_ENV KEY WINDOW_MANAGER
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
program=$1
another_program=$2
wine_prefix "$3" "$4"
manager=$5
command -v "$manager" >/dev/null || { echo "SKIP: $manager is not installed"; exit 77; }

wine_setup

start_display  # no window manager yet
start_window_manager "$manager" || { echo "$manager did not take the display" >&2; exit 1; }
start_beside_other_programs "$another_program"
win32_program=$(windows_named "$other" | head -n 1)
x_client=$(windows_named xmessage | head -n 1)
[ -n "$win32_program" ] && [ -n "$x_client" ] || { finish; exit 1; }

dialog() { windows_named "Save As" | head -n 1; }
no_dialog() { [ -z "$(dialog)" ]; }

# Keys go to whichever window has the keyboard: none of ours is activated by the test. The X
# server gives the window the keyboard, and the window manager has seen it (and shows it
# active): the manager hands the keyboard on by what it has seen, and on a loaded machine it can
# lag behind a test, never behind a user.
has_keyboard() {
    [ "$(($(xdotool getwindowfocus 2>/dev/null || echo 0)))" = "$(($1))" ] &&
        [ "$(($(xdotool getactivewindow 2>/dev/null || echo 0)))" = "$(($1))" ]
}
# Wine can leave the X keyboard focus with a window that it does not take for the foreground
# one, so the keyboard is back only once Alt+S there opens the dialog again.
keyboard_is_back() { alt_s_opens_the_dialog && press Escape && wait_until 20 no_dialog; }

# go_to HOW WINDOW: activates the window as a user does, until it has the keyboard. A click goes
# into the other programs' windows (the Win32 program's text field, the X client's text), and
# onto the title bar of a dialog or box, whose inside is all controls; as a task bar does, the
# window manager is asked to activate it (_NET_ACTIVE_WINDOW).
go_to() {
    local how=$1 window=$2 x y w h top
    case $how in
        click)
            read -r x y w h < <(geometry "$window")
            case $window in
                "$win32_program") xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1 ;;
                "$x_client") xdotool mousemove $((x + w / 2)) $((y + 8)) click 1 ;;
                *)
                    read -r _ top _ _ < <(geometry "$(frame_of "$window")")
                    xdotool mousemove $((x + w / 2)) $(((top + y) / 2)) click 1
                    ;;
            esac
            ;;
        taskbar) xdotool windowactivate "$window" >/dev/null 2>&1 || true ;;
    esac
    wait_until 20 has_keyboard "$window" || { echo "$window has not got the keyboard: $(keyboard_with)" >&2; return 1; }
}

# close_after_a_visit CLOSING HOW WHERE: brings up the dialog (and for CLOSING "box", the box
# over it), goes to the window WHERE and back to the dialog or box by HOW, and closes it.
close_after_a_visit() {
    local closing=$1 how=$2 where=$3 name="saved-$1-$2-$3.txt"
    alt_s_opens_the_dialog || return 1
    if [ "$closing" = box ]; then
        type_into_dialog --focused "$(windows_path "$files/no such folder/$name")" && wait_until 20 box_up || return 1
    fi
    local window
    if [ "$closing" = box ]; then window=$(boxes | head -n 1); else window=$(dialog); fi
    # As a user sees it take the keyboard before going elsewhere: a window manager may hand the
    # keyboard to a new window a moment after showing it.
    wait_until 20 has_keyboard "$window" || { echo "it has not got the keyboard: $(keyboard_with)" >&2; return 1; }
    go_to "$how" "${!where}" && go_to "$how" "$window" || return 1
    case $closing in
        escape) press Escape && wait_until 20 no_dialog ;;
        save) type_into_dialog --focused "$(windows_path "$files/$name")" && wait_until 20 empty_file "$files/$name" ;;
        box) press Return && wait_until 20 no_box ;;
    esac
}

# What a failure left up goes, and the next case starts from the main window. A window can have
# the X keyboard focus while Wine sends the keys to another program's; a visit elsewhere and back
# puts that right.
clear_up() {
    local window
    for window in "$(boxes | head -n 1)" "$(dialog)"; do
        [ -n "$window" ] || continue
        { go_to taskbar "$win32_program" && go_to taskbar "$window"; } >/dev/null 2>&1 || true
        press Escape
        wait_until 10 bash -c "! xwininfo -id $window | grep -q IsViewable" || true
    done
    has_keyboard "$main" || key "$main" Escape
}

declare -A closing_text=([escape]="the dialog cancelled by Escape" [save]="the dialog accepted with a Save"
    [box]="the error box OKed")
declare -A how_text=([click]="by a click" [taskbar]="as a task bar does")
declare -A where_text=([win32_program]="the Win32 program" [x_client]="the X client")
for closing in escape save box; do
    for how in click taskbar; do
        for where in win32_program x_client; do
            what="$manager: ${closing_text[$closing]} after a visit to ${where_text[$where]}, ${how_text[$how]}"
            if ! close_after_a_visit "$closing" "$how" "$where"; then
                fail "$what: the visit did not come about (the keyboard is with $(keyboard_with))"
            elif keyboard_is_back; then
                pass "$what: the keyboard is back with the main window"
            else
                fail "$what: the keyboard is with $(keyboard_with)"
            fi
            clear_up
        done
    done
done

press alt+F4
wait_exit "$program_pid" 30
check "Alt+F4 ends the program with exit status 0 (was $exit_status)" test "$exit_status" = 0
finish
