#!/usr/bin/env bash
# Measures the program from outside and sets it against the least programs that show the same
# thing: a least Qt Widgets program, a bare Xlib window and, for the save dialog, zenity. Each runs
# on its own private Xvfb display under openbox, in interleaved rounds, so that a machine that
# drifts during the run tilts every program alike; the two Qt programs run again on a GNOME-like
# session where Qt's GTK theme is installed, and perf shows where the program's start-up goes.
# Then it times the Save command's file step and counts its system calls, makes a thousand Saves
# in one process to see whether anything grows, and starts the Windows build under Wine against
# the least Win32 program.
#
# Usage: bench/run.sh [--rounds N] [--program PATH] [--preset NAME] [--timeout SECONDS]
#                     [--settle SECONDS] [--saves N] [--no-file-step] [--no-growth] [--no-wine]
#                     [--only-wine]
#   --rounds N        rounds of every program (default 30; 3 is enough to prove the harness)
#   --program PATH    the program under test (default: the build's Quorvel_IDE_1_0, normally
#                     build/PRESET/app/Quorvel_IDE_1_0; while there is none, the least Qt
#                     program stands in for it, marked with a *)
#   --timeout S       the longest any one wait may take (default 20)
#   --settle S        how long a window stays idle before its memory is read (default 1)
#   --keep DIR        copy the raw figures, one "ROUND VALUE" file per program and measure, to DIR
#   --nice N          the scheduling priority of everything measured (default -10, where allowed)
#   --saves N         Saves in the growth series (default 1000; 200 when there are fewer than 5 rounds)
#   --no-file-step, --no-growth, --no-wine   leave that part out; the Windows part is also left
#                     out, with a note, where Wine or mingw-w64 is missing
#   --only-wine       the Windows part alone, for a quicker look at the Windows build
#
# A goal the program misses is shown as MISSED in the table; the exit status is non-zero only
# when the harness itself fails (a floor that does not show up, a display that does not start).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=30
program=
preset=default
timeout=20
settle=1
priority=-10
keep=
file_step=1
growth=1
saves=
wine_part=1
linux_part=1
while [ $# -gt 0 ]; do
    case $1 in
        --rounds) rounds=$2; shift 2 ;;
        --program) program=$2; shift 2 ;;
        --preset) preset=$2; shift 2 ;;
        --timeout) timeout=$2; shift 2 ;;
        --settle) settle=$2; shift 2 ;;
        --nice) priority=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        --saves) saves=$2; shift 2 ;;
        --no-file-step) file_step=0; shift ;;
        --no-growth) growth=0; shift ;;
        --no-wine) wine_part=0; shift ;;
        --only-wine) linux_part=0 file_step=0 growth=0; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "bench: unknown option $1" >&2; exit 64 ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "bench: --rounds wants a positive whole number" >&2; exit 64; }
[[ $timeout =~ ^[1-9][0-9]*$ ]] || { echo "bench: --timeout wants a positive whole number of seconds" >&2; exit 64; }
if [ -z "$saves" ]; then
    saves=1000
    [ "$rounds" -ge 5 ] || saves=200
fi
[[ $saves =~ ^[1-9][0-9]+$ ]] || { echo "bench: --saves wants a whole number of at least 10" >&2; exit 64; }

die() {
    echo "bench: $*" >&2
    exit 1
}

tools/setup-debian.sh
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target bench_programs >/dev/null
bin=$PWD/build/$preset/bench
report=$PWD/bench/report.py
# The program's names, as the build has them (cmake/QuorvelNames.cmake).
source "build/$preset/names.sh"

stand_in=0
if [ -z "$program" ]; then
    program=$PWD/build/$preset/app/$QUORVEL_EXECUTABLE
    [ -s "$bin/program_path.txt" ] && program=$(head -n1 "$bin/program_path.txt")
    if [ ! -x "$program" ]; then
        program=$bin/least_qt
        stand_in=1
    fi
fi
[ -x "$program" ] || die "no program at $program"
program=$(realpath "$program")

# On a shared machine the display, the window manager, the watcher and the programs would
# otherwise queue behind every busy process there; one raised priority for all of them keeps most
# of that queueing out of the figures. Whoever may not raise it runs at the priority it has.
renice -n "$priority" -p $$ >/dev/null 2>&1 || true

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-bench-XXXXXX")
results=$work/results
mkdir -p "$results" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

