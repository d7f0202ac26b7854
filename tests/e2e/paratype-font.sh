#!/bin/bash
# Prints the path of a TrueType file of Debian's fonts-paratype (a free
# Cyrillic family that is not installed on the test machines), fetched with
# `apt-get download` and unpacked once into a cache under build/; later
# calls need no network. The package is never installed.
#
#   paratype-font.sh [FILE]        FILE defaults to PTF55F.ttf (PT Serif)
#
# E2E_FONT_CACHE overrides the cache folder (build/deps, where setup puts it).
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CACHE=${E2E_FONT_CACHE:-$REPO/build/deps}
PACKAGE=fonts-paratype
FILE=${1:-PTF55F.ttf}
UNPACKED=$CACHE/$PACKAGE
FONT=$UNPACKED/usr/share/fonts/truetype/paratype/$FILE

fetch() {
    local deb
    deb=$(find "$CACHE" -maxdepth 1 -name "${PACKAGE}_*.deb" -print -quit)
    if [[ -z $deb ]]; then
        # as root apt hands the download to its own user, who may not write here
        (cd "$CACHE" && apt-get download -qq -o APT::Sandbox::User=root "$PACKAGE") ||
            { echo "paratype-font: apt-get download $PACKAGE failed" >&2; return 1; }
        deb=$(find "$CACHE" -maxdepth 1 -name "${PACKAGE}_*.deb" -print -quit)
        [[ -n $deb ]] || { echo "paratype-font: apt-get download left no .deb in $CACHE" >&2; return 1; }
    fi
    # unpacked beside, then moved, so a broken run leaves no half folder
    rm -rf "$UNPACKED.tmp"
    dpkg-deb -x "$deb" "$UNPACKED.tmp" || { echo "paratype-font: dpkg-deb -x $deb failed" >&2; return 1; }
    rm -rf "$UNPACKED"
    mv "$UNPACKED.tmp" "$UNPACKED"
}

mkdir -p "$CACHE"
# tests running side by side share the cache
exec 9>"$CACHE.lock"
flock 9
if [[ ! -d $UNPACKED ]]; then
    fetch
fi
[[ -f $FONT ]] || { echo "paratype-font: $PACKAGE has no $FILE (looked in $UNPACKED)" >&2; exit 1; }
printf '%s\n' "$FONT"
