#!/bin/bash
# Lets the 32-bit wine run on a host that runs 64-bit code only (run as root; scripts/setup.sh
# calls it there). Each 32-bit program then runs under qemu-user inside an i386 Debian root:
#
#   build/deps/qemu-user   qemu-i386 from Debian 13's qemu-user (10.0; Debian 12's 7.2
#                          ignores MAP_FIXED_NOREPLACE and wine stalls in it), fetched with
#                          an apt configuration of its own: the host's sources stay as they are
#   binfmt_misc            i386 ELF programs registered to that qemu-i386 with the F flag
#                          (opened once, so it also works inside the root)
#   build/deps/i386-root   Debian 12 i386 (debootstrap minbase) with wine32, the sound and
#                          gstreamer pieces wine's MCI uses, and a 64-bit wineserver (it
#                          serves the emulated wine programs at native speed)
#
# The root and qemu-user are made once per machine, in the cache of scripts/machine-cache.sh,
# named by the functions that make them and the package list; build/deps/i386-root and
# build/deps/qemu-user point there. Each part is checked first and kept when already there,
# so a second run, from any clone, takes seconds. Prints nothing but progress; exits
# non-zero with a message when a step fails.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
# shellcheck source=scripts/machine-cache.sh
source "$REPO/scripts/machine-cache.sh"
# Set to the cache entries below, before anything is made.
ROOT=
QEMU_DIR=
QEMU=
BINFMT=/proc/sys/fs/binfmt_misc
BINFMT_NAME=varnholt-qemu-i386
MIRROR=http://deb.debian.org/debian
# What the 32-bit exe and its tests need under wine32 (as on a host that runs 32-bit code);
# libc6:amd64 is for the 64-bit wineserver, libz-mingw-w64 for the zlib1.dll wine loads.
ROOT_PACKAGES=(
    wine wine32 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libz-mingw-w64 libc6:amd64
)

log() { printf 'setup: %s\n' "$*" >&2; }
in_root() { "$REPO/scripts/in-i386-root.sh" "$@"; }

# ---- qemu-i386 from Debian 13 ------------------------------------------------

fetch_qemu() {
    local apt=$QEMU_DIR.apt
    rm -rf "$apt" "$QEMU_DIR"
    mkdir -p "$apt"/{lists/partial,cache/archives/partial,parts,preferences,download} "$QEMU_DIR"
    : >"$apt/status"
    echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR trixie main" >"$apt/sources.list"
    local opts=(
        -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
        -o Dir::Etc::Preferences="$apt/preferences/none" -o Dir::Etc::PreferencesParts="$apt/preferences"
        -o Dir::State::Lists="$apt/lists" -o Dir::State::Status="$apt/status"
        -o Dir::Cache="$apt/cache" -o APT::Architecture=amd64 -o APT::Architectures::=amd64
        -o Debug::NoLocking=1
    )
    log "fetching qemu-user from Debian 13 (trixie) under an apt configuration of its own"
    apt-get "${opts[@]}" update -qq || return 1
    # apt's _apt user cannot write into build/: a harmless warning says so
    (cd "$apt/download" && apt-get "${opts[@]}" download -qq qemu-user) 2>&1 | { grep -v unsandboxed >&2 || true; }
    local debs=("$apt"/download/qemu-user_*.deb)
    [[ -f ${debs[0]} ]] || { log "apt-get download qemu-user (trixie) fetched nothing"; return 1; }
    # only the one program: the package holds every target (500 MB unpacked)
    dpkg-deb --fsys-tarfile "${debs[0]}" | tar -x -C "$QEMU_DIR" ./usr/bin/qemu-i386 ./usr/share/qemu/binfmt.d/qemu-i386.conf ||
        return 1
    rm -rf "$apt"
    "$QEMU" --version | head -n 1 >&2
    "$QEMU" --version | grep -q '^qemu-i386 version [1-9][0-9]\.' || { log "$QEMU is older than 10.0"; return 1; }
}

# ---- binfmt_misc -------------------------------------------------------------

register_binfmt() {
    if ! mountpoint -q "$BINFMT"; then
        mount -t binfmt_misc binfmt_misc "$BINFMT" || { log "cannot mount binfmt_misc at $BINFMT"; return 1; }
    fi
    local entry=$BINFMT/$BINFMT_NAME
    # F: the kernel holds the opened qemu-i386, so a registration made from another
    # checkout keeps working; one without F or disabled is made again
    if [[ -f $entry ]] && grep -qx enabled "$entry" && grep -q '^flags:.*F' "$entry"; then
        return 0
    fi
    [[ -f $entry ]] && echo -1 >"$entry"
    log "registering i386 programs with binfmt_misc ($QEMU)"
    # Debian's own magic and mask for i386 ELF, with our interpreter and name
    sed -e "s|^:qemu-i386:|:$BINFMT_NAME:|" -e 's|:[^:]*:[^:]*$||' "$QEMU_DIR/usr/share/qemu/binfmt.d/qemu-i386.conf" |
        sed "s|\$|:$QEMU:POF|" >"$BINFMT/register"
}

