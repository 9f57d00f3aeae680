#!/usr/bin/env bash
# Checks of the installed program and of its Debian package, one per CTest test:
#   check-install.sh install-tree BUILD_DIR FILE_LIST
#   check-install.sh deb-contents BUILD_DIR FILE_LIST
#   check-install.sh deb-control BUILD_DIR
#   check-install.sh deb-lintian BUILD_DIR
#   check-install.sh deb-install BUILD_DIR FILE_LIST
#   check-install.sh screenshot PROGRAM OUTPUT_PNG LAYOUT
# FILE_LIST holds the installed files, one a line, relative to the installation prefix; the
# package is the one cpack wrote into BUILD_DIR.
set -euo pipefail
# Without these, a signal (a timeout's, a Ctrl+C) would end the script without its EXIT trap,
# and leave behind what the trap ends or removes.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

here=$(cd "$(dirname "$0")" && pwd)
packaging=$here/../../packaging
skipped=77
# The program's names, from the build (cmake/QuorvelNames.cmake).
app_id=${QUORVEL_APP_ID:?}
caption=${QUORVEL_CAPTION:?}
executable=${QUORVEL_EXECUTABLE:?}
package=${QUORVEL_PACKAGE:?}
title=${QUORVEL_TITLE:?}
version=${QUORVEL_VERSION:?}

source "$here/checks.sh"

# expect_files WHAT ACTUAL WANTED: two lists of paths, one a line, hold the same paths.
expect_files() {
    local difference
    difference=$(diff <(LC_ALL=C sort <<<"$2") <(LC_ALL=C sort <<<"$3")) ||
        fail "$1 differ from the expected files ('<' only installed, '>' only expected):"$'\n'"$difference"
}

# The package under the name Debian gives it: name, version and architecture.
deb_in() {
    need dpkg
    local deb
    deb=$1/${package}_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || fail "cpack wrote no $deb"
    realpath "$deb"
}

# The desktop entry and the metainfo as desktops and software centres read them once installed,
# with the checks of the files in the source tree.
check_installed_metadata() {
    local prefix=$1
    bash "$here/check-packaging.sh" desktop-entry \
        "$prefix/share/applications/$app_id.desktop" "$prefix/share/metainfo/$app_id.metainfo.xml"
    bash "$here/check-packaging.sh" metainfo "$prefix/share/metainfo/$app_id.metainfo.xml"
}

check_install_tree() {
    local build=$1 list=$2
    need appstreamcli
    need readelf
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    local prefix=$work/usr
    timeout 120 cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
        fail "cmake --install failed: $(cat "$work/install.log")"
    expect_files "the installed files" "$(cd "$prefix" && find . ! -type d | sed 's|^\./||')" "$(cat "$list")"
    [ -x "$prefix/bin/$executable" ] || fail "the installed program is not executable"
    # A path into the build tree would make the installed program load the build's libraries,
    # or none once the build is gone.
    if readelf -d "$prefix/bin/$executable" | grep -E 'R(UN)?PATH'; then
        fail "the installed program keeps a library search path"
    fi

    check_installed_metadata "$prefix"
    # Over the whole tree, which also finds the desktop entry the metainfo launches.
    local report status=0
    report=$(timeout 60 appstreamcli validate-tree --no-net "$work" 2>&1) || status=$?
    echo "$report"
    [ "$status" -eq 0 ] || fail "appstreamcli rejects the installed tree (exit status $status)"
    if grep -q '^ *[EWI]: ' <<<"$report"; then fail "appstreamcli has remarks on the installed tree"; fi
}

