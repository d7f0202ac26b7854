#!/bin/bash
# Runs a program inside the i386 Debian root that setup builds on hosts that run 64-bit code
# only (build/deps/i386-root; each 32-bit program in it runs under qemu-user through
# binfmt_misc):
#
#   in-i386-root.sh PROGRAM ARGS...
#
# The folders a caller names are seen at the same paths inside: /tmp (X and PulseAudio
# sockets, test folders), $TMPDIR, the checkout, $HOME and the current folder; also /dev,
# /proc and /sys. The X display is reached through its abstract socket. Exit status and
# signals are PROGRAM's own: every step execs the next.
#
# Needs root, as setup does. The mounts are made for each call (about 0.4 s) in a private
# mount namespace (unshare -m; unshare --root then enters the root and the caller's folder):
# nothing to set up or tear down on the host, nothing left behind by a crash, and deleting
# build/ can never reach through a bind mount into /tmp or the home folder. Long-lived
# programs started this way (a wineserver) and their clients see the same files, because
# every call mounts the same folders.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROOT=$REPO/build/deps/i386-root

if [[ ${1:-} != --in-namespace ]]; then
    [[ -x $ROOT/bin/sh ]] || { echo "in-i386-root: no i386 root at $ROOT: run scripts/setup.sh" >&2; exit 127; }
    exec unshare --mount --propagation private -- "$BASH" "${BASH_SOURCE[0]}" --in-namespace "$@"
fi
shift

mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --rbind /sys "$ROOT/sys"

# bind DIR: DIR at the same path inside, unless a folder bound already holds it. The path
# as the caller names it (a symbolic link's too): that is the one programs inside are given.
bound=()
bind() {
    local dir=${1%/} b
    [[ $dir == /?* && -d $dir ]] || return 0
    for b in "${bound[@]}"; do
        [[ $dir == "$b" || $dir == "$b"/* ]] && return 0
    done
    [[ -d $ROOT$dir ]] || mkdir -p "$ROOT$dir"
    mount --bind "$dir" "$ROOT$dir"
    bound+=("$dir")
}
bind /tmp
bind "${TMPDIR:-}"
bind "$REPO"
bind "${HOME:-}"
bind "$PWD"

exec unshare --root="$ROOT" --wd="$PWD" -- "$@"
