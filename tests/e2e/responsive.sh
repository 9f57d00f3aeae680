#!/usr/bin/env bash
# Nothing the user types or browses in the save dialog freezes the program: paths under /proc
# (where /proc/kmsg blocks a reader for ever), under /dev, and a folder with a FIFO that has no
# writer. After each, the dialog answers a window manager's ping within a second. Then the same
# with the descriptor limit nearly or wholly used up: the dialog fails silently, or a Save reports
# "Too many open files.", the program keeps answering, and SIGTERM and SIGHUP end it with status 0.
# Usage: responsive.sh PROGRAM WM_PING SCREENSHOT_DIR [sanitized]
source "$(dirname "$0")/lib.sh"
program=$1
wm_ping=$2
shots=$3
sanitized=${4:-}
mkdir -p "$shots"

main_window() { windows_named "$caption" | head -n 1; }
dialog() { windows_named "Save As" | head -n 1; }
box() { windows_named "$title" | head -n 1; }

# answers WHAT WINDOW: the window's client answers a ping within a second.
answers() {
    local took
    if [ -n "$2" ] && took=$("$wm_ping" "$2" 1000); then
        pass "$1 (answered in $took ms)"
    else
        fail "$1 (${took:-no window})"
    fi
}

# open_folder PATH: types the folder's path into the dialog, and Return opens it there.
open_folder() {
    x_type_into_dialog "$1"
    xdotool key --clearmodifiers Return
}

open_dialog() {
    key "$(main_window)" alt+s
    wait_until 20 window_named "Save As"
}

no_box() { wait_until 20 bash -c "! xdotool search --onlyvisible --name '^$title\$'"; }

# ends_with SIGNAL WHAT: sends the signal and checks the exit status.
ends_with() {
    kill -"$1" "$program_pid"
    wait_exit "$program_pid" 20
    check "SIG$1 $2 ends the program with status 0 (was $exit_status)" test "$exit_status" = 0
}

# The lowest descriptor number free in the process, which is how many it has below it.
descriptors_in_use() {
    local n=0
    while [ -e "/proc/$1/fd/$n" ]; do n=$((n + 1)); done
    echo "$n"
}

start_display with-wm
fifo_folder="$e2e_work/fifo folder"
mkdir -p "$fifo_folder"
mkfifo "$fifo_folder/no writer"
printf 'kept' >"$fifo_folder/kept"

# Typed, each path is looked up as it grows: the completion lists its folder, the dialog selects
# what it names. Entered, a folder is opened and listed. None of the files is ever opened: the
# opens are traced (whether /proc/kmsg blocks a reader depends on what the kernel has logged).
# (A sanitizer build's leak check cannot run under a tracer, and would fail the run.)
ASAN_OPTIONS=detect_leaks=0 strace -f -qq --seccomp-bpf -e trace=open,openat,openat2 -o "$e2e_work/opens.log" "$program" \
    >"$e2e_work/program.out" 2>"$e2e_work/program.err" &
program_pid=$!
started_pids+=("$program_pid")
check "the main window comes up" wait_until 20 window_named "$caption"
check "Save opens the dialog" open_dialog
for path in /proc/kmsg /proc/self/status /dev/kmsg /dev/zero "$fifo_folder/no writer"; do
    x_type_into_dialog "$path"
    answers "typed $path, the dialog" "$(dialog)"
done
for folder in /proc /proc/self /dev "$fifo_folder"; do
    open_folder "$folder"
    answers "in $folder, the dialog" "$(dialog)"
done
screenshot "$(frame_of "$(dialog)")" "$shots/dialog-fifo-folder.png"
# Saved to, the FIFO without a reader is refused at once.
type_into_dialog "no writer"
check "saving to the FIFO brings up the error box" wait_until 20 window_named "$title"
answers "the error box" "$(box)"
key "$(box)" Return
check "OK closes the box" no_box
check "the FIFO is still one" test -p "$fifo_folder/no writer"
check "the folder's file keeps its content" test "$(cat "$fifo_folder/kept")" = kept
answers "the main window, after" "$(main_window)"
close_with_alt_f4 "$(main_window)" "closing the window ends the program with status 0"
opened=$(grep -F -e "\"$fifo_folder/kept\"" -e '"/proc/kmsg"' -e '"/dev/kmsg"' -e '"/dev/zero"' \
    -e "\"$fifo_folder/no writer\"" "$e2e_work/opens.log" | grep -v "O_WRONLY" || true)
