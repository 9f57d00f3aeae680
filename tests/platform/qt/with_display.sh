#!/usr/bin/env bash
# Runs a test executable on a private X display of its own, with no window manager.
# Usage: with_display.sh COMMAND...
source "$(dirname "$0")/../../../tools/x-session.sh"
x_session_start --no-window-manager
status=0
"$@" || status=$?
x_session_stop
exit "$status"