# ---- the i386 root -------------------------------------------------------------

# A root that has not finished its second stage is made anew.
bootstrap_root() {
    [[ -x $ROOT/usr/bin/apt-get && ! -d $ROOT/debootstrap ]] && return 0
    rm -rf "$ROOT"
    log "debootstrap i386 bookworm, first stage (downloads about 100 MB)"
    debootstrap --foreign --arch=i386 --variant=minbase bookworm "$ROOT" "$MIRROR" >"$DEPS/i386-root-stage1.log" 2>&1 ||
        { log "debootstrap first stage failed, see $DEPS/i386-root-stage1.log"; return 1; }
    log "debootstrap second stage inside the root (emulated, takes minutes)"
    in_root /debootstrap/debootstrap --second-stage >"$DEPS/i386-root-stage2.log" 2>&1 ||
        { log "debootstrap second stage failed, see $DEPS/i386-root-stage2.log"; return 1; }
}

install_root_packages() {
    cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
    printf 'deb %s %s main\n' "$MIRROR" bookworm "$MIRROR" bookworm-updates >"$ROOT/etc/apt/sources.list"
    printf 'deb %s %s main\n' "${MIRROR%/debian}/debian-security" bookworm-security >>"$ROOT/etc/apt/sources.list"
    log "installing wine32 inside the i386 root (emulated, takes minutes)"
    {
        in_root /usr/bin/dpkg --add-architecture amd64 &&
            in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive /usr/bin/apt-get update -qq &&
            in_root /usr/bin/env DEBIAN_FRONTEND=noninteractive /usr/bin/apt-get install -y -qq \
                --no-install-recommends "${ROOT_PACKAGES[@]}" &&
            in_root /usr/bin/apt-get clean
    } >"$DEPS/i386-root-packages.log" 2>&1 ||
        { log "installing wine32 in the root failed, see $DEPS/i386-root-packages.log"; return 1; }
    add_wineserver64 || { log "cannot add wine64's wineserver to the root"; return 1; }
    # Debian's wine finds no zlib1.dll of its own in the root; without it "Library zlib1.dll
    # ... not found" stops every program
    local pe=$ROOT/usr/lib/i386-linux-gnu/wine/i386-windows
    [[ -f $pe/zlib1.dll ]] || cp "$ROOT/usr/i686-w64-mingw32/lib/zlib1.dll" "$pe/" || return 1
}

# wine64's wineserver, from the same release as the root's wine32 (the protocol must match).
# Debian's /usr/lib/wine/wineserver prefers it, so every wine program in the root starts it.
add_wineserver64() {
    local dir=$ROOT/var/cache/varnholt debs
    rm -rf "$dir"
    mkdir -p "$dir"
    in_root /usr/bin/env --chdir=/var/cache/varnholt /usr/bin/apt-get download -qq wine64:amd64 \
        >>"$DEPS/i386-root-packages.log" 2>&1 || { log "cannot download wine64:amd64 for its wineserver"; return 1; }
    debs=("$dir"/wine64_*_amd64.deb)
    dpkg-deb --fsys-tarfile "${debs[0]}" | tar -x -C "$ROOT" ./usr/lib/wine/wineserver64 || return 1
    rm -rf "$dir"
}

# The makers, as machine-cache.sh calls them with the entry's folder.
make_qemu() { QEMU_DIR=$1 QEMU=$1/usr/bin/qemu-i386; fetch_qemu; }
make_root() { bootstrap_root && install_root_packages; }

mkdir -p "$DEPS"
qemu_key=$(cache_key "$(declare -f fetch_qemu make_qemu)" "$MIRROR")
QEMU_DIR=$(cache_entry qemu-user "$qemu_key") QEMU=$QEMU_DIR/usr/bin/qemu-i386
cached qemu-user "$qemu_key" "$DEPS/qemu-user" make_qemu || { log "fetching qemu-user from Debian 13 failed"; exit 1; }
register_binfmt || { log "registering qemu-i386 with binfmt_misc failed"; exit 1; }
root_key=$(cache_key "$(declare -f bootstrap_root install_root_packages add_wineserver64 make_root)" \
    "${ROOT_PACKAGES[*]}" "$MIRROR")
ROOT=$(cache_entry i386-root "$root_key")
cached i386-root "$root_key" "$DEPS/i386-root" make_root
