#!/usr/bin/env bash
# The program on Wayland: as a native client of weston, and of mutter, where Wayland is all there
# is (its app id and window geometry read from the protocol log), as an X11 client wherever an X display is
# there too, and driven by real input on weston's X11 backend inside Xvfb. When the compositor
# goes away, the program ends with status 0.
# Usage: wayland.sh PROGRAM APP_ID SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
app_id=$2
shots=$3
mkdir -p "$shots"

[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] \
    || { echo "SKIP: qt6-wayland is not installed"; exit 77; }
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

export XDG_RUNTIME_DIR="$e2e_work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# A plain background and no panel or on-screen keyboard: what is not background is the program.
cat >"$e2e_work/weston.ini" <<'INI'
[shell]
background-color=0xff204060
panel-position=none
animation=none
close-animation=none
[input-method]
path=
INI

# start_weston SOCKET BACKEND [OPTIONS...]: sets weston_pid.
start_weston() {
    local socket=$1 backend=$2
    shift 2
    weston --config="$e2e_work/weston.ini" --backend="$backend" --use-pixman --socket="$socket" "$@" \
        >"$e2e_work/weston-$socket.log" 2>&1 &
    weston_pid=$!
    started_pids+=("$weston_pid")
    wait_until 20 test -S "$XDG_RUNTIME_DIR/$socket" || { echo "weston did not start" >&2; exit 1; }
}

# start_on_wayland SOCKET LOG [VAR=VALUE...]: the program as a client of that compositor alone,
# with its protocol log in LOG; sets program_pid.
start_on_wayland() {
    local socket=$1 log=$2
    shift 2
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 "$@" "$program" >"$e2e_work/program.out" 2>"$log" &
    program_pid=$!
    started_pids+=("$program_pid")
}

