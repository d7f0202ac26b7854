#!/bin/bash
# Prepares a Debian 12 machine (run as root) for what a run needs, in named steps:
#
#   setup.sh [STEP...]    core linux windows package; all four when none is named
#
#   core     the native build and its tests: compilers, GoogleTest, clang for the fuzz
#            targets, clang-format for the format check
#   linux    the Linux build, and the test desktop its end-to-end tests and the demo run on
#            (Xvfb, openbox, a PulseAudio null sink)
#   windows  both Windows exes and their tests under wine: mingw, a static libjpeg-turbo for
#            each mingw target, wine, a template wine prefix per flavour this host can run,
#            and the test desktop
#   package  the release archives: the Debian 11 root the Linux program is built in, with
#            the libraries it carries, and the bare Debian 11 and 13 roots it is tested in
#            (scripts/setup-linux-roots.sh); needs linux and windows, which it sets up too
#
# What takes long is made once per machine, in the cache outside the checkout that
# scripts/machine-cache.sh keeps (/var/cache/varnholt), each part named by what made it;
# build/deps/NAME points at it. A second clone on the same machine reuses it all.
#
# Windows flavours: win64 (the 64-bit exe under wine64) runs on every x86-64 host; win32
# (the 32-bit exe under wine32) too: natively where the host runs 32-bit code (found out by
# trying), elsewhere emulated, inside an i386 Debian root under qemu-user
# (scripts/setup-i386-root.sh: 6 to 21 minutes once per machine, with the machine idle or
# busy). ZEMBRA_NO_32BIT=1 makes setup (and scripts/test.sh) leave the 32-bit exe unrun.
# build/deps/windows-flavours then lists, one a line, "FLAVOUR ready", "win32 ready
# (native)" or "win32 ready (emulated: qemu-user)", "FLAVOUR skipped: REASON" or "FLAVOUR
# failed: REASON" (a setup step failed), for the scripts that run the Windows builds.
#
# A step that fails never stops the others: it says in one line what failed, and
# build/deps/setup-steps lists "STEP ready" or "STEP failed: REASON" for each step asked
# for, for scripts/test.sh. Setup exits non-zero when a step failed. Each step prints its
# time. Safe to run again: each part checks first and does nothing when it is there.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
FLAVOURS_FILE=$DEPS/windows-flavours
STEPS_FILE=$DEPS/setup-steps
# shellcheck source=scripts/windows-flavours.sh
source "$REPO/scripts/windows-flavours.sh"
# shellcheck source=scripts/machine-cache.sh
source "$REPO/scripts/machine-cache.sh"

export DEBIAN_FRONTEND=noninteractive

