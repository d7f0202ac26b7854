#!/bin/bash
# Runs a program inside one of the Debian roots that setup makes, with bwrap:
#
#   in-root.sh ROOT PROGRAM ARGS...
#
# ROOT: a name in build/deps (linux-build-root, linux-root-bullseye, linux-root-trixie,
# i386-root) or a root's folder. The folders a caller names are seen at the same paths
# inside: /tmp (the X and sound sockets, test folders), $TMPDIR, the checkout, the
# machine's cache, $HOME and the current folder, a read-only mount in them read-only; also
# /dev, /proc and /sys. The X display is reached through its abstract socket. Nothing
# stays mounted on the host. The exit status is PROGRAM's; bwrap ends PROGRAM when it is
# itself ended.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$REPO/scripts/deps.sh"

root=${1:?in-root: ROOT PROGRAM ARGS...}
shift
[[ $root == */* ]] || root=$DEPS/$root
[[ -x $root/bin/sh ]] || { echo "in-root: no Debian root at $root: run scripts/setup.sh" >&2; exit 127; }

binds=() dirs=()
for dir in /tmp "${TMPDIR:-}" "$REPO" "$CACHE_ROOT" "${HOME:-}" "$PWD"; do
    [[ $dir == /?* && -d $dir ]] && binds+=(--bind "$dir" "$dir") dirs+=("$dir")
done
# A read-only mount inside one of them stays read-only inside (bwrap's bind of the folder
# would give it back write access).
while read -r _ _ _ _ point options _; do
    [[ ,$options, == *,ro,* ]] || continue
    for dir in "${dirs[@]}"; do
        [[ $point == "$dir"/* ]] && binds+=(--ro-bind "$point" "$point") && break
    done
done </proc/self/mountinfo
exec bwrap --bind "$root" / --dev-bind /dev /dev --proc /proc --bind /sys /sys "${binds[@]}" \
    --die-with-parent --chdir "$PWD" -- "$@"
