#!/bin/bash
# Prepares a Debian 12 machine (run as root) for what a run needs, in named steps:
#
#   setup.sh [STEP...]    core linux windows package; all four when none is named
#
#   core     the native build and its tests, and the checks of the code
#   linux    the Linux build and its test desktops (Xvfb with openbox, sway with XWayland)
#   windows  both Windows exes (mingw, libjpeg-turbo for each target), and wine with a
#            template prefix for each flavour this host runs: win64, and win32 natively or
#            in an i386 root under qemu-user (ZEMBRA_EMULATE_32BIT=1 on any host;
#            ZEMBRA_NO_32BIT=1 leaves the 32-bit exe unrun, built all the same)
#   package  the Debian roots of the Linux archive; needs linux and windows, set up too
#
# Each step, and each flavour, runs in a set -e shell of its own and never stops the others
# (a failed "apt-get update" stops setup); build/deps/setup-steps and windows-flavours give
# each a line: "NAME ready[ (HOW)]", "NAME skipped: REASON" or "NAME failed: REASON". Exits
# non-zero when a step failed. What it makes, where, and why: docs/hosts.md.
set -euo pipefail

# (and scripts/deps.sh, which sets REPO and DEPS)
# shellcheck source=scripts/windows-flavours.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-flavours.sh"

export DEBIAN_FRONTEND=noninteractive

