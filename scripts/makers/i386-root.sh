# shellcheck shell=bash
# The i386 Debian 12 root that wine32 runs in where the host runs 64-bit code only, each
# program under qemu-user (scripts/binfmt-i386.sh): wine32 with the sound and gstreamer
# pieces wine's MCI uses, and wine64's wineserver, which serves them at native speed.
#
#   i386-root.sh ENTRY
# reads: scripts/makers/debian-root.sh scripts/makers/private-apt.sh
entry=$1
# libc6:amd64 is for the 64-bit wineserver, libz-mingw-w64 for the zlib1.dll wine loads
# (wine-template.sh). The wineserver is wine64's of the root's own suites, fetched by the
# root's own apt, so that it speaks its wine32's protocol; /usr/lib/wine/wineserver
# prefers it.
# shellcheck disable=SC2016  # expanded by the hook's shell, where $1 is the root
bash -euo pipefail "$(dirname "${BASH_SOURCE[0]}")/debian-root.sh" "$entry" bookworm i386,amd64 \
    --customize-hook='cd "$1/tmp" && APT_CONFIG="$MMDEBSTRAP_APT_CONFIG" apt-get download -qq wine64:amd64 &&
        dpkg-deb --fsys-tarfile wine64_*.deb | tar -x -C "$1" ./usr/lib/wine/wineserver64 && rm wine64_*.deb' \
    wine wine32 gstreamer1.0-plugins-base gstreamer1.0-plugins-good libz-mingw-w64 libc6:amd64
test -x "$entry/usr/lib/wine/wineserver64"
