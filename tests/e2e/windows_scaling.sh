#!/usr/bin/env bash
# The Windows program under Wine at the DPIs users choose (LogPixels 96, 120, 144 and 192), on a
# real X server with a window manager: the main window's outer frame is the layout's scaled by
# the DPI over 96, halves rounded away from zero; the save dialog is centred across the screen,
# its top a third of the way down the height it leaves free; the error box is centred on the
# screen, where the system puts a box; and in the program's own process, the frame and the font
# are those of that DPI, and follow the window onto a monitor of another.
# Each DPI twice: as Wine has it by default, where openbox draws the frame and the X window is the
# frame less the borders and caption of Wine's, and with Wine drawing the Windows frame itself
# (its X11 driver's Decorated set to N), where the X window is the whole frame the program asked
# for, and the dialog's and the box's are theirs.
# Usage: windows_scaling.sh PROGRAM FORM_TESTS WINE_TEST_ENV KEY SCREENSHOT_DIR
# (FORM_TESTS: platform_win32_form_tests.exe, the main window in-process.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
program=$1
form_tests=$2
wine_prefix "$3" "$4"
shots=$5
mkdir -p "$shots"
# Room for the window at 192 dpi, at (832, 464) and 1110x954.
e2e_screen=2560x1600x24

wine_setup

# wine_reg KEY VALUE TYPE DATA: sets a value of the prefix's registry, and waits until Wine has
# written it and ended, so that the next program reads it as it starts.
wine_reg() {
    DISPLAY= "$wine_test_env" host "$wine_key" wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null
    DISPLAY= "$wine_test_env" host "$wine_key" wineserver -w
}

# end_case: whatever of the case's is left (a program that would not close) ends with its display.
end_case() {
    DISPLAY= "$wine_test_env" host "$wine_key" wineserver -k 2>/dev/null || true
    x_session_stop
}

# LogPixels, then the main window's outer frame there: X Y WIDTH HEIGHT.
cases=(
    "96 416 232 555 477"
    "120 520 290 694 596"
    "144 624 348 833 716"
    "192 832 464 1110 954"
)

# start_case DPI: the program at that DPI on a display of its own, with openbox; sets main, the
# main window, or counts a failure and leaves it empty.
start_case() {
    wine_reg 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
    start_display with-wm
    start_wine "$program"
    main=
    wait_until 60 window_named "$caption" || { fail "$1 dpi: no main window"; return; }
    main=$(windows_named "$caption" | head -n 1)
}

close_program() {
    key "$main" alt+F4
    wait_exit "$program_pid" 30
    check "$1 dpi: Alt+F4 ends the program with status 0 (was $exit_status)" test "$exit_status" = 0
}

for case in "${cases[@]}"; do
    read -r dpi left top width height <<<"$case"
    start_case "$dpi"
    if [ -n "$main" ]; then
        read -r x y w h < <(geometry "$main")
        border=$((x - left))
        echo "$dpi dpi, openbox's frame: the X window $x,$y ${w}x$h"
        check "$dpi dpi, openbox's frame: the X window is the frame less one border on three sides and a caption above" \
            test "$border" -gt 0 -a $((left + width - x - w)) = "$border" -a $((top + height - y - h)) = "$border" \
            -a $((y - top)) -gt "$border"
        close_program "$dpi"
    fi
    end_case
done

wine_reg 'HKCU\Software\Wine\X11 Driver' Decorated REG_SZ N
for case in "${cases[@]}"; do
    read -r dpi frame <<<"$case"
    start_case "$dpi"
    [ -n "$main" ] || { end_case; continue; }
    read -r _ _ screen_w screen_h < <(geometry "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
    read -r x y w h < <(geometry "$(frame_of "$main")")
    echo "$dpi dpi: main window's frame $x,$y ${w}x$h"
    check "$dpi dpi: the main window's frame is at, and measures, $frame" test "$x $y $w $h" = "$frame"
    screenshot "$(frame_of "$main")" "$shots/wine-main-window-$dpi-dpi.png"

    key "$main" alt+s
    if wait_until 20 window_named "Save As"; then
        dialog=$(windows_named "Save As" | head -n 1)
        read -r x y w h < <(geometry "$(frame_of "$dialog")")
        echo "$dpi dpi: dialog's frame $x,$y ${w}x$h"
        check "$dpi dpi: the dialog is centred across the screen" test "$x" = $(((screen_w - w) / 2))
        check "$dpi dpi: its top is a third of the way down the height it leaves free" test "$y" = $(((screen_h - h) / 3))
        type_into_dialog "$(windows_path "$files/no such folder/file.txt")"
        if wait_until 20 box_up; then
            read -r x y w h < <(geometry "$(frame_of "$(boxes | head -n 1)")")
            echo "$dpi dpi: error box's frame $x,$y ${w}x$h"
            check "$dpi dpi: the error box is centred on the screen" \
                test "$x $y" = "$(((screen_w - w) / 2)) $(((screen_h - h) / 2))"
            key "$(boxes | head -n 1)" Return
            check "$dpi dpi: Return closes the box" wait_until 20 no_box
        else
            fail "$dpi dpi: no error box"
        fi
    else
        fail "$dpi dpi: Alt+S opened no dialog"
    fi
    close_program "$dpi"

    status=0
    "$wine_test_env" run "$wine_key" --display="$DISPLAY" "$form_tests" \
        --gtest_filter='FormWindow.IsBuiltFromItsLayout:FormWindow.FollowsItsWindowOntoAMonitorOfAnotherDpi' \
        >"$e2e_work/form-tests.out" 2>&1 || status=$?
    grep -E '^\[  FAILED  \]|Failure|Expected|Which is|at [0-9]+ dpi' "$e2e_work/form-tests.out" | sort -u || true
    check "$dpi dpi: in-process, the frame and the font are those of the DPI, and follow it to another" test "$status" = 0
    end_case
done
finish
