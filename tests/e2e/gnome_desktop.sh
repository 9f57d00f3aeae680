#!/usr/bin/env bash
# On a GNOME desktop, where Qt loads its gtk3 platform theme and with it GTK, Save shows Qt's own
# dialog, not GTK's chooser, and it keeps the save dialog's rules. Driven by real input on Xvfb
# with openbox, inside a session bus of the test's own with the accessibility bus on it.
# Usage: gnome_desktop.sh PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/session_bus.sh"
program=$(realpath "$1")
shots=$2
mkdir -p "$shots"
parts="/usr/bin/python3 $(dirname "$0")/dialog_parts.py"

[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] \
    || { echo "SKIP: qt6-gtk-platformtheme is not installed"; exit 77; }

start_display with-wm
mkdir -p "$e2e_work/home" "$e2e_work/start here" "$e2e_work/other folder"

# start_as_on_gnome WHAT: starts the program in "start here" on a desktop that names itself as
# GNOME does (Qt then loads its gtk3 theme without being asked) and sets main to its window.
start_as_on_gnome() {
    cd "$e2e_work/start here"
    HOME="$e2e_work/home" XDG_CURRENT_DESKTOP=GNOME QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        start_on_session_bus "$program" /usr/libexec/at-spi-bus-launcher --launch-immediately
    cd "$OLDPWD"
    check "$1" wait_until 20 window_named "$caption"
    main=$(windows_named "$caption" | head -n 1)
    [ -n "$main" ] || { finish; exit 1; }
    join_session_bus
}

start_as_on_gnome "the main window comes up"

check "Qt loaded its gtk3 platform theme" grep -q 'libqgtk3\.so' "/proc/$pid/maps"

# read_dialog_parts FILE PATTERN: once the dialog's accessible parts show a line matching
# PATTERN (or after 20 s), lists them into FILE in the work folder, and prints them.
read_dialog_parts() {
    wait_until 20 bash -c "$parts $pid 'Save As' | grep -q '$2'" || true
    $parts "$pid" "Save As" >"$e2e_work/$1"
    cat "$e2e_work/$1"
}

# only_main_window: the main window is the one window shown.
only_main_window() {
    test "$(xdotool search --onlyvisible --name . 2>/dev/null | sort)" = "$main"
}

key "$main" alt+s
check "Alt+S opens a dialog captioned Save As" wait_until 20 window_named "Save As"
dialog=$(windows_named "Save As" | head -n 1)
read_dialog_parts parts-1 '^roles '
check "the reader sees its parts, a list and a name field" grep -q '^roles .*list.*text' "$e2e_work/parts-1"
check "and no part of GTK's file chooser" bash -c "! grep -q '^roles .*file chooser' '$e2e_work/parts-1'"
check "it is a window of the program itself" \
    bash -c "xprop -id $dialog _NET_WM_PID | grep -qx '_NET_WM_PID(CARDINAL) = $pid'"
check "it stands over the main window" \
    bash -c "xprop -id $dialog WM_TRANSIENT_FOR | grep -q \"# $(printf '0x%x' "$main")\$\""
check "and is modal" bash -c "xprop -id $dialog _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL"
screenshot "$(frame_of "$dialog")" "$shots/gnome-save-dialog.png"

# A new name in a folder that is not the starting one, typed in full.
first="$e2e_work/other folder/fresh name"
check "Return accepts the typed name" type_into_dialog "$first"
check "the file is made" test -f "$first"
check "it is 0 bytes" test "$(stat -c %s "$first" 2>/dev/null)" = 0
check "the dialog has closed, and nothing else is shown" wait_until 10 only_main_window
check "no extension was added" test "$(ls "$e2e_work/other folder")" = "fresh name"

echo "written before" >"$first"
key "$main" alt+s
check "the second Save opens the dialog again" wait_until 20 window_named "Save As"
dialog=$(windows_named "Save As" | head -n 1)
check "Return accepts the name filled in, the last one" x_accept_dialog
check "it empties the existing file in the last name's folder" wait_until 20 test "$(stat -c %s "$first" 2>/dev/null)" = 0
check "with no question asked" wait_until 10 only_main_window

key "$main" alt+s
check "the dialog opens a third time" wait_until 20 window_named "Save As"
key "$(windows_named 'Save As' | head -n 1)" Escape
check "Escape closes it silently" wait_until 10 only_main_window
check "and touches nothing" test "$(ls "$e2e_work/other folder")" = "fresh name"

close_with_alt_f4 "$main" "closing the window ends the program with status 0"

# The session ends while the dialog is up, on a name typed but not accepted.
start_as_on_gnome "the main window comes up again"
key "$main" alt+s
check "the first Save opens the dialog" wait_until 20 window_named "Save As"
x_type_into_dialog "$e2e_work/other folder/never made"
kill -TERM "$pid"
wait_exit "$program_pid" 20
check "SIGTERM with the dialog up ends the program with status 0 (was $exit_status)" test "$exit_status" = 0
check "and the typed name is not made" test "$(ls "$e2e_work/other folder")" = "fresh name"
finish
