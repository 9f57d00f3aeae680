#!/usr/bin/env bash
# Runs the Windows test executables under Wine, as an ordinary user with a Wine prefix of its
# own: Wine refuses a prefix that its user does not own, and run as root it ignores the
# read-only attribute. Run as root, it uses (and makes, if missing) the user quorvel-wine;
# otherwise the calling user.
#
# Usage: wine-test-env.sh setup    KEY [--no-display] makes a fresh prefix for one test run
#        wine-test-env.sh run      KEY [OPTION...] EXE [ARG...]
#                                                     runs EXE in it, with its exit status
#        wine-test-env.sh files    KEY                prints a folder of the Wine user's own, for
#                                                     the files a test lets a program make
#        wine-test-env.sh host     KEY PROGRAM [ARG...]  execs a host PROGRAM (wine, wineserver, or
#                                                     one that execs them) in it, on the caller's
#                                                     DISPLAY; PROGRAM keeps this script's pid
#        wine-test-env.sh teardown KEY                stops that prefix's wineserver, removes it
# --no-display: the prefix's programs make their windows with Wine's null driver, which needs
# no X server; without it, a window needs a display (see --display) or cannot be made.
# Options of run: --display=DISPLAY lets EXE use that X display (by default it has none);
# --also=PATH puts a copy of the file or folder PATH beside EXE, where EXE finds it by its bare
# name, whether or not the Wine user may enter the folders above PATH; --show=max or --show=min
# starts EXE through Wine's start.exe with /max or /min (which Wine's start.exe turns into
# SW_SHOWMAXIMIZED and SW_SHOWMINIMIZED); --env=NAME=VALUE sets a variable of EXE's environment
# (LANG, say, for a user of another language).
# KEY names the run (CTest passes the build folder), so that runs of different builds never meet.
set -euo pipefail

usage() {
    sed -n '/^# Usage/,/^# KEY/p' "$0" >&2
    exit 2
}
[ $# -ge 2 ] || usage
command=$1
key=$2
shift 2

if [ "$(id -u)" -eq 0 ]; then
    wine_user=quorvel-wine
    if ! id -u "$wine_user" >/dev/null 2>&1; then
        # Another run may be making it at the same moment.
        useradd --system --user-group --create-home --home-dir "/var/lib/$wine_user" \
            --shell /usr/sbin/nologin "$wine_user" || id -u "$wine_user" >/dev/null
    fi
    home=$(getent passwd "$wine_user" | cut -d: -f6)
    runs=$home/runs
    # setpriv execs in place, so a timeout's signal reaches Wine itself; the uid change drops
    # every capability.
    as_wine_user=(setpriv --reuid="$wine_user" --regid="$wine_user" --init-groups)
else
    wine_user=$(id -un)
    home=$HOME
    runs=${XDG_CACHE_HOME:-$HOME/.cache}/quorvel-wine
    as_wine_user=()
fi
run_dir=$runs/$(printf '%s' "$key" | sha1sum | cut -c1-16)
prefix=$run_dir/prefix

# A folder of the Wine user's own, made by whoever runs this.
own_dir() {
    if [ ${#as_wine_user[@]} -gt 0 ]; then
        install -d -o "$wine_user" -g "$wine_user" -m 0700 "$@"
    else
        install -d -m 0700 "$@"
    fi
}

# Nothing from the caller's environment leaks in: no display unless asked for, no other prefix,
# no debug channels. Mono and Gecko, which a new prefix offers to download, are switched off, and
# so are the menu entries Wine would write into the user's desktop.
display=()
wine_env_vars=(HOME="$home" USER="$wine_user" LOGNAME="$wine_user" PATH=/usr/bin:/bin LANG=C.UTF-8
    WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
wine_env() {
    "${as_wine_user[@]}" env -i "${wine_env_vars[@]}" "${display[@]}" "$@"
}

# The processes of this prefix: the Wine user's, started with its WINEPREFIX.
prefix_pids() {
    local pid
    for pid in $(pgrep -u "$wine_user" || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            echo "$pid"
        fi
    done
}

# wineserver -k may return while the prefix's processes are still ending; the prefix is removed
# only once they are gone, and any that linger are ended by their id.
stop_wineserver() {
    [ -d "$prefix" ] || return 0
    wine_env wineserver -k 2>/dev/null || true
    local _
    for _ in $(seq 50); do
        [ -n "$(prefix_pids)" ] || return 0
        sleep 0.2
    done
    local lingering
    mapfile -t lingering < <(prefix_pids)
    [ ${#lingering[@]} -eq 0 ] || kill -KILL "${lingering[@]}" 2>/dev/null || true
}

case $command in
setup)
    case "$*" in "" | --no-display) ;; *) usage ;; esac
    stop_wineserver
    rm -rf "$run_dir"
    own_dir "$runs" "$run_dir"
    (
        cd "$run_dir"
        wine_env wineboot -i
        if [ "${1:-}" = --no-display ]; then
            wine_env wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        fi
        wine_env wineserver -w
    )
    echo "Wine prefix ready: $prefix"
    ;;
run)
    [ -d "$prefix" ] || { echo "no Wine prefix for $key: run '$0 setup $key' first" >&2; exit 1; }
    launch=(wine)
    also=()
    while [ $# -gt 0 ]; do
        case $1 in
        --display=*) display=("DISPLAY=${1#--display=}") ;;
        --also=*) also+=("${1#--also=}") ;;
        --env=*=*) wine_env_vars+=("${1#--env=}") ;;
        # start.exe waits for the program with /wait and then exits with its exit code.
        --show=max) launch=(wine start /wait /max /unix) ;;
        --show=min) launch=(wine start /wait /min /unix) ;;
        --*) usage ;;
        *) break ;;
        esac
        shift
    done
    [ $# -ge 1 ] || usage
    exe=$1
    shift
    # A copy of the Wine user's own: the build folder need not be readable to that user.
    stage=$(mktemp -d "$run_dir/exe.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    install -m 0755 "$exe" "$stage/"
    [ ${#also[@]} -eq 0 ] || cp -R "${also[@]}" "$stage/"
    [ ${#as_wine_user[@]} -eq 0 ] || chown -R "$wine_user:$wine_user" "$stage"
    cd "$stage"
    status=0
    wine_env "${launch[@]}" "$stage/$(basename "$exe")" "$@" || status=$?
    exit $status
    ;;
files)
    [ -d "$run_dir" ] || { echo "no Wine prefix for $key: run '$0 setup $key' first" >&2; exit 1; }
    own_dir "$run_dir/files"
    echo "$run_dir/files"
    ;;
host)
    # For a caller that must hold the Windows program's own pid and time its exec (the
    # benchmarks), so this script's work stays before the exec. The caller's display is the
    # only thing let in; PROGRAM and what it reads must be open to the Wine user.
    [ $# -ge 1 ] || usage
    [ -d "$prefix" ] || { echo "no Wine prefix for $key: run '$0 setup $key' first" >&2; exit 1; }
    cd "$run_dir"
    exec "${as_wine_user[@]}" env -i "${wine_env_vars[@]}" ${DISPLAY:+"DISPLAY=$DISPLAY"} "$@"
    ;;
teardown)
    stop_wineserver
    rm -rf "$run_dir"
    ;;
*)
    usage
    ;;
esac
