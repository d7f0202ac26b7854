#!/bin/bash
# Prepares a Debian 12 machine (run as root) for building and testing the
# launcher: Debian packages, a static libjpeg-turbo for mingw i686 and a
# template wine prefix that end-to-end tests copy.
# Safe to run again: each step checks first and does nothing when its result
# is already there.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
JPEG_PREFIX=$DEPS/libjpeg-mingw
WINE_TEMPLATE=$DEPS/wineprefix-template
TOOLCHAIN=$REPO/cmake/mingw-i686.cmake

export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
    # native build and unit tests
    cmake ninja-build g++ googletest libgtest-dev
    clang libclang-rt-14-dev
    # Windows cross build
    g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools dpkg-dev icoutils
    # running the Windows build
    wine wine32:i386
    gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
    # end-to-end test desktop, sound and pictures
    xvfb xauth xdotool openbox x11-utils x11-xserver-utils imagemagick
    pulseaudio sox libsox-fmt-mp3 python3-pil python3-fonttools python3-numpy fonts-dejavu-core
    # Linux port (SDL2_mixer plays MIDI through libfluidsynth and this font)
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
    libx11-dev libxi-dev libjpeg62-turbo-dev timgm6mb-soundfont
    # the condensed face the Linux build substitutes for a missing caption font
    fonts-dejavu-extra
)

log() { printf 'setup: %s\n' "$*" >&2; }

if [[ $(id -u) -ne 0 ]]; then
    log "must run as root"
    exit 1
fi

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

# ---- Debian packages -------------------------------------------------------

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    log "adding the i386 architecture"
    dpkg --add-architecture i386
fi

# One dpkg-query for all (one per package costs a second). Names without an
# architecture mean the native one or "all".
declare -A installed=()
native_arch=$(dpkg --print-architecture)
while IFS=$'\t' read -r name arch status; do
    [[ $status == ii* ]] || continue
    installed[$name:$arch]=1
    [[ $arch == all || $arch == "$native_arch" ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package}\t${Architecture}\t${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for pkg in "${PACKAGES[@]}"; do
    [[ -n ${installed[$pkg]:-} ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
    apt_update
    wait_for_dpkg_lock
    log "installing: ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# ---- .gitignore ------------------------------------------------------------

if ! grep -qxF 'build/' "$REPO/.gitignore" 2>/dev/null; then
    # keep an unterminated last line intact
    if [[ -s $REPO/.gitignore && -n $(tail -c1 "$REPO/.gitignore") ]]; then
        echo >>"$REPO/.gitignore"
    fi
    echo 'build/' >>"$REPO/.gitignore"
fi

# ---- libjpeg-turbo for mingw i686 ------------------------------------------

add_deb_src() {
    local f
    if grep -qsE '^Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources ||
        grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
        return 0
    fi
    f=/etc/apt/sources.list.d/debian.sources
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

build_libjpeg() {
    local src_root=$DEPS/src build=$DEPS/libjpeg-build dsc srcdir
    add_deb_src
    if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
        apt_update
    fi
    rm -rf "$src_root" "$build" "$JPEG_PREFIX"
    mkdir -p "$src_root"
    log "fetching the libjpeg-turbo source package"
    (cd "$src_root" && apt-get source -qq --download-only libjpeg-turbo)
    dsc=$(ls "$src_root"/libjpeg-turbo_*.dsc)
    srcdir=$src_root/libjpeg-turbo
    dpkg-source --no-check -x "$dsc" "$srcdir" >/dev/null
    log "building libjpeg-turbo for i686-w64-mingw32"
    local opts=(
        -G Ninja -Wno-dev
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN"
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$JPEG_PREFIX"
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF
    )
    if grep -q 'WITH_TURBOJPEG' "$srcdir/CMakeLists.txt"; then
        opts+=(-DWITH_TURBOJPEG=OFF)
    fi
    cmake -S "$srcdir" -B "$build" "${opts[@]}" >"$DEPS/libjpeg-configure.log" ||
        { log "configure failed, see $DEPS/libjpeg-configure.log"; return 1; }
    cmake --build "$build" -j2 >"$DEPS/libjpeg-build.log" ||
        { log "build failed, see $DEPS/libjpeg-build.log"; return 1; }
    cmake --install "$build" >>"$DEPS/libjpeg-build.log"
    [[ -f $JPEG_PREFIX/lib/libjpeg.a ]] || { log "install left no $JPEG_PREFIX/lib/libjpeg.a"; return 1; }
    rm -rf "$build"
}

mkdir -p "$DEPS"
if [[ ! -f $JPEG_PREFIX/lib/libjpeg.a ]]; then
    build_libjpeg
fi

# ---- template wine prefix --------------------------------------------------

make_wine_template() {
    local tmp=$WINE_TEMPLATE.tmp.$$
    rm -rf "$tmp"
    log "creating the template wine prefix (takes a few seconds)"
    (
        export WINEPREFIX=$tmp WINEARCH=win32 WINEDEBUG=-all
        # no Mono/Gecko install prompts, no desktop menu entries on the host
        export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
        unset DISPLAY
        wineboot --init
        # without it a window that lost focus never gets key messages again
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null
        # a crashing program must exit, not wait on a dialog nobody will click
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
        wineserver -w
    )
    # The prefix names its wine socket directory under /tmp; copies must not
    # share it, so the template keeps none.
    local server_dir
    if [[ -f $tmp/wineserver ]]; then
        server_dir=${TMPDIR:-/tmp}/$(tr -dc 'A-Za-z0-9_.-' <"$tmp/wineserver")
        rm -f "$tmp/wineserver"
        [[ $server_dir == */wine-* ]] && rm -rf "$server_dir"
    fi
    grep -q '"UseTakeFocus"="N"' "$tmp/user.reg" ||
        { log "UseTakeFocus did not reach $tmp/user.reg"; return 1; }
    rm -rf "$WINE_TEMPLATE"
    mv "$tmp" "$WINE_TEMPLATE"
    touch "$WINE_TEMPLATE/.template-complete"
}

# Made by this wine? (wine stamps a prefix with the time of its wine.inf)
wine_template_current() {
    local inf_time
    [[ -f $WINE_TEMPLATE/.template-complete ]] || return 1
    inf_time=$(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null) || return 0
    [[ $inf_time == "$(head -c 64 "$WINE_TEMPLATE/.update-timestamp" 2>/dev/null | tr -dc 0-9)" ]]
}

if ! wine_template_current; then
    make_wine_template
fi

# ---- a Cyrillic font that is installed nowhere, for the font registration tests ----

# Downloaded as a package file and unpacked under build/deps, never installed.
if [[ ! -d $DEPS/fonts-paratype ]]; then
    log "unpacking fonts-paratype for the font registration tests"
    E2E_FONT_CACHE=$DEPS bash "$REPO/tests/e2e/paratype-font.sh" >/dev/null
fi

log "ready"
