#!/usr/bin/env bash
# The desktop's scale: the layout's pixels are 96-dpi pixels, so at scale s the outer frame is
# at (416 s, 232 s) and measures 555 s x 477 s display pixels (halves rounded up), with and
# without a window manager, whether the scale comes from QT_SCALE_FACTOR or from Xft.dpi. The
# save dialog and the error box grow with the scale too.
# Usage: scaling.sh PROGRAM SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
program=$1
shots=$2
mkdir -p "$shots"
# Room for the window at scale 2; -noreset keeps Xft.dpi when the last client leaves.
e2e_screen=2560x1600x24
e2e_noreset=1

# scaled N S: N times S, rounded to the nearest, halves up.
scaled() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%d", n * s + 0.5 }'; }

# close_window NAME: presses Escape or Return in the named window and waits for it to go.
close_window() {
    key "$(windows_named "$1" | head -n 1)" "$2"
    wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$1\$'"
}

declare -A dialog_width box_width
for way in QT_SCALE_FACTOR Xft.dpi; do
    for scale in 1 1.5 2; do
        for manager in with-wm without; do
            start_display
            unset QT_SCALE_FACTOR
            if [ "$way" = Xft.dpi ]; then
                echo "Xft.dpi: $(scaled 96 "$scale")" | xrdb -nocpp -merge
            else
                export QT_SCALE_FACTOR=$scale
            fi
            [ "$manager" = with-wm ] && start_window_manager
            case_name="$way, scale $scale, $([ "$manager" = with-wm ] && echo with || echo without) a window manager"
            start_program "$program"
            if ! wait_until 20 window_named "$caption"; then
                fail "$case_name: no main window"
                continue
            fi
            main=$(windows_named "$caption" | head -n 1)
            read -r x y w h < <(geometry "$(frame_of "$main")")
            expected="$(scaled 416 "$scale") $(scaled 232 "$scale") $(scaled 555 "$scale") $(scaled 477 "$scale")"
            echo "$case_name: outer frame $x,$y ${w}x$h"
            check "$case_name: the outer frame is at, and measures, $expected" test "$x $y $w $h" = "$expected"

            if [ "$manager" = with-wm ]; then
                [ "$scale" = 2 ] && [ "$way" = Xft.dpi ] && screenshot "$(frame_of "$main")" "$shots/main-window-scale-2.png"
                key "$main" alt+s
                wait_until 10 window_named "Save As" || fail "$case_name: no dialog"
                read -r _ _ w _ < <(geometry "$(windows_named "Save As" | head -n 1)")
                dialog_width[$way $scale]=$w
                [ "$scale" = 2 ] && [ "$way" = Xft.dpi ] \
                    && screenshot "$(frame_of "$(windows_named "Save As" | head -n 1)")" "$shots/save-dialog-scale-2.png"
                type_into_dialog "$e2e_work/no such folder/file.txt"
                wait_until 10 window_named "$title" || fail "$case_name: no error box"
                read -r _ _ w _ < <(geometry "$(windows_named "$title" | head -n 1)")
                box_width[$way $scale]=$w
                [ "$scale" = 2 ] && [ "$way" = Xft.dpi ] \
                    && screenshot "$(frame_of "$(windows_named "$title" | head -n 1)")" "$shots/error-box-scale-2.png"
                close_window "$title" Return || fail "$case_name: the box did not close"
            fi
            kill -TERM "$program_pid"
            wait_exit "$program_pid" 20
            [ "$exit_status" = 0 ] || fail "$case_name: the program ended with $exit_status"
            kill "$xvfb_pid" 2>/dev/null || true
            wait "$xvfb_pid" 2>/dev/null || true
        done
    done
done

# grew WHAT WIDTH_AT_1 WIDTH_AT_S S: the width at scale S is S times that at 1, give or take 10%.
grew() { awk -v a="$2" -v b="$3" -v s="$4" 'BEGIN { exit !(b >= 0.9 * s * a && b <= 1.1 * s * a) }'; }
for way in QT_SCALE_FACTOR Xft.dpi; do
    for scale in 1.5 2; do
        check "$way, scale $scale: the dialog grows with the scale (${dialog_width[$way 1]:-?} -> ${dialog_width[$way $scale]:-?})" \
            grew dialog "${dialog_width[$way 1]:-0}" "${dialog_width[$way $scale]:-0}" "$scale"
        check "$way, scale $scale: the error box too (${box_width[$way 1]:-?} -> ${box_width[$way $scale]:-?})" \
            grew box "${box_width[$way 1]:-0}" "${box_width[$way $scale]:-0}" "$scale"
    done
done
finish
