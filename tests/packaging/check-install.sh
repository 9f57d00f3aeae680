#!/usr/bin/env bash
# Checks of the installed program and of its Debian package, one per CTest test:
#   check-install.sh install-tree BUILD_DIR FILE_LIST
#   check-install.sh deb-contents BUILD_DIR FILE_LIST
#   check-install.sh deb-control BUILD_DIR
# FILE_LIST holds the installed files, one a line, relative to the installation prefix; the
# package is the one cpack wrote into BUILD_DIR.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
app_id=io.github.quorvel.QuorvelIDE

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    command -v "$1" >/dev/null || fail "$1 is missing; tools/setup-debian.sh installs it (tools/deps/packaging.txt)"
}

expect() {
    local what=$1 actual=$2 wanted=$3
    [ "$actual" = "$wanted" ] || fail "$what is \"$actual\", not \"$wanted\""
}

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
    deb=$1/quorvel-ide_1.0_$(dpkg --print-architecture).deb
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
    [ -x "$prefix/bin/Quorvel_IDE_1_0" ] || fail "the installed program is not executable"
    # A path into the build tree would make the installed program load the build's libraries,
    # or none once the build is gone.
    if readelf -d "$prefix/bin/Quorvel_IDE_1_0" | grep -E 'R(UN)?PATH'; then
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
    expect Package "$(field Package)" quorvel-ide
    expect Version "$(field Version)" 1.0
    expect Architecture "$(field Architecture)" "$(dpkg --print-architecture)"
    expect Maintainer "$(field Maintainer)" "The Quorvel IDE developers <maintainers@quorvel.invalid>"
    expect Section "$(field Section)" utils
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

check=$1
shift
case $check in
install-tree) check_install_tree "$@" ;;
deb-contents) check_deb_contents "$@" ;;
deb-control) check_deb_control "$@" ;;
*) fail "unknown check $check" ;;
esac
