#!/usr/bin/env python3
"""The benchmarks' tables, from the figures run.sh gathered.

    report.py linux RESULTS_DIR LABEL          the program against the least Qt program, a bare
                                               Xlib window and zenity, and the goals
    report.py windows RESULTS_DIR PROGRAM FLOOR
                                               the Windows build under Wine against the least
                                               Win32 program, and the goals
    report.py file-step CSV SYSCALLS           the file step against a bare open and close
    report.py growth OURS THEIRS SAVES         a thousand Saves of the program and of least Qt

RESULTS_DIR holds one file per program and measure, NAME.MEASURE, of "ROUND VALUE" lines. A goal
is judged on the median of the round-by-round ratios: the two programs of a pair ran next to each
other in every round, so a slow spell of the machine falls on both.
"""

import csv
import os
import statistics
import sys
from collections import Counter
from pathlib import Path

GOAL_HEADER = "%-46s %8s %8s  %s" % ("goal (median of the ratios round by round)", "ratio", "limit", "result")


def read_rounds(path):
    """{round: value} of a results file; empty when there is none."""
    rounds = {}
    if os.path.exists(path):
        with open(path) as lines:
            for line in lines:
                fields = line.split()
                if len(fields) == 2:
                    rounds[fields[0]] = fields[1]
    return rounds


def median(values):
    return statistics.median(values) if values else None


def cell(results, name, measure, scale=1):
    m = median([float(v) for v in read_rounds(Path(results, f"{name}.{measure}")).values()])
    return "-" if m is None else "%.1f" % (m / scale)


def most_common(results, name):
    counts = Counter(read_rounds(Path(results, f"{name}.frame_area")).values())
    return counts.most_common(1)[0][0] if counts else "-"


def paired_ratios(mine, theirs):
    """The ratio of two programs' values in each round that both have."""
    return [float(mine[r]) / float(theirs[r]) for r in sorted(mine) if r in theirs]


def goal(results, text, mine, theirs, limit):
    a, b = read_rounds(Path(results, mine)), read_rounds(Path(results, theirs))
    if not a or not b:
        return "%-46s %8s %8.2f  %s" % (text, "-", limit, "MISSED (no measurement)")
    r = median(paired_ratios(a, b))
    if r is None:
        return "%-46s %8s %8.2f  %s" % (text, "-", limit, "MISSED (no round has both)")
    return "%-46s %8.3f %8.2f  %s" % (text, r, limit, "met" if r <= limit else "MISSED")


def info(results, text, mine, theirs):
    """A ratio shown for information, judged against no limit."""
    r = median(paired_ratios(read_rounds(Path(results, mine)), read_rounds(Path(results, theirs))))
    return "%-46s %8s %8s  %s" % (text, "-" if r is None else "%.3f" % r, "-", "information")


ROW = "%-50s"


def qt_goals(results, mine, least_qt, keys_limit):
    """The goals against the least Qt program, on one session; Alt+S's limit ("0.75") is the session's."""
    return [goal(results, "start-up <= 0.95 x least Qt", mine + ".startup", least_qt + ".startup", 0.95),
            goal(results, "Alt+S to dialog drawn <= %s x least Qt" % keys_limit, mine + ".keys_to_dialog",
                 least_qt + ".keys_to_dialog", float(keys_limit)),
            goal(results, "Alt+S 300 ms after frame <= 0.5 x least Qt", mine + ".late_keys_to_dialog",
                 least_qt + ".late_keys_to_dialog", 0.50),
            goal(results, "idle RSS <= 1.25 x least Qt", mine + ".idle_rss", least_qt + ".idle_rss", 1.25),
            goal(results, "RSS, dialog open <= 1.05 x least Qt", mine + ".dialog_rss", least_qt + ".dialog_rss", 1.05)]


