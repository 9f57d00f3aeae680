#!/usr/bin/env bash
# Regenerates the committed icon files: the 16 px icon, Windows resource and PNG alike, from its
# hand-drawn grid in MakeIcon.cpp, and the larger PNGs from the vector drawing. A developer's
# step after changing either drawing; the build only ever uses the committed files.
# Needs a C++20 compiler and rsvg-convert (tools/deps/packaging.txt).
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${CXX:-c++}" -std=c++20 -O2 -o "$work/MakeIcon" tools/icon/MakeIcon.cpp
"$work/MakeIcon" resources/MAINICON.ico packaging/icons/16x16.png
for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" --output "packaging/icons/${size}x${size}.png" \
        packaging/icons/quorvel-ide.svg
done
