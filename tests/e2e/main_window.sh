#!/usr/bin/env bash
# The built program on a real X server with a window manager, driven only by real input.
# Usage: main_window.sh PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
shots=$2
mkdir -p "$shots"

start_display with-wm
start_program "$program"
check "the main window comes up" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
[ -n "$main" ] || { finish; exit 1; }

check "the window's class is the application title" \
    bash -c "xprop -id $main WM_CLASS | grep -qxF 'WM_CLASS(STRING) = \"$executable\", \"$title\"'"
frame=$(frame_of "$main")
read -r x y w h < <(geometry "$frame")
echo "outer frame: $x,$y ${w}x$h"
check "the outer frame is at 416,232 and measures 555 x 477" test "$x $y $w $h" = "416 232 555 477"
screenshot "$frame" "$shots/main-window.png"

check "the program reads Ctrl+S" key_read "$main" ctrl+s
sleep 0.2  # for the dialog that should not come
check "Ctrl+S does not run Save" test -z "$(windows_named 'Save As')"

key "$main" alt+s
check "Alt+S opens the save dialog" wait_until 10 window_named "Save As"
dialog=$(windows_named "Save As" | head -n 1)
screenshot "$(frame_of "$dialog")" "$shots/save-dialog.png"
key "$dialog" Escape
check "Escape cancels the dialog" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Save As\$'"

target="$e2e_work/typed name"
# F10 selects the menu bar only in the active window: the window manager gives the focus back
# to the main window after the dialog, and a late hand-over would take the selection away again.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
wait_until 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$main" || true
sleep 0.3
key "$main" F10 Return
check "F10 then Enter opens the save dialog" wait_until 10 window_named "Save As"
type_into_dialog "$target"
check "typing a full path and Return makes a 0-byte file" wait_until 10 test -f "$target"
check "the file is empty" test "$(stat -c %s "$target" 2>/dev/null)" = 0

key "$main" alt+s
check "the dialog opens again" wait_until 10 window_named "Save As"
type_into_dialog "$e2e_work/no such folder/file.txt"
check "a missing folder shows an error box under the title" wait_until 10 window_named "$title"
boxes=$(windows_named "$title")
check "exactly one box" test "$(echo "$boxes" | wc -l)" = 1
box=$(echo "$boxes" | head -n 1)
screenshot "$(frame_of "$box")" "$shots/error-box.png"
key "$box" Return
check "OK closes the box" wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$title\$'"
check "no file was made" test ! -e "$e2e_work/no such folder"

key "$main" alt+s
check "the window works again after the box" wait_until 10 window_named "Save As"
key "$(windows_named 'Save As' | head -n 1)" Escape
wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Save As\$'" || true

close_with_alt_f4 "$main" "closing the window ends the program with status 0"
finish