# What every step builds with.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config)
CORE_PACKAGES=(
    googletest libgtest-dev libjpeg62-turbo-dev
    # the sanitizers' and the fuzz targets' compiler; the one format (scripts/check-format.sh)
    clang libclang-rt-14-dev clang-format-14
    # the layout tests redraw the pictures
    python3-pil python3-fonttools python3-numpy fonts-dejavu-core
)
# The test desktop the end-to-end tests and the demo run on, its sound and its screenshots;
# the locales' sources, from which the scenarios make a Russian player's locale.
DESKTOP_PACKAGES=(
    xvfb xauth xdotool openbox x11-utils x11-xserver-utils imagemagick
    pulseaudio sox libsox-fmt-mp3 python3-pil python3-fonttools python3-numpy fonts-dejavu-core
    locales
)
# The Linux port (SDL2_mixer plays MIDI through libfluidsynth and this font), its tests,
# and the condensed face it substitutes for a missing caption font.
LINUX_PACKAGES=(
    googletest libgtest-dev
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
    libx11-dev libxi-dev libjpeg62-turbo-dev timgm6mb-soundfont fonts-dejavu-extra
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

install_windows_packages() {
    if ! install_missing "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"; then
        fail_flavour win64 "installing the mingw and wine64 packages failed"
        fail_flavour win32 "installing the mingw and wine64 packages failed"
        return 1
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
    return 0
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

# The source package, unpacked once per machine for both targets (ENTRY: its cache folder).
libjpeg_source() {
    local entry=$1 dsc
    add_deb_src || return 1
    if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
        apt_update || return 1
    fi
    rm -rf "$entry"
    mkdir -p "$entry/download"
    log "fetching the libjpeg-turbo source package"
    (cd "$entry/download" && apt-get source -qq --download-only libjpeg-turbo) || return 1
    dsc=$(ls "$entry"/download/libjpeg-turbo_*.dsc) || return 1
    dpkg-source --no-check -x "$dsc" "$entry/libjpeg-turbo" >/dev/null
    rm -rf "$entry/download"
}

# build_libjpeg PREFIX FLAVOUR SOURCE: a static libjpeg in PREFIX, for the flavour's mingw
build_libjpeg() {
    local prefix=$1 triple toolchain srcdir=$3/libjpeg-turbo build
    triple=$(flavour_mingw_triple "$2") toolchain=$(flavour_mingw_toolchain "$2")
    build=$DEPS/libjpeg-build-$triple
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
    cmake --build "$build" -j"$(nproc)" >"$DEPS/libjpeg-build-$triple.log" ||
        { log "build failed, see $DEPS/libjpeg-build-$triple.log"; return 1; }
    cmake --install "$build" >>"$DEPS/libjpeg-build-$triple.log" || return 1
    [[ -f $prefix/lib/libjpeg.a ]] || { log "install left no $prefix/lib/libjpeg.a"; return 1; }
    rm -rf "$build"
}

# libjpeg FLAVOUR: build/deps/libjpeg-TRIPLE, from the cache; named by the making function,
# the toolchain files and the compiler's version.
libjpeg() {
    local triple source_key key toolchain
    triple=$(flavour_mingw_triple "$1") toolchain=$(flavour_mingw_toolchain "$1")
    source_key=$(cache_key "$(declare -f libjpeg_source)")
    cached libjpeg-turbo-source "$source_key" "$DEPS/libjpeg-turbo-source" libjpeg_source || return 1
    key=$(cache_key "$(declare -f build_libjpeg)" "$source_key" "$(cat "$toolchain" "$REPO/cmake/mingw-common.cmake")" \
        "$("$triple-g++" --version | head -n 1)")
    cached "libjpeg-$triple" "$key" "$(flavour_libjpeg "$1")" build_libjpeg "$1" "$(cache_entry libjpeg-turbo-source "$source_key")"
}

build_libjpegs() {
    mkdir -p "$DEPS"
    if [[ -z ${flavour_status[win64]:-} ]]; then
        # The 32-bit exe is the product: it is built wherever the toolchain is, run or not.
        libjpeg win32 ||
            log "libjpeg-turbo for i686 failed: the 32-bit exe cannot be built"
        libjpeg win64 ||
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

# make_wine_template TEMPLATE FLAVOUR: the prefix TEMPLATE, made with that flavour's wine
make_wine_template() {
    local template=$1 flavour=$2 tmp
    # Made under $TMPDIR, which the i386 root sees too (scripts/in-i386-root.sh), then moved
    # into the cache.
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/varnholt-wineprefix.XXXXXX") || return 1
    rmdir "$tmp"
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

# Each flavour's wine is tried for real here: a loader that cannot run fails the prefix. A
# template is named by the making function and the wine that made it (the time of its
# wine.inf, which wine stamps into a prefix, and its package's version).
make_wine_templates() {
    local flavour key
    for flavour in win64 win32; do
        [[ -z ${flavour_status[$flavour]:-} ]] || continue
        key=$(cache_key "$(declare -f make_wine_template)" "$flavour" \
            "$(stat -c %Y "$(flavour_wine_inf "$flavour")" 2>/dev/null)" \
            "$(dpkg-query -W -f='${Version}' wine 2>/dev/null)")
        if ! cached "wineprefix-$flavour" "$key" "$(flavour_template "$flavour")" make_wine_template "$flavour"; then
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

# Downloaded as a package file and unpacked into the cache, never installed.
unpack_test_font_into() {
    local entry=$1 tmp
    log "unpacking fonts-paratype for the font registration tests"
    tmp=$(mktemp -d "$CACHE_ROOT/fonts-paratype.XXXXXX") || return 1
    E2E_FONT_CACHE=$tmp bash "$REPO/tests/e2e/paratype-font.sh" >/dev/null || { rm -rf "$tmp" "$tmp.lock"; return 1; }
    rm -rf "$entry"
    mv "$tmp/fonts-paratype" "$entry"
    rm -rf "$tmp" "$tmp.lock"
}

unpack_test_font() {
    cached fonts-paratype "$(cache_key "$(declare -f unpack_test_font_into)")" "$DEPS/fonts-paratype" \
        unpack_test_font_into
}

# ---- what the Windows builds can do here --------------------------------------

write_flavours_file() {
    local flavour
    for flavour in $(flavour_names); do
        printf '%s %s\n' "$flavour" "${flavour_status[$flavour]}"
    done >"$FLAVOURS_FILE"
    log "Windows flavours: $(paste -sd ';' "$FLAVOURS_FILE" | sed 's/;/; /g')"
}

# ---- the steps ---------------------------------------------------------------

# Each step returns non-zero with the reason in step_failure when it cannot be used.
step_failure=

step_core() {
    install_missing "${BUILD_PACKAGES[@]}" "${CORE_PACKAGES[@]}" ||
        { step_failure="installing its packages failed"; return 1; }
}

step_linux() {
    install_missing "${BUILD_PACKAGES[@]}" "${LINUX_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" ||
        { step_failure="installing its packages failed"; return 1; }
    unpack_test_font || { step_failure="unpacking the test font failed"; return 1; }
}

# Ready when at least one flavour runs here; what each can do goes to windows-flavours.
step_windows() {
    find_how_win32_runs
    install_windows_packages || true
    build_libjpegs
    make_i386_root
    make_wine_templates
    if ! unpack_test_font; then
        fail_flavour win64 "unpacking the test font failed"
        fail_flavour win32 "unpacking the test font failed"
    fi
    write_flavours_file
    [[ -n $(flavour_ready_list) ]] || { step_failure="no Windows flavour runs here (see $FLAVOURS_FILE)"; return 1; }
}

# The Debian 11 root the Linux release program is built in, and the bare roots it is tested in.
step_package() {
    install_missing debootstrap || { step_failure="installing debootstrap failed"; return 1; }
    bash "$REPO/scripts/setup-linux-roots.sh" ||
        { step_failure="a Debian root of the Linux archive failed (see above)"; return 1; }
}

STEPS=(core linux windows package)

# The steps asked for, in their order, with what each needs: package needs linux and windows.
steps_to_run() {
    local -A asked=()
    local step
    for step in "$@"; do
        [[ " ${STEPS[*]} " == *" $step "* ]] || { log "no step $step (${STEPS[*]})"; return 2; }
        asked[$step]=1
    done
    [[ -z ${asked[package]:-} ]] || asked[linux]=1 asked[windows]=1
    for step in "${STEPS[@]}"; do
        [[ -z ${asked[$step]:-} ]] || printf '%s\n' "$step"
    done
}

main() {
    require_root
    local steps step start failures=0
    (($#)) || set -- "${STEPS[@]}"
    steps=$(steps_to_run "$@") || exit 2
    mkdir -p "$DEPS"
    ignore_build_folder
    rm -f "$STEPS_FILE"
    for step in $steps; do
        start=$SECONDS
        step_failure=
        if "step_$step"; then
            printf '%s ready\n' "$step" >>"$STEPS_FILE"
            log "$step ready ($((SECONDS - start)) s)"
        else
            printf '%s failed: %s\n' "$step" "${step_failure:-see above}" >>"$STEPS_FILE"
            log "$step failed: ${step_failure:-see above} ($((SECONDS - start)) s)"
            failures=$((failures + 1))
        fi
    done
    ((failures == 0))
}

main "$@"
