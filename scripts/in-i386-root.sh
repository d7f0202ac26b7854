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

# shellcheck source=scripts/enter-root.sh
source "$REPO/scripts/enter-root.sh"
enter_root "$ROOT" "$@"
