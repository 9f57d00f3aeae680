#!/usr/bin/env bash
# The Windows installer and the portable zip, under Wine on a private X display, each check in a
# Wine prefix of its own that the Wine user (an ordinary one) owns:
#   check-packages.sh installer CASE BUILD_DIR WINE_TEST_ENV KEY SHOTS
#   check-packages.sh interactive BUILD_DIR WINE_TEST_ENV KEY SHOTS
#   check-packages.sh zip BUILD_DIR WINE_TEST_ENV KEY SHOTS
# CASE is a row of installer_cases below. The packages are the ones cpack wrote into BUILD_DIR;
# what they must hold is what the build's install rules install, file for file and byte for byte.
source "$(dirname "$0")/../../e2e/lib.sh"
source "$(dirname "$0")/../../e2e/wine.sh"

# The silent installations: NAME|OPTION|FOLDER|UNINSTALL. OPTION chooses the mode; FOLDER is what
# /D= gives, none for the mode's own folder; UNINSTALL is how the last uninstallation is started:
# "entry" runs the entry's QuietUninstallString as it stands, "plain" runs Uninstall.exe /S, which
# hands over to a copy of itself and ends at once.
installer_cases='
all-users|/AllUsers||plain
current-user|/CurrentUser||plain
all-users-folder|/AllUsers|C:\Apps\Quorvel IDE|entry
current-user-unicode-folder|/CurrentUser|C:\Quorvel Ω IDE|entry
'

check_kind=$1
shift
if [ "$check_kind" = installer ]; then
    installer_case=$(grep "^$1|" <<<"$installer_cases") || { echo "no installer case $1" >&2; exit 2; }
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
setup_title="$product Setup"
uninstall_title="$product Uninstall"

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

# run_line LINE: a Windows command line exactly as given, which Wine's own quoting of arguments
# would change: /D= and _?= take the rest of the line, spaces and all, unquoted.
run_line() { host env "QUORVEL_LINE=$1" wine cmd /c %QUORVEL_LINE%; }

# entry_values ROOT: the values of the program's uninstall entry, NAME|VALUE a line, read from an
# export of the key (reg query shows them in the console's code page, which has no "Ω").
entry_values() {
    local export=$files/entry.reg
    rm -f "$export"
    host wine reg export "$1\\$uninstall_key" "$(windows_path "$export")" /y >/dev/null 2>&1 || return 0
    python3 - "$export" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding='utf-16').read()
for name, value in re.findall(r'^"([^"]+)"=(.*)$', text, re.M):
    if value.startswith('dword:'):
        value = str(int(value[6:], 16))
    else:
        value = re.sub(r'\\(.)', r'\1', value[1:-1])
    print(f'{name}|{value}')
EOF
}
reg_value() { entry_values "$1" | sed -n "s/^$2|//p"; }
has_entry() { host wine reg query "$1\\$uninstall_key" >/dev/null 2>&1; }
no_entry() { ! has_entry "$1"; }

# The files Windows is to delete at its next start (in Wine, at wineboot -r), one a line.
pending_deletions() {
    sed -n 's/^"PendingFileRenameOperations"=str(7):"\(.*\)"$/\1/p' "$prefix/system.reg" |
        sed 's/\\0/\n/g' | sed '/^$/d'
}

# Only the uninstaller's temporary copies are left to delete: the one that NSIS runs in place of
# Uninstall.exe, or the one that removes an Uninstall.exe started with _?=.
only_temp_copy_pending() {
    local pending
    pending=$(pending_deletions)
    echo "to delete at the next start:"$'\n'"$pending"
    [ -n "$pending" ] && ! grep -vF '\\Temp\\' <<<"$pending"
}

no_temporary_copy() { [ -z "$(find "$prefix/drive_c" -path '*/Temp/*' \( -name '~nsu*' -o -name 'ns*.tmp' \))" ]; }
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

# unix_path WINDOWS_PATH: where a Windows path is, with Wine's short names made long.
unix_path() { realpath -m "$(host winepath -u "$1" | tr -d '\r')"; }

