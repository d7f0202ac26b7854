#!/bin/bash
# Prepares a Debian 12 machine (run as root) for what a run needs, in named steps:
#
#   setup.sh [STEP...]    core linux windows package; all four when none is named
#
#   core     the native build and its tests: compilers, GoogleTest, clang for the fuzz
#            targets, clang-format and shellcheck for the checks of the code
#   linux    the Linux build, and the test desktops its end-to-end tests and the demo run on
#            (Xvfb, openbox, a PulseAudio null sink; sway with XWayland)
#   windows  both Windows exes and their tests under wine: mingw, a static libjpeg-turbo for
#            each mingw target, wine, a template wine prefix per flavour this host can run,
#            and the test desktop
#   package  the release archives: the Debian 11 root the Linux program is built in, with
#            the libraries it carries, and the bare Debian 11 and 13 roots it is tested in;
#            needs linux and windows, which it sets up too
#
# Besides Debian packages, everything setup makes is made once per machine by the makers of
# scripts/makers, in the cache that scripts/deps.sh keeps, and build/deps/NAME links to it.
# On the host it changes nothing else but, where needed, the i386 architecture (dpkg) and
# the binfmt registration of i386 programs (scripts/binfmt-i386.sh).
#
# Windows flavours: win64 (the 64-bit exe under wine64) runs on every x86-64 host; win32
# (the 32-bit exe under wine32) too: natively where the host runs 32-bit code (found out by
# trying), elsewhere emulated, inside an i386 Debian root under qemu-user.
# ZEMBRA_EMULATE_32BIT=1 takes the emulated path on any host; ZEMBRA_NO_32BIT=1 leaves the
# 32-bit exe unrun. build/deps/windows-flavours then lists, one a line, "FLAVOUR ready",
# "win32 ready (native)" or "win32 ready (emulated: qemu-user)", "FLAVOUR skipped: REASON"
# or "FLAVOUR failed: REASON", for the scripts that run the Windows builds.
#
# Each step runs in a shell of its own under set -e, so that any command of it that fails
# fails the step. A step that fails never stops the others: it says in one line what
# failed, and build/deps/setup-steps, written anew on every run, lists "STEP ready" or "STEP
# failed: REASON" for each step asked for, for scripts/test.sh. A failed "apt-get update"
# stops setup there. Setup exits non-zero when a step failed. Each step prints its time.
# Safe to run again: what is made is not made again.
# shellcheck disable=SC2310  # what it calls in conditions (deps_make, install_missing, the flavours' tests) checks each of its own commands
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$REPO/scripts/deps.sh"
# shellcheck source=scripts/windows-flavours.sh
source "$REPO/scripts/windows-flavours.sh"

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

