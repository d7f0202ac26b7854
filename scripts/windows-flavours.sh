# shellcheck shell=bash
# What the scripts know about the Windows flavours: win32, the 32-bit exe under wine32 (the
# product), and win64, the 64-bit exe under wine64. Sourcing this file defines FLAVOURS,
# MINGW_TRIPLE and functions (and what scripts/deps.sh defines), and changes nothing else;
# the functions that set up an environment say so. Setup's verdict on a flavour, "ready
# (native)", "skipped: REASON"..., is its line in build/deps/windows-flavours.

# shellcheck source=scripts/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# the product first
FLAVOURS=(win32 win64)
# shellcheck disable=SC2034  # for the scripts that source this
declare -gA MINGW_TRIPLE=([win32]=i686-w64-mingw32 [win64]=x86_64-w64-mingw32)

flavour_verdict() { deps_verdict windows-flavours "$1"; }

flavour_ready() {
    local verdict
    verdict=$(flavour_verdict "$1") && [[ $verdict == ready* ]]
}

# The ready ones, one a line, the product first.
flavour_ready_list() {
    local flavour
    for flavour in "${FLAVOURS[@]}"; do
        flavour_ready "$flavour" && printf '%s\n' "$flavour"
    done
    return 0
}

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

# Changes PATH (not exported here): the flavour's "wine" and "wineserver" come first.
# scripts/wine32 runs wine32 on either kind of host; scripts/wine64 skips Debian's wrapper,
# which tries the 32-bit loader first.
flavour_wine_first() {
    local bin=$REPO/scripts/wine${1#win}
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

# remove_wine_server_dir PREFIX: a prefix names its wineserver's socket folder under $TMPDIR
# (in the file "wineserver"); removes that folder, once the server is gone, and the name.
remove_wine_server_dir() {
    local dir
    [[ -f $1/wineserver ]] || return 0
    dir=${TMPDIR:-/tmp}/$(tr -dc 'A-Za-z0-9_.-' <"$1/wineserver")
    [[ $dir != */wine-* ]] || rm -rf "$dir"
    rm -f "$1/wineserver"
}