# link_is_to LINK WINDOWS_PATH: a shell link (.lnk) to that program, with its icon. Its target, in
# the ANSI code page, is the last path in its LinkInfo, which Wine starts; it may be the short
# name of the same file. The icon location is the program's own path, in UTF-16.
link_is_to() {
    local link=$1 target=$2
    local flags
    flags=$(od -An -tu4 -j20 -N4 "$link" | tr -d ' ')
    [ $((flags & 0x40)) -ne 0 ] || { echo "the link has no icon location (flags $flags)" >&2; return 1; }
    local ansi
    ansi=$(strings -a "$link" | grep -E '^[A-Za-z]:\\' | tail -n 1)
    [ -n "$ansi" ] && [ "$(unix_path "$ansi")" = "$(unix_path "$target")" ] ||
        { echo "the link's target \"$ansi\" is not $target" >&2; return 1; }
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$link" "$target" ||
        { echo "the link's icon is not $target's" >&2; return 1; }
}

# check_program_up WHAT WINDOWS_PATH: the program just started (program_pid) shows its windows
# with their names, and the one running is the file at WINDOWS_PATH; sets main_window. The
# screenshot of the window is SHOTS/WHAT.png.
check_program_up() {
    local what=$1 windows_path=$2
    main_window=
    check "$what: the main window \"$caption\" comes up" wait_until 60 window_named "$caption"
    main_window=$(windows_named "$caption" | head -n 1)
    if [ -z "$main_window" ]; then
        echo "the windows on the display:" >&2
        xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
        return 0
    fi
    check "$what: and the application window titled $title" window_named "$title"
    local pid running= wanted
    wanted=$(unix_path "$windows_path")
    for pid in $(pgrep -u "$wine_user" || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
        local started
        started=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1)
        case $started in *.exe | *.EXE) [ "$(unix_path "$started")" = "$wanted" ] && running=$pid ;; esac
    done
    check "$what: the program running is $windows_path" test -n "$running"
    screenshot "$(frame_of "$main_window")" "$shots/$what.png"
}

# close_program WHAT: Alt+F4 on its main window ends it with exit status 0; without a main
# window, the prefix's processes are ended so that the checks after this one can run.
close_program() {
    if [ -z "$main_window" ]; then
        host wineserver -k || true
        return 0
    fi
    key "$main_window" alt+F4
    wait_exit "$program_pid" 30
    check "$1: Alt+F4 ends it with exit status 0 (was $exit_status)" test "$exit_status" = 0
}

# start_from_menu LINK: the program started as the Start menu starts it, through its shortcut.
start_from_menu() {
    host wine start /wait /unix "$1" >>"$e2e_work/program.out" 2>&1 &
    program_pid=$!
    started_pids+=("$program_pid")
}

# The installer, in a folder the Wine user may read.
staged_installer() {
    cp "$package.exe" "$files/"
    chown "$wine_user:" "$files/$(basename "$package.exe")"
    windows_path "$files/$(basename "$package.exe")"
}

# installed_places MODE [FOLDER]: sets root, other, folder, windows_folder and link for an
# installation in that mode, into FOLDER if given (before prefix_state, which the folder above it
# joins).
installed_places() {
    local menu
    case $1 in
    /AllUsers)
        root=HKLM other=HKCU
        folder="$prefix/drive_c/Program Files/$product"
        menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
        ;;
    /CurrentUser)
        root=HKCU other=HKLM
        folder="$prefix/drive_c/users/$wine_user/AppData/Local/Programs/$product"
        menu="$prefix/drive_c/users/$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        ;;
    *) abort "unknown mode $1" ;;
    esac
    if [ -n "${2:-}" ]; then
        windows_folder=$2
        folder=$(host winepath -u "$2" | tr -d '\r')
        # The folder it goes into is one of the user's own, there before and after.
        [ -d "$(dirname "$folder")" ] || install -d -o "$wine_user" -g "$wine_user" "$(dirname "$folder")"
    else
        windows_folder=$(host winepath -w "$folder" | tr -d '\r')
    fi
    link=$menu/$product.lnk
}

# check_installed WHAT: the program's files, the shortcut and the uninstall entry are where
# installed_places says, and the entry only there.
check_installed() {
    local what=$1
    local windows_program="$windows_folder\\$program"
    check "$what: the program's files are in $folder, and the uninstaller" \
        same_tree "the installed folder" "$folder" Uninstall.exe
    check "$what: the Start menu shortcut $link is there" test -f "$link"
    check "$what: it starts $windows_program, and has its icon" link_is_to "$link" "$windows_program"
    check "$what: the uninstall entry is under $root" has_entry $root
    check "$what: and only there, not under $other" no_entry $other
}

