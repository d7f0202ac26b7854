# shellcheck shell=bash
# A Debian root in ENTRY, made by mmdebstrap (minbase) with its packages in the same call.
#
#   debian-root.sh ENTRY SUITE ARCHITECTURES PACKAGE...
#
# ARCHITECTURES: "amd64", or "i386,amd64" (the first is the root's own). A root of the host's
# own release also gets its updates and security suites, so that its packages are the
# versions the host has.
entry=$1 suite=$2 architectures=$3
shift 3
mirror=http://deb.debian.org/debian
sources=("deb $mirror $suite main")
if [[ $suite == "$(. /etc/os-release && echo "$VERSION_CODENAME")" ]]; then
    sources+=("deb $mirror $suite-updates main" "deb ${mirror}-security $suite-security main")
fi
packages=$(IFS=,; printf '%s' "$*")
options=()
# A root of another architecture runs its programs the way the host does: natively, or
# through the binfmt registration of scripts/binfmt-i386.sh, whose F flag also serves inside
# the root. mmdebstrap's own check knows only Debian's registration names.
[[ ${architectures%%,*} == "$(dpkg --print-architecture)" ]] || options+=(--skip=check/qemu)
# mmdebstrap makes the folder itself, empty or not there
rmdir "$entry"
mmdebstrap --variant=minbase --architectures="$architectures" --include="$packages" "${options[@]}" \
    "$suite" "$entry" "${sources[@]}"
