#!/usr/bin/env bash
# The Windows program under Wine, on a real X server with a window manager, driven only by real
# input: the windows it shows, Save through the system dialog, the error box, the keys, the exit
# status, and the start-up show commands. Wine runs as its own ordinary user with a prefix made
# for this run alone, whose wineserver (and nothing else of Wine) is stopped at the end.
# Usage: windows_smoke.sh PROGRAM LAUNCHER WINE_TEST_ENV KEY SCREENSHOT_DIR
# (LAUNCHER: start_with_show_command.exe, which starts a program with a given show command.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
program=$1
launcher=$2
wine_prefix "$3" "$4"
shots=$5
mkdir -p "$shots"

wine_setup

# start_wine_showing SHOW_COMMAND: the program started with that show command; sets program_pid.
start_wine_showing() {
    "$wine_test_env" run "$wine_key" --display="$DISPLAY" --also="$program" "$launcher" "$1" "$(basename "$program")" \
        >>"$e2e_work/program.out" 2>>"$e2e_work/program.err" &
    program_pid=$!
    started_pids+=("$program_pid")
}

application_window_up() { [ -n "$(application_window)" ]; }

no_window_named() { [ -z "$(windows_named "$1")" ]; }

transient_for() {
    xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

is_transient_for() { [ "$(($(transient_for "$1")))" = "$(($2))" ]; }

net_wm_state() { xprop -id "$1" _NET_WM_STATE; }

maximised() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT &&
        xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ
}

open_dialog() {
    key "$main" "$@"
    wait_until 20 window_named "Save As"
}

# Keys are pressed into whichever window has the keyboard: after a dialog or a box, the keyboard
# must be back with the main window by itself.
press_to_open_dialog() {
    press "$@"
    wait_until 20 window_named "Save As"
}

close_dialog_with_escape() {
    key "$(windows_named "Save As" | head -n 1)" Escape
    wait_until 20 no_window_named "Save As"
}

# The share of the picture's pixels that are the stop icon's red.
red_share() {
    convert "$1" -fx '(r > 0.6 && g < 0.35 && b < 0.35) ? 1 : 0' -format '%[fx:mean]' info:
}

start_display with-wm
start_wine "$program"
check "the main window comes up" wait_until 60 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
[ -n "$main" ] || { finish; exit 1; }
app=$(application_window)
check "the zero-size application window titled $title is there too" test -n "$app"
check "the application window owns the main window" is_transient_for "$main" "${app:-0}"
check "the taskbar entry is the application window's, not the main window's" \
    bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && ! xprop -id $app _NET_WM_STATE | grep -q SKIP_TASKBAR"
echo "main window (client part): $(geometry "$main"), frame: $(geometry "$(frame_of "$main")")"
screenshot "$(frame_of "$main")" "$shots/wine-main-window.png"

check "the program reads Ctrl+S" key_read "$main" ctrl+s
sleep 0.5  # for the dialog that should not come
check "Ctrl+S does not run Save" no_window_named "Save As"

