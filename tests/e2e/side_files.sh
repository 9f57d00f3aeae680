#!/usr/bin/env bash
# The program's only output is the file the user chose. Whole runs under strace -f (start, a Save,
# a failing Save, a cancelled dialog, close): with a fresh empty HOME and a session bus of the
# test's own, with no session bus at all, with HOME unset, and on GNOME, where Qt loads GTK. In each, the only file created or
# opened for writing is the chosen one, HOME and the runtime folder are byte for byte as before,
# and no process of the run outlives it.
# The toolkit's settings store is not read either: a QtProject.conf planted in HOME is never opened.
# Usage: side_files.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1

# Every successful call of a run that opened a name for writing, or made, changed or removed one.
writes_of() {
    cat "$1"/trace.* | grep -E '^(open|openat|openat2|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_TMPFILE)' \
        | grep -E '= [0-9]+$' || true
    cat "$1"/trace.* | grep -E '^(mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|mknod|mknodat|unlink|unlinkat|rmdir|truncate|chmod|fchmodat|chown|fchownat|lchown|utimensat|setxattr|lsetxattr|removexattr)\(' \
        | grep -E '= 0$' || true
}

# The content of a folder, names, types, sizes, modes and checksums, to compare before and after.
snapshot() {
    (cd "$1" && find . -printf '%p %y %s %m\n' | sort && find . -type f -exec sha256sum {} + | sort -k 2)
}

main_window() { windows_named "$caption" | head -n 1; }

# A first Escape may only close the name's completion list.
cancel_dialog() {
    local tries
    for tries in 1 2 3; do
        xdotool windowactivate --sync "$(windows_named "Save As" | head -n 1)" >/dev/null 2>&1 || true
        xdotool key --clearmodifiers Escape
        wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Save As\$'" && return 0
    done
    return 1
}

open_dialog() {
    key "$(main_window)" alt+s
    wait_until 30 window_named "Save As"
}

# run_once NAME ENV...: one whole run of the program, under strace, in the environment given.
run_once() {
    local name=$1
    shift
    local run="$e2e_work/$name"
    mkdir -p "$run/trace" "$run/files" "$run/runtime"
    chmod 700 "$run/runtime"
    local chosen="$run/files/chosen.txt"
    local home_before runtime_before
    home_before=$(snapshot "$run/home" 2>/dev/null || true)
    runtime_before=$(snapshot "$run/runtime")

    # (A sanitizer build's leak check cannot run under a tracer, and would fail the run.)
    env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run/runtime" ASAN_OPTIONS=detect_leaks=0 "$@" \
        strace -f -ff -qq -o "$run/trace/trace" -e trace=%file,%process "$program" \
        >"$run/program.out" 2>"$run/program.err" &
    local launcher=$!
    started_pids+=("$launcher")

    check "$name: the main window comes up" wait_until 60 window_named "$caption"
    check "$name: Save opens the dialog" open_dialog
    type_into_dialog "$chosen"
    check "$name: a Save makes the chosen file" wait_until 30 test -f "$chosen"
    check "$name: Save opens the dialog again" open_dialog
    type_into_dialog "$run/files/no such folder/file.txt"
    check "$name: a failing Save shows its box" wait_until 30 window_named "$title"
    key "$(windows_named "$title" | head -n 1)" Return
    check "$name: OK closes the box" wait_until 30 bash -c "! xdotool search --onlyvisible --name '^$title\$'"
    check "$name: Save opens the dialog a third time" open_dialog
    x_type_into_dialog "$run/files/cancelled.txt"
    check "$name: Escape cancels it" cancel_dialog
    xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || true
    key "$(main_window)" alt+F4

    # strace ends once every process it follows has: the program and anything it started.
    wait_exit "$launcher" 30
    check "$name: the run ends with status 0, no process of it left (was $exit_status)" test "$exit_status" = 0
    if [ "$exit_status" = running ]; then
        local trace pid
        for trace in "$run"/trace/trace.*; do
            pid=${trace##*.}
            echo "left running: $(ps -o pid=,args= -p "$pid" 2>/dev/null)" >&2
            started_pids+=("$pid")
        done
    fi

    local writes
    writes=$(writes_of "$run/trace")
    echo "$writes" | sed "s/^/$name: /"
    check "$name: the chosen file is opened for writing" grep -qF "\"$chosen\"" <<<"$writes"
    check "$name: nothing else is created or opened for writing" \
        test -z "$(grep -vF "\"$chosen\"" <<<"$writes")"
    check "$name: the chosen file is all the Saves made" test "$(ls -A "$run/files")" = chosen.txt
    # A bus the test starts keeps its own files there (dbus-1/services).
    case " $* " in
        *" dbus-run-session "*) ;;
        *) check "$name: the runtime folder is as it was" test "$(snapshot "$run/runtime")" = "$runtime_before" ;;
    esac
    if [ -d "$run/home" ]; then
        check "$name: HOME is byte for byte as it was" test "$(snapshot "$run/home")" = "$home_before"
    fi
    check "$name: no settings file of the toolkit's is opened" \
        test -z "$(cat "$run"/trace/trace.* | grep -E '^(open|openat|openat2)\(.*QtProject\.conf' | grep -vE '= -1 E')"
}

start_display with-wm

mkdir -p "$e2e_work/with-bus/home"
run_once with-bus HOME="$e2e_work/with-bus/home" dbus-run-session --
mkdir -p "$e2e_work/no-bus/home"
run_once no-bus HOME="$e2e_work/no-bus/home"
run_once no-home
# An earlier run of Qt's dialog would have left its folder, history and view here.
mkdir -p "$e2e_work/planted/home/.config"
printf '[FileDialog]\nlastVisited=file:///proc\nviewMode=Detail\nhistory=file:///proc\n' \
    >"$e2e_work/planted/home/.config/QtProject.conf"
run_once planted HOME="$e2e_work/planted/home"
# On GNOME, where Qt loads GTK through its gtk3 theme, with the session bus a GNOME session has.
if [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ]; then
    mkdir -p "$e2e_work/gnome/home"
    run_once gnome HOME="$e2e_work/gnome/home" XDG_CURRENT_DESKTOP=GNOME dbus-run-session --
fi
finish
