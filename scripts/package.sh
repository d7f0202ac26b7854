#!/bin/bash
# Builds the release archives with CPack into build/packages (or the folder given):
#   Varnholt-Launcher-<version>-windows-x86.zip      the 32-bit exe and the player's guide
#   Varnholt-Launcher-<version>-windows-x64.zip      the 64-bit exe and the guide
#   Varnholt-Launcher-<version>-linux-x86_64.tar.gz  the Linux program, the guide, the icon
#
#   bash scripts/package.sh [--no-setup] [OUTPUT_DIR]
#
# The archives are reproducible: every entry has the time SOURCE_DATE_EPOCH, by default the
# last commit's time, and entries come in name order. The version is project()'s in
# CMakeLists.txt. --no-setup skips scripts/setup.sh (for callers that have run it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
REPO=$PWD

setup=1
if [[ ${1:-} == --no-setup ]]; then
    setup=
    shift
fi
OUT=$(realpath -m -- "${1:-build/packages}")

[[ -z $setup ]] || bash scripts/setup.sh

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$REPO" log -1 --format=%ct) ||
        { echo "package: no git history: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# Both exes are built on any host (running them is another matter), given the libjpeg-turbo
# that setup builds for each.
# shellcheck source=scripts/windows-flavours.sh
source scripts/windows-flavours.sh
for flavour in $(flavour_names); do
    [[ -f $(flavour_libjpeg "$flavour")/lib/libjpeg.a ]] ||
        { echo "package: no libjpeg-turbo for $(flavour_mingw_triple "$flavour") under build/deps: run scripts/setup.sh" >&2; exit 1; }
done

mkdir -p "$OUT"
rm -f "$OUT"/Varnholt-Launcher-*
for preset in win32 win64 linux; do
    printf '\n==== package: %s\n' "$preset"
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j2
    # CPack stages the files under OUT/_CPack_Packages; only the archives stay.
    (cd "build/$preset" && cpack -B "$OUT")
done
rm -rf "$OUT/_CPack_Packages"
printf '\nRelease archives in %s:\n' "$OUT"
ls -l "$OUT"
