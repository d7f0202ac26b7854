#!/bin/bash
# Runs a program inside one of the Debian roots that setup makes, with bwrap:
#
#   in-root.sh ROOT PROGRAM ARGS...
#
# ROOT: a name in build/deps (linux-build-root, linux-root-bullseye, linux-root-trixie,
# i386-root) or a root's folder. The folders a caller names are seen at the same paths
# inside: /tmp (the X and sound sockets, test folders), $TMPDIR, the checkout, the
# machine's cache, $HOME and the current folder; also /dev, /proc and /sys. The X display
# is reached through its abstract socket. Nothing stays mounted on the host. The exit
# status is PROGRAM's; bwrap ends PROGRAM when it is itself ended.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$REPO/scripts/deps.sh"

root=${1:?in-root: ROOT PROGRAM ARGS...}
shift
[[ $root == */* ]] || root=$DEPS/$root
[[ -x $root/bin/sh ]] || { echo "in-root: no Debian root at $root: run scripts/setup.sh" >&2; exit 127; }

binds=()
for dir in /tmp "${TMPDIR:-}" "$REPO" "$CACHE_ROOT" "${HOME:-}" "$PWD"; do
    [[ $dir == /?* && -d $dir ]] && binds+=(--bind "$dir" "$dir")
done
exec bwrap --bind "$root" / --dev-bind /dev /dev --proc /proc --bind /sys /sys "${binds[@]}" \
    --die-with-parent --chdir "$PWD" -- "$@"
