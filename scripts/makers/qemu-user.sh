# shellcheck shell=bash
# qemu-i386 from Debian 13's qemu-user (Debian 12's 7.2 ignores MAP_FIXED_NOREPLACE, and
# wine stalls in it), and Debian's binfmt description of i386 programs, in ENTRY/usr.
#
#   qemu-user.sh ENTRY
# reads: scripts/makers/private-apt.sh
entry=$1
# shellcheck source=scripts/makers/private-apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"
private_apt "$entry.tmp/apt" "deb [signed-by=$DEBIAN_KEYS] $DEBIAN_MIRROR trixie main"
APT_OPTS+=(-o APT::Architecture=amd64 -o APT::Architectures::=amd64)
(cd "$entry.tmp" && apt-get "${APT_OPTS[@]}" download -qq qemu-user)
# only the one program: the package holds every target (500 MB unpacked)
dpkg-deb --fsys-tarfile "$entry".tmp/qemu-user_*.deb |
    tar -x -C "$entry" ./usr/bin/qemu-i386 ./usr/share/qemu/binfmt.d/qemu-i386.conf
"$entry/usr/bin/qemu-i386" --version | grep '^qemu-i386 version [1-9][0-9]\.'
