#!/usr/bin/env bash
# The Windows installer and the portable zip, under Wine on a private X display, each check in a
# Wine prefix of its own that the Wine user (an ordinary one) owns:
#   check-packages.sh installer all-users|current-user BUILD_DIR WINE_TEST_ENV KEY SHOTS
#   check-packages.sh zip BUILD_DIR WINE_TEST_ENV KEY SHOTS
# The packages are the ones cpack wrote into BUILD_DIR; what they must hold is what the build's
# install rules install, file for file and byte for byte.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/../../e2e/wine.sh"

check_kind=$1
shift
if [ "$check_kind" = installer ]; then
    mode=$1
    shift
fi
build=$1
wine_prefix "$2" "$3"
shots=$4
mkdir -p "$shots"

# caption and title come from lib.sh; the other names from the build (cmake/QuorvelNames.cmake).
product=${QUORVEL_PRODUCT_NAME:?is given by CTest}
program=$executable.exe
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorvelIDE'
package=$build/$QUORVEL_PACKAGE-$QUORVEL_VERSION-win32

# Stops at once: what follows would only repeat the failure.
abort() {
    echo "FAIL: $*" >&2
    exit 1
}

for file in "$package.exe" "$package.zip"; do
    [ -f "$file" ] || abort "cpack wrote no $file"
done

# What the install rules install: the files every package must hold.
expected=$e2e_work/expected
timeout 120 cmake --install "$build" --prefix "$expected" >"$e2e_work/install.log" ||
    abort "cmake --install failed: $(cat "$e2e_work/install.log")"
expected_files=$(cd "$expected" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
echo "the install rules install:"$'\n'"$expected_files"
grep -qx "$program" <<<"$expected_files" || abort "the install rules do not install $program at the top"

# same_tree WHAT FOLDER [EXTRA...]: the folder holds the installed files, byte for byte, and the
# EXTRA files besides, and nothing else.
same_tree() {
    local what=$1 folder=$2
    shift 2
    local actual wanted difference
    actual=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "$expected_files" "$@" | LC_ALL=C sort)
    if ! difference=$(diff <(echo "$actual") <(echo "$wanted")); then
        echo "$what: the files differ ('<' only there, '>' only expected):"$'\n'"$difference" >&2
        return 1
    fi
    local file
    while read -r file; do
        cmp -s "$expected/$file" "$folder/$file" || { echo "$what: $file differs from the installed one" >&2; return 1; }
    done <<<"$expected_files"
}

start_display with-wm
wine_setup
prefix=$(sed -n 's/^Wine prefix ready: //p' <<<"$wine_setup_log")
[ -d "$prefix/drive_c" ] || abort "no Wine prefix at \"$prefix\""
wine_user=$(stat -c %U "$prefix")

# host PROGRAM [ARG...]: a Wine program in the test's prefix, on the test's display.
host() { "$wine_test_env" host "$wine_key" "$@"; }
# Waits until every process of the prefix has ended and the registry is written to its files.
wine_idle() { timeout 120 "$wine_test_env" host "$wine_key" wineserver -w; }

