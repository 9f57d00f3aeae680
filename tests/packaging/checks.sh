# What the package checks share: sourced by check-install.sh and check-packaging.sh, each of
# whose checks stops at its first failure.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# need PROGRAM: fails unless the program is installed.
need() {
    command -v "$1" >/dev/null || fail "$1 is missing; tools/setup-debian.sh installs it (tools/deps/packaging.txt)"
}

# expect WHAT ACTUAL WANTED
expect() {
    local what=$1 actual=$2 wanted=$3
    [ "$actual" = "$wanted" ] || fail "$what is \"$actual\", not \"$wanted\""
}
