#!/bin/bash
# Prepares a Debian 12 machine (run as root) for building and testing the launcher: Debian
# packages, a static libjpeg-turbo for each mingw target, and a template wine prefix per
# Windows flavour that this host can run, which end-to-end tests copy.
#
# Windows flavours: win64 (the 64-bit exe under wine64) runs on every x86-64 host; win32
# (the 32-bit exe under wine32) too: natively where the host runs 32-bit code (found out by
# trying), elsewhere emulated, inside an i386 Debian root under qemu-user
# (scripts/setup-i386-root.sh: 6 to 21 minutes once, with the machine idle or busy, then
# cached in build/deps).
# ZEMBRA_NO_32BIT=1 makes setup (and scripts/test.sh) leave the 32-bit exe unrun.
# A failing Windows-only step never stops the native and Linux part: it says in one line
# what failed and what is skipped. build/deps/windows-flavours then lists, one a line,
# "FLAVOUR ready", "win32 ready (native)" or "win32 ready (emulated: qemu-user)",
# "FLAVOUR skipped: REASON" or "FLAVOUR failed: REASON" (a setup step failed), for the
# scripts that run the Windows builds.
#
# Safe to run again: each step checks first and does nothing when its result is already
# there.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
FLAVOURS_FILE=$DEPS/windows-flavours
# shellcheck source=scripts/windows-flavours.sh
source "$REPO/scripts/windows-flavours.sh"

