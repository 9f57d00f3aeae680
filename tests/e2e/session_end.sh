#!/usr/bin/env bash
# The session ends under the program: the X server goes away, a real XSMP session manager (xsm)
# is killed or asked to shut down, or the terminal hangs up (SIGHUP), with the window idle, the
# save dialog open on a typed name, or an error box up. Each time the program ends with status
# 0, and no file changes. And a program that could not start, its Application Error box up,
# still ends with status 1.
# Usage: session_end.sh PROGRAM DAMAGED_PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
damaged=$2

work="$e2e_work/files"
mkdir -p "$work"
kept="$work/kept.txt"
printf 'content to keep' >"$kept"
listing() { ls -lA --time-style=+%s.%N "$work"; }
before=$(listing)

# start_session_manager: xsm in a home of its own, which records the session's address; sets
# sm_pid and exports what a client of the session is started with.
start_session_manager() {
    local home
    home=$(mktemp -d -p "$e2e_work" home.XXXXXX)
    echo "sh -c 'echo \$SESSION_MANAGER >$home/address'" >"$home/.xsmstartup"
    HOME=$home xsm >"$e2e_work/xsm.log" 2>&1 &
    sm_pid=$!
    started_pids+=("$sm_pid")
    wait_until 20 test -s "$home/address" || { fail "xsm did not start a session"; return 1; }
    SESSION_MANAGER=$(cat "$home/address")
    export SESSION_MANAGER ICEAUTHORITY="$home/.ICEauthority"
}

# bring_to STATE: drives the running program into idle, dialog (open, a name typed but not
# accepted) or box (a failed Save's error box up).
bring_to() {
    local main
    main=$(windows_named "$caption" | head -n 1)
    [ "$1" = idle ] && return
    key "$main" alt+s
    wait_until 10 window_named "Save As" || return 1
    if [ "$1" = dialog ]; then
        x_type_into_dialog "$kept"
        return
    fi
    type_into_dialog "$work/no such folder/file.txt"
    wait_until 10 window_named "$title"
}

# one_case ENDING STATE [DESKTOP]: the program started (on a desktop that names itself DESKTOP),
# brought to STATE, and the session ended under it.
one_case() {
    local ending=$1 state=$2 desktop=${3:-}
    local what="$ending, $state${desktop:+, on $desktop}"
    start_display with-wm
    unset SESSION_MANAGER ICEAUTHORITY
    case $ending in "the session manager"*) start_session_manager || return ;; esac
    if [ -n "$desktop" ]; then
        XDG_CURRENT_DESKTOP=$desktop start_program "$program"
    else
        start_program "$program"
    fi
    wait_until 20 window_named "$caption" || { fail "no main window ($what)"; return; }
    bring_to "$state" || { fail "could not bring the program to $state ($what)"; return; }
    case $ending in
    "the X server ends") kill -TERM "$xvfb_pid" ;;
    "the session manager is killed") kill -KILL "$sm_pid" ;;
    "the session manager shuts down") kill -TERM "$sm_pid" ;;  # xsm's fast shutdown
    SIGHUP) kill -HUP "$program_pid" ;;
    esac
    wait_exit "$program_pid" 20
    check "$what: status 0 (was $exit_status)" test "$exit_status" = 0
    [ "$exit_status" = 0 ] || sed 's/^/    program: /' "$e2e_work/program.err" >&2
    check "$what: no file changed" test "$(listing)" = "$before"
    # The next case starts from nothing of this one.
    if [ -n "${sm_pid:-}" ]; then kill -KILL "$sm_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    sm_pid=
}

for ending in "the X server ends" "the session manager is killed" "the session manager shuts down" "SIGHUP"; do
    for state in idle dialog box; do one_case "$ending" "$state"; done
done
# On GNOME, Qt's GTK theme opens a display connection of GTK's own, whose loss must end the
# program as the loss of Qt's does.
if [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ]; then
    for state in idle dialog box; do one_case "the X server ends" "$state" GNOME; done
fi

start_display with-wm
start_program "$damaged"
check "a damaged layout shows the Application Error box" wait_until 20 window_named "Application Error"
kill -TERM "$xvfb_pid"
wait_exit "$program_pid" 20
check "the X server ends under that box: status 1, the start-up's failure (was $exit_status)" test "$exit_status" = 1
finish
