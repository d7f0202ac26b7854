# shellcheck shell=bash
# The i386 Debian 12 root that wine32 runs in on hosts that run 64-bit code only (each
# 32-bit program in it under qemu-user, registered by scripts/binfmt-i386.sh first): wine32
# and the sound and gstreamer pieces wine's MCI uses, as a host that runs 32-bit code has
# them, and wine64's wineserver, which serves the emulated programs at native speed.
#
#   i386-root.sh ENTRY
# reads: scripts/makers/debian-root.sh scripts/makers/private-apt.sh
entry=$1
here=$(dirname "${BASH_SOURCE[0]}")
# libc6:amd64 is for the 64-bit wineserver, libz-mingw-w64 for the zlib1.dll wine loads
# (scripts/makers/wine-template.sh puts it in the prefix)
bash -euo pipefail "$here/debian-root.sh" "$entry" bookworm i386,amd64 \
    wine wine32 gstreamer1.0-plugins-base gstreamer1.0-plugins-good libz-mingw-w64 libc6:amd64

# wine64's wineserver from the same suites as the root's wine32 (their protocol must match);
# Debian's /usr/lib/wine/wineserver prefers it, so every wine program in the root starts it
# shellcheck source=scripts/makers/private-apt.sh
source "$here/private-apt.sh"
private_apt "$entry.tmp" "deb [signed-by=$DEBIAN_KEYS] $DEBIAN_MIRROR bookworm main" \
    "deb [signed-by=$DEBIAN_KEYS] $DEBIAN_MIRROR bookworm-updates main" \
    "deb [signed-by=$DEBIAN_KEYS] ${DEBIAN_MIRROR}-security bookworm-security main"
APT_OPTS+=(-o APT::Architecture=amd64 -o APT::Architectures::=amd64)
(cd "$entry.tmp" && apt-get "${APT_OPTS[@]}" download -qq wine64)
test "$(dpkg-query --admindir="$entry/var/lib/dpkg" -W -f='${Version}' wine32:i386)" == \
    "$(dpkg-deb -f "$entry".tmp/wine64_*.deb Version)"
dpkg-deb --fsys-tarfile "$entry".tmp/wine64_*.deb | tar -x -C "$entry" ./usr/lib/wine/wineserver64
