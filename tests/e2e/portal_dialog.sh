#!/usr/bin/env bash
# With the desktop portal's platform theme in force (as in a sandbox, or when asked for), Save
# still asks no question before an existing file: the portal's chooser always asks one, so the
# program shows Qt's own dialog. A session bus of the test's own runs the portal, with
# dbus-monitor watching for a call to its chooser. Driven by real input on Xvfb with openbox.
# Usage: portal_dialog.sh PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/session_bus.sh"
program=$(realpath "$1")
shots=$2
mkdir -p "$shots"

for needed in /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqxdgdesktopportal.so \
    /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gtk; do
    [ -e "$needed" ] || { echo "SKIP: $needed is not installed"; exit 77; }
done

start_display with-wm
mkdir -p "$e2e_work/home"
target="$e2e_work/kept.txt"
echo "written before" >"$target"
# The GTK portal serves GNOME only.
HOME="$e2e_work/home" XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=xdgdesktopportal \
    start_on_session_bus "$program" dbus-monitor --session "destination=org.freedesktop.portal.Desktop"
check "the main window comes up" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
[ -n "$main" ] || { finish; exit 1; }
join_session_bus
# The helper is the watch on the bus.
monitor_log=$e2e_work/helper.log

check "Qt loaded the portal's platform theme" grep -q 'libqxdgdesktopportal\.so' "/proc/$pid/maps"
check "the portal's file chooser answers on the session bus" \
    wait_until 20 gdbus call --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.FileChooser version

check "the watch on the bus sees calls to the portal" wait_until 10 grep -q 'member=Get' "$monitor_log"

only_main_window() {
    test "$(xdotool search --onlyvisible --name . 2>/dev/null | sort)" = "$main"
}

key "$main" alt+s
check "Alt+S opens a dialog captioned Save As" wait_until 20 window_named "Save As"
dialog=$(windows_named "Save As" | head -n 1)
check "it is a window of the program itself" \
    bash -c "xprop -id $dialog _NET_WM_PID | grep -qx '_NET_WM_PID(CARDINAL) = $pid'"
screenshot "$(frame_of "$dialog")" "$shots/portal-theme-save-dialog.png"
check "Return accepts the name" type_into_dialog "$target"
check "it empties the existing file" wait_until 20 test "$(stat -c %s "$target" 2>/dev/null)" = 0
check "with no question asked" wait_until 10 only_main_window
check "and the portal's chooser was never called" bash -c "! grep -q SaveFile '$monitor_log'"

close_with_alt_f4 "$main" "closing the window ends the program with status 0"
finish
