# A session bus of the test's own, for the program under a desktop whose services it finds there
# (GTK's chooser and the accessibility bus, the desktop portal): sourced after lib.sh.

# start_on_session_bus PROGRAM HELPER...: starts PROGRAM inside a new session bus, with the
# command HELPER... started on that bus first, in the background, its output in
# $e2e_work/helper.log. The environment and the working folder are the caller's. Sets
# program_pid (that of the bus's runner, whose status is the program's).
start_on_session_bus() {
    local program=$1
    shift
    # shellcheck disable=SC2016
    dbus-run-session -- bash -c '
        echo "$DBUS_SESSION_BUS_ADDRESS" >"$1/bus"
        "${@:3}" >"$1/helper.log" 2>&1 &
        echo $! >"$1/helper.pid"
        echo $$ >"$1/program.pid"
        exec "$2"' - "$e2e_work" "$program" "$@" >"$e2e_work/program.out" 2>"$e2e_work/program.err" &
    program_pid=$!
    started_pids+=("$program_pid")
}

# join_session_bus: once the program is up, sets pid to the program's own, ends the helper with
# the test, and puts this shell on the program's bus.
join_session_bus() {
    started_pids+=("$(cat "$e2e_work/helper.pid")")
    pid=$(cat "$e2e_work/program.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$e2e_work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}
