#!/usr/bin/env bash
# What a screen reader sees of the running program through the accessibility bus (AT-SPI), in a
# session bus of the test's own: the main window as a frame, the Save item and its access key,
# the save dialog after Alt+S, and the alert with its text after a failing Save.
# Usage: accessibility.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
reader="/usr/bin/python3 $(dirname "$0")/atspi_tree.py"  # Debian's python, which has pyatspi

start_display with-wm
dbus-daemon --session --nofork --print-address=3 3>"$e2e_work/bus" 2>"$e2e_work/bus.log" &
started_pids+=($!)
wait_until 10 test -s "$e2e_work/bus" || { fail "no session bus"; finish; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$e2e_work/bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$e2e_work/atspi.log" &
started_pids+=($!)
wait_until 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    || { fail "no accessibility bus"; finish; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$program"
check "the main window comes up" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)

# seen PATTERN: the reader's tree has a line matching PATTERN (an extended regular expression).
seen() { $reader >"$e2e_work/tree" 2>"$e2e_work/reader.err" && grep -Eq "$1" "$e2e_work/tree"; }

check "the application is named by the title" wait_until 20 seen "^application '$title'"
check "the main window is a frame named by its caption" seen "^  frame '$caption'"
check "its menu bar holds Save, with the access key Alt+S" seen "^      menu item 'Save' \[Alt\+S\]"
echo "--- the tree at start:"; cat "$e2e_work/tree"

key "$main" alt+s
check "Alt+S opens the save dialog" wait_until 10 window_named "Save As"
check "the reader sees it as a dialog" wait_until 10 seen "^  (dialog|file chooser) 'Save As'"
grep -E "^  (dialog|file chooser) " "$e2e_work/tree" | sed 's/^/--- /'

type_into_dialog "$e2e_work/no such folder/file.txt"
check "a failing Save shows the error box" wait_until 10 window_named "$title"
check "the reader sees an alert under the title" wait_until 10 seen "^  alert '$title'"
# The box is announced as it maps; its label and its focus reach the bus a moment later.
check "with its text" wait_until 10 seen "^    label 'Invalid filename\.'"
check "and OK focused" wait_until 10 seen "^ +push button 'OK'.*\{focused\}"
echo "--- the alert:"; sed -n "/^  alert /,/^  [a-z]/p" "$e2e_work/tree"

key "$(windows_named "$title" | head -n 1)" Return
wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$title\$'" || true
close_with_alt_f4 "$main" "the program ends with status 0"
finish