def linux(results, label):
    names = ["program", "least_qt", "bare_xlib", "zenity"]
    lines = [(ROW + " %10s %10s %10s %10s") % ("measure", label, "least Qt", "bare Xlib", "zenity")]
    for text, measure, scale in [
        ("start-up to first frame (ms)", "startup", 1),
        ("start-up to window mapped (ms)", "mapped", 1),
        ("CPU time to first frame (ms)", "startup_cpu", 1),
        ("time to save dialog mapped (ms)", "dialog", 1),
        ("time to save dialog drawn (ms)", "dialog_frame", 1),
        ("CPU time to save dialog (ms)", "dialog_cpu", 1),
        ("Alt+S to save dialog drawn (ms)", "keys_to_dialog", 1),
        ("Alt+S 300 ms after first frame to dialog drawn (ms)", "late_keys_to_dialog", 1),
        ("RSS, window idle (MiB)", "idle_rss", 1024),
        ("RSS, save dialog open (MiB)", "dialog_rss", 1024),
    ]:
        lines.append((ROW + " %10s %10s %10s %10s") % (text, *(cell(results, n, measure, scale) for n in names)))
    lines.append((ROW + " %10s %10s %10s %10s") % ("first frame covered (pixels)", *(most_common(results, n) for n in names[:3]), "-"))
    goals = qt_goals(results, "program", "least_qt", "0.75")
    goals.insert(1, goal(results, "time to save dialog <= zenity", "program.dialog", "zenity.dialog", 1.00))
    lines += ["", GOAL_HEADER, *goals, info(results, "start-up / bare Xlib", "program.startup", "bare_xlib.startup")]
    if read_rounds(Path(results, "program_gnome.startup")):
        lines += gnome_session(results, label)
    return lines


def gnome_session(results, label):
    """The same goals on a GNOME-like session, where Qt loads GTK's theme for both programs."""
    names = ["program_gnome", "least_qt_gnome"]
    lines = ["", "GNOME-like session (XDG_CURRENT_DESKTOP=GNOME, Qt's GTK platform theme), the same rounds",
             (ROW + " %10s %10s") % ("measure", label, "least Qt")]
    for text, measure, scale in [
        ("start-up to first frame (ms)", "startup", 1),
        ("CPU time to first frame (ms)", "startup_cpu", 1),
        ("Alt+S to save dialog drawn (ms)", "keys_to_dialog", 1),
        ("Alt+S 300 ms after first frame to dialog drawn (ms)", "late_keys_to_dialog", 1),
        ("RSS, window idle (MiB)", "idle_rss", 1024),
        ("RSS, save dialog open (MiB)", "dialog_rss", 1024),
    ]:
        lines.append((ROW + " %10s %10s") % (text, *(cell(results, n, measure, scale) for n in names)))
    lines += ["", GOAL_HEADER, *qt_goals(results, "program_gnome", "least_qt_gnome", "1.0")]
    return lines


def windows(results, program, floor):
    row = ROW + " %10s %12s"
    lines = [row % ("measure", "program", "least Win32")]
    for text, measure in [("start-up to first frame (ms)", "startup"), ("start-up to window mapped (ms)", "mapped"),
                          ("CPU time to first frame (ms)", "startup_cpu")]:
        lines.append(row % (text, cell(results, "win_program", measure), cell(results, "win_floor", measure)))
    program_bytes, floor_bytes = os.path.getsize(program), os.path.getsize(floor)
    lines.append((ROW + " %10.1f %12.1f") % ("executable size (KiB)", program_bytes / 1024, floor_bytes / 1024))
    lines.append(row % ("first frame covered (pixels)", most_common(results, "win_program"), most_common(results, "win_floor")))
    r = program_bytes / 1e6
    lines += ["", GOAL_HEADER,
              goal(results, "start-up <= 0.95 x least Win32", "win_program.startup", "win_floor.startup", 0.95),
              "%-46s %8.3f %8.2f  %s" % ("executable < 1 MB (size / 1,000,000 bytes)", r, 1, "met" if r < 1 else "MISSED")]
    return lines


MICROSECONDS = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}


