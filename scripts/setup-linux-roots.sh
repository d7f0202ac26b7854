#!/bin/bash
# The Debian roots behind the Linux release archive (run as root; scripts/setup.sh calls it):
#
#   build/deps/linux-build-root      Debian 11 (bullseye, glibc 2.31) with its compiler and
#                                    -dev packages: the release program is built in it, so it
#                                    runs on every desktop Linux with glibc 2.31 or newer;
#                                    /opt/varnholt in it holds the libraries the archive
#                                    carries (scripts/linux-bundle.sh builds them)
#   build/deps/linux-root-bullseye   bare Debian 11 and Debian 13 (trixie): only what a
#   build/deps/linux-root-trixie     desktop promises, where the archive's tests run it
#
#   setup-linux-roots.sh [build|bullseye|trixie]...   (all three when none is named)
#
# Each root is made once per machine with debootstrap (minbase), in the cache of
# scripts/machine-cache.sh, named by the function that makes it, its suite and its package
# list; build/deps/NAME points there, and a second run, from any clone, takes a second. The
# build root's libraries are made again in it when scripts/linux-bundle.sh or the desktop
# list changes. A root
# that fails says in one line what failed and what is skipped; the run then fails.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
# shellcheck source=scripts/machine-cache.sh
source "$REPO/scripts/machine-cache.sh"
MIRROR=http://deb.debian.org/debian

# What a desktop promises: the C library (in every root), X with XInput2, fontconfig (with
# its fc-match, which the stand-in game asks) and freetype, one font and the sound client
# library.
BASELINE_PACKAGES=(libx11-6 libxi6 libfontconfig1 fontconfig libfreetype6 fonts-dejavu-core libpulse0)
# The compiler, and the headers of the libraries the program and the bundled libraries
# are built against; SDL2 loads the X and sound libraries at run time, so their headers
# decide only what it can use where they are installed.
BUILD_PACKAGES=(
    gcc g++ make pkg-config cmake dpkg-dev patchelf ca-certificates
    libx11-dev libxext-dev libxi-dev libxcursor-dev libxrandr-dev libxfixes-dev libxss-dev
    libpulse-dev libasound2-dev libfontconfig1-dev libfreetype6-dev libjpeg62-turbo-dev
    libglib2.0-dev timgm6mb-soundfont
)

log() { printf 'setup: %s\n' "$*" >&2; }
joined() { local IFS=,; printf '%s' "$*"; }

# make_root FOLDER ROOT SUITE PACKAGE...: the root (build, bullseye or trixie) in FOLDER,
# debootstrapped, then with those packages installed. A root whose debootstrap finished is
# not made again when only the packages failed.
make_root() {
    local root=$1 key=$2 suite=$3 name=linux-root-$2
    [[ $key == build ]] && name=linux-build-root
    shift 3
    local made=$root/.varnholt-root-made
    if [[ ! -f $made || $(<"$made") != "$suite" ]]; then
        rm -rf "$root"
        log "debootstrap $suite into $root (minbase; downloads once)"
        debootstrap --variant=minbase "$suite" "$root" "$MIRROR" >"$DEPS/$name.log" 2>&1 ||
            { log "debootstrap failed, see $DEPS/$name.log"; return 1; }
        printf '%s\n' "$suite" >"$made"
    fi
    log "installing ${#@} packages into $root"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    {
        "$REPO/scripts/in-linux-root.sh" "$key" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
            /usr/bin/apt-get update -qq &&
            "$REPO/scripts/in-linux-root.sh" "$key" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
                /usr/bin/apt-get install -y -qq --no-install-recommends "$@" &&
            "$REPO/scripts/in-linux-root.sh" "$key" /usr/bin/apt-get clean
    } >>"$DEPS/$name.log" 2>&1 || { log "installing the packages failed, see $DEPS/$name.log"; return 1; }
}

# cached_root ROOT SUITE PACKAGE...: build/deps/NAME, pointing at the root in the cache.
cached_root() {
    local key=$1 suite=$2 name=linux-root-$1
    [[ $key == build ]] && name=linux-build-root
    shift 2
    cached "$name" "$(cache_key "$(declare -f make_root)" "$key" "$suite" "$*" "$MIRROR")" "$DEPS/$name" \
        make_root "$key" "$suite" "$@"
}

# One line on what is skipped, and the run fails at the end.
failed=()
setup_root() { # WHAT SKIPPED...
    local what=$1
    shift
    case $what in
    build)
        cached_root build bullseye "${BUILD_PACKAGES[@]}" &&
            bash "$REPO/scripts/linux-bundle.sh" ||
            { log "the Debian 11 build root failed: skipping the Linux release archive"; return 1; }
        ;;
    bullseye | trixie)
        cached_root "$what" "$what" "${BASELINE_PACKAGES[@]}" ||
            { log "the bare $what root failed: skipping the archive's tests in it"; return 1; }
        ;;
    *) log "no root $what (build, bullseye or trixie)"; return 1 ;;
    esac
}

if ! command -v debootstrap >/dev/null; then
    log "installing debootstrap"
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap >/dev/null ||
        { log "installing debootstrap failed: skipping the Linux release archive and its tests"; exit 1; }
fi
mkdir -p "$DEPS"
(($#)) || set -- build bullseye trixie
# The roots side by side: each waits mostly on the mirror and the disk.
declare -A making=()
for what in "$@"; do
    setup_root "$what" &
    making[$what]=$!
done
for what in "$@"; do
    wait "${making[$what]}" || failed+=("$what")
done
((${#failed[@]} == 0))
