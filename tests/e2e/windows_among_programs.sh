#!/usr/bin/env bash
# The Windows program under Wine with other programs' windows on the same desktop, as a user has
# it: a Win32 program of the tests' own and a plain X client. Driven by keys only, the keyboard
# must come back to the program after every dialog and box and every restore from the taskbar
# entry, and every typed name must be made, or refused in a box, as typed.
# Usage: windows_among_programs.sh PROGRAM ANOTHER_PROGRAM WINE_TEST_ENV KEY SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
program=$1
another_program=$2
wine_prefix "$3" "$4"
shots=$5
mkdir -p "$shots"

wine_setup

start_display with-wm
# Keys for the letters of the names below, on keycodes the server leaves free, in place before
# Wine reads the keyboard map: typed through keycodes remapped on the fly, as xdotool does for a
# letter the map lacks, they would reach Wine before it has seen the new map, and be lost. Wine
# gives only a few such extra keys a key code of its own, so the names share their letters.
unused_keycodes=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
letters=(03A9 00E4 00F6 00FC 65E5 672C 8A9E)
[ ${#unused_keycodes[@]} -ge ${#letters[@]} ] || { echo "not enough free keycodes" >&2; exit 1; }
for i in "${!letters[@]}"; do
    xmodmap -e "keycode ${unused_keycodes[$i]} = U${letters[$i]}"
done
start_beside_other_programs "$another_program"

no_dialog() { [ -z "$(windows_named "Save As")" ]; }
saved_or_refused() { [ -f "$files/$1" ] || box_up; }

# Keys go to whichever window has the keyboard: none of ours is activated by the test.
type_name() { type_into_dialog --focused "$1" || true; }
# And the keyboard is back with the main window, as a user sees it come back before working on.
escape_closes_the_dialog() {
    press Escape
    wait_until 20 no_dialog && main_has_keyboard
}
return_closes_the_box() {
    wait_until 20 has_keyboard "$(boxes | head -n 1)" || { echo "the box has not got the keyboard: $(keyboard_with)" >&2; return 1; }
    press Return
    wait_until 20 no_box || { echo "the keyboard was with: $(keyboard_with)" >&2; return 1; }
}

# A user starts the program and clicks into its window once.
key "$main" Escape

check "Alt+S opens the dialog" alt_s_opens_the_dialog
check "Escape (Cancel) closes it" escape_closes_the_dialog
check "after Cancel, Alt+S opens the dialog again" alt_s_opens_the_dialog
type_name "$(windows_path "$files/saved.txt")"
check "a typed name is saved" wait_until 20 empty_file "$files/saved.txt"
check "after Save, Alt+S opens the dialog again" alt_s_opens_the_dialog
type_name "$(windows_path "$files/no such folder/file.txt")"
check "a missing folder brings up the box" wait_until 20 box_up
check "the box has the keyboard: Return closes it" return_closes_the_box
check "after the box, Alt+S opens the dialog again" alt_s_opens_the_dialog
check "Escape closes it" escape_closes_the_dialog

# Typed full paths around the old 260-character buffer, and beyond: each makes the file or
# brings up the box, and the program goes on.
folder="$(windows_path "$files")\\"
for length in 259 260 300 1000; do
    name=$(head -c $((length - ${#folder})) /dev/zero | tr '\0' n)
    check "a $length-character path: the dialog opens" alt_s_opens_the_dialog
    type_name "$folder$name"
    wait_until 20 saved_or_refused "$name" || true
    if [ -f "$files/$name" ]; then
        pass "a $length-character path makes the file"
    elif box_up; then
        [ "$length" != 1000 ] || screenshot "$(frame_of "$(boxes | head -n 1)")" "$shots/wine-long-name-box.png"
        check "a $length-character path is refused in the box; Return closes it" return_closes_the_box
    else
        fail "a $length-character path made neither a file nor a box"
    fi
    check "after the $length-character path, the program is running" x_running "$program_pid"
    check "and the dialog is closed" no_dialog
    [ ! -f "$files/$name" ] || rm "$files/$name"
done

# Names outside any 8-bit code page, made exactly as typed (the program's ANSI code page is UTF-8).
for name in "Ωmega.txt" "äöü.txt" "日本語.txt"; do
    check "the dialog opens for $name" alt_s_opens_the_dialog
    type_name "$(windows_path "$files/$name")"
    check "$name is made exactly as typed" wait_until 20 empty_file "$files/$name"
    check "with no box" no_box
done
echo "files made: $(ls "$files" | tr '\n' ' ')"

# Minimised, then restored as a taskbar entry restores it: the window manager is asked to
# activate the application window. Every other time, the user works in another program between.
restored=0
for cycle in $(seq 20); do
    if [ $((cycle % 2)) = 0 ]; then
        xdotool windowactivate "$(windows_named "$other" | head -n 1)" >/dev/null 2>&1 || true
        wait_until 20 has_keyboard "$(windows_named "$other" | head -n 1)" ||
            fail "cycle $cycle: the other program did not get the keyboard; it was with: $(keyboard_with)"
    fi
    xdotool windowminimize "$main"
    wait_until 20 iconic "$app" && wait_until 20 bash -c "! xwininfo -id $main | grep -q IsViewable" ||
        fail "cycle $cycle: the program did not minimise"
    xdotool windowactivate "$app" >/dev/null 2>&1 || true
    wait_until 20 viewable "$main" || fail "cycle $cycle: the main window did not come back"
    if alt_s_opens_the_dialog && escape_closes_the_dialog; then
        restored=$((restored + 1))
    else
        fail "cycle $cycle: after the restore, Alt+S did not reach the program"
        no_dialog || escape_closes_the_dialog || true
    fi
done
check "after 20 restores from the taskbar entry, Alt+S opened the dialog every time ($restored)" test "$restored" = 20

screenshot root "$shots/wine-among-programs.png"
press alt+F4
wait_exit "$program_pid" 30
check "Alt+F4 ends the program with exit status 0 (was $exit_status)" test "$exit_status" = 0
finish