# check_entry: the values of the uninstall entry, which the list of installed programs shows and
# starts.
check_entry() {
    local windows_program="$windows_folder\\$program"
    local name value
    while IFS='|' read -r name value; do
        check "the entry's $name is $value" test "$(reg_value $root "$name")" = "$value"
    done <<EOF
DisplayName|$product
DisplayVersion|$QUORVEL_VERSION
Publisher|The Quorvel IDE developers
DisplayIcon|"$windows_program",0
InstallLocation|$windows_folder
UninstallString|"$windows_folder\\Uninstall.exe" _?=$windows_folder
QuietUninstallString|"$windows_folder\\Uninstall.exe" /S _?=$windows_folder
EOF
    local size folder_size
    size=$(reg_value $root EstimatedSize)
    folder_size=$(($(du -sb "$folder" | cut -f1) / 1024))
    echo "the entry's EstimatedSize: $size KiB; the folder: $folder_size KiB"
    check "the entry's size is the folder's, within 4 KiB a file" test $((size - folder_size)) -ge -12 -a $((size - folder_size)) -le 12
}

# check_removed WHAT: nothing of the installation is left but what Windows deletes at its next
# start, and after that start the prefix is as it was before (BEFORE, prefix_state's).
check_removed() {
    local what=$1
    wine_idle
    check "$what: it removes the program's folder" test ! -e "$folder"
    check "$what: and the shortcut" test ! -e "$link"
    check "$what: and the uninstall entry" no_entry $root
    check "$what: it leaves its temporary copy for deletion at the next start, and nothing else" \
        only_temp_copy_pending
    host wineboot -r >/dev/null 2>&1
    local added
    added=$(LC_ALL=C comm -13 <(echo "$before") <(prefix_state))
    [ -n "$added" ] && echo "new in the prefix:"$'\n'"$added" >&2
    check "$what: after Windows' next start the prefix holds no file, folder or registry key it did not hold before" test -z "$added"
    check "$what: and no temporary file of the uninstaller is left" no_temporary_copy
    check "$what: and nothing is left to delete" nothing_pending
}

check_installer() {
    local name option given uninstall
    IFS='|' read -r name option given uninstall <<<"$installer_case"
    installed_places "$option" "$given"
    before=$(prefix_state)
    local installer
    installer=$(staged_installer)

    local status=0
    run_line "$installer /S $option${given:+ /D=$given}" >"$e2e_work/setup.out" 2>&1 || status=$?
    check "the silent installation ($option${given:+ /D=$given}) ends with exit status 0 (was $status)" test "$status" = 0
    check_installed "installed"
    check_entry

    start_from_menu "$link"
    check_program_up "installed-$name" "$windows_folder\\$program"

    # While the program runs, the uninstaller removes nothing, and says so in its exit status.
    local quiet
    quiet=$(reg_value $root QuietUninstallString)
    status=0
    run_line "$quiet" >"$e2e_work/uninstall.out" 2>&1 || status=$?
    check "uninstalled while the program runs, the uninstaller ends with exit status 2 (was $status)" test "$status" = 2
    check_installed "and leaves the installation whole"
    close_program "installed-$name"

    status=0
    case $uninstall in
    entry) run_line "$quiet" >"$e2e_work/uninstall.out" 2>&1 || status=$? ;;
    # Started with no option: the uninstaller finds the install mode in the entry.
    plain) host wine "$windows_folder\\Uninstall.exe" /S >"$e2e_work/uninstall.out" 2>&1 || status=$? ;;
    esac
    check "the silent uninstallation ($uninstall) ends with exit status 0 (was $status)" test "$status" = 0
    check_removed "uninstalled"
}

# titled WINDOW TITLE: the window's title is TITLE, to the last character.
titled() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

# on_finish_page WINDOW: the wizard shows its finish page, the one page that is white where the
# others are the dialog's grey, right of its picture and below the header.
on_finish_page() {
    local colour
    colour=$(import -window "$1" -crop 1x1+450+250 -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n 1)
    [ "$colour" = FFFFFF ]
}

# new_window_named NAME KNOWN: a visible window of that name other than the window KNOWN.
new_window_named() { windows_named "$1" | grep -vx "$2" | head -n 1; }

# box_up: the uninstaller (wizard) shows a box of its own.
box_up() { [ -n "$(new_window_named "$uninstall_title" "$wizard")" ]; }

