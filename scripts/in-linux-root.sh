#!/bin/bash
# Runs a program inside one of the Debian roots of scripts/setup-linux-roots.sh:
#
#   in-linux-root.sh ROOT PROGRAM ARGS...    ROOT: build, bullseye or trixie
#
# build is the Debian 11 root the release program is built in; bullseye and trixie are the
# bare roots its archive is tested in. As scripts/in-i386-root.sh does: the folders a caller
# names are seen at the same paths inside (/tmp with the X, sound and test folders, $TMPDIR,
# the checkout, $HOME, the current folder), and /dev, /proc, /sys; the X display through its
# abstract socket; a private mount namespace per call, so nothing is left mounted. Exit
# status and signals are PROGRAM's own: every step execs the next. Needs root.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ ${1:-} != --in-namespace ]]; then
    case ${1:-} in
    build) root=$REPO/build/deps/linux-build-root ;;
    bullseye | trixie) root=$REPO/build/deps/linux-root-$1 ;;
    *) echo "in-linux-root: ROOT is build, bullseye or trixie" >&2; exit 2 ;;
    esac
    [[ -x $root/bin/sh ]] || { echo "in-linux-root: no root at $root: run scripts/setup.sh" >&2; exit 127; }
    shift
    exec unshare --mount --propagation private -- "$BASH" "${BASH_SOURCE[0]}" --in-namespace "$root" "$@"
fi
ROOT=$2
shift 2

# shellcheck source=scripts/enter-root.sh
source "$REPO/scripts/enter-root.sh"
enter_root "$ROOT" "$@"