# The private display and the helpers every script shares: x_running, wait_until.
source tools/x-session.sh

# Every process this script starts, by pid; each is ended and reaped before its pid is forgotten,
# so a recycled pid is never signalled.
started=()

stop() {
    local pid=$1 waited=0
    if x_running "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        while x_running "$pid" && [ $waited -lt 100 ]; do
            sleep 0.05
            waited=$((waited + 1))
        done
        x_running "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null || true
    local kept=()
    for other in "${started[@]}"; do [ "$other" = "$pid" ] || kept+=("$other"); done
    started=("${kept[@]}")
}

# The Wine prefix of the Windows part, once made; removed with its processes at the end.
wine_key=

cleanup() {
    local status=$?
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do stop "${started[i]}"; done
    x_session_stop
    [ -z "$wine_key" ] || tools/wine-test-env.sh teardown "$wine_key" >/dev/null 2>&1 || true
    if [ $status -eq 0 ]; then rm -rf "$work"; else echo "bench: logs kept in $work" >&2; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of its own, as the tests make theirs; the window manager comes below, in the clean
# environment every measured program has.
x_session_start --no-window-manager --screen 1280x1024x24
display=$DISPLAY

# The same clean environment for every program: no session bus (a missing one fails at once,
# while an unset one may be autolaunched), no accessibility bus, a private home.
clean_env=(env -i "PATH=$PATH" "DISPLAY=$display" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/runtime"
    "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus" "NO_AT_BRIDGE=1" "LANG=C.UTF-8")

"${clean_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=("$!")
wm_ready() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 wm_ready || die "openbox did not take the display (see $work/openbox.log)"

# The CPU time a process has had so far, all its threads together, in milliseconds: the work of a
# start-up, which a busy machine stretches far less than the wall time.
cpu_ms() {
    local total=0 task run
    for task in /proc/"$1"/task/*/schedstat; do
        # A thread may end between the listing and the reading.
        read -r run _ 2>/dev/null <"$task" && total=$((total + run))
    done
    [ "$total" -eq 0 ] || printf '%d.%03d' $((total / 1000000)) $((total / 1000 % 1000))
}

# What trial reads of xwait's report, and writes down for the program NAME of the trial's round.
# Each line of a results file is "ROUND VALUE", so that programs can be paired by round.
record() { if [ -n "$2" ]; then echo "$round $2" >>"$results/$name.$1"; fi; }
value() { sed -n "s/^$1=//p" "$work/xwait.out"; }
keys_to_dialog_frame() {
    awk -v k="$(value keys_ms)" -v d="$(value dialog_frame_ms)" 'BEGIN {if (k != "" && d != "") printf "%.3f", d - k}'
}

# trial NAME KIND -- COMMAND...: one launch, measured. KIND "startup" waits for the main window's
# first frame, then lets it idle and reads its memory. KIND "dialog" presses Alt+S once the main
# window is drawn and waits for the save dialog; for zenity the dialog is its first window.
# KIND "late_dialog" presses Alt+S 300 ms after the first frame, as soon as a person could.
# COMMAND starts through "${launcher[@]}" STAMP, which writes the exec's stamp to the file STAMP
# (bin/stampexec, under Wine run as the Wine user); KIND "wine_startup" is "startup" without the
# memory, which the launcher's process does not show.
# Appends to results/NAME.METRIC, or to results/NAME.KIND.failed when something never came.
trial() {
    local name=$1 kind=$2
    shift 3
    local match=(--title "$QUORVEL_CAPTION") extra=()
    [ "$name" = zenity ] && match=(--class zenity)
    case $kind in
        dialog) [ "$name" = zenity ] || extra=(--save-dialog) ;;
        late_dialog) extra=(--save-dialog --key-delay 300) ;;
    esac
    rm -f "$work/ready" "$stamp"

    timeout -k 2 $((timeout + 5)) "$bin/xwait" "${match[@]}" "${extra[@]}" --timeout "$timeout" \
        --since-file "$stamp" --ready-file "$work/ready" >"$work/xwait.out" 2>"$work/xwait.err" &
    local watcher=$!
    started+=("$watcher")
    if ! wait_until 10 test -e "$work/ready"; then
        stop "$watcher"
        die "xwait did not start: $(cat "$work/xwait.err")"
    fi

    "${launcher[@]}" "$stamp" "$@" >>"$work/$name.log" 2>&1 &
    local pid=$!
    started+=("$pid")
    local status=0
    wait "$watcher" || status=$?
    stop "$watcher"

    if [ $status -ne 0 ]; then
        echo "round $round: $(cat "$work/xwait.err")" >>"$results/$name.$kind.failed"
        stop "$pid"
        return
    fi
    local cpu rss=
    cpu=$(cpu_ms "$pid")
    if [ "$kind" != wine_startup ]; then
        sleep "$settle"
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    fi
    case $kind in
        startup | wine_startup)
            record startup "$(value frame_ms)"
            record startup_cpu "$cpu"
            record mapped "$(value mapped_ms)"
            record frame_area "$(value frame_area)"
            record idle_rss "$rss"
            ;;
        late_dialog) record late_keys_to_dialog "$(keys_to_dialog_frame)" ;;
        dialog)
            if [ "$name" = zenity ]; then
                record dialog "$(value mapped_ms)"
                record dialog_frame "$(value frame_ms)"
            else
                record dialog "$(value dialog_mapped_ms)"
                record dialog_frame "$(value dialog_frame_ms)"
                record keys_to_dialog "$(keys_to_dialog_frame)"
            fi
            record dialog_cpu "$cpu"
            record dialog_rss "$rss"
            ;;
    esac
    stop "$pid"
}

# How a Linux trial starts its program: in the clean environment, and on the GNOME-like session's
# trials with that desktop named.
stamp=$work/stamp
launcher=("${clean_env[@]}" "$bin/stampexec")

# The trials of one program, by name.
measure() {
    case $1 in
        program_gnome | least_qt_gnome)
            # A GNOME-like session, where Qt takes GTK's theme and loads GTK itself.
            launcher=("${clean_env[@]}" XDG_CURRENT_DESKTOP=GNOME "$bin/stampexec")
            local exe=$program
            [ "$1" = program_gnome ] || exe=$bin/least_qt
            trial "$1" startup -- "$exe"
            trial "$1" dialog -- "$exe"
            trial "$1" late_dialog -- "$exe"
            launcher=("${clean_env[@]}" "$bin/stampexec")
            ;;
        program | least_qt)
            local exe=$program
            [ "$1" = program ] || exe=$bin/least_qt
            trial "$1" startup -- "$exe"
            trial "$1" dialog -- "$exe"
            trial "$1" late_dialog -- "$exe"
            ;;
        bare_xlib) trial bare_xlib startup -- "$bin/bare_xlib" ;;
        zenity) trial zenity dialog -- zenity --file-selection --save ;;
    esac
}

machine="machine: $(nproc) CPUs, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1), Linux $(uname -r)"
if [ $linux_part -eq 1 ]; then
    programs=(program least_qt bare_xlib zenity)
    gnome_session=0
    if ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1; then
        gnome_session=1
        programs+=(program_gnome least_qt_gnome)
    fi
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)

    # One launch of each first, unmeasured: the first start of a program after a build or boot reads
    # its libraries from disk, and fontconfig and GTK fill their caches in the new home.
    round=warm-up
    for name in "${programs[@]}"; do measure "$name"; done
    rm -f "$results"/*

    # Each round runs the programs in the reverse order of the one before, so a steady drift falls on
    # every program alike.
    for ((round = 1; round <= rounds; round++)); do
        order=("${programs[@]}")
        if ((round % 2 == 0)); then
            order=()
            for ((i = ${#programs[@]} - 1; i >= 0; i--)); do order+=("${programs[i]}"); done
        fi
        for name in "${order[@]}"; do measure "$name"; done
        printf 'round %d of %d\n' "$round" "$rounds" >&2
    done


    label=program
    [ $stand_in -eq 1 ] && label="program*"

    echo
    echo "Quorvel IDE benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "$machine"
    echo "program: $program"
    [ $stand_in -eq 1 ] && echo "         (* the program is not built yet: the least Qt program stands in for it)"
    echo "rounds: $rounds, medians; display: Xvfb $display 1280x1024x24 with openbox"
    echo "priority: nice $(nice)"
    echo "load average: $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
    echo
    python3 "$report" linux "$results" "$label" || die "the figures could not be read"

    # Where the program's start-up goes, so that a missed goal shows what grew.
    echo
    echo "where the program's start-up goes: perf's CPU samples up to the first frame, on the main thread and on all, by library"
    profile_runs=5
    [ "$rounds" -ge 5 ] || profile_runs=3
    "${clean_env[@]}" bench/profile/profile.sh "$bin" "$profile_runs" "$program" || echo "profile: failed"
else
    echo "Quorvel IDE benchmarks, the Windows part only, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "$machine"
    echo "rounds: $rounds, medians; priority: nice $(nice); load average: $(cut -d' ' -f1-3 /proc/loadavg) at the start"
fi

harness_failed=0
for failures in "$results"/*.failed; do
    [ -e "$failures" ] || continue
    what=$(basename "$failures" .failed)
    echo "failed trials of ${what/./ }: $(wc -l <"$failures") of $rounds"
    sed 's/^/    /' "$failures"
    # A floor that does not come up is the harness's fault; the program's own failures are
    # misses, already shown above.
    case ${what%%.*} in program | program_gnome) [ $stand_in -eq 0 ] || harness_failed=1 ;; *) harness_failed=1 ;; esac
done

if [ $file_step -eq 1 ]; then
    echo
    echo "file step, on $(df --output=fstype "$work" | tail -n1) in $work"
    reps=9 min_time=0.5
    if [ "$rounds" -lt 5 ]; then reps=3 min_time=0.05; fi
    # Repetitions of all six interleaved at random, for the same reason as the rounds above.
    TMPDIR=$work timeout 900 "$bin/file_step_bench" --benchmark_repetitions=$reps \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_min_time=$min_time --benchmark_format=csv \
        >"$work/file_step.csv" 2>"$work/file_step.err" || die "the file step benchmark failed: $(cat "$work/file_step.err")"
    TMPDIR=$work "$(dirname "$0")/file_step/count_syscalls.sh" "$bin/file_step_once" "$work/syscalls.txt" \
        || die "counting the file step's system calls failed"

    python3 "$report" file-step "$work/file_step.csv" "$work/syscalls.txt" || die "the file step's figures could not be read"
fi

if [ $growth -eq 1 ]; then
    echo
    if [ ! -x "$bin/save_growth" ]; then
        echo "growth: skipped (the build has no program yet)"
    else
        echo "growth: $saves Saves in a row in one process, Qt's offscreen platform, new and existing files alternating"
        # The two series take turns, one Save each, through two pipes: a machine that gets busier
        # during the series slows both alike. Each pipe is held open here for reading and writing,
        # so that neither program waits for the other to open it.
        mkfifo "$work/turn.program" "$work/turn.floor"
        exec 7<>"$work/turn.program" 8<>"$work/turn.floor"
        series=()
        for name in save_growth least_qt_saves; do
            turns=7,8
            [ $name = save_growth ] || turns=8,7
            mkdir -p "$work/$name" "$work/$name-home"
            # Qt's file dialog writes its history to the settings of the home it finds, under a
            # lock: each series has a home of its own, so that neither waits for the other's.
            "${clean_env[@]}" HOME="$work/$name-home" QT_QPA_PLATFORM=offscreen timeout 1800 "$bin/$name" --saves "$saves" --dir "$work/$name" \
                --take-turns "$turns" >"$work/$name.out" 2>"$work/$name.err" &
            series+=("$!")
            started+=("$!")
        done
        printf x >&7
        # When one series fails the other would wait for its turn for ever.
        remaining=("${series[@]}")
        while [ ${#remaining[@]} -gt 0 ]; do
            status=0
            finished=
            wait -n -p finished "${remaining[@]}" || status=$?
            if [ $status -ne 0 ]; then
                for pid in "${series[@]}"; do stop "$pid"; done
                for name in save_growth least_qt_saves; do
                    echo "$name: $(grep -v '^This plugin does not support' "$work/$name.err" | tail -n 5)" >&2
                done
                die "a growth series failed"
            fi
            kept=()
            for pid in "${remaining[@]}"; do [ "$pid" = "$finished" ] || kept+=("$pid"); done
            remaining=("${kept[@]}")
        done
        for pid in "${series[@]}"; do stop "$pid"; done
        exec 7>&- 8>&-
        python3 "$report" growth "$work/save_growth.out" "$work/least_qt_saves.out" "$saves" ||
            die "the growth series' figures could not be read"
    fi
fi

if [ $wine_part -eq 1 ]; then
    echo
    windows_build=$PWD/build/windows
    if ! command -v wine >/dev/null || ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
        echo "Windows build under Wine: skipped (no wine or no mingw-w64 here; tools/setup-debian.sh installs both)"
    else
        # The floor is built only where the build says so; an older build folder may not yet.
        if ! grep -qx 'QUORVEL_BUILD_BENCH:BOOL=ON' "$windows_build/CMakeCache.txt" 2>/dev/null; then
            cmake --preset windows >/dev/null || die "configuring the Windows build failed"
        fi
        cmake --build --preset windows --target "$QUORVEL_EXECUTABLE" least_win32 >/dev/null || die "the Windows build failed"
        windows_program=$windows_build/app/$QUORVEL_EXECUTABLE.exe
        windows_floor=$windows_build/bench/least_win32.exe

        # Wine runs as an ordinary user with a prefix of its own, made for this run. That user
        # must reach what it runs and write the stamp, so they are copied to a folder it may use.
        wine_key=$work/wine
        tools/wine-test-env.sh setup "$wine_key" >"$work/wine-setup.log" 2>&1 || die "making the Wine prefix failed (see $work/wine-setup.log)"
        chmod 711 "$work"
        wine_dir=$work/wine
        mkdir -p "$wine_dir"
        chmod 1777 "$wine_dir"
        install -m 0755 "$bin/stampexec" "$windows_program" "$windows_floor" "$wine_dir"/
        # A wineserver that stays between the launches, as it does on a desktop that has run a
        # Windows program before: its start is not the program's.
        tools/wine-test-env.sh host "$wine_key" wineserver -p >>"$work/wine.log" 2>&1 || die "the wineserver did not start (see $work/wine.log)"

        # A launch under Wine is timed from the exec of wine to the main window's first frame; the
        # stamp is written where the Wine user may write.
        stamp=$wine_dir/stamp
        launcher=(tools/wine-test-env.sh host "$wine_key" "$wine_dir/stampexec")
        wine_measure() {
            case $1 in
                win_program) trial win_program wine_startup -- wine "$wine_dir/$(basename "$windows_program")" ;;
                win_floor) trial win_floor wine_startup -- wine "$wine_dir/$(basename "$windows_floor")" ;;
            esac
        }
        # The first launch in a new prefix also starts Wine's desktop and services.
        round=warm-up
        wine_measure win_program
        wine_measure win_floor
        rm -f "$results"/win_*
        for ((round = 1; round <= rounds; round++)); do
            if ((round % 2)); then order=(win_program win_floor); else order=(win_floor win_program); fi
            for name in "${order[@]}"; do wine_measure "$name"; done
            printf 'Windows round %d of %d\n' "$round" "$rounds" >&2
        done

        echo "Windows build under $(wine --version 2>/dev/null || echo Wine), as an ordinary user in a prefix of its own, one unmeasured launch each first"
        echo "program: $windows_program"
        python3 "$report" windows "$results" "$windows_program" "$windows_floor" || die "the Windows figures could not be read"
        for failures in "$results"/win_*.failed; do
            [ -e "$failures" ] || continue
            what=$(basename "$failures" .failed)
            echo "failed trials of ${what/./ }: $(wc -l <"$failures") of $rounds"
            sed 's/^/    /' "$failures"
            [ "${what%%.*}" = win_program ] || harness_failed=1
        done
    fi
fi

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$results"/* "$keep"/ 2>/dev/null || true
    [ -e "$work/file_step.csv" ] && cp "$work/file_step.csv" "$work/syscalls.txt" "$keep"/
fi

[ $harness_failed -eq 0 ] || die "some trials of the floors failed"
