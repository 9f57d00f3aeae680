#!/usr/bin/env bash
# The neutral layers see no backend: no object of rtl/, streaming/, resources/ or forms/ was
# compiled from a backend's header, the toolkit's, the window system's or windows.h, directly or
# through another header. The compiler's own record of every file each object read (Ninja's
# deps log) is the evidence, so an include that only some configuration takes is caught in the
# build that takes it.
# Usage: layer_includes.sh BUILD_DIR
set -euo pipefail

ninja -C "$1" -t deps | awk '
    / #deps / {
        object = $1
        sub(/:$/, "", object)
        neutral = object ~ /\/CMakeFiles\/quorvel_(rtl|streaming|resources|forms)\.dir\//
        objects += neutral
        next
    }
    neutral && /^    / {
        header = $1
        if (header ~ /(^|\/)platform\/(posix|qt|win32)\// || header ~ /\/(qt6|X11|xcb)\// ||
            header ~ /\/Qt[A-Za-z]+\// || tolower(header) ~ /\/(windows|windef|winbase|winuser)\.h$/) {
            print object " reads " header
            bad++
        }
    }
    END {
        if (objects == 0) {
            print "no object of the neutral layers in the deps log: is the build made, with Ninja?"
            exit 1
        }
        if (bad) exit 1
        print objects " objects of the neutral layers read no backend header"
    }'