check "Alt+S opens the save dialog" open_dialog alt+s
dialog=$(windows_named "Save As" | head -n 1)
if [ -n "$dialog" ]; then
    check "the dialog is owned by the application window" is_transient_for "$dialog" "$app"
    read -r x y w h < <(geometry "$(frame_of "$dialog")")
    read -r _ _ screen_w screen_h < <(geometry "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
    echo "dialog frame: $x,$y ${w}x$h on a ${screen_w}x$screen_h screen"
    check "the dialog is centred across the screen" test $((x + w / 2 - screen_w / 2)) -ge -12 -a $((x + w / 2 - screen_w / 2)) -le 12
    check "its top is a third of the way down the free height" \
        test $((y - (screen_h - h) / 3)) -ge -12 -a $((y - (screen_h - h) / 3)) -le 12
    screenshot "$(frame_of "$dialog")" "$shots/wine-save-dialog.png"
fi
typed="$files/typed name"
type_into_dialog "$(windows_path "$typed")"
check "a typed full path and Return make a 0-byte file, with no extension added" wait_until 20 test -f "$typed"
check "the file is empty" empty_file "$typed"

printf 'content to lose' >"$typed"
check "the dialog opens again" open_dialog alt+s
key "$(windows_named "Save As" | head -n 1)" Return
check "it holds the last name: Return alone empties that file, with no question" wait_until 20 empty_file "$typed"

check "the dialog opens a third time" open_dialog alt+s
type_into_dialog "$(windows_path "$files/no such folder/file.txt")"
check "a missing folder shows an error box under the title" wait_until 20 box_up
# Once the box reads a key (Shift, which does nothing), the Save that showed it has shown all it
# would at once.
check "the box reads keys" key_read "$(boxes | head -n 1)" shift
sleep 0.5  # for a second box that should not come
mapfile -t shown < <(boxes)
check "exactly one box (saw ${#shown[@]})" test "${#shown[@]}" = 1
box=${shown[0]:-}
if [ -n "$box" ]; then
    check "the box is owned by the application window" is_transient_for "$box" "$app"
    screenshot "$(frame_of "$box")" "$shots/wine-error-box.png"
    share=$(red_share "$shots/wine-error-box.png")
    echo "red share of the box: $share"
    check "the box shows the red stop icon" awk -v s="$share" 'BEGIN { exit !(s > 0.01) }'
    key "$box" Return
    check "Return closes the box" wait_until 20 no_box
fi
check "no folder was made" test ! -e "$files/no such folder"

check "after the box the main window has the keyboard again: Alt+S opens the dialog" press_to_open_dialog alt+s
check "Escape closes it" close_dialog_with_escape
# Keys typed before the keyboard is back would go elsewhere, as a user's would.
check "the keyboard comes back to the main window by itself" wait_until 20 has_keyboard "$main"
check "and F10 then Enter opens the dialog" press_to_open_dialog F10 Return
check "Escape closes it again" close_dialog_with_escape

# Minimising the main window minimises the application, whose window carries the taskbar entry.
xdotool windowminimize "$main"
check "minimising the main window minimises the application window" wait_until 20 iconic "$app"
check "and takes the main window with it" wait_until 20 bash -c "! xwininfo -id $main | grep -q IsViewable"
xdotool windowactivate "$app" >/dev/null 2>&1 || xdotool windowmap "$app"
check "restoring the application brings the main window back" wait_until 20 viewable "$main"
# Wine hands the keyboard on to the main window before the window manager has mapped it again,
# and sometimes loses it on the way: the window is activated here as a click on it would.
check "and it works: Alt+S opens the dialog" open_dialog alt+s
check "Escape closes it" close_dialog_with_escape
check "the program is still running" x_running "$program_pid"

key "$main" alt+F4
wait_exit "$program_pid" 30
check "Alt+F4 ends the program with exit status 0 (was $exit_status)" test "$exit_status" = 0

# Started maximised, as a shortcut set to "Maximized" starts it.
start_wine --show=max "$program"
check "started with start /max, the main window comes up" wait_until 60 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
if [ -n "$main" ]; then
    wait_until 10 maximised "$main" || true
    echo "with /max: $(net_wm_state "$main"); frame $(geometry "$(frame_of "$main")")"
    check "and maximised" maximised "$main"
    screenshot root "$shots/wine-main-window-maximised.png"
    key "$main" alt+F4
fi
wait_exit "$program_pid" 30
check "Alt+F4 ends it with status 0 (was $exit_status)" test "$exit_status" = 0

# Wine's start /min asks for SW_SHOWMINIMIZED, which is not the minimised start: the window comes
# up as with any show command but those two.
start_wine --show=min "$program"
check "started with start /min (SW_SHOWMINIMIZED), the main window comes up" wait_until 60 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
if [ -n "$main" ]; then
    echo "with /min: $(net_wm_state "$main"); frame $(geometry "$(frame_of "$main")")"
    check "as a normal window" bash -c "! xprop -id $main _NET_WM_STATE | grep -q 'MAXIMIZED\|HIDDEN'"
    key "$main" alt+F4
fi
wait_exit "$program_pid" 30
check "Alt+F4 ends it with status 0 (was $exit_status)" test "$exit_status" = 0

# Started minimised without activation (SW_SHOWMINNOACTIVE, 7), as a shortcut set to "Minimized"
# starts it: the application is minimised, the main window not shown.
start_wine_showing 7
app=
check "started with SW_SHOWMINNOACTIVE, the application window comes up" wait_until 60 application_window_up
app=$(application_window)
if [ -n "$app" ]; then
    check "minimised" wait_until 20 iconic "$app"
    # The main window would be shown before the application is minimised, the start-up's last
    # step; this is only the window manager's time to map it.
    sleep 0.5
    check "the main window is not shown" no_window_named "$caption"
    # Restoring the application, as its taskbar entry does, brings the main window up.
    xdotool windowactivate "$app" >/dev/null 2>&1 || xdotool windowmap "$app"
    check "restoring the application shows the main window" wait_until 20 window_named "$caption"
    main=$(windows_named "$caption" | head -n 1)
    [ -z "$main" ] || key "$main" alt+F4
fi
wait_exit "$program_pid" 30
check "Alt+F4 ends it with status 0 (was $exit_status)" test "$exit_status" = 0
finish
