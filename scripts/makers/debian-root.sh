# shellcheck shell=bash
# A Debian root in ENTRY, made by mmdebstrap (minbase) with its packages in the same call.
#
#   debian-root.sh ENTRY SUITE ARCHITECTURES [--OPTION...] [LINE...] PACKAGE...
#
# ARCHITECTURES: "amd64", or "i386,amd64" (the first is the root's own). A root of the host's
# release also gets its updates and security suites: the versions the host has. An --OPTION
# goes to mmdebstrap as it is (a --customize-hook may run the root's own apt with
# APT_CONFIG="$MMDEBSTRAP_APT_CONFIG"); a LINE ("deb-src ...") is one more of its sources.
# reads: scripts/makers/private-apt.sh
entry=$1 suite=$2 architectures=$3
shift 3
# shellcheck source=scripts/makers/private-apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"
sources=("deb $DEBIAN_MIRROR $suite main")
if [[ $suite == "$(. /etc/os-release && echo "$VERSION_CODENAME")" ]]; then
    sources+=("deb $DEBIAN_MIRROR $suite-updates main" "deb ${DEBIAN_MIRROR}-security $suite-security main")
fi
options=() packages=()
for word; do
    case $word in
    --*) options+=("$word") ;;
    deb*) sources+=("$word") ;;
    *) packages+=("$word") ;;
    esac
done
# A root of another architecture runs its programs as the host does: natively, or through
# scripts/binfmt-i386.sh's registration, which mmdebstrap's own check does not know.
[[ ${architectures%%,*} == "$(dpkg --print-architecture)" ]] || options+=(--skip=check/qemu)
# mmdebstrap makes the folder itself, empty or not there
rmdir "$entry"
mmdebstrap --variant=minbase --architectures="$architectures" --include="$(IFS=,; echo "${packages[*]}")" \
    "${options[@]}" "$suite" "$entry" "${sources[@]}"
