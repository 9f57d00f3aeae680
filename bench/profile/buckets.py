#!/usr/bin/env python3
"""Sorts the CPU samples of start-ups into what the time went on, by the library that ran or asked
the kernel for the work, and prints each bucket's median milliseconds over the runs.

Usage: buckets.py HZ RUN_DIR...   (each RUN_DIR holds script.txt from `perf script` and the window's
first frame in frame_ns, CLOCK_MONOTONIC, as perf's clock is)
"""
import re
import statistics
import sys
from pathlib import Path

# The first matching pattern names a library's bucket; a sample is the bucket of the first frame
# of its call chain outside the kernel, so a page fault or a system call is charged to whoever
# caused it (the loader's mapping and relocating of libraries above all).
BUCKETS = [
    (r"ld-linux", "libraries loaded and relocated (ld.so)"),
    (r"libfontconfig|libexpat|libfreetype|libharfbuzz|libpng|libbrotli|libz\.so", "fonts (fontconfig, FreeType, HarfBuzz)"),
    (r"libxcb|libX11|libXau|libXdmcp|libxkbcommon|libXext|libXrender|libXi", "X connection and keyboard (xcb, Xlib, xkbcommon)"),
    (r"qt6/plugins/platforms|libQt6XcbQpa|libQt6WaylandClient|libwayland", "platform plugin (xcb or Wayland)"),
    (r"qt6/plugins/platformthemes|libgtk|libgdk|libgio|libgobject|libglib|libpango|libcairo|libatk|libharfbuzz|libfribidi|libpixman|libepoxy", "platform theme (GTK, GLib)"),
    (r"qt6/plugins/imageformats|qt6/plugins/iconengines|libjpeg", "image-format and icon plugins"),
    (r"qt6/plugins/platforminputcontexts|libdbus|libQt6DBus", "input methods and D-Bus"),
    (r"libQt6Widgets", "Qt Widgets"),
    (r"libQt6Gui", "Qt Gui"),
    (r"libQt6Core|libicu|libpcre2-16|libdouble-conversion|libb2|libzstd", "Qt Core"),
    (r"libc\.so|libstdc\+\+|libgcc_s|libm\.so", "C and C++ run-time"),
    (r"\[kernel|\[unknown|\[vdso", "kernel, no caller known (exec, faults)"),
]
OTHER = "the program and other libraries"


def bucket_of(dso):
    for pattern, name in BUCKETS:
        if re.search(pattern, dso):
            return name
    return OTHER


def run_buckets(run, hz):
    frame_s = int((run / "frame_ns").read_text()) / 1e9
    counts = {}
    chain, stamp = [], None

    def flush():
        if stamp is None or stamp > frame_s or not chain:
            return
        # The C run-time's calls (read, mmap, malloc) are charged to the library that made them.
        user = [d for d in chain if not re.search(r"^\[kernel|^\[unknown|^inlined$|/libc\.so|/libstdc\+\+|/libm\.so|/libgcc_s", d)]
        name = bucket_of(user[0] if user else chain[0])
        counts[name] = counts.get(name, 0) + 1

    header = re.compile(r"^\s*(\d+\.\d+):\s*$")
    frame = re.compile(r"^\s+[0-9a-f]+\s+\((.*)\)\s*$")
    for line in (run / "script.txt").read_text(errors="replace").splitlines():
        m = header.match(line)
        if m:
            flush()
            chain, stamp = [], float(m.group(1))
            continue
        m = frame.match(line)
        if m:
            chain.append(m.group(1))
    flush()
    return {k: v * 1000.0 / hz for k, v in counts.items()}


def main():
    hz = float(sys.argv[1])
    runs = [run_buckets(Path(d), hz) for d in sys.argv[2:]]
    names = {n for r in runs for n in r}
    medians = {n: statistics.median(r.get(n, 0.0) for r in runs) for n in names}
    total = statistics.median(sum(r.values()) for r in runs)
    print(f"{'bucket (CPU ms to first frame, median of ' + str(len(runs)) + ' runs)':<58} {'ms':>6} {'share':>6}")
    for name, ms in sorted(medians.items(), key=lambda kv: -kv[1]):
        print(f"{name:<58} {ms:6.1f} {100 * ms / total if total else 0:5.0f}%")
    print(f"{'all':<58} {total:6.1f}")


main()
