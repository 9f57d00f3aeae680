#!/usr/bin/env bash
# The session ends (SIGTERM) while a Save is half done: with the save dialog open on a typed
# name, and with an error box up. The program ends with status 0 and the file system is as it was.
# Usage: signals.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1

# open_save_dialog: chooses Save in the running program's main window and waits for the dialog.
open_save_dialog() {
    local main
    main=$(windows_named "$caption" | head -n 1)
    [ -n "$main" ] || return 1
    key "$main" alt+s
    wait_until 10 window_named "Save As"
}

# end_session WHAT: sends SIGTERM and checks the exit status.
end_session() {
    kill -TERM "$program_pid"
    wait_exit "$program_pid" 20
    check "SIGTERM $1 ends the program with status 0 (was $exit_status)" test "$exit_status" = 0
}

listing() { ls -A "$work"; }

start_display with-wm
work="$e2e_work/files"
mkdir -p "$work"
target="$work/kept.txt"

# The dialog open, a name typed but not accepted.
printf 'content to keep' >"$target"
before=$(listing)
start_program "$program"
check "the main window comes up" wait_until 20 window_named "$caption"
check "Save opens the dialog" open_save_dialog
x_type_into_dialog "$target"
end_session "with a name typed into the dialog"
check "the typed file keeps its content" test "$(cat "$target")" = "content to keep"
check "and nothing else was made" test "$(listing)" = "$before"

# The same with the name certainly in the dialog: chosen once, it fills the next dialog.
start_program "$program"
check "the main window comes up again" wait_until 20 window_named "$caption"
check "Save opens the dialog again" open_save_dialog
type_into_dialog "$target"
check "a first Save empties the file" wait_until 10 test ! -s "$target"
printf 'content to keep' >"$target"
check "the second Save opens the dialog, on that name" open_save_dialog
x_type_into_dialog "$target"
end_session "with the dialog on the last name"
check "the file keeps its content" test "$(cat "$target")" = "content to keep"
check "and nothing else was made" test "$(listing)" = "$before"

# An error box up after a failed Save.
start_program "$program"
check "the main window comes up a third time" wait_until 20 window_named "$caption"
check "Save opens the dialog a third time" open_save_dialog
type_into_dialog "$work/no such folder/file.txt"
check "a missing folder brings up the error box" wait_until 10 window_named "$title"
end_session "with the error box up"
check "nothing was made" test "$(listing)" = "$before"
check "the file keeps its content" test "$(cat "$target")" = "content to keep"
finish