# reg_value ROOT NAME: a value of the program's uninstall entry, as "reg query" shows it.
reg_value() {
    host wine reg query "$1\\$uninstall_key" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
has_entry() { host wine reg query "$1\\$uninstall_key" >/dev/null 2>&1; }
no_entry() { ! has_entry "$1"; }

# The files Windows is to delete at its next start (in Wine, at wineboot -r), one a line.
pending_deletions() {
    sed -n 's/^"PendingFileRenameOperations"=str(7):"\(.*\)"$/\1/p' "$prefix/system.reg" |
        sed 's/\\0/\n/g' | sed '/^$/d'
}

# Only the uninstaller's temporary copy is left to delete.
only_temp_copy_pending() {
    local pending
    pending=$(pending_deletions)
    echo "to delete at the next start:"$'\n'"$pending"
    [ -n "$pending" ] && ! grep -vF '\\Temp\\~nsu' <<<"$pending"
}

no_temporary_copy() { [ -z "$(find "$prefix/drive_c" -path '*/Temp/~nsu*')" ]; }
nothing_pending() { [ -z "$(pending_deletions)" ]; }

# The state of the prefix in which an installation and its removal must leave nothing new: every
# file and folder of drive C:, and every registry key, outside the temporary files. (Wine itself
# drops a volatile key or two on the way.)
prefix_state() {
    wine_idle
    {
        (cd "$prefix" && find drive_c -path "*/Temp/*" -prune -o -print)
        sed -n 's/^\(\[[^]]*\]\).*/\1/p' "$prefix"/system.reg "$prefix"/user.reg
    } | LC_ALL=C sort
}

# A shell link (.lnk) to TARGET, with TARGET's icon: the link's flags say it has an icon
# location, and it holds the program's path as its target (in the code page) and as that icon
# location (in UTF-16).
link_is_to() {
    local link=$1 target=$2
    local flags
    flags=$(od -An -tu4 -j20 -N4 "$link" | tr -d ' ')
    [ $((flags & 0x40)) -ne 0 ] || { echo "the link has no icon location (flags $flags)" >&2; return 1; }
    strings -a "$link" | grep -qxF "$target" || { echo "the link's target is not $target" >&2; return 1; }
    strings -a -el "$link" | grep -qF "$target" || { echo "the link's icon is not $target's" >&2; return 1; }
}

# check_program_runs WHAT WINDOWS_PATH: the program just started (program_pid) shows its windows
# with their names, the one running is the one at WINDOWS_PATH, and closing its window ends it
# with exit status 0. The screenshot of the window is SHOTS/WHAT.png.
check_program_runs() {
    local what=$1 windows_path=$2
    check "$what: the main window \"$caption\" comes up" wait_until 60 window_named "$caption"
    local main
    main=$(windows_named "$caption" | head -n 1)
    if [ -z "$main" ]; then
        echo "the windows on the display:" >&2
        xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
        # Ends the program, wherever it is, so that the checks after this one can run.
        host wineserver -k || true
        return 0
    fi
    check "$what: and the application window titled $title" window_named "$title"
    local pid running=
    for pid in $(pgrep -u "$wine_user" || true); do
        if tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1 | grep -qixF "$windows_path"; then running=$pid; fi
    done
    check "$what: the program running is $windows_path" test -n "$running"
    screenshot "$(frame_of "$main")" "$shots/$what.png"
    key "$main" alt+F4
    wait_exit "$program_pid" 30
    check "$what: Alt+F4 ends it with exit status 0 (was $exit_status)" test "$exit_status" = 0
}

check_installer() {
    local option root folder menu
    case $mode in
    all-users)
        option=/AllUsers root=HKLM
        folder="$prefix/drive_c/Program Files/$product"
        menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
        ;;
    current-user)
        option=/CurrentUser root=HKCU
        folder="$prefix/drive_c/users/$wine_user/AppData/Local/Programs/$product"
        menu="$prefix/drive_c/users/$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        ;;
    *) abort "unknown mode $mode" ;;
    esac
    local other=HKCU
    [ $root = HKLM ] || other=HKLM
    local link=$menu/$product.lnk
    local before
    before=$(prefix_state)

    local status=0
    # On the display: the prefix's desktop, which the installer starts, is the one the program's
    # windows go to later.
    "$wine_test_env" run "$wine_key" --display="$DISPLAY" "$package.exe" /S "$option" >"$e2e_work/setup.out" 2>&1 || status=$?
    check "the silent installation ($option) ends with exit status 0 (was $status)" test "$status" = 0
    check "it installs the program's files into $folder, and the uninstaller" \
        same_tree "the installed folder" "$folder" Uninstall.exe
    local windows_folder
    windows_folder=$(host winepath -w "$folder" | tr -d '\r')
    local windows_program="$windows_folder\\$program"
    check "the Start menu shortcut $link is there" test -f "$link"
    check "it starts $windows_program, and has its icon" link_is_to "$link" "$windows_program"

    check "the uninstall entry is under $root" has_entry $root
    check "and only there, not under $other" no_entry $other
    local name value
    while IFS='|' read -r name value; do
        check "the entry's $name is $value" test "$(reg_value $root "$name")" = "$value"
    done <<EOF
