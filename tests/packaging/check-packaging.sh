#!/usr/bin/env bash
# Checks of the Linux desktop files and of the icons, one per CTest test:
#   check-packaging.sh desktop-entry DESKTOP_FILE METAINFO_FILE
#   check-packaging.sh metainfo METAINFO_FILE
#   check-packaging.sh windows-icon ICO_FILE
#   check-packaging.sh icon-pngs ICON_DIR
#   check-packaging.sh icon-drawing MAKE_ICON ICO_FILE PNG_FILE
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    command -v "$1" >/dev/null || fail "$1 is missing; tools/setup-debian.sh installs it (tools/deps/packaging.txt)"
}

# The file's bytes as decimal numbers, one array element a byte.
read_bytes() {
    mapfile -t bytes < <(od -An -v -tu1 -w1 "$1" | tr -d ' ')
}
le16() { echo $((bytes[$1] | bytes[$1 + 1] << 8)); }
le32() { echo $(($(le16 "$1") | $(le16 $(($1 + 2))) << 16)); }
be32() { echo $((bytes[$1] << 24 | bytes[$1 + 1] << 16 | bytes[$1 + 2] << 8 | bytes[$1 + 3])); }

expect() {
    local what=$1 actual=$2 wanted=$3
    [ "$actual" = "$wanted" ] || fail "$what is $actual, not $wanted"
}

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
    local ico=$1
    read_bytes "$ico"
    # ICONDIR, one ICONDIRENTRY, BITMAPINFOHEADER, 16 x 16 BGRA pixels, an AND mask of 16 rows
    # of 32 bits.
    expect "the file size" "${#bytes[@]}" $((6 + 16 + 40 + 16 * 16 * 4 + 16 * 4))
    expect "the reserved word" "$(le16 0)" 0
    expect "the resource type" "$(le16 2)" 1
    expect "the number of images" "$(le16 4)" 1
    expect "the entry's width" "${bytes[6]}" 16
    expect "the entry's height" "${bytes[7]}" 16
    expect "the entry's palette size" "${bytes[8]}" 0
    expect "the entry's reserved byte" "${bytes[9]}" 0
    expect "the entry's planes" "$(le16 10)" 1
    expect "the entry's bits per pixel" "$(le16 12)" 32
    expect "the entry's image size" "$(le32 14)" $((40 + 16 * 16 * 4 + 16 * 4))
    expect "the entry's image offset" "$(le32 18)" 22
    local dib=22
    expect "the header size" "$(le32 $dib)" 40
    expect "the bitmap width" "$(le32 $((dib + 4)))" 16
    expect "the bitmap height (colour and mask rows)" "$(le32 $((dib + 8)))" 32
    expect "the bitmap planes" "$(le16 $((dib + 12)))" 1
    expect "the bitmap bits per pixel" "$(le16 $((dib + 14)))" 32
    expect "the bitmap compression" "$(le32 $((dib + 16)))" 0

    local pixels=$((dib + 40)) mask=$((dib + 40 + 16 * 16 * 4))
    local row x alpha masked transparent=0 opaque=0
    for ((row = 0; row < 16; ++row)); do
        for ((x = 0; x < 16; ++x)); do
            alpha=${bytes[pixels + (row * 16 + x) * 4 + 3]}
            masked=$(((bytes[mask + row * 4 + x / 8] >> (7 - x % 8)) & 1))
            [ "$alpha" -eq 0 ] && transparent=$((transparent + 1))
            [ "$alpha" -eq 255 ] && opaque=$((opaque + 1))
            # Where alpha is ignored the mask alone decides, so it must agree with alpha.
            expect "the mask bit of stored row $row, column $x (alpha $alpha)" "$masked" $((alpha == 0 ? 1 : 0))
        done
    done
    [ "$transparent" -gt 0 ] && [ "$opaque" -gt 0 ] || fail "the alpha channel is not used ($transparent transparent, $opaque opaque pixels)"

    # Rows are stored bottom up; a top-down or mirrored image puts the cut corner elsewhere.
    local top=15 bottom=0
    expect "alpha right of the folded corner, top row but one" "${bytes[pixels + ((top - 1) * 16 + 12) * 4 + 3]}" 0
    expect "alpha at the page's left edge, top row but one" "${bytes[pixels + ((top - 1) * 16 + 3) * 4 + 3]}" 255
    expect "alpha at the page's right edge, bottom row but one" "${bytes[pixels + ((bottom + 1) * 16 + 12) * 4 + 3]}" 255
}

check_icon_pngs() {
    local dir=$1 size png
    for size in 16 48 256; do
        png=$dir/${size}x${size}.png
        [ -f "$png" ] || fail "$png is missing"
        read_bytes "$png"
        expect "$png's signature" "${bytes[*]:0:8}" "137 80 78 71 13 10 26 10"
        expect "$png's first chunk" "$(be32 8) ${bytes[*]:12:4}" "13 73 72 68 82"
        expect "$png's width" "$(be32 16)" "$size"
        expect "$png's height" "$(be32 20)" "$size"
        expect "$png's bit depth" "${bytes[24]}" 8
        expect "$png's colour type (6: RGBA)" "${bytes[25]}" 6
    done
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
