#!/usr/bin/env bash
# The Windows program under Wine for a German user: the German menu command and its access key,
# the system's German save dialog and the German message with its full stop; French chosen for
# this program alone in the registry, installed at a long path in other scripts; and a module
# whose layout cannot be read, which stops the start as a damaged built-in layout does. Wine runs as its own ordinary user, in a prefix made
# for this run. The boxes' texts are read with window_texts.exe inside the same prefix.
# Usage: windows_translated.sh PROGRAM WINDOW_TEXTS DAMAGED_MODULE WINE_TEST_ENV KEY SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
program=$1
window_texts=$2
damaged_module=$3
wine_prefix "$4" "$5"
shots=$6
mkdir -p "$shots"
name=$(basename "$program" .exe)
modules=$(dirname "$program")

wine_setup

# A German locale for Wine to take the user's language from, where the Wine user can read it.
mkdir -p "$files/locale"
localedef -i de_DE -f UTF-8 "$files/locale/de_DE.UTF-8" 2>"$e2e_work/localedef.log" ||
    { cat "$e2e_work/localedef.log" >&2; echo "could not make the German locale" >&2; exit 1; }
chmod -R a+rX "$files/locale"
german=(--env=LANG=de_DE.UTF-8 --env=LOCPATH="$files/locale")

# texts_of TITLE: the texts in the windows of that title, a line each.
texts_of() { "$wine_test_env" run "$wine_key" --display="$DISPLAY" "$window_texts" "$1" 2>/dev/null | tr -d '\r'; }
says() { texts_of "$1" | grep -qxF "$2"; }

# press_to_open KEYS DIALOG_TITLE: types the keys into whichever window has the keyboard, and
# waits for the dialog: after a box, the keyboard must be back with the main window by itself.
press_to_open() {
    xdotool key --clearmodifiers "$1"
    wait_until 30 window_named "$2"
}
no_window_named() { [ -z "$(windows_named "$1")" ]; }

start_display with-wm

# A German user.
start_wine "${german[@]}" --also="$modules/$name.de" --also="$modules/$name.fr" "$program"
check "German: the main window comes up under the product's name" wait_until 60 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
[ -n "$main" ] || { finish; exit 1; }
screenshot "$(frame_of "$main")" "$shots/wine-de-main-window.png"
# Wine's own German for the dialog's title.
dialog_title="Speichern als"
key "$main" alt+s
check "German: Alt+S opens the system's save dialog, in German" wait_until 30 window_named "$dialog_title"
dialog=$(windows_named "$dialog_title" | head -n 1)
[ -z "$dialog" ] || screenshot "$(frame_of "$dialog")" "$shots/wine-de-save-dialog.png"
type_into_dialog "$(windows_path "$files/kein Ordner/datei.txt")" "$dialog_title"
check "German: a missing folder shows an error box under the title" wait_until 30 box_up
check "German: the box says Ungültiger Dateiname, with a full stop" wait_until 10 says "$title" "Ungültiger Dateiname."
box=$(boxes | head -n 1)
if [ -n "$box" ]; then
    screenshot "$(frame_of "$box")" "$shots/wine-de-error-box.png"
    key "$box" Return
fi
check "German: OK closes the box" wait_until 20 no_box
check "German: the window has the keyboard again after the box: Alt+S opens the dialog" press_to_open alt+s "$dialog_title"
key "$(windows_named "$dialog_title" | head -n 1)" Escape
wait_until 20 no_window_named "$dialog_title" || true
key "$main" alt+F4
wait_exit "$program_pid" 30
check "German: Alt+F4 gives status 0 (was $exit_status)" test "$exit_status" = 0

# French for this program alone, chosen in the registry by a user whose language is English, for
# the program installed at a path of more than 300 characters in Greek, Japanese and Chinese: its
# title, the module beside it and the registry value named by its path are all found from there.
chosen=$files
for part in Ω日本語のフォルダ Ωμέγα-Ordner-für-Programme 程序文件夹 Quorvel-IDE-Ωμέγα; do
    chosen=$chosen/$(printf "$part%.0s" 1 2 3 4 5)
done
install -d -m 0755 "$chosen"
check "the install path is longer than 300 characters" \
    test "$(windows_path "$chosen/$name.exe" | LC_ALL=C.UTF-8 wc -m)" -gt 300
cp "$program" "$modules/$name.fr" "$modules/$name.de" "$chosen/"
chmod -R a+rX "$chosen"
"$wine_test_env" host "$wine_key" wine reg add 'HKCU\Software\Quorvel\Locales' \
    /v "$(windows_path "$chosen/$name.exe")" /d fr /f >/dev/null 2>&1
"$wine_test_env" host "$wine_key" wine "$(windows_path "$chosen/$name.exe")" >>"$e2e_work/program.out" 2>&1 &
program_pid=$!
started_pids+=("$program_pid")
check "chosen French: the main window comes up" wait_until 60 window_named "$caption"
main=$(windows_named "$caption" | head -n 1)
key "$main" alt+e
# The system's dialog stays in the system's language.
check "chosen French: Alt+E (Enregistrer) opens the save dialog" wait_until 30 window_named "Save As"
type_into_dialog "$(windows_path "$files/pas de dossier/fichier.txt")"
check "chosen French: the box says Nom de fichier non valide, with a full stop" wait_until 30 says "$title" "Nom de fichier non valide."
box=$(boxes | head -n 1)
[ -z "$box" ] || key "$box" Return
wait_until 20 no_box || true
key "$main" alt+F4
wait_exit "$program_pid" 30
check "chosen French: status 0 (was $exit_status)" test "$exit_status" = 0

# A German module whose layout cannot be read.
cp "$damaged_module" "$e2e_work/$name.de"
start_wine "${german[@]}" --also="$e2e_work/$name.de" "$program"
check "damaged module: the Application Error box comes up" wait_until 60 window_named "Application Error"
failure=$(texts_of "Application Error")
echo "the box says: $failure"
check "and it names the module's file" \
    bash -c "grep -qE 'Error reading TFORM1 in Z:.*\\\\$name\\.de, line 14: unknown value Sometimes for OldCreateOrder\\.' <<<'$failure'"
failure_box=$(windows_named "Application Error" | head -n 1)
if [ -n "$failure_box" ]; then
    screenshot "$(frame_of "$failure_box")" "$shots/wine-de-startup-failure.png"
    key "$failure_box" Return
fi
wait_exit "$program_pid" 30
check "and the program exits with status 1 (was $exit_status)" test "$exit_status" = 1
finish