DisplayName|$product
DisplayVersion|$QUORVEL_VERSION
Publisher|The Quorvel IDE developers
DisplayIcon|"$windows_program",0
InstallLocation|$windows_folder
UninstallString|"$windows_folder\\Uninstall.exe"
QuietUninstallString|"$windows_folder\\Uninstall.exe" /S
EOF
    local size folder_size
    size=$(($(reg_value $root EstimatedSize)))
    folder_size=$(($(du -sb "$folder" | cut -f1) / 1024))
    echo "the entry's EstimatedSize: $size KiB; the folder: $folder_size KiB"
    check "the entry's size is the folder's, within 4 KiB a file" test $((size - folder_size)) -ge -12 -a $((size - folder_size)) -le 12

    # Started as the Start menu starts it: through its shortcut.
    host wine start /wait /unix "$link" >>"$e2e_work/program.out" 2>&1 &
    program_pid=$!
    started_pids+=("$program_pid")
    check_program_runs "installed-$mode" "$windows_program"

    # Started with no option: the uninstaller finds the install mode in the entry.
    status=0
    host wine "$windows_folder\\Uninstall.exe" /S >"$e2e_work/uninstall.out" 2>&1 || status=$?
    check "the silent uninstallation ends with exit status 0 (was $status)" test "$status" = 0
    wine_idle
    check "it removes the program's folder" test ! -e "$folder"
    check "and the shortcut" test ! -e "$link"
    check "and the uninstall entry" no_entry $root

    # The uninstaller ran from a copy of itself in the temporary files, which Windows deletes at
    # its next start.
    check "the uninstaller leaves its temporary copy for deletion at the next start, and nothing else" \
        only_temp_copy_pending
    host wineboot -r >/dev/null 2>&1
    local added
    added=$(LC_ALL=C comm -13 <(echo "$before") <(prefix_state))
    [ -z "$added" ] || echo "new in the prefix:"$'\n'"$added" >&2
    check "after Windows' next start the prefix holds no file, folder or registry key it did not hold before" test -z "$added"
    check "and no temporary file of the uninstaller is left" no_temporary_copy
    check "and nothing is left to delete" nothing_pending
}

check_zip() {
    local before
    before=$(prefix_state)
    unzip -q "$package.zip" -d "$files" || abort "unzip cannot read $package.zip"
    chown -R "$wine_user:" "$files"
    local top
    top=$(cd "$files" && ls)
    check "the zip holds one folder, $(basename "$package") (holds: $top)" test "$top" = "$(basename "$package")"
    check "the folder holds the program's files, byte for byte" same_tree "the zip" "$files/$top"
    local windows_program
    windows_program=$(host winepath -w "$files/$top/$program" | tr -d '\r')
    host wine "$windows_program" >>"$e2e_work/program.out" 2>&1 &
    program_pid=$!
    started_pids+=("$program_pid")
    check_program_runs "portable" "$windows_program"
    local added
    added=$(LC_ALL=C comm -13 <(echo "$before") <(prefix_state))
    [ -z "$added" ] || echo "new in the prefix:"$'\n'"$added" >&2
    check "run from its folder, the program writes no file and no registry key" test -z "$added"
}

case $check_kind in
installer) check_installer ;;
zip) check_zip ;;
*) abort "unknown check $check_kind" ;;
esac
finish
