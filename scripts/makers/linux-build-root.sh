# shellcheck shell=bash
# The Debian 11 root (glibc 2.31) the Linux release program is built in, so that it runs on
# every desktop Linux with glibc 2.31 or newer, in ENTRY: the compiler and headers, and in
# /opt/varnholt the libraries the archive carries, built from Debian 12's sources by
# scripts/makers/linux-bundle.sh inside the root.
#
#   linux-build-root.sh ENTRY
# reads: scripts/makers/debian-root.sh scripts/makers/private-apt.sh
# reads: scripts/makers/linux-bundle.sh scripts/desktop-libraries.txt scripts/in-root.sh scripts/deps.sh
entry=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=scripts/makers/private-apt.sh
source "$here/private-apt.sh"
# SDL2 loads the X and sound libraries at run time: their headers decide only what it can
# use. The sources come with the same call, fetched and verified by the root's own apt.
# shellcheck disable=SC2016  # expanded by the hook's shell, where $1 is the root
bash -euo pipefail "$here/debian-root.sh" "$entry" bullseye amd64 \
    "deb-src $DEBIAN_MIRROR bookworm main" \
    --customize-hook='mkdir -p "$1/opt/varnholt/src" && cd "$1/opt/varnholt/src" &&
        APT_CONFIG="$MMDEBSTRAP_APT_CONFIG" apt-get source -qq libsdl2 libsdl2-ttf fluidsynth libsdl2-mixer' \
    gcc g++ make pkg-config cmake dpkg-dev patchelf \
    libx11-dev libxext-dev libxi-dev libxcursor-dev libxrandr-dev libxfixes-dev libxss-dev \
    libpulse-dev libasound2-dev libfontconfig1-dev libfreetype6-dev libjpeg62-turbo-dev \
    libglib2.0-dev timgm6mb-soundfont

"$here/../in-root.sh" "$entry" /bin/bash "$here/linux-bundle.sh" "$(nproc)"
test -f "$entry/opt/varnholt/bundle/lib/libSDL2-2.0.so.0"
