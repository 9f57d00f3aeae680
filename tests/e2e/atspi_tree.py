"""Prints what a screen reader sees of the running programs on the accessibility bus: one line an
object, indented by depth, as: role 'name' [access keys] {focused}. Used by accessibility.sh."""
import sys

import pyatspi

MAX_DEPTH = 12  # the save dialog's file list is deep; nothing of ours is


def keys_of(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return ""
    keys = [action.getKeyBinding(i) for i in range(action.nActions)]
    return " [%s]" % " ".join(k for k in keys if k) if any(keys) else ""


def show(accessible, depth):
    if accessible is None or depth > MAX_DEPTH:
        return
    focused = accessible.getState().contains(pyatspi.STATE_FOCUSED)
    print("%s%s '%s'%s%s" % ("  " * depth, accessible.getRoleName(), accessible.name, keys_of(accessible),
                             " {focused}" if focused else ""))
    for i in range(accessible.childCount):
        show(accessible.getChildAtIndex(i), depth + 1)


desktop = pyatspi.Registry.getDesktop(0)
for index in range(desktop.childCount):
    show(desktop.getChildAtIndex(index), 0)
sys.stdout.flush()