export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
    # native build and unit tests
    cmake ninja-build g++ googletest libgtest-dev
    clang libclang-rt-14-dev
    # test desktop, sound and pictures (the Linux build's end-to-end tests use them too)
    xvfb xauth xdotool openbox x11-utils x11-xserver-utils imagemagick
    pulseaudio sox libsox-fmt-mp3 python3-pil python3-fonttools python3-numpy fonts-dejavu-core
    # Linux port (SDL2_mixer plays MIDI through libfluidsynth and this font)
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
    libx11-dev libxi-dev libjpeg62-turbo-dev timgm6mb-soundfont
    # the condensed face the Linux build substitutes for a missing caption font
    fonts-dejavu-extra
)
# Both Windows exes are built on every host; only running them depends on the host.
WINDOWS_PACKAGES=(
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    mingw-w64-tools dpkg-dev icoutils
    wine wine64 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
WINDOWS32_PACKAGES=(
    wine32:i386 gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
)

log() { printf 'setup: %s\n' "$*" >&2; }

require_root() {
    if [[ $(id -u) -ne 0 ]]; then
        log "must run as root"
        exit 1
    fi
}

wait_for_dpkg_lock() {
    local said=
    while fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock >/dev/null 2>&1; do
        [[ -n $said ]] || { log "waiting for another apt/dpkg to finish"; said=1; }
        sleep 3
    done
}

apt_updated=
apt_update() {
    [[ -z $apt_updated ]] || return 0
    wait_for_dpkg_lock
    log "apt-get update"
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt_updated=1
}

# install_missing PACKAGE...: installs those not installed yet. One dpkg-query for all (one
# per package costs a second). Names without an architecture mean the native one or "all".
install_missing() {
    local -A installed=()
    local native_arch name arch status pkg missing=()
    native_arch=$(dpkg --print-architecture)
    while IFS=$'\t' read -r name arch status; do
        [[ $status == ii* ]] || continue
        installed[$name:$arch]=1
        [[ $arch == all || $arch == "$native_arch" ]] && installed[$name]=1
    done < <(dpkg-query -W -f='${Package}\t${Architecture}\t${db:Status-Abbrev}\n' "$@" 2>/dev/null || true)
    for pkg in "$@"; do
        [[ -n ${installed[$pkg]:-} ]] || missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    apt_update
    wait_for_dpkg_lock
    log "installing: ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# ---- what this host runs -----------------------------------------------------

# How this host runs i386 Linux programs: "native", "emulated: qemu-user" (through a
# binfmt_misc registration) or "none" (exec fails with "Exec format error"). A registration
# is host-wide and is tried before the kernel's own loader, so the probe asks how it ran: a
# 110-byte static i386 program that exits with the first letter of uname's machine, "x"
# natively on an x86-64 kernel ("x86_64"), "i" under qemu-i386 ("i686"):
#   mov eax,122 (uname); mov ebx,buf; int 0x80
#   movzx ebx,byte [buf+260] (the machine field); mov eax,1 (exit); int 0x80
how_32bit_code_runs() {
    local probe rc=0
    probe=$(mktemp "${TMPDIR:-/tmp}/varnholt-i386-probe.XXXXXX") || return 1
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'`
        `'\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'`
        `'\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'`
        `'\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08'`
        `'\x00\x80\x04\x08\x6e\x00\x00\x00\x00\x02\x00\x00\x07\x00\x00\x00'`
        `'\x00\x10\x00\x00\xb8\x7a\x00\x00\x00\xbb\x70\x80\x04\x08\xcd\x80'`
        `'\x0f\xb6\x1d\x74\x81\x04\x08\xb8\x01\x00\x00\x00\xcd\x80' >"$probe"
    chmod 700 "$probe"
    "$probe" 2>/dev/null || rc=$?
    rm -f "$probe"
    case $rc in
    120) echo native ;;
    105) echo "emulated: qemu-user" ;;
    *) echo none ;;
    esac
}

# "FLAVOUR ready[ (HOW)]" / "FLAVOUR skipped: REASON" / "FLAVOUR failed: REASON", collected here
# and written at the end. The first verdict on a flavour stands.
declare -A flavour_status=()
skip_flavour() { # FLAVOUR REASON
    [[ -z ${flavour_status[$1]:-} ]] || return 0
    flavour_status[$1]="skipped: $2"
    log "$1 skipped: $2"
}
fail_flavour() { # FLAVOUR WHAT_FAILED
    [[ -z ${flavour_status[$1]:-} ]] || return 0
    flavour_status[$1]="failed: $2"
    log "$2: skipping the $1 flavour (its build or its tests under wine)"
}

# How the 32-bit wine runs here: "native", or "emulated: qemu-user" where the host runs
# 64-bit code only (scripts/setup-i386-root.sh makes it run; scripts/wine32 reads this from
# build/deps/win32-runs).
win32_runs=
find_how_win32_runs() {
    if [[ ${ZEMBRA_NO_32BIT:-} == 1 ]]; then
        skip_flavour win32 "ZEMBRA_NO_32BIT=1 (the 32-bit exe left unrun)"
    else
        win32_runs=$(how_32bit_code_runs)
        [[ $win32_runs == native ]] || win32_runs="emulated: qemu-user"
        log "win32 runs ($win32_runs)"
    fi
}
want_win32() { [[ -z ${flavour_status[win32]:-} ]]; }
win32_emulated() { [[ $win32_runs == emulated* ]]; }

# ---- Debian packages -------------------------------------------------------

install_packages() {
    install_missing "${PACKAGES[@]}"

    if ! install_missing "${WINDOWS_PACKAGES[@]}"; then
        fail_flavour win64 "installing the mingw and wine64 packages failed"
        fail_flavour win32 "installing the mingw and wine64 packages failed"
    fi
    if want_win32 && win32_emulated; then
        install_missing debootstrap ||
            fail_flavour win32 "installing debootstrap failed"
    elif want_win32; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            log "adding the i386 architecture"
            dpkg --add-architecture i386
            apt_updated=
        fi
        install_missing "${WINDOWS32_PACKAGES[@]}" ||
            fail_flavour win32 "installing wine32 and the i386 gstreamer plugins failed"
    fi
}

# ---- .gitignore ------------------------------------------------------------

ignore_build_folder() {
    if ! grep -qxF 'build/' "$REPO/.gitignore" 2>/dev/null; then
        # keep an unterminated last line intact
        if [[ -s $REPO/.gitignore && -n $(tail -c1 "$REPO/.gitignore") ]]; then
            echo >>"$REPO/.gitignore"
        fi
        echo 'build/' >>"$REPO/.gitignore"
    fi
}

# ---- libjpeg-turbo for mingw -------------------------------------------------

add_deb_src() {
    if grep -qsE '^Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources ||
        grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
        return 0
    fi
    local f=/etc/apt/sources.list.d/debian.sources
    if [[ -f $f ]]; then
        log "adding deb-src entries next to $f"
        # same stanzas, source packages instead of binaries; comments dropped
        sed -e '/^#/d' -e 's/^Types:.*/Types: deb-src/' "$f" \
            >/etc/apt/sources.list.d/debian-src.sources
    elif [[ -f /etc/apt/sources.list ]]; then
        log "adding deb-src lines next to /etc/apt/sources.list"
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
            >/etc/apt/sources.list.d/debian-src.list
    else
        log "no Debian apt source found to copy for deb-src"
        return 1
    fi
    apt_updated=
}

# The source package, unpacked once for both targets.
libjpeg_source() {
    local src_root=$DEPS/src dsc
    if [[ -f $src_root/libjpeg-turbo/CMakeLists.txt ]]; then
        return 0
    fi
    add_deb_src || return 1
    if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
        apt_update || return 1
    fi
    rm -rf "$src_root"
    mkdir -p "$src_root"
    log "fetching the libjpeg-turbo source package"
    (cd "$src_root" && apt-get source -qq --download-only libjpeg-turbo) || return 1
    dsc=$(ls "$src_root"/libjpeg-turbo_*.dsc) || return 1
    dpkg-source --no-check -x "$dsc" "$src_root/libjpeg-turbo" >/dev/null
}

# build_libjpeg FLAVOUR: a static libjpeg in build/deps/libjpeg-TRIPLE, for the flavour's mingw
build_libjpeg() {
    local triple toolchain srcdir=$DEPS/src/libjpeg-turbo prefix build
    triple=$(flavour_mingw_triple "$1") toolchain=$(flavour_mingw_toolchain "$1") prefix=$(flavour_libjpeg "$1")
    build=$DEPS/libjpeg-build-$triple
    [[ -f $prefix/lib/libjpeg.a ]] && return 0
    libjpeg_source || { log "cannot get the libjpeg-turbo source package"; return 1; }
    rm -rf "$build" "$prefix"
    log "building libjpeg-turbo for $triple"
    local opts=(
        -G Ninja -Wno-dev
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix"
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF
    )
    if grep -q 'WITH_TURBOJPEG' "$srcdir/CMakeLists.txt"; then
        opts+=(-DWITH_TURBOJPEG=OFF)
    fi
    cmake -S "$srcdir" -B "$build" "${opts[@]}" >"$DEPS/libjpeg-configure-$triple.log" ||
        { log "configure failed, see $DEPS/libjpeg-configure-$triple.log"; return 1; }
    cmake --build "$build" -j2 >"$DEPS/libjpeg-build-$triple.log" ||
        { log "build failed, see $DEPS/libjpeg-build-$triple.log"; return 1; }
    cmake --install "$build" >>"$DEPS/libjpeg-build-$triple.log" || return 1
    [[ -f $prefix/lib/libjpeg.a ]] || { log "install left no $prefix/lib/libjpeg.a"; return 1; }
    rm -rf "$build"
}

build_libjpegs() {
    mkdir -p "$DEPS"
    if [[ -z ${flavour_status[win64]:-} ]]; then
        # The 32-bit exe is the product: it is built wherever the toolchain is, run or not.
        build_libjpeg win32 ||
            log "libjpeg-turbo for i686 failed: the 32-bit exe cannot be built"
        build_libjpeg win64 ||
            fail_flavour win64 "building libjpeg-turbo for x86_64 failed"
    fi
    if want_win32 && [[ ! -f $(flavour_libjpeg win32)/lib/libjpeg.a ]]; then
        fail_flavour win32 "building libjpeg-turbo for i686 failed"
    fi
}

# ---- the i386 root, where the host runs 64-bit code only ------------------------

make_i386_root() {
    if want_win32 && win32_emulated; then
        if ! bash "$REPO/scripts/setup-i386-root.sh"; then
            fail_flavour win32 "building the i386 root for wine32 failed"
        elif [[ $(how_32bit_code_runs) != emulated* ]]; then
            fail_flavour win32 "i386 programs do not run under the registered qemu-i386"
        fi
    fi
    [[ -z $win32_runs ]] || printf '%s\n' "$win32_runs" >"$DEPS/win32-runs"
}

# ---- template wine prefixes --------------------------------------------------

# make_wine_template FLAVOUR: build/deps/wineprefix-FLAVOUR, made with that flavour's wine
make_wine_template() {
    local flavour=$1 template=$DEPS/wineprefix-$1
    local tmp=$template.tmp.$$
    rm -rf "$tmp"
    log "creating the $flavour template wine prefix (takes a few seconds)"
    (
        unset WINEDEBUG WINEDLLOVERRIDES DISPLAY
        flavour_use_prefix "$flavour" "$tmp"
        wine wineboot.exe --init
        # without it a window that lost focus never gets key messages again
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null
        # a crashing program must exit, not wait on a dialog nobody will click
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
        wineserver -w
    ) || { rm -rf "$tmp"; return 1; }
    # The prefix names its wine socket directory under /tmp; copies must not
    # share it, so the template keeps none.
    local server_dir
    if server_dir=$(wine_server_dir "$tmp"); then
        rm -f "$tmp/wineserver"
        remove_wine_server_dir "$server_dir"
    fi
    grep -q '"UseTakeFocus"="N"' "$tmp/user.reg" ||
        { log "UseTakeFocus did not reach $tmp/user.reg"; rm -rf "$tmp"; return 1; }
    rm -rf "$template"
    mv "$tmp" "$template"
    touch "$template/.template-complete"
}

# Each flavour's wine is tried for real here: a loader that cannot run fails the prefix.
make_wine_templates() {
    local flavour
    for flavour in win64 win32; do
        [[ -z ${flavour_status[$flavour]:-} ]] || continue
        if ! flavour_template_current "$flavour" && ! make_wine_template "$flavour"; then
            fail_flavour "$flavour" "making the $flavour wine prefix failed"
            continue
        fi
        if [[ $flavour == win32 ]]; then
            flavour_status[$flavour]="ready ($win32_runs)"
        else
            flavour_status[$flavour]=ready
        fi
    done
}

# ---- a Cyrillic font that is installed nowhere, for the font registration tests ----

# Downloaded as a package file and unpacked under build/deps, never installed.
unpack_test_font() {
    if [[ ! -d $DEPS/fonts-paratype ]]; then
        log "unpacking fonts-paratype for the font registration tests"
        E2E_FONT_CACHE=$DEPS bash "$REPO/tests/e2e/paratype-font.sh" >/dev/null
    fi
}

# ---- what the Windows builds can do here --------------------------------------

write_flavours_file() {
    local flavour
    for flavour in $(flavour_names); do
        printf '%s %s\n' "$flavour" "${flavour_status[$flavour]}"
    done >"$FLAVOURS_FILE"
    log "Windows flavours: $(paste -sd ';' "$FLAVOURS_FILE" | sed 's/;/; /g')"
}

# The Debian 11 root the Linux release program is built in, and the bare roots it is tested in.
make_linux_roots() {
    bash "$REPO/scripts/setup-linux-roots.sh" || { log "a Debian root of the Linux archive failed (see above)"; exit 1; }
}

# The steps in order: each leaves what the later ones read.
main() {
    require_root
    find_how_win32_runs
    install_packages
    ignore_build_folder
    build_libjpegs
    make_i386_root
    make_wine_templates
    unpack_test_font
    write_flavours_file
    make_linux_roots
    log "ready"
}

main "$@"