# Once a run, whichever step comes first; a failure ends setup (STOP_SETUP), since nothing
# after it can be installed.
STOP_SETUP=3
apt_update() {
    [[ ! -f $DEPS/apt-updated ]] || return 0
    log "apt-get update"
    if ! apt-get -o DPkg::Lock::Timeout=600 update -qq; then
        log "apt-get update failed: setup stops"
        printf 'apt-get update failed\n' >"$DEPS/step-failure"
        exit "$STOP_SETUP"
    fi
    : >"$DEPS/apt-updated" || exit 1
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

# ---- the Windows flavours ------------------------------------------------------

# "FLAVOUR ready[ (HOW)]" / "FLAVOUR skipped: REASON" / "FLAVOUR failed: REASON", collected
# here and written at the end. The first verdict on a flavour stands.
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
wanted() { [[ -z ${flavour_status[$1]:-} ]]; }

# How the 32-bit wine runs here: "native", or "emulated: qemu-user" where the host runs
# 64-bit code only or ZEMBRA_EMULATE_32BIT=1 (build/deps/win32-runs says which).
win32_runs=
find_how_win32_runs() {
    if [[ ${ZEMBRA_NO_32BIT:-} == 1 ]]; then
        skip_flavour win32 "ZEMBRA_NO_32BIT=1 (the 32-bit exe left unrun)"
        return 0
    fi
    win32_runs=$(bash "$REPO/scripts/binfmt-i386.sh" how)
    if [[ $win32_runs == native && ${ZEMBRA_EMULATE_32BIT:-} == 1 ]]; then
        win32_runs="emulated: qemu-user"
        log "win32 runs ($win32_runs, as ZEMBRA_EMULATE_32BIT=1 asks on a host that runs 32-bit code)"
    else
        [[ $win32_runs == native ]] || win32_runs="emulated: qemu-user"
        log "win32 runs ($win32_runs)"
    fi
    printf '%s\n' "$win32_runs" >"$DEPS/win32-runs"
}

install_windows_packages() {
    if ! install_missing "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"; then
        fail_flavour win64 "installing the mingw and wine64 packages failed"
        fail_flavour win32 "installing the mingw and wine64 packages failed"
        return 0
    fi
    if wanted win32 && [[ $win32_runs == emulated* ]]; then
        install_missing "${ROOT_PACKAGES[@]}" || fail_flavour win32 "installing mmdebstrap and bwrap failed"
    elif wanted win32; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            log "adding the i386 architecture"
            dpkg --add-architecture i386
            rm -f "$DEPS/apt-updated"
        fi
        install_missing "${WINDOWS32_PACKAGES[@]}" ||
            fail_flavour win32 "installing wine32 and the i386 gstreamer plugins failed"
    fi
}

# The 32-bit exe is the product: it is built wherever the toolchain is, run or not.
make_libjpegs() {
    wanted win64 || return 0
    local flavour toolchain triple
    deps_make libjpeg-turbo-source libjpeg-source.sh || {
        fail_flavour win32 "fetching libjpeg-turbo's source failed"
        fail_flavour win64 "fetching libjpeg-turbo's source failed"
        return 0
    }
    for flavour in $(flavour_names); do
        toolchain=$(flavour_mingw_toolchain "$flavour") triple=$(flavour_mingw_triple "$flavour")
        deps_make "libjpeg-$triple" libjpeg.sh "${toolchain#"$REPO"/}" "$(readlink "$DEPS/libjpeg-turbo-source")" \
            "$("$triple-g++" --version | head -n 1)" ||
            fail_flavour "$flavour" "building libjpeg-turbo for $triple failed"
    done
}

# qemu-i386, its registration and the i386 root, where wine32 runs emulated.
make_i386_root() {
    wanted win32 && [[ $win32_runs == emulated* ]] || return 0
    if ! deps_make qemu-user qemu-user.sh; then
        fail_flavour win32 "fetching qemu-user from Debian 13 failed"
    elif ! bash "$REPO/scripts/binfmt-i386.sh" register "$DEPS/qemu-user"; then
        fail_flavour win32 "registering qemu-i386 with binfmt_misc failed"
    elif ! deps_make i386-root i386-root.sh; then
        fail_flavour win32 "making the i386 root for wine32 failed"
    fi
}

# Each flavour's wine is tried for real: a loader that cannot run fails the prefix.
make_wine_templates() {
    local flavour host_wine made_by
    host_wine=$(dpkg-query -W -f='${Version}' wine 2>/dev/null || true)
    for flavour in $(flavour_names); do
        wanted "$flavour" || continue
        # the wine that makes it: the host's, or the i386 root's where wine32 runs emulated
        made_by=$host_wine
        [[ $flavour != win32 || $win32_runs != emulated* ]] || made_by=i386-root:$(readlink "$DEPS/i386-root")
        if ! deps_make "wineprefix-$flavour" wine-template.sh "$flavour" "$made_by"; then
            fail_flavour "$flavour" "making the $flavour wine prefix failed"
        elif [[ $flavour == win32 ]]; then
            flavour_status[$flavour]="ready ($win32_runs)"
        else
            flavour_status[$flavour]=ready
        fi
    done
}

write_flavours_file() {
    local flavour
    for flavour in $(flavour_names); do
        printf '%s %s\n' "$flavour" "${flavour_status[$flavour]}"
    done >"$DEPS/windows-flavours"
    log "Windows flavours: $(paste -sd ';' "$DEPS/windows-flavours" | sed 's/;/; /g')"
}

# ---- the steps ---------------------------------------------------------------

# fail_step REASON: the step ends here, failed for REASON (its shell ends).
fail_step() {
    printf '%s\n' "$1" >"$DEPS/step-failure"
    exit 1
}

step_core() {
    install_missing "${BUILD_PACKAGES[@]}" "${CORE_PACKAGES[@]}" ||
        fail_step "installing its packages failed"
}

step_linux() {
    install_missing "${BUILD_PACKAGES[@]}" "${LINUX_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}" ||
        fail_step "installing its packages failed"
    deps_make fonts-paratype test-font.sh || fail_step "unpacking the test font failed"
}

# Ready when at least one flavour runs here; what each can do goes to windows-flavours.
step_windows() {
    # this run's verdicts only
    rm -f "$DEPS/win32-runs" "$DEPS/windows-flavours"
    find_how_win32_runs
    install_windows_packages
    make_libjpegs
    make_i386_root
    make_wine_templates
    if ! deps_make fonts-paratype test-font.sh; then
        fail_flavour win64 "unpacking the test font failed"
        fail_flavour win32 "unpacking the test font failed"
    fi
    write_flavours_file
    [[ -n $(flavour_ready_list) ]] || fail_step "no Windows flavour runs here (see $DEPS/windows-flavours)"
}

# The roots side by side: each waits mostly on the mirror and the disk.
step_package() {
    install_missing "${ROOT_PACKAGES[@]}" || fail_step "installing mmdebstrap and bwrap failed"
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
    ((${#failed[@]} == 0)) || fail_step "making ${failed[*]} failed"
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
    [[ $(id -u) -eq 0 ]] || { log "must run as root"; exit 1; }
    local steps step start rc reason failures=0
    (($#)) || set -- "${STEPS[@]}"
    steps=$(steps_to_run "$@") || exit 2
    mkdir -p "$DEPS"
    rm -f "$DEPS/setup-steps" "$DEPS/apt-updated"
    for step in $steps; do
        start=$SECONDS
        rm -f "$DEPS/step-failure"
        # set -e holds only outside a condition: the status is taken after the step's shell ends
        set +e
        (
            set -e
            "step_$step"
        )
        rc=$?
        set -e
        if ((rc == 0)); then
            printf '%s ready\n' "$step" >>"$DEPS/setup-steps"
            log "$step ready ($((SECONDS - start)) s)"
            continue
        fi
        reason="see above"
        [[ ! -f $DEPS/step-failure ]] || reason=$(<"$DEPS/step-failure")
        printf '%s failed: %s\n' "$step" "$reason" >>"$DEPS/setup-steps"
        log "$step failed: $reason ($((SECONDS - start)) s)"
        failures=$((failures + 1))
        ((rc != STOP_SETUP)) || break
    done
    rm -f "$DEPS/step-failure" "$DEPS/apt-updated"
    ((failures == 0))
}

main "$@"