# uninstall_to_box LINE: the uninstaller started with that command line, past its confirmation
# page, up to the box that asks for the program to be closed; sets uninstall_pid, wizard and box.
uninstall_to_box() {
    run_line "$1" >"$e2e_work/uninstall.out" 2>&1 &
    uninstall_pid=$!
    started_pids+=("$uninstall_pid")
    box=
    wizard=
    wait_until 60 window_named "$uninstall_title" || return 0
    wizard=$(windows_named "$uninstall_title" | head -n 1)
    check "on the confirmation page the window is titled \"$uninstall_title\"" wait_until 10 titled "$wizard" "$uninstall_title"
    key_read "$wizard" Return
    wait_until 30 box_up || true
    box=$(new_window_named "$uninstall_title" "$wizard")
}

# The installer and the uninstaller as a user sees them: the installation for all users, which an
# administrator gets, into the folder /D= gives, page by page with Return; then the uninstaller
# started from the list of installed programs while the program runs, cancelled, and started
# again, with the program closed when it asks.
check_interactive() {
    local given='C:\Apps\Quorvel Ω IDE'
    installed_places /AllUsers "$given"
    before=$(prefix_state)
    local installer
    installer=$(staged_installer)

    run_line "$installer /D=$given" >"$e2e_work/setup.out" 2>&1 &
    local setup_pid=$!
    started_pids+=("$setup_pid")
    check "the installer's window comes up" wait_until 60 window_named "$setup_title"
    local wizard
    wizard=$(windows_named "$setup_title" | head -n 1)
    [ -n "$wizard" ] || abort "no window titled \"$setup_title\"; the windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    local page
    # The pages before the installation: the install mode, then the folder.
    for page in mode folder; do
        check "on the $page page the window is titled \"$setup_title\"" wait_until 10 titled "$wizard" "$setup_title"
        screenshot "$(frame_of "$wizard")" "$shots/setup-$page.png"
        key_read "$wizard" Return
    done
    check "Return on the folder page installs, and the finish page comes up" wait_until 60 on_finish_page "$wizard"
    check "on the finish page the window is titled \"$setup_title\"" titled "$wizard" "$setup_title"
    screenshot "$(frame_of "$wizard")" "$shots/setup-finish.png"
    key "$wizard" Return
    wait_exit "$setup_pid" 30
    check "Finish ends the installer with exit status 0 (was $exit_status)" test "$exit_status" = 0
    check_installed "installed"

    start_from_menu "$link"
    check_program_up "installed-interactive" "$windows_folder\\$program"
    local line
    line=$(reg_value $root UninstallString)

    uninstall_to_box "$line"
    check "the uninstaller comes up from the list of installed programs" test -n "$wizard"
    check "while the program runs, Uninstall brings a box asking to close it" test -n "$box"
    [ -n "$box" ] && screenshot "$box" "$shots/uninstall-running.png"
    [ -n "$box" ] && key "$box" Escape
    wait_exit "$uninstall_pid" 30
    check "Cancel ends the uninstaller with exit status 2 (was $exit_status)" test "$exit_status" = 2
    check_installed "and leaves the installation whole"

    uninstall_to_box "$line"
    check "uninstalled again, the box asks again" test -n "$box"
    close_program "installed-interactive"
    [ -n "$box" ] && key "$box" Return
    check "with the program closed, Retry uninstalls it, and the finish page comes up" wait_until 60 on_finish_page "$wizard"
    check "on the finish page the window is titled \"$uninstall_title\"" titled "$wizard" "$uninstall_title"
    screenshot "$(frame_of "$wizard")" "$shots/uninstall-finish.png"
    key "$wizard" Return
    wait_exit "$uninstall_pid" 30
    check "Finish ends the uninstaller with exit status 0 (was $exit_status)" test "$exit_status" = 0
    check_removed "uninstalled"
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
    check_program_up "portable" "$windows_program"
    close_program "portable"
    local added
    added=$(LC_ALL=C comm -13 <(echo "$before") <(prefix_state))
    [ -z "$added" ] || echo "new in the prefix:"$'\n'"$added" >&2
    check "run from its folder, the program writes no file and no registry key" test -z "$added"
}

case $check_kind in
installer) check_installer ;;
interactive) check_interactive ;;
zip) check_zip ;;
*) abort "unknown check $check_kind" ;;
esac
finish
