#!/usr/bin/env bash
# Builds the checked-out commit twice, each time in a fresh clone, and checks that what a release
# ships comes out byte for byte the same. The two builds differ in everything a build should not
# depend on: the clone's path (and its length), the umask, the time zone, the locale and the
# clock (a day later). Neither sets SOURCE_DATE_EPOCH, so both take it from the commit.
# Each build is what the README does for a release, without the tests and benchmarks:
# configure, build and cpack, for the Linux and the Windows preset. On a difference it shows
# where (diffoscope), keeps both clones and fails.
# Usage: tools/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
repo=$(pwd)
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "Note: uncommitted changes are not checked; building commit $commit." >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-reproducible.XXXXXX")
keep=no
trap '[ "$keep" = yes ] || rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A German locale of the check's own, so that the second build runs with collation, number
# formats and messages other than C's, whatever locales the machine has.
locales=$work/locales
mkdir -p "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8"

# build DIR UMASK TZ LOCALE CLOCK: clones the commit into DIR and builds its release artefacts
# there, with that umask, time zone and locale, and the clock CLOCK (faketime's form) ahead.
build() {
    local dir=$1 mask=$2 zone=$3 locale=$4 clock=$5
    local log=$dir.log
    echo "Building $commit in $dir (umask $mask, TZ=$zone, LC_ALL=$locale, clock $clock)"
    (
        umask "$mask"
        git clone -q --no-checkout "$repo" "$dir"
        cd "$dir"
        git checkout -q --detach "$commit"
        unset SOURCE_DATE_EPOCH
        export TZ=$zone LC_ALL=$locale LANG=$locale LOCPATH=$locales
        local preset
        for preset in default windows; do
            faketime -f "$clock" cmake --preset "$preset" -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
            faketime -f "$clock" cmake --build --preset "$preset"
            faketime -f "$clock" cpack --preset "$preset"
        done
        # The program as installed, outside the build tree.
        DESTDIR=$dir/installed faketime -f "$clock" cmake --install build/default --prefix /usr
    ) >"$log" 2>&1 || {
        keep=yes
        tail -n 40 "$log"
        echo "The build in $dir failed; its log is $log" >&2
        exit 1
    }
}

start=$SECONDS
build "$work/a" 022 UTC C.UTF-8 +0d
build "$work/second-build-with-a-longer-path" 002 Pacific/Kiritimati de_DE.UTF-8 +1d
first=$work/a
second=$work/second-build-with-a-longer-path

# What a release ships, as paths in a clone, named after the names the build wrote down.
# shellcheck source=/dev/null
source "$first/build/default/names.sh"
exe=$QUORVEL_EXECUTABLE
languages=()
for folder in "$first"/resources/*/; do
    languages+=("$(basename "$folder")")
done
artefacts=(
    "build/default/${QUORVEL_PACKAGE}_${QUORVEL_VERSION}_$(dpkg --print-architecture).deb"
    "build/default/app/$exe"
    "installed/usr/bin/$exe"
)
for code in "${languages[@]}"; do
    artefacts+=("build/default/app/$exe.$code" "installed/usr/share/$QUORVEL_PACKAGE/$exe.$code")
done
artefacts+=("build/windows/app/$exe.exe")
for code in "${languages[@]}"; do
    artefacts+=("build/windows/app/$exe.${code//_/-}")
done
artefacts+=(
    "build/windows/$QUORVEL_PACKAGE-$QUORVEL_VERSION-win32.exe"
    "build/windows/$QUORVEL_PACKAGE-$QUORVEL_VERSION-win32.zip"
)

checksum() { if [ -f "$1" ]; then sha256sum "$1" | cut -d' ' -f1; else echo missing; fi; }

differing=()
printf '%-52s %-64s %-64s\n' artefact "first build" "second build"
for artefact in "${artefacts[@]}"; do
    a=$(checksum "$first/$artefact")
    b=$(checksum "$second/$artefact")
    mark=""
    if [ "$a" != "$b" ] || [ "$a" = missing ]; then
        mark=" DIFFERS"
        differing+=("$artefact")
    fi
    printf '%-52s %-64s %-64s%s\n' "$artefact" "$a" "$b" "$mark"
done
echo "Both builds took $((SECONDS - start)) s."

[ ${#differing[@]} -eq 0 ] && exit 0
keep=yes
for artefact in "${differing[@]}"; do
    echo
    echo "=== $artefact"
    if [ -f "$first/$artefact" ] && [ -f "$second/$artefact" ] && command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 --max-page-size 200000 "$first/$artefact" "$second/$artefact" | head -n 150 || true
    fi
done
echo
echo "Not reproducible: ${differing[*]}. Both clones are kept in $work." >&2
exit 1
