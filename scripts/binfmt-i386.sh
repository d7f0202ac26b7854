#!/bin/bash
# How this host runs i386 Linux programs, and their binfmt_misc registration to the
# qemu-i386 of scripts/makers/qemu-user.sh (run as root):
#
#   binfmt-i386.sh how            "native", "emulated: qemu-user" or "none"
#   binfmt-i386.sh register DIR   registers i386 programs to DIR/usr/bin/qemu-i386
#   binfmt-i386.sh unregister     removes it where the host ran them natively before (as
#                                 build/deps/binfmt-i386 then says), without a word
#
# The registration has the F flag: the kernel holds the opened qemu-i386, so it also works
# inside the i386 root and from any checkout. It is host-wide and lasts until the next boot.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$REPO/scripts/deps.sh"
BINFMT=/proc/sys/fs/binfmt_misc
ENTRY=$BINFMT/varnholt-qemu-i386
MADE_HERE=$DEPS/binfmt-i386

# Debian's arch-test runs its own small i386 program; with -n it first turns qemu-user off.
how() {
    if arch-test -n i386 >/dev/null; then
        echo native
    elif arch-test i386 >/dev/null; then
        echo "emulated: qemu-user"
    else
        echo none
    fi
}

register() {
    local qemu before
    qemu=$(realpath "$1/usr/bin/qemu-i386")
    mountpoint -q "$BINFMT" || mount -t binfmt_misc binfmt_misc "$BINFMT"
    # one without F or disabled is made again
    if [[ -f $ENTRY ]] && grep -qx enabled "$ENTRY" && grep -q '^flags:.*F' "$ENTRY"; then
        return 0
    fi
    [[ -f $ENTRY ]] && echo -1 >"$ENTRY"
    before=$(how)
    log "registering i386 programs with binfmt_misc ($qemu)"
    # Debian's own magic and mask for i386 ELF, with our interpreter and name
    sed -e 's|^:qemu-i386:|:varnholt-qemu-i386:|' -e 's|:[^:]*:[^:]*$||' "$1/usr/share/qemu/binfmt.d/qemu-i386.conf" |
        sed "s|\$|:$qemu:POF|" >"$BINFMT/register"
    local ran
    ran=$(how)
    [[ $ran == emulated* ]] || { log "i386 programs do not run under the registered $qemu"; return 1; }
    [[ $before != native ]] || echo "registered on a host that runs i386 programs itself" >"$MADE_HERE"
}

unregister() {
    [[ -f $MADE_HERE ]] || return 0
    [[ ! -f $ENTRY ]] || echo -1 >"$ENTRY"
    rm -f "$MADE_HERE"
}

case ${1:-} in
how) how ;;
register) register "${2:?binfmt-i386: register DIR}" ;;
unregister) unregister ;;
*) echo "binfmt-i386: how, register DIR or unregister" >&2; exit 2 ;;
esac
