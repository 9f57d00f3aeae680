#!/usr/bin/env bash
# Checks of the Linux desktop files and of the icons, one per CTest test:
#   check-packaging.sh desktop-entry DESKTOP_FILE METAINFO_FILE
#   check-packaging.sh metainfo METAINFO_FILE
#   check-packaging.sh windows-icon ICO_FILE
#   check-packaging.sh icon-pngs ICON_DIR
#   check-packaging.sh icon-drawing MAKE_ICON ICO_FILE PNG_FILE
set -euo pipefail

source "$(dirname "$0")/checks.sh"

desktop_key() {
    sed -n "s/^$2=//p" "$1"
}

# The value of a metainfo element, on one line as the file writes it.
metainfo_element() {
    sed -n "s|.*<$2[^>]*>\([^<]*\)</$2>.*|\1|p" "$1"
}

check_desktop_entry() {
    local desktop=$1 metainfo=$2
    need desktop-file-validate
    # The validator exits 0 on hints and warnings too; a clean file gives no output at all.
    local report
    report=$(timeout 30 desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects $desktop: $report"
    [ -z "$report" ] || fail "desktop-file-validate has remarks on $desktop: $report"

    # The desktop, the software centre and the window manager find each other only through
    # these names, and no validator compares them.
    local id
    id=$(metainfo_element "$metainfo" id)
    expect "the desktop file's name" "$(basename "$desktop")" "$id.desktop"
    expect "the metainfo launchable" "$(metainfo_element "$metainfo" launchable)" "$id.desktop"
    expect "Icon" "$(desktop_key "$desktop" Icon)" "$id"
    expect "Exec" "$(desktop_key "$desktop" Exec)" "$(metainfo_element "$metainfo" binary)"
    expect "Exec" "$(desktop_key "$desktop" Exec)" "${QUORVEL_EXECUTABLE:?}"
    # The window's class is the application title, which comes from the executable's name.
    expect "StartupWMClass" "$(desktop_key "$desktop" StartupWMClass)" "${QUORVEL_TITLE:?}"
}

check_metainfo() {
    local metainfo=$1
    need appstreamcli
    local report status=0
    report=$(timeout 60 appstreamcli validate --no-net "$metainfo" 2>&1) || status=$?
    echo "$report"
    [ "$status" -eq 0 ] || fail "appstreamcli rejects $metainfo (exit status $status)"
    # Pedantic remarks are let through: the capitals of the reverse-DNS id always draw one.
    if grep -q '^[EWI]: ' <<<"$report"; then fail "appstreamcli has remarks on $metainfo"; fi
}

check_windows_icon() {
    python3 "$(dirname "$0")/icon_files.py" windows-icon "$1" || fail "$1 is not the icon it should be"
}

check_icon_pngs() {
    python3 "$(dirname "$0")/icon_files.py" icon-pngs "$1" || fail "the icon PNGs in $1 are not what they should be"
}

check_icon_drawing() {
    local make_icon=$1 ico=$2 png=$3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    timeout 30 "$make_icon" "$work/icon.ico" "$work/icon.png"
    cmp "$work/icon.ico" "$ico" || fail "$ico is not what MakeIcon draws; run tools/icon/render-icons.sh"
    cmp "$work/icon.png" "$png" || fail "$png is not what MakeIcon draws; run tools/icon/render-icons.sh"
}

check=$1
shift
case $check in
desktop-entry) check_desktop_entry "$@" ;;
metainfo) check_metainfo "$@" ;;
windows-icon) check_windows_icon "$@" ;;
icon-pngs) check_icon_pngs "$@" ;;
icon-drawing) check_icon_drawing "$@" ;;
*) fail "unknown check $check" ;;
esac
