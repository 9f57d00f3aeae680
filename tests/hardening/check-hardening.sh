#!/usr/bin/env bash
# Checks a release executable with Debian's hardening-check: PIE, stack protector, fortified libc
# calls, read-only relocations and immediate binding must all be found.
# Usage: check-hardening.sh PROGRAM FORTIFY_PROBE
#
# Two of its findings are not the program's to fix:
# - Control flow protection is asked for (-fcf-protection), but the linker marks a program only
#   when every object in it is marked, and Debian 12's own start files (Scrt1.o, crti.o) are not;
#   so no program linked there passes, and that check is skipped.
# - "Fortify Source functions: no, only unprotected functions found!" means that the program calls
#   libc functions that have checked forms but none in a checked form, which is also what a
#   program whose every such call has a buffer of unknown size looks like. That is accepted only
#   when the probe, built with the same flags, shows that the build does fortify what it can.
set -euo pipefail
program=$1
probe=$2

if ! command -v hardening-check >/dev/null; then
    echo "hardening-check is missing (Debian package devscripts)" >&2
    exit 1
fi

status=0
report=$(hardening-check --nocfprotection --verbose "$program") || status=$?
echo "$report"
[ "$status" -eq 0 ] && exit 0

failed=$(grep -E '^ [A-Z][^:]*: no' <<<"$report" | grep -v '(ignored)' || true)
if [ "$failed" != " Fortify Source functions: no, only unprotected functions found!" ]; then
    echo "FAILED: hardening missing from $program" >&2
    exit 1
fi

probeReport=$(hardening-check --nopie --nostackprotector --norelro --nobindnow --nocfprotection --verbose "$probe") || {
    echo "$probeReport"
    echo "FAILED: the build does not fortify libc calls: the probe has none in a checked form" >&2
    exit 1
}
echo "Accepted: none of the libc calls in $program could be checked; the probe shows the build fortifies:"
grep 'Fortify' <<<"$probeReport"