def file_step(csv_path, syscalls_path):
    """Google Benchmark's CSV (name,iterations,real_time,cpu_time,time_unit,...) and the counted
    system calls ("WHO CASE COUNT CALLS" lines)."""
    times = {}
    with open(csv_path) as rows:
        for row in csv.reader(line for line in rows if line.startswith('"')):
            if row[0].endswith("/real_time_median"):
                scale = MICROSECONDS[row[4]]
                times[row[0].removesuffix("/real_time_median")] = (float(row[2]) * scale, float(row[3]) * scale)
    calls = {}
    with open(syscalls_path) as lines:
        for line in lines:
            fields = line.split(maxsplit=3)
            calls[fields[0], fields[1]] = (int(fields[2]), fields[3].strip() if len(fields) > 3 else "")
    out = ["%-12s %16s %16s %7s %8s %7s %9s %5s  %s" % ("file", "CreateEmptyFile", "open+close", "ratio", "result",
                                                         "cpu", "syscalls", "bare", "result")]
    for case in ("new_path", "empty_file", "100MB_file"):
        ours, bare = times.get(f"CreateEmptyFile/{case}"), times.get(f"bare_open_close/{case}")
        if ours is None or bare is None:
            raise ValueError(f"no benchmark result for {case}")
        n, m = calls[("quorvel", case)][0], calls[("bare", case)][0]
        r = ours[0] / bare[0]
        # A new name is made exclusively and needs no check; an existing file is checked first.
        limit, most = (1.10, 2) if case == "new_path" else (1.5, 7)
        # The goal is judged on wall time, what a Save costs the user; the CPU-time ratio shows
        # how much of a difference is waiting (the journal, a busy disk) rather than work.
        out.append("%-12s %13.2f us %13.2f us %7.3f %8s %7.3f %9d %5d  %s" % (
            case, ours[0], bare[0], r, "met" if r <= limit else "MISSED", ours[1] / bare[1], n, m,
            "met" if n <= most else "MISSED"))
    out.append("goals: time <= 1.10 x open+close on a new path, 1.5 x on an existing file; "
               "system calls at most 2 on a new path, 7 on an existing file")
    out.append("calls of CreateEmptyFile: " + calls[("quorvel", "100MB_file")][1])
    return out


def key_values(path):
    with open(path) as lines:
        return dict(line.rstrip("\n").split("=", 1) for line in lines if "=" in line)


def growth(ours_path, theirs_path, saves):
    ours, theirs = key_values(ours_path), key_values(theirs_path)
    tenth = ours["span"]

    def row(text, key, scale=1):
        return "%-44s %10.1f %10.1f" % (text, float(ours[key]) / scale, float(theirs[key]) / scale)

    out = ["%-44s %10s %10s" % ("measure", "program", "least Qt"),
           row(f"time of a Save, first {tenth} (ms, median)", "first_ms_median"),
           row(f"time of a Save, last {tenth} (ms, median)", "last_ms_median"),
           row(f"time of a Save, first {tenth} (ms, mean)", "first_ms_mean"),
           row(f"time of a Save, last {tenth} (ms, mean)", "last_ms_mean"),
           row(f"CPU time of a Save, first {tenth} (ms, median)", "first_cpu_ms_median"),
           row(f"CPU time of a Save, last {tenth} (ms, median)", "last_cpu_ms_median")]
    for after in (0, int(tenth), saves // 2, saves):
        out.append(row(f"RSS after {after} Saves (MiB)", f"rss_kib_after_{after}", 1024))

    # What each Save adds once the first dialogs have loaded what every later one shares.
    def per_save(values):
        return (float(values[f"rss_kib_after_{saves}"]) - float(values[f"rss_kib_after_{tenth}"])) / (saves - int(tenth))

    def slowing(values):
        return float(values["last_ms_median"]) / float(values["first_ms_median"])

    rss_ours, rss_theirs = per_save(ours), per_save(theirs)
    out.append("%-44s %10.2f %10.2f" % (f"RSS growth per Save, {tenth} to {saves} (KiB)", rss_ours, rss_theirs))
    out.append("%-44s %10.3f %10.3f" % (f"last {tenth} / first {tenth} (median time)", slowing(ours), slowing(theirs)))
    # Qt's own share of any slowing is taken off: what is left is the program's. A floor that got
    # faster over its series (its first Saves warming what the later ones find) gives nothing to
    # take off, and must not count against a program that did not slow.
    r = slowing(ours) / max(1.0, slowing(theirs))
    out += ["", "%-46s %8s %8s  %s" % ("goal", "value", "limit", "result"),
            "%-46s %8.3f %8.2f  %s" % (f"slowing <= 1.10 x least Qt's (last / first {tenth})", r, 1.10,
                                       "met" if r <= 1.10 else "MISSED"),
            "%-46s %8.2f %8.2f  %s" % ("RSS growth per Save <= least Qt's + 1 KiB", rss_ours, rss_theirs + 1,
                                       "met" if rss_ours <= rss_theirs + 1 else "MISSED")]
    return out


def main(argv):
    commands = {"linux": (linux, 2), "windows": (windows, 3), "file-step": (file_step, 2), "growth": (growth, 3)}
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 != commands[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 64
    command, _ = commands[argv[1]]
    arguments = argv[2:]
    if command is growth:
        arguments[2] = int(arguments[2])
    try:
        print("\n".join(command(*arguments)))
    except (OSError, KeyError, ValueError, ZeroDivisionError) as error:
        print(f"report.py {argv[1]}: {error!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