# What every step builds with.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config)
CORE_PACKAGES=(
    googletest libgtest-dev libjpeg62-turbo-dev
    # the sanitizers' and the fuzz targets' compiler; the checks of the code
    clang libclang-rt-14-dev clang-format-14 shellcheck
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
# The Linux build's second test desktop, a player's Wayland session: sway with XWayland, and
# grim for its screenshots.
WAYLAND_PACKAGES=(sway swaybg xwayland grim)
# Both Windows exes are built on every host; only running them depends on the host.
WINDOWS_PACKAGES=(
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    mingw-w64-tools dpkg-dev icoutils
    wine wine64 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
WINDOWS32_PACKAGES=(wine32:i386 gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386)
# Debian's tools that make the roots and run programs in them
ROOT_PACKAGES=(mmdebstrap bubblewrap arch-test dpkg-dev)

# ---- the parts and their verdicts --------------------------------------------

# doing WHAT: what the part running now does; "WHAT failed" is its reason if it fails.
doing() { printf '%s\n' "$1" >"$DEPS/doing"; }
# The part ends here with this verdict (its shell ends).
skip_part() { printf 'skipped: %s\n' "$1" >"$DEPS/verdict" && exit 0; }
fail_part() { printf 'failed: %s\n' "$1" >"$DEPS/verdict" && exit 1; }

STOP_SETUP=3
# run_part FILE NAME FUNCTION [ARG...]: runs FUNCTION in a set -e shell of its own, and adds
# "NAME VERDICT" to build/deps/FILE: "ready", or what the part said ("ready (HOW)",
# "skipped: REASON", "failed: REASON"), or "failed: WHAT failed" after its last "doing". Where
# the part stopped setup, so does this.
run_part() {
    local file=$1 name=$2 start=$SECONDS rc verdict
    shift 2
    rm -f "$DEPS/doing" "$DEPS/verdict"
    # set -e holds only outside a condition: the status is taken after the part's shell ends
    set +e
    (
        set -e
        "$@"
    )
    rc=$?
    set -e
    if [[ -f $DEPS/verdict ]]; then
        verdict=$(<"$DEPS/verdict")
    elif ((rc == 0)); then
        verdict=ready
    else
        verdict="failed: $(cat "$DEPS/doing" 2>/dev/null || echo "see above") failed"
    fi
    rm -f "$DEPS/verdict"
    printf '%s %s\n' "$name" "$verdict" >>"$DEPS/$file"
    log "$name $verdict ($((SECONDS - start)) s)"
    ((rc != STOP_SETUP)) || exit "$STOP_SETUP"
}

# Once a run, whichever part comes first; nothing after a failure could be installed.
apt_update() {
    [[ ! -f $DEPS/apt-updated ]] || return 0
    log "apt-get update"
    if ! apt-get -o DPkg::Lock::Timeout=600 update -qq; then
        log "apt-get update failed: setup stops"
        doing "apt-get update"
        exit "$STOP_SETUP"
    fi
    : >"$DEPS/apt-updated"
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
    log "installing: ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# ---- the steps and the Windows flavours -----------------------------------------

step_core() {
    doing "installing its packages"
    install_missing "${BUILD_PACKAGES[@]}" "${CORE_PACKAGES[@]}"
}

step_linux() {
    doing "installing its packages"
    install_missing "${BUILD_PACKAGES[@]}" "${LINUX_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}"
    doing "unpacking the test font"
    deps_make fonts-paratype test-font.sh
}

# Ready when at least one flavour runs here.
step_windows() {
    local flavour
    rm -f "$DEPS/win32-runs" "$DEPS/windows-flavours"
    for flavour in "${FLAVOURS[@]}"; do
        run_part windows-flavours "$flavour" make_flavour "$flavour"
    done
    grep -q '^[a-z0-9]* ready' "$DEPS/windows-flavours" || fail_part "no Windows flavour runs here (see $DEPS/windows-flavours)"
}

# What builds FLAVOUR's exe, on every host (the 32-bit one is the product, run or not); then
# what runs it here, and its wine prefix, made by its wine: one that cannot run fails it.
make_flavour() {
    local flavour=$1 triple=${MINGW_TRIPLE[$1]} compiler made_by
    doing "installing the mingw and wine64 packages"
    install_missing "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    doing "fetching libjpeg-turbo's source"
    deps_make libjpeg-turbo-source libjpeg-source.sh
    doing "building libjpeg-turbo for $triple"
    compiler=$("$triple-g++" --version)
    deps_make "libjpeg-$triple" libjpeg.sh "cmake/mingw-${triple%%-*}.cmake" \
        "$(readlink "$DEPS/libjpeg-turbo-source")" "${compiler%%$'\n'*}"
    made_by=$(dpkg-query -W -f='${Version}' wine)
    if [[ $flavour == win32 ]]; then
        [[ ${ZEMBRA_NO_32BIT:-} != 1 ]] || skip_part "ZEMBRA_NO_32BIT=1 (the 32-bit exe left unrun)"
        make_wine32_run
        # emulated, the i386 root's wine makes it
        [[ $(<"$DEPS/win32-runs") == native ]] || made_by=i386-root:$(readlink "$DEPS/i386-root")
    fi
    doing "unpacking the test font"
    deps_make fonts-paratype test-font.sh
    doing "making the $flavour wine prefix"
    deps_make "wineprefix-$flavour" wine-template.sh "$flavour" "$made_by"
    [[ $flavour != win32 ]] || printf 'ready (%s)\n' "$(<"$DEPS/win32-runs")" >"$DEPS/verdict"
}

# How wine32 runs here, said in build/deps/win32-runs: "native", or "emulated: qemu-user"
# (in the i386 root) where the host runs 64-bit code only or ZEMBRA_EMULATE_32BIT=1 asks.
make_wine32_run() {
    local how
    doing "installing arch-test"
    install_missing arch-test
    how=$(bash "$REPO/scripts/binfmt-i386.sh" how)
    [[ $how == native && ${ZEMBRA_EMULATE_32BIT:-} != 1 ]] || how="emulated: qemu-user"
    if [[ $how == native ]]; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            doing "adding the i386 architecture"
            dpkg --add-architecture i386
            rm -f "$DEPS/apt-updated"
        fi
        doing "installing wine32 and the i386 gstreamer plugins"
        install_missing "${WINDOWS32_PACKAGES[@]}"
    else
        doing "installing mmdebstrap and bwrap"
        install_missing "${ROOT_PACKAGES[@]}"
        doing "fetching qemu-user from Debian 13"
        deps_make qemu-user qemu-user.sh
        doing "registering qemu-i386 with binfmt_misc"
        bash "$REPO/scripts/binfmt-i386.sh" register "$DEPS/qemu-user"
        doing "making the i386 root for wine32"
        deps_make i386-root i386-root.sh
    fi
    printf '%s\n' "$how" >"$DEPS/win32-runs"
}

# The roots side by side: each waits mostly on the mirror and the disk.
step_package() {
    doing "installing mmdebstrap and bwrap"
    install_missing "${ROOT_PACKAGES[@]}"
    local build bullseye trixie failed=()
    deps_make linux-build-root linux-build-root.sh &
    build=$!
    deps_make linux-root-bullseye bare-root.sh bullseye &
    bullseye=$!
    deps_make linux-root-trixie bare-root.sh trixie &
    trixie=$!
    wait "$build" || failed+=("the Debian 11 build root")
    wait "$bullseye" || failed+=("the bare Debian 11 root")
    wait "$trixie" || failed+=("the bare Debian 13 root")
    ((${#failed[@]} == 0)) || fail_part "making ${failed[*]} failed"
}

STEPS=(core linux windows package)

main() {
    [[ $(id -u) -eq 0 ]] || { log "must run as root"; exit 1; }
    local step
    (($#)) || set -- "${STEPS[@]}"
    for step in "$@"; do
        [[ " ${STEPS[*]} " == *" $step "* ]] || { log "no step $step (${STEPS[*]})"; exit 2; }
    done
    # package needs linux and windows
    [[ " $* " != *" package "* ]] || set -- "$@" linux windows
    mkdir -p "$DEPS"
    rm -f "$DEPS/setup-steps" "$DEPS/apt-updated"
    # the steps asked for, in their order
    for step in "${STEPS[@]}"; do
        [[ " $* " != *" $step "* ]] || run_part setup-steps "$step" "step_$step"
    done
    rm -f "$DEPS/doing" "$DEPS/apt-updated"
    ! grep -q ' failed: ' "$DEPS/setup-steps"
}

main "$@"
