#!/usr/bin/env bash
# The built program in the user's language: German and its access key, the German save dialog
# and message, and the English program under LANG=C; a module found in an installed tree; and a
# module whose layout is damaged, which stops the start as a damaged built-in layout does.
# The texts are read through the accessibility tree (AT-SPI) on a session bus of the test's own.
# Usage: translated.sh PROGRAM DAMAGED_MODULE SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
damaged_module=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"

# A German locale of the test's own, as a German user has one installed.
mkdir -p "$e2e_work/locale"
localedef -i de_DE -f UTF-8 "$e2e_work/locale/de_DE.UTF-8" 2>"$e2e_work/localedef.log" ||
    { cat "$e2e_work/localedef.log" >&2; echo "could not make the German locale" >&2; exit 1; }
export LOCPATH=$e2e_work/locale

start_display with-wm
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$e2e_work/bus" >/dev/null 2>&1 &
started_pids+=($!)
wait_until 10 test -s "$e2e_work/bus" || { echo "no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$e2e_work/bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

texts() { /usr/bin/python3 "$here/accessible_texts.py" "$program_pid"; }
# has_text ROLE NAME: the running program shows an object of that role and name.
has_text() { texts | grep -qxF "$1"$'\t'"$2"; }

# start_in LANGUAGE_SETTING PROGRAM: the program under that LANG, every other locale variable unset.
start_in() {
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$1" "$2" >"$e2e_work/program.out" 2>"$e2e_work/program.err" &
    program_pid=$!
    started_pids+=("$program_pid")
}

dialog_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null; }

# German.
start_in de_DE.UTF-8 "$program"
check "German: the main window comes up under its caption, the product's name" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
[ -n "$main" ] || { finish; exit 1; }
check "German: the menu command reads Speichern" wait_until 20 has_text "menu item" "Speichern"
screenshot "$(frame_of "$main")" "$shots/de-main-window.png"

key "$main" alt+s
check "German: Alt+S opens the save dialog, in German" wait_until 10 window_named "Speichern unter"
dialog=$(windows_named "Speichern unter" | head -n 1)
if [ -n "$dialog" ]; then
    screenshot "$(frame_of "$dialog")" "$shots/de-save-dialog.png"
    type_into_dialog "$e2e_work/kein Ordner/datei.txt" "Speichern unter"
fi
check "German: a missing folder shows one box under the title" wait_until 10 window_named "$title"
box=$(windows_named "$title" | head -n 1)
check "German: the box says Ungültiger Dateiname, with a full stop" wait_until 10 has_text "label" "Ungültiger Dateiname."
check "German: its button is OK" has_text "push button" "OK"
if [ -n "$box" ]; then
    screenshot "$(frame_of "$box")" "$shots/de-error-box.png"
    key "$box" Return
fi
check "German: OK closes the box" wait_until 10 dialog_gone "$title"
key "$main" alt+s
check "German: the window works again after the box" wait_until 10 window_named "Speichern unter"
key "$(windows_named 'Speichern unter' | head -n 1)" Escape
wait_until 10 dialog_gone "Speichern unter" || true
close_with_alt_f4 "$main" "German: closing the window gives status 0"

# LANG=C: the built-in texts, Qt's English included, although the modules are there.
start_in C "$program"
check "C: the main window comes up" wait_until 20 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
check "C: the menu command reads Save" wait_until 20 has_text "menu item" "Save"
key "$main" alt+s
check "C: Alt+S opens the save dialog, in English" wait_until 10 window_named "Save As"
dialog=$(windows_named "Save As" | head -n 1)
if [ -n "$dialog" ]; then
    type_into_dialog "$e2e_work/no folder/file.txt"
fi
check "C: the box says Invalid filename, with a full stop" wait_until 10 has_text "label" "Invalid filename."
key "$(windows_named "$title" | head -n 1)" Return
wait_until 10 dialog_gone "$title" || true
close_with_alt_f4 "$main" "C: status 0"

# An installed tree, moved elsewhere: the module is found in the package's folder under ../share/.
tree=$e2e_work/tree
mkdir -p "$tree/bin" "$tree/share/$package"
cp "$program" "$tree/bin/"
name=$(basename "$program")
cp "$(dirname "$program")/$name.fr" "$tree/share/$package/"
start_in fr_FR.UTF-8 "$tree/bin/$name"
check "installed tree: the French module is found in share/" wait_until 20 has_text "menu item" "Enregistrer"
kill "$program_pid"
wait_exit "$program_pid" 20

# Files that are not modules in the modules' places: ignored, and the built-in texts serve.
mkdir -p "$e2e_work/not-modules/$name.de"
cp "$program" "$e2e_work/not-modules/"
: >"$e2e_work/not-modules/$name.de_DE"
start_in de_DE.UTF-8 "$e2e_work/not-modules/$name"
check "an empty file and a folder in the modules' places: the built-in texts serve" \
    wait_until 20 has_text "menu item" "Save"
kill "$program_pid"
wait_exit "$program_pid" 20

# A module whose layout cannot be read: the start fails, naming the module's file.
mkdir -p "$e2e_work/damaged"
cp "$program" "$e2e_work/damaged/"
cp "$damaged_module" "$e2e_work/damaged/$name.de"
start_in de_DE.UTF-8 "$e2e_work/damaged/$name"
check "damaged module: the Application Error box comes up" wait_until 20 window_named "Application Error"
expected="Error reading TFORM1 in $e2e_work/damaged/$name.de, line 14: unknown value Sometimes for OldCreateOrder."
check "and it names the module's file" wait_until 10 bash -c "/usr/bin/python3 '$here/accessible_texts.py' $program_pid | grep -qF '$expected'"
answer_startup_failure "$shots/de-startup-failure.png"
finish
