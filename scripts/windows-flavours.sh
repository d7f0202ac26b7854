# shellcheck shell=bash
# What the scripts know about the Windows flavours: win32, the 32-bit exe under wine32 (the
# product), and win64, the 64-bit exe under wine64. Sourcing this file defines functions
# (and those of scripts/deps.sh) and changes nothing else; the functions that set up an
# environment say so.
#
#   source scripts/windows-flavours.sh
#   flavour_verdict win32          setup's verdict on it: "ready (native)", "failed: REASON"...
#   flavour_ready win64            setup made it ready here
#   flavour_ready_list             the ready ones, one a line, win32 first
#   flavour_mingw_triple win32     i686-w64-mingw32
#   flavour_mingw_toolchain win32  cmake/mingw-i686.cmake
#   flavour_libjpeg win32          build/deps/libjpeg-i686-w64-mingw32 (setup builds it)
#   flavour_emulated win32         wine32 runs under qemu-user here
#   flavour_wait_scale win32       how many times longer its tests wait: 4 emulated, else 1
#   flavour_template win32         build/deps/wineprefix-win32, the prefix tests copy
#   flavour_wine_first win32       puts the flavour's "wine" first on PATH
#   flavour_use_prefix win32 DIR   exports what runs the flavour's wine in the prefix DIR
#   wine_server_dir PREFIX         the wineserver socket folder the prefix names
#   remove_wine_server_dir DIR     removes such a folder

# shellcheck source=scripts/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# Both flavours, the product first.
flavour_names() { printf '%s\n' win32 win64; }

# The line scripts/setup.sh wrote for FLAVOUR in build/deps/windows-flavours, without the
# name; fails where setup has not run.
flavour_verdict() { deps_verdict windows-flavours "$1"; }

flavour_ready() {
    local verdict
    verdict=$(flavour_verdict "$1") && [[ $verdict == ready* ]]
}

flavour_ready_list() {
    local flavour
    for flavour in $(flavour_names); do
        flavour_ready "$flavour" && printf '%s\n' "$flavour"
    done
    return 0
}

flavour_mingw_triple() {
    case $1 in
    win32) echo i686-w64-mingw32 ;;
    win64) echo x86_64-w64-mingw32 ;;
    *)
        printf 'no Windows flavour %s (win32 or win64)\n' "$1" >&2
        return 2
        ;;
    esac
}

flavour_mingw_toolchain() {
    local triple
    triple=$(flavour_mingw_triple "$1") || return
    echo "$REPO/cmake/mingw-${triple%%-*}.cmake"
}

flavour_libjpeg() {
    local triple
    triple=$(flavour_mingw_triple "$1") || return
    echo "$DEPS/libjpeg-$triple"
}

# scripts/wine32 runs wine32 on either kind of host; scripts/wine64 skips Debian's wrapper,
# which tries the 32-bit loader first.
flavour_wine_bin() { echo "$REPO/scripts/wine${1#win}"; }

# wine32 under qemu-user, where the host runs 64-bit code only: setup says so in
# build/deps/win32-runs, which scripts/wine32 reads too.
flavour_emulated() {
    local how=
    [[ $1 == win32 ]] || return 1
    read -r how 2>/dev/null <"$DEPS/win32-runs"
    [[ $how == emulated* ]]
}

# Emulated, a program starts and reacts several times slower (its splash shows 5 to 6 s
# after its start instead of 0.3 s): every wait of a test of it, and its time limit, lasts
# this many times as long. What is checked stays the same.
flavour_wait_scale() {
    if flavour_emulated "$1"; then echo 4; else echo 1; fi
}

flavour_template() { echo "$DEPS/wineprefix-$1"; }

# Changes PATH (not exported here): the flavour's "wine" and "wineserver" come first.
flavour_wine_first() {
    local bin
    bin=$(flavour_wine_bin "$1")
    [[ :$PATH: == *":$bin:"* ]] || PATH=$bin:$PATH
}

# Exports PATH (see flavour_wine_first), WINEPREFIX=DIR and WINEARCH for FLAVOUR's wine, and
# unless they are set already: WINEDEBUG=-all, and the DLL overrides that spare a new prefix
# the Mono and Gecko install prompts and the host its desktop menu entries.
flavour_use_prefix() {
    flavour_wine_first "$1"
    export PATH WINEPREFIX=$2 WINEARCH=$1
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
}

# A prefix names its wineserver's socket folder under $TMPDIR (in the file "wineserver");
# prints that folder, or fails where the prefix names none.
wine_server_dir() {
    [[ -f $1/wineserver ]] || return 1
    printf '%s\n' "${TMPDIR:-/tmp}/$(tr -dc 'A-Za-z0-9_.-' <"$1/wineserver")"
}

# Removes a socket folder wine_server_dir named (only one that looks like wine's).
remove_wine_server_dir() {
    [[ $1 == */wine-* ]] || return 0
    rm -rf "$1"
}
