#!/usr/bin/env bash
# Counts the system calls of one file step, the program's CreateEmptyFile against a bare
# open(O_WRONLY|O_CREAT|O_TRUNC) + close, on a new path, an empty file and a 100 MB file.
# Usage: bench/file_step/count_syscalls.sh FILE_STEP_ONCE [OUTPUT]
#   OUTPUT gets one line per case: "<step> <case> <count> <call,call,...>".
set -euo pipefail
driver=$1
output=${2:-/dev/stdout}
command -v strace >/dev/null || { echo "count_syscalls: strace is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-syscalls-XXXXXX")
trap 'rm -rf "$work"' EXIT

prepare() {
    local case=$1 path=$2
    rm -f "$path"
    case $case in
        new_path) ;;
        empty_file) : >"$path" ;;
        100MB_file) fallocate -l 100MiB "$path" 2>/dev/null || truncate -s 100M "$path" ;;
    esac
}

: >"$output"
for case in new_path empty_file 100MB_file; do
    for step in quorvel bare; do
        path=$work/target
        prepare "$case" "$path"
        timeout 30 strace -qq -o "$work/trace" "$driver" "$step" "$path"
        size=$(stat -c %s "$path")
        [ "$size" -eq 0 ] || { echo "count_syscalls: $step left $size bytes in $case" >&2; exit 1; }
        # Only the lines strictly between the two markers belong to the step.
        calls=$(awk '/quorvel-file-step-begin/ {inside = 1; next}
                     /quorvel-file-step-end/ {inside = 0}
                     inside {sub(/\(.*/, ""); print}' "$work/trace")
        count=$(printf '%s' "$calls" | grep -c . || true)
        echo "$step $case $count $(printf '%s' "$calls" | paste -sd, -)" >>"$output"
    done
done
