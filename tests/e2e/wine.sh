# The Wine prefix of one test, for the scripts that run the Windows build: sourced after lib.sh.
# The prefix belongs to an ordinary Wine user and is made for this run alone; at the end its
# wineserver (and nothing else of Wine) is stopped before lib.sh cleans up, since the wrappers
# that started Wine's processes end only once those are gone.

# wine_prefix WINE_TEST_ENV KEY: the prefix's tool and key (wine_test_env, wine_key), and its
# teardown at exit. Nothing is made yet.
wine_prefix() {
    wine_test_env=$1
    wine_key=$2
    trap end_wine EXIT
}

end_wine() {
    "$wine_test_env" teardown "$wine_key" >/dev/null 2>&1 || true
    cleanup
}

# wine_setup: makes the prefix and sets files, a folder that both the tests and the Wine user
# reach; on failure it says why and the test ends. Sets wine_setup_log, the tool's report.
wine_setup() {
    wine_setup_log=$("$wine_test_env" setup "$wine_key" 2>&1) ||
        { echo "the Wine prefix could not be made: $wine_setup_log" >&2; exit 1; }
    files=$("$wine_test_env" files "$wine_key")
}

# windows_path PATH: the path as the Windows program sees it; Wine's drive Z: is the root of the
# file system.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# start_wine OPTION... EXE [ARG...]: starts it under Wine on this display, with the options of
# wine-test-env.sh run; sets program_pid.
start_wine() {
    "$wine_test_env" run "$wine_key" --display="$DISPLAY" "$@" \
        >>"$e2e_work/program.out" 2>>"$e2e_work/program.err" &
    program_pid=$!
    started_pids+=("$program_pid")
}

# The program's windows under Wine: its zero-size application window carries the title (and the
# taskbar entry); any other window of that title is an error box.
application_window() {
    local window w h
    for window in $(xdotool search --name "^$title\$" 2>/dev/null); do
        read -r _ _ w h < <(geometry "$window")
        if [ "$w" -le 1 ] && [ "$h" -le 1 ]; then
            echo "$window"
            return
        fi
    done
}

# The error boxes up, one a line.
boxes() {
    local window w h
    for window in $(windows_named "$title"); do
        read -r _ _ w h < <(geometry "$window")
        [ "$w" -le 1 ] && [ "$h" -le 1 ] || echo "$window"
    done
}
box_up() { [ -n "$(boxes)" ]; }
no_box() { ! box_up; }

# start_beside_other_programs ANOTHER_PROGRAM: the desktop as a user has it, a plain X client
# and a Win32 program of the tests' own (titled $other) beside the program, which then starts;
# sets other, main and app (the application window), or ends the test where the main window
# does not come up.
start_beside_other_programs() {
    other="Another program"
    xmessage -geometry +1100+60 "A plain X client" >/dev/null 2>&1 &
    started_pids+=($!)
    "$wine_test_env" run "$wine_key" --display="$DISPLAY" "$1" "$other" >>"$e2e_work/another.out" 2>&1 &
    started_pids+=($!)
    check "another program's window comes up" wait_until 60 window_named "$other"
    check "and so does the plain X client's" wait_until 20 window_named xmessage
    start_wine "$program"
    check "the main window comes up" wait_until 60 window_named "$caption"
    main=$(windows_named "$caption" | head -n 1)
    [ -n "$main" ] || { finish; exit 1; }
    app=$(application_window)
    check "the application window is there" test -n "$app"
}

# The keyboard comes back to the main window by itself (has_keyboard tells); keys typed before
# it is there would go elsewhere, as a user's would.
main_has_keyboard() {
    wait_until 20 has_keyboard "$main" || { echo "the keyboard stayed with: $(keyboard_with)" >&2; return 1; }
}
alt_s_opens_the_dialog() {
    main_has_keyboard || return 1
    press alt+s
    wait_until 20 window_named "Save As" || { echo "the keyboard was with: $(keyboard_with)" >&2; return 1; }
}
