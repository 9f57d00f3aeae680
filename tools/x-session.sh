# A private X display, with a window manager unless asked otherwise, for running the program
# where nobody sits: sourced by the end-to-end tests (through tests/e2e/lib.sh), by the package's
# tests and its screenshot, by tools/run.sh, and by bench/run.sh for its display.
#
#   x_session_start [--no-window-manager] [--screen WxHxDEPTH] [--noreset]
#                            Xvfb (and openbox) on a display nobody uses; exports DISPLAY and
#                            sets x_xvfb_pid; --noreset keeps what was set on the server (its
#                            resources, its monitors) when its last client leaves
#   x_start_window_manager   openbox on that display, once it manages it
#   x_session_run PROGRAM    starts PROGRAM on it; sets x_program_pid
#   x_wait_for_window TITLE  prints the id of the program's visible window of that caption
#   x_wait_until_active ID   until the window manager has given that window the focus
#   x_close_window ID        closes it as a user would, with Alt+F4 to the window manager
#   x_type_into_dialog [--focused] TEXT [TITLE]
#                            replaces the name in the visible dialog of that caption ("Save As"
#                            unless given) with TEXT, unaccepted; --focused types into whichever
#                            window has the keyboard, activating none
#   x_accept_dialog [--focused] [TITLE]
#                            presses Return in that dialog, twice at most, until it has gone;
#                            status 1 if it stays
#   x_wait_for_exit          once the program has ended, sets x_exit_status to its status
#   x_session_stop           ends what the calls above started, and only that
#
# Every wait gives up after x_timeout seconds, and a failure ends the script with status 1.

x_timeout=${x_timeout:-30}
x_pids=()
x_program_pid=
x_exit_status=
x_dir=
x_dirs=()

x_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS COMMAND...: COMMAND, quietly, again and again until it succeeds; status 1
# once SECONDS have passed without. The one poll of every script that sources this file.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# until_true WHAT COMMAND...: the same for x_timeout seconds, ending the script if it never does.
until_true() {
    local what=$1
    shift
    wait_until "$x_timeout" "$@" || x_fail "gave up after $x_timeout s waiting for $what"
}

x_session_start() {
    local window_manager=yes screen=1280x1024x24 name
    local options=()
    while [ $# -gt 0 ]; do
        case $1 in
        --no-window-manager) window_manager= ;;
        --noreset) options+=(-noreset) ;;
        --screen) screen=$2; shift ;;
        *) x_fail "x_session_start: unknown option $1" ;;
        esac
        shift
    done
    for name in Xvfb openbox xdotool xprop xwininfo; do
        command -v "$name" >/dev/null || x_fail "$name is missing; tools/setup-debian.sh installs it (tools/deps/)"
    done
    x_dir=$(mktemp -d)
    x_dirs+=("$x_dir")
    # Xvfb picks the first free display itself and writes its number once it accepts clients;
    # guessing a free number from outside races with every other test doing the same.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" "${options[@]}" 3>"$x_dir/display" 2>"$x_dir/Xvfb.log" &
    local xvfb=$!
    x_xvfb_pid=$xvfb
    x_pids+=("$xvfb")
    local deadline=$((SECONDS + x_timeout))
    until grep -q '^[0-9]\+$' "$x_dir/display"; do
        x_running "$xvfb" || x_fail "Xvfb did not start: $(cat "$x_dir/Xvfb.log")"
        ((SECONDS < deadline)) || x_fail "gave up after $x_timeout s waiting for Xvfb to open a display"
        sleep 0.1
    done
    export DISPLAY=:$(cat "$x_dir/display")
    # Qt would rather open a Wayland display of the session the caller runs in than this one.
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    [ -n "$window_manager" ] || return 0
    x_start_window_manager
}

x_start_window_manager() {
    # The shipped configuration, not the user's: the test closes windows with its Alt+F4.
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$x_dir/openbox.log" 2>&1 &
    x_pids+=($!)
    # A window mapped before the window manager runs gets no frame and no focus.
    until_true "openbox to manage $DISPLAY" x_has_window_manager
}

