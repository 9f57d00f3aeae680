#!/usr/bin/python3
"""Prints the accessible objects of one running program, a line each: "role<TAB>name".

Usage: accessible_texts.py PID
Reads the AT-SPI tree of the session bus in the environment. Prints nothing, and fails, while the
program has not registered itself yet.
"""
import sys

import pyatspi


def walk(node, depth, out):
    if node is None or depth > 12:
        return
    out.append(f"{node.getRoleName()}\t{node.name}")
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), depth + 1, out)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            lines = []
            walk(app, 0, lines)
            print("\n".join(lines))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
