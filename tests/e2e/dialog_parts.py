#!/usr/bin/python3
# What the accessibility bus shows of the visible windows titled TITLE in the process PID:
#   window TITLE
#   roles ROLE,ROLE,...   (of everything shown inside it)
#   text TEXT             (one line for each editable text field shown)
#   checked NAME          (one line for each toggle button pressed in, e.g. the folder shown)
# Usage: dialog_parts.py PID TITLE
import sys

import pyatspi


def walk(node, found, depth=0):
    if depth > 40:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        states = child.getState()
        # A part the dialog keeps hidden, for another of its modes, is not what the user sees.
        if not states.contains(pyatspi.STATE_SHOWING):
            continue
        role = child.getRoleName()
        found["roles"].add(role)
        if role == "text" and states.contains(pyatspi.STATE_EDITABLE):
            text = child.queryText()
            found["lines"].append("text " + text.getText(0, text.characterCount))
        if role == "toggle button" and states.contains(pyatspi.STATE_CHECKED):
            found["lines"].append("checked " + child.name)
        walk(child, found, depth + 1)


pid, title = int(sys.argv[1]), sys.argv[2]
for app in pyatspi.Registry.getDesktop(0):
    if app is None or app.get_process_id() != pid:
        continue
    for window in app:
        if window is None or window.name != title or not window.getState().contains(pyatspi.STATE_VISIBLE):
            continue
        found = {"roles": set(), "lines": []}
        walk(window, found)
        print("window " + window.name)
        print("roles " + ",".join(sorted(found["roles"])))
        for line in found["lines"]:
            print(line)