x_has_window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

x_session_run() {
    "$@" >"$x_dir/program.log" 2>&1 &
    x_program_pid=$!
    x_pids+=("$x_program_pid")
}

x_visible_window() {
    xdotool search --onlyvisible --pid "$x_program_pid" --name "^$1\$" 2>/dev/null | head -n 1
}

x_wait_for_window() {
    local title=$1 id=
    local deadline=$((SECONDS + x_timeout))
    until id=$(x_visible_window "$title") && [ -n "$id" ]; do
        x_running "$x_program_pid" || x_fail "the program ended before showing \"$title\": $(cat "$x_dir/program.log")"
        ((SECONDS < deadline)) || x_fail "gave up after $x_timeout s waiting for the window \"$title\""
        sleep 0.1
    done
    echo "$id"
}

x_is_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

x_wait_until_active() {
    until_true "window $1 to get the focus" x_is_active "$1"
}

x_close_window() {
    x_wait_until_active "$1"
    xdotool key --clearmodifiers alt+F4
}

# x_dialog TITLE: the visible window of that caption, if there is one.
x_dialog() {
    { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n 1
}

x_type_into_dialog() {
    local activate=yes
    [ "$1" = --focused ] && { activate=; shift; }
    local title=${2:-Save As}
    [ -z "$activate" ] || xdotool windowactivate --sync "$(x_dialog "$title")" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 2 "$1"
}

# A Return can leave the dialog up and be right to: Qt's name completion lists a file that is
# there, and its list takes the first Return; GTK's chooser reads the folder of a typed path
# before it takes one. Either way one more Return accepts the name, and it is pressed only once
# the dialog is back with the keyboard, so a box that the name brought up is left to the caller.
# A dialog that a second Return leaves up is a fault, not a delay.
x_accept_dialog() {
    local activate=yes
    [ "${1:-}" = --focused ] && { activate=; shift; }
    local title=${1:-Save As} dialog try deadline
    for try in 1 2; do
        dialog=$(x_dialog "$title")
        [ -n "$dialog" ] || return 0
        [ -z "$activate" ] || xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
        if [ "$try" != 1 ]; then
            [ "$(($(xdotool getwindowfocus 2>/dev/null || echo 0)))" = "$((dialog))" ] || return 1
            echo "the dialog \"$title\" took a Return and stayed up: Return again" >&2
        fi
        xdotool key --clearmodifiers Return
        deadline=$((SECONDS + 4))
        while [ -n "$(x_dialog "$title")" ]; do
            ((SECONDS < deadline)) || break
            sleep 0.1
        done
    done
    [ -z "$(x_dialog "$title")" ]
}

# x_running PID: whether the process is there and has not ended. A child that has ended stays a
# zombie until it is waited for, and kill -0 still reaches it: its state in /proc tells. The one
# such test of every script that sources this file.
x_running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    # The state follows the command's name, which is in parentheses and may hold any character.
    stat=${stat##*) }
    [[ $stat != Z* ]]
}

x_ended() {
    ! x_running "$1"
}

# Not for a command substitution: only the shell that started the program can wait for it.
x_wait_for_exit() {
    until_true "the program to exit" x_ended "$x_program_pid"
    x_exit_status=0
    wait "$x_program_pid" || x_exit_status=$?
}

# The program first, the display last; whatever ignores the request to end is killed.
x_session_stop() {
    local pid index deadline=$((SECONDS + x_timeout))
    for ((index = ${#x_pids[@]} - 1; index >= 0; --index)); do
        pid=${x_pids[index]}
        x_ended "$pid" || kill "$pid" 2>/dev/null || true
        while x_running "$pid" && ((SECONDS < deadline)); do
            sleep 0.1
        done
        x_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    x_pids=()
    # Every session's folder, where a script started more than one.
    [ ${#x_dirs[@]} -eq 0 ] || rm -rf "${x_dirs[@]}"
    x_dirs=()
    x_dir=
}
