#!/usr/bin/env bash
# Runs an end-to-end test, and a second time if the first run fails: these drive real X servers,
# a compositor, session and accessibility buses and Wine on a machine shared with other builds.
# A second run is written down in LOG, for the summary at the end of the whole run
# (tools/test.sh), so that a fault which comes and goes is still looked at.
# Usage: second_run.sh LOG NAME COMMAND...
set -uo pipefail
log=$1 name=$2
shift 2

"$@" && exit 0
echo "--- $name failed; running it a second time"
status=0
"$@" || status=$?
if [ "$status" -eq 0 ]; then
    echo "$name: failed, then passed on its second run" >>"$log"
else
    echo "$name: failed on both runs" >>"$log"
fi
exit "$status"