check "no file typed or listed was opened but to save to it" test -z "$opened"
[ -z "$opened" ] || echo "$opened" >&2

# Started under a low limit, as `ulimit -n 15` in a shell does.
(ulimit -n 15 && exec "$program") >"$e2e_work/low.out" 2>&1 &
program_pid=$!
started_pids+=("$program_pid")
check "under ulimit -n 15, the main window comes up" wait_until 20 window_named "$caption"
if open_dialog; then
    x_type_into_dialog /proc/kmsg
    answers "under ulimit -n 15, the dialog" "$(dialog)"
    open_folder /dev
    answers "under ulimit -n 15, in /dev, the dialog" "$(dialog)"
fi
answers "under ulimit -n 15, the main window" "$(main_window)"
ends_with TERM "under ulimit -n 15"

# The limits below are cut to what the program itself holds. Not in a sanitizer build: the
# sanitizers' run-time wants descriptors of its own (UBSan checks memory through a pipe, and with
# no descriptor for it takes sound objects for broken ones), so there the program may end for
# want of one that it would not need.
if [ -n "$sanitized" ]; then
    finish
    exit 0
fi

# With too few descriptors left once the window is up, the dialog cannot be made, neither ahead
# of the first Save nor by it: Save fails silently. (Those left are what Qt's painting may want for
# its helper threads.) The limit is set from the start: what a first run holds once its window is
# up and its dialog made, and a few more, fewer than making the dialog takes.
start_program "$program"
check "the main window comes up again" wait_until 20 window_named "$caption"
wait_until 20 bash -c "[ -n \"\$(xdotool search --name '^Save As\$' 2>/dev/null)\" ]" || true
held=$(descriptors_in_use "$program_pid")
ends_with TERM "once its dialog is made"
prlimit --nofile="$((held + 4))" "$program" >"$e2e_work/program.out" 2>"$e2e_work/program.err" &
program_pid=$!
started_pids+=("$program_pid")
check "under a limit of $((held + 4)) descriptors, the main window comes up" \
    wait_until 20 window_named "$caption"
check "with too few descriptors left, the program reads Alt+S" key_read "$(main_window)" alt+s
answers "with too few descriptors left, the main window" "$(main_window)"
# Once the program has answered after the key, a dialog it made would have its window, shown or not.
check "with too few descriptors left, Save brings up no dialog" \
    test -z "$(xdotool search --name '^Save As$' 2>/dev/null || true)"
ends_with HUP "with too few descriptors left"

# With the dialog made once and then no descriptor left, the Save itself reports the failure. (The
# limit comes down with the dialog up and painted, so that Qt's painting has its helper threads.)
start_program "$program"
check "the main window comes up a third time" wait_until 20 window_named "$caption"
check "Save opens the dialog once" open_dialog
type_into_dialog "$e2e_work/before.txt"
check "a Save works before the limit is used up" wait_until 20 test -f "$e2e_work/before.txt"
check "the kept dialog opens again" open_dialog
x_type_into_dialog "$e2e_work/after.txt"
prlimit --pid "$program_pid" --nofile="$(descriptors_in_use "$program_pid")":
answers "with no descriptor left, the dialog" "$(dialog)"
x_accept_dialog
check "the Save brings up the error box" wait_until 20 window_named "$title"
screenshot "$(frame_of "$(box)")" "$shots/error-box-too-many-open-files.png"
answers "with no descriptor left, the error box" "$(box)"
key "$(box)" Return
check "OK closes it" no_box
check "nothing was made" test ! -e "$e2e_work/after.txt"
answers "with no descriptor left, the main window after the box" "$(main_window)"
ends_with TERM "with no descriptor left, after the box"
finish
