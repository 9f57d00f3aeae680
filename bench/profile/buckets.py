#!/usr/bin/env python3
"""Sorts the CPU samples of start-ups into what the time went on, by the library that ran or asked
the kernel for the work, and prints each bucket's median milliseconds over the runs: on the main thread, whose work is the
wait for the first frame, and on all threads together.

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
    counts, main_counts = {}, {}
    chain, stamp, tid, main_tid = [], None, None, None

    def flush():
        if stamp is None or stamp > frame_s or not chain:
            return
        # The C run-time's calls (read, mmap, malloc) are charged to the library that made them.
        user = [d for d in chain if not re.search(r"^\[kernel|^\[unknown|^inlined$|/libc\.so|/libstdc\+\+|/libm\.so|/libgcc_s", d)]
        name = bucket_of(user[0] if user else chain[0])
        counts[name] = counts.get(name, 0) + 1
        if tid == main_tid:
            main_counts[name] = main_counts.get(name, 0) + 1

    # The program's first sample is its main thread's: nothing else runs before main starts one.
    header = re.compile(r"^\s*(\d+)\s+(\d+\.\d+):\s*$")
    frame = re.compile(r"^\s+[0-9a-f]+\s+\((.*)\)\s*$")
    for line in (run / "script.txt").read_text(errors="replace").splitlines():
        m = header.match(line)
        if m:
            flush()
            chain, tid, stamp = [], int(m.group(1)), float(m.group(2))
            main_tid = tid if main_tid is None else main_tid
            continue
        m = frame.match(line)
        if m:
            chain.append(m.group(1))
    flush()
    scale = 1000.0 / hz
    return {k: v * scale for k, v in main_counts.items()}, {k: v * scale for k, v in counts.items()}


def main():
    hz = float(sys.argv[1])
    runs = [run_buckets(Path(d), hz) for d in sys.argv[2:]]
    names = {n for main, every in runs for n in every}

    def median_of(which, name):
        return statistics.median(r[which].get(name, 0.0) for r in runs)

    medians = {n: (median_of(0, n), median_of(1, n)) for n in names}
    main_total = statistics.median(sum(r[0].values()) for r in runs)
    total = statistics.median(sum(r[1].values()) for r in runs)
    print(f"{'bucket (CPU ms to first frame, median of ' + str(len(runs)) + ' runs)':<54} {'main':>6} {'share':>5} {'all':>6}")
    for name, (main_ms, every_ms) in sorted(medians.items(), key=lambda kv: -kv[1][0]):
        share = 100 * main_ms / main_total if main_total else 0
        print(f"{name:<54} {main_ms:6.1f} {share:4.0f}% {every_ms:6.1f}")
    print(f"{'all':<54} {main_total:6.1f}       {total:6.1f}")


main()
