# Shared by the end-to-end tests: a private X display (tools/x-session.sh), the processes a test
# starts, and waits that always end. Every process started here is ended by its id when the test
# exits.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/x-session.sh"

# The program's names, from the build (cmake/QuorvelNames.cmake): the main window's caption,
# and the application's title, which its error boxes wear and which is its window class.
caption=${QUORVEL_CAPTION:?is given by CTest}
title=${QUORVEL_TITLE:?is given by CTest}
executable=${QUORVEL_EXECUTABLE:?is given by CTest}
package=${QUORVEL_PACKAGE:?is given by CTest}

started_pids=()
e2e_failures=0

cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    x_session_stop
    [ -n "${e2e_work:-}" ] && rm -rf "$e2e_work"
}
trap cleanup EXIT

e2e_work=$(mktemp -d)

fail() {
    echo "FAIL: $*" >&2
    e2e_failures=$((e2e_failures + 1))
}

pass() { echo "ok: $*"; }

# check DESCRIPTION COMMAND...: runs the command, counting a failure if it fails.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
    if [ "$e2e_failures" -ne 0 ]; then
        echo "$e2e_failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# start_display [with-wm]: a new Xvfb on a free display, and openbox on it if asked; sets
# xvfb_pid. e2e_screen, if set, is the screen (WxHxDEPTH) in place of 1600x1000x24, and
# e2e_noreset keeps the server from resetting when its last client leaves.
start_display() {
    local options=(--screen "${e2e_screen:-1600x1000x24}")
    [ -n "${e2e_noreset:-}" ] && options+=(--noreset)
    [ "${1:-}" = with-wm ] || options+=(--no-window-manager)
    x_session_start "${options[@]}"
    xvfb_pid=$x_xvfb_pid
}

# start_window_manager [NAME]: openbox, or the window manager NAME (xfwm4, mutter, kwin) in a
# home of its own, on the display; status 1 if NAME never takes it (its output is in
# $e2e_work/NAME.log).
start_window_manager() {
    [ "${1:-openbox}" = openbox ] && { x_start_window_manager; return; }
    local home="$e2e_work/home-$1"
    mkdir -p "$home"
    case $1 in
        xfwm4) HOME=$home xfwm4 --compositor=off --sm-client-disable ;;
        mutter) HOME=$home dbus-run-session -- mutter --x11 --replace --sm-disable ;;
        kwin) HOME=$home dbus-run-session -- kwin_x11 --replace ;;
    esac >"$e2e_work/$1.log" 2>&1 &
    started_pids+=($!)
    wait_until 30 window_manager_running
}

window_manager_running() { x_has_window_manager; }

# start_program PATH: starts it with its output kept; sets program_pid.
start_program() {
    "$1" >"$e2e_work/program.out" 2>"$e2e_work/program.err" &
    program_pid=$!
    started_pids+=("$program_pid")
}

# wait_exit PID SECONDS: sets exit_status to the process's exit status, or to "running" if it
# has not ended after SECONDS. (It cannot run in a subshell, which could not wait for the process.)
wait_exit() {
    local pid=$1 limit=$2
    local deadline=$((SECONDS + limit))
    while x_running "$pid"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            exit_status=running
            return
        fi
        sleep 0.05
    done
    exit_status=0
    wait "$pid" || exit_status=$?
}

# close_with_alt_f4 WINDOW WHAT: closes the program's window as a user does and checks, as WHAT,
# that the program then ends with status 0.
close_with_alt_f4() {
    key "$1" alt+F4
    wait_exit "$program_pid" 20
    check "$2 (was $exit_status)" test "$exit_status" = 0
}

# answer_startup_failure SCREENSHOT: the Application Error box of a program that could not start
# is pictured and answered with Return; the program then ends with status 1, its main window
# never shown.
answer_startup_failure() {
    local box
    box=$(windows_named "Application Error" | head -n 1)
    if [ -n "$box" ]; then
        screenshot "$box" "$1"
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key --clearmodifiers Return
    fi
    wait_exit "$program_pid" 20
    check "and the program exits with status 1 (was $exit_status)" test "$exit_status" = 1
    check "no main window was shown" test -z "$(windows_named "$caption")"
}

# The visible top-level windows whose title is exactly NAME.
windows_named() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

window_named() {
    [ -n "$(windows_named "$1")" ]
}

# The window manager's frame around a client window, or the window itself without a manager.
frame_of() {
    local window=$1 root parent
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    while parent=$(xwininfo -children -id "$window" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') \
        && [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        window=$parent
    done
    echo "$window"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^  Width/ {w=$2} /^  Height/ {h=$2} END {print x, y, w, h}'
}

# press KEYS...: types them into whichever window has the keyboard, activating none.
press() { xdotool key --clearmodifiers "$@"; }
# Whether the window has the X keyboard focus, and where the keyboard is, for a failure's message.
has_keyboard() { [ "$(($(xdotool getwindowfocus 2>/dev/null || echo 0)))" = "$(($1))" ]; }
keyboard_with() { xdotool getwindowfocus getwindowname 2>/dev/null || echo nothing; }

# Whether the file is there, and empty.
empty_file() { [ -f "$1" ] && [ "$(stat -c %s "$1")" = 0 ]; }

# Whether the window is minimised, and whether it is on the screen.
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# key WINDOW KEYS...: focuses the window and types the keys.
key() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$@"
}

# type_into_dialog [--focused] TEXT [TITLE]: replaces the file name in the dialog of that caption
# ("Save As" unless given) with TEXT and accepts it; status 1, saying so, if the dialog stays.
# With --focused, the keys go to whichever window has the keyboard.
type_into_dialog() {
    local focused=()
    [ "$1" = --focused ] && { focused=(--focused); shift; }
    local title=${2:-Save As}
    x_type_into_dialog "${focused[@]}" "$1" "$title"
    x_accept_dialog "${focused[@]}" "$title" && return
    echo "the dialog \"$title\" is still up after Return (the keyboard is with: $(xdotool getwindowfocus getwindowname 2>/dev/null))" >&2
    return 1
}

# input_time WINDOW: when the program last took a key or a click in that window: the X server's
# time that it sets in _NET_WM_USER_TIME as it reads the event, on the window or on the one that
# _NET_WM_USER_TIME_WINDOW names for it (Wine's way).
input_time() {
    local holder
    holder=$(xprop -id "$1" _NET_WM_USER_TIME_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
    xprop -id "${holder:-$1}" _NET_WM_USER_TIME 2>/dev/null | sed -n 's/.* = //p'
}

# key_read WINDOW KEYS...: types the keys, and waits until the program has read them; what they
# should not do is then judged after a short grace, not after a guess at how slow the machine is.
key_read() {
    local window=$1 before
    before=$(input_time "$window")
    key "$@"
    wait_until 20 test "$(input_time "$window")" != "$before"
}

# screenshot WINDOW FILE
screenshot() {
    import -window "$1" "$2"
}