check_deb_contents() {
    local deb list=$2
    deb=$(deb_in "$1")
    need dpkg-deb
    local listing
    listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb cannot read $deb"
    # Columns: mode, owner/group, size, date, time, path.
    expect_files "the package's files" "$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing")" "$(sed 's|^|./usr/|' "$list")"
    local mode owner path
    while read -r mode owner _ _ _ path; do
        expect "the owner of $path" "$owner" root/root
        case $path in
        */) expect "the mode of $path" "$mode" drwxr-xr-x ;;
        ./usr/bin/*) expect "the mode of $path" "$mode" -rwxr-xr-x ;;
        *) expect "the mode of $path" "$mode" -rw-r--r-- ;;
        esac
    done <<<"$listing"
}

check_deb_control() {
    local deb
    deb=$(deb_in "$1")
    need dpkg-deb
    field() { dpkg-deb -f "$deb" "$1"; }
    expect Package "$(field Package)" "$package"
    expect Version "$(field Version)" "$version"
    expect Architecture "$(field Architecture)" "$(dpkg --print-architecture)"
    expect Maintainer "$(field Maintainer)" "The Quorvel IDE developers <maintainers@quorvel.invalid>"
    expect Section "$(field Section)" utils
    # Qt's texts in other languages, GTK's own dialog and a native Wayland window: each is
    # recommended, none required.
    expect Recommends "$(field Recommends)" "qt6-translations-l10n, qt6-gtk-platformtheme, qt6-wayland"
    [ -n "$(field Description)" ] || fail "the package has no description"

    # dpkg-shlibdeps writes the libraries' packages; Qt's platform plugins are no library the
    # program links, yet it shows no window without them.
    local depends
    depends=$(field Depends)
    echo "Depends: $depends"
    local package
    for package in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins; do
        grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends names no $package: $depends"
    done
    if grep -q -- '-dev\b' <<<"$depends"; then fail "Depends names a development package: $depends"; fi
}

# Debian's own checks of the package: no error and no warning. Its remarks of lower levels are
# shown, not judged: new versions of lintian add such tags for matters of taste.
check_deb_lintian() {
    local deb
    deb=$(deb_in "$1")
    need lintian
    local report status=0
    # As root lintian warns that it would rather not run so, on its error output.
    report=$(timeout 240 lintian --pedantic --info --display-experimental --no-tag-display-limit "$deb" 2>/dev/null) || status=$?
    echo "lintian $(lintian --print-version) on $(basename "$deb"):"
    echo "${report:-(nothing to say)}"
    if grep -q '^[EW]: ' <<<"$report"; then fail "lintian has errors or warnings on the package"; fi
    # lintian ends with status 2 on a failure of its own, and 1 when it found an error.
    [ "$status" -eq 0 ] || fail "lintian failed (exit status $status)"
}

installed() {
    dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^.i'
}

# Leaves the machine's packages as the test found them: the program's package goes again, and
# so does whatever apt-get brought in for it. Nothing else: other packages may come and go on
# this machine while the test runs.
restore_packages() {
    x_session_stop
    local package remaining=()
    for package in "${packages_added[@]}"; do
        if installed "$package"; then remaining+=("$package"); fi
    done
    [ ${#remaining[@]} -eq 0 ] && return
    timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 "${remaining[@]}" \
        >"$work/purge.log" 2>&1 && return
    # Whoever else was at work on the machine's packages may have removed them first.
    for package in "${remaining[@]}"; do
        if installed "$package"; then fail "apt-get purge ${remaining[*]} failed: $(cat "$work/purge.log")"; return; fi
    done
}

check_deb_install() {
    local build=$1 list=$2
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIPPED: installing the package needs root, and this runs as $(id -un)"
        exit $skipped
    fi
    if installed "$package"; then
        echo "SKIPPED: $package is already installed here, and the test would remove it;" \
            "apt-get remove $package to run it"
        exit $skipped
    fi
    need apt-get
    x_timeout=60
    source "$here/../../tools/x-session.sh"
    local deb
    deb=$(deb_in "$build")
    work=$(mktemp -d)

    # Another apt-get or dpkg may be at work on the machine; this one waits for its lock.
    local apt=(timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=120 --no-install-recommends)
    local plan
    plan=$("${apt[@]}" --simulate install "$deb" 2>&1) || fail "apt-get cannot install $deb: $plan"
    mapfile -t packages_added < <(awk '/^Inst / { print $2 }' <<<"$plan")
    echo "apt-get installs: ${packages_added[*]}"
    printf '%s\n' "${packages_added[@]}" | grep -qx "$package" || fail "apt-get would not install $package: $plan"
    trap 'restore_packages; rm -rf "$work"' EXIT
    "${apt[@]}" install "$deb" >"$work/install.log" 2>&1 || fail "apt-get install failed: $(cat "$work/install.log")"

    expect_files "the package's installed files" \
        "$(dpkg-query -L "$package" | while read -r path; do [ -d "$path" ] || echo "$path"; done)" \
        "$(sed 's|^|/usr/|' "$list")"
    check_installed_metadata /usr

    x_session_start
    # Started by its name, as the desktop entry's Exec does.
    x_session_run env PATH=/usr/bin:/bin "$executable"
    local window
    window=$(x_wait_for_window "$caption")
    expect "the running program" "$(readlink "/proc/$x_program_pid/exe")" /usr/bin/$executable
    expect "the installed program's window class" "$(xprop -id "$window" WM_CLASS)" \
        "WM_CLASS(STRING) = \"$executable\", \"$title\""
    x_close_window "$window"
    x_wait_for_exit
    [ "$x_exit_status" -eq 0 ] || fail "the installed program exited with status $x_exit_status: $(cat "$x_dir/program.log")"

    trap 'rm -rf "$work"' EXIT
    restore_packages
    local package
    for package in "${packages_added[@]}"; do
        if installed "$package"; then fail "$package is still installed after the test"; fi
    done
    [ ! -e /usr/bin/$executable ] || fail "/usr/bin/$executable is left after removing the package"
}

check_screenshot() {
    local program=$1 output=$2 layout=$3
    need file
    rm -f "$output"
    local size
    size=$(timeout 120 bash "$packaging/make-screenshot.sh" "$program" "$output")
    [ -f "$output" ] || fail "make-screenshot.sh wrote no $output"
    local description
    description=$(file -b "$output")
    expect "the screenshot's type and size" "$(cut -d, -f1,2 <<<"$description")" "PNG image data, ${size/x/ x }"
    # The window's outer size is the one its layout gives.
    local width height
    width=$(sed -n 's/^  Width = //p' "$layout")
    height=$(sed -n 's/^  Height = //p' "$layout")
    expect "the window's size, frame included" "$size" "${width}x${height}"
}

check=$1
shift
case $check in
install-tree) check_install_tree "$@" ;;
deb-contents) check_deb_contents "$@" ;;
deb-control) check_deb_control "$@" ;;
deb-lintian) check_deb_lintian "$@" ;;
deb-install) check_deb_install "$@" ;;
screenshot) check_screenshot "$@" ;;
*) fail "unknown check $check" ;;
esac