# In a protocol log: the id of the first xdg_toplevel titled TITLE ...
toplevel_titled() {
    sed -n "s/.*-> xdg_toplevel@\([0-9]*\)\.set_title(\"$2\").*/\1/p" "$1" | sed -n "${3:-1}p"
}
# ... whether at least N were titled so ...
titled_count_reaches() {
    test "$(grep -c -- "-> xdg_toplevel@[0-9]*\.set_title(\"$2\")" "$1")" -ge "$3"
}
# ... the parent given to the Nth toplevel titled TITLE, before it was titled ...
parent_of_titled() {
    awk -v title="set_title(\"$2\")" -v nth="${3:-1}" '
        /-> xdg_toplevel@[0-9]+\.set_parent\(/ {
            match($0, /xdg_toplevel@[0-9]+\.set_parent/); id = substr($0, RSTART, RLENGTH)
            sub(/\.set_parent/, "", id)
            parent[id] = $0; sub(/.*set_parent\(/, "", parent[id]); sub(/\).*/, "", parent[id])
        }
        /-> xdg_toplevel@[0-9]+\.set_title\(/ && index($0, title) {
            if (++seen == nth) {
                match($0, /xdg_toplevel@[0-9]+/); print parent[substr($0, RSTART, RLENGTH)]; exit
            }
        }' "$1"
}
# ... and whether the Nth toplevel titled TITLE has been destroyed since.
titled_gone() {
    awk -v title="set_title(\"$2\")" -v nth="${3:-1}" '
        /-> xdg_toplevel@[0-9]+\.set_title\(/ && index($0, title) && ++seen == nth {
            match($0, /xdg_toplevel@[0-9]+/); id = substr($0, RSTART, RLENGTH); next
        }
        id != "" && index($0, "-> " id ".destroy()") { gone = 1; exit }
        END { exit !gone }' "$1"
}
not() { ! "$@"; }

# Whether the keyboard, or the pointer, was last given to the main window's surface.
main_has() {
    local surface
    surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@\([0-9]*\)).*/\1/p' "$1" | head -n 1)
    grep -- " $2@[0-9]*\.enter(" "$1" | tail -n 1 | grep -q "wl_surface@$surface,"
}
main_has_keyboard() { main_has "$1" wl_keyboard; }

# The geometries the main window's surface gave as its window's, one a line.
main_geometries() {
    local surface
    surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface@\([0-9]*\).*/\1/p' "$1" | head -n 1)
    sed -n "s/.*-> xdg_surface@$surface\.set_window_geometry(\(.*\))$/\1/p" "$1"
}

# 1. Wayland alone, on the headless backend.
start_weston headless headless-backend.so --width=1280 --height=800
log="$e2e_work/headless.log"
start_on_wayland headless "$log"
check "the main window gives its window geometry" wait_until 20 grep -q 'set_window_geometry' "$log"
check "its app id is the desktop entry's name" grep -q "set_app_id(\"$app_id\")" "$log"
check "its title is the caption" grep -qF "set_title(\"$caption\")" "$log"
main_geometries "$log" | sort -u >"$e2e_work/geometries"
echo "window geometries: $(tr '\n' ';' <"$e2e_work/geometries")"
check "its outer size, Qt's own decorations included, is 555 x 477 from the first frame on" \
    test "$(cat "$e2e_work/geometries")" = "0, 0, 555, 477"
kill "$weston_pid"
wait_exit "$program_pid" 20
check "killing the compositor ends the program with status 0 (was $exit_status)" test "$exit_status" = 0

# 1b. Wayland alone, under GNOME's compositor: mutter, headless, with no Xwayland, on a bus of
# its own.
if command -v mutter >/dev/null; then
    # shellcheck disable=SC2016
    dbus-run-session -- bash -c 'echo $$ >"$1"; exec mutter --headless --wayland --no-x11 --sm-disable \
        --virtual-monitor 1280x800 --wayland-display mutter' - "$e2e_work/mutter.pid" >"$e2e_work/mutter.log" 2>&1 &
    started_pids+=($!)
    if wait_until 30 test -S "$XDG_RUNTIME_DIR/mutter"; then
        mutter_pid=$(cat "$e2e_work/mutter.pid")
        log="$e2e_work/mutter-client.log"
        start_on_wayland mutter "$log"
        check "under mutter: the main window gives its window geometry" wait_until 20 grep -q 'set_window_geometry' "$log"
        check "under mutter: its app id is the desktop entry's name" grep -q "set_app_id(\"$app_id\")" "$log"
        main_geometries "$log" | sort -u >"$e2e_work/mutter-geometries"
        echo "window geometries under mutter: $(tr '\n' ';' <"$e2e_work/mutter-geometries")"
        check "under mutter: its outer size is 555 x 477 from the first frame on" \
            test "$(cat "$e2e_work/mutter-geometries")" = "0, 0, 555, 477"
        kill "$mutter_pid"
        wait_exit "$program_pid" 20
        check "under mutter: killing the compositor ends the program with status 0 (was $exit_status)" \
            test "$exit_status" = 0
    else
        fail "mutter did not start: $(tail -n 5 "$e2e_work/mutter.log")"
    fi
fi

# 2. An X display and Wayland both: the program is an X11 client, unless told otherwise.
start_display
# The display library chooses X11 for what it starts; here the program must choose.
unset QT_QPA_PLATFORM
start_weston both headless-backend.so
WAYLAND_DISPLAY=both start_program "$program"
check "with both, the window opens on the X display" wait_until 20 window_named "$caption"
kill -TERM "$program_pid"
wait_exit "$program_pid" 20
log="$e2e_work/told.log"
WAYLAND_DISPLAY=both WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland "$program" >"$e2e_work/program.out" 2>"$log" &
program_pid=$!
started_pids+=("$program_pid")
check "QT_QPA_PLATFORM=wayland makes it a Wayland client" wait_until 20 grep -q "set_app_id(\"$app_id\")" "$log"
check "and it opens no X window" test -z "$(windows_named "$caption")"
kill -TERM "$program_pid"
wait_exit "$program_pid" 20
kill "$weston_pid"

# 3. Real input, on weston's X11 backend inside the Xvfb.
start_weston x11 x11-backend.so --width=1024 --height=768
wait_until 20 grep -q 'x11 output .*window id' "$e2e_work/weston-x11.log" \
    || { echo "weston's window did not come" >&2; exit 1; }
output=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$e2e_work/weston-x11.log" | head -n 1)
log="$e2e_work/x11.log"
start_on_wayland x11 "$log"
# drawn_box: "WIDTH HEIGHT X Y" of what is drawn on the compositor's output over its background,
# leaving out the pointer, which waits in the top left-hand corner until it is first moved.
drawn_box() {
    import -window "$output" "$e2e_work/output.png" 2>/dev/null
    convert "$e2e_work/output.png" -fill '#204060' -draw 'rectangle 0,0 31,31' -fuzz 2% -trim \
        -format '%w %h %X %Y' info: | tr -d '+'
}
check "the window is drawn at 555 x 477, its decorations included" \
    wait_until 20 bash -c "$(declare -f drawn_box); output=$output e2e_work=$e2e_work; drawn_box | grep -q '^555 477 '"
read -r _ _ x y < <(drawn_box) || true
import -window "$output" "$e2e_work/output.png"
convert "$e2e_work/output.png" -crop "555x477+$x+$y" "$shots/wayland-window.png"
main=$(toplevel_titled "$log" "$caption")

# weston gives the keyboard to the window it activates once its own X window has the focus; a
# window mapped before that gets it from a click into its empty client area.
give_main_the_keyboard() {
    local _
    for _ in 1 2 3 4 5; do
        xdotool windowfocus "$output" 2>/dev/null || true
        wait_until 3 main_has_keyboard "$log" && return 0
        xdotool mousemove --window "$output" $((x + 277)) $((y + 300)) click 1
    done
    return 1
}
# Keys reach weston through its X window, which must have the X display's keyboard when they
# are sent.
to_weston() {
    xdotool windowfocus --sync "$output" 2>/dev/null || true
    xdotool "$@"
}
# press_until KEYS CONDITION...: presses KEYS until CONDITION holds, three times at most. Under
# load weston can lose keys that come just as its X window gets the focus; only keys that do
# nothing a second time (a second Alt+S, Escape or OK reaches a window that is not taking input)
# are pressed so.
press_until() {
    local keys=$1 _
    shift
    for _ in 1 2 3; do
        to_weston key --clearmodifiers "$keys"
        wait_until 10 "$@" && return 0
    done
    return 1
}
check "the main window has the keyboard" give_main_the_keyboard
check "Alt+S opens the save dialog" press_until alt+s titled_count_reaches "$log" "Save As" 1
check "the dialog's parent is the main window" test "$(parent_of_titled "$log" "Save As" 1)" = "xdg_toplevel@$main"
# Keys go where the compositor has given the keyboard: they wait until the dialog has it.
wait_until 20 not main_has_keyboard "$log" || true
to_weston type --delay 5 "$e2e_work/no such folder/file"
to_weston key --clearmodifiers Return
check "a failing Save shows one box" wait_until 20 titled_count_reaches "$log" "$title" 1
check "the box's parent is the main window" \
    test "$(parent_of_titled "$log" "$title" 1)" = "xdg_toplevel@$main"
check "the dialog has closed" titled_gone "$log" "Save As" 1
check "and the box is the only one" not titled_count_reaches "$log" "$title" 2
wait_until 20 not main_has_keyboard "$log" || true
sleep 0.5  # the box's first frame; what is checked is only the picture
import -window "$output" "$shots/wayland-error-box.png"
check "OK closes the box" press_until Return titled_gone "$log" "$title" 1
check "the main window has the keyboard again" wait_until 20 main_has_keyboard "$log"
check "Alt+S opens the dialog again" press_until alt+s titled_count_reaches "$log" "Save As" 2
wait_until 20 not main_has_keyboard "$log" || true
check "Escape closes it" press_until Escape titled_gone "$log" "Save As" 2
check "no file was made" test ! -e "$e2e_work/no such folder"

# The close button of Qt's own decorations: 8 pixels in from the right and 18 wide, centred in
# the 30-pixel title bar.
# weston follows the pointer from when it enters its window; the pointer starts inside, so it
# is taken out and brought in again, until the window has been told the pointer is over it.
for nudge in 0 1 2 3 4 5; do
    xdotool mousemove 1590 990
    xdotool mousemove --window "$output" $((x + 555 - 8 - 9 - nudge)) $((y + 15))
    wait_until 3 main_has "$log" wl_pointer && break
done
xdotool click 1
wait_exit "$program_pid" 20
check "closing the window ends the program with status 0 (was $exit_status)" test "$exit_status" = 0
finish
