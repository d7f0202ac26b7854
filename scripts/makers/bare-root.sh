# shellcheck shell=bash
# A bare Debian root in ENTRY, where the Linux archive is tested as on a player's desktop:
# only what a desktop promises (the C library, X with XInput2, fontconfig with its fc-match,
# which the stand-in game asks, freetype, one font and the sound client library).
#
#   bare-root.sh ENTRY SUITE        SUITE: bullseye (Debian 11) or trixie (Debian 13)
# reads: scripts/makers/debian-root.sh
bash -euo pipefail "$(dirname "${BASH_SOURCE[0]}")/debian-root.sh" "$1" "$2" amd64 \
    libx11-6 libxi6 libfontconfig1 fontconfig libfreetype6 fonts-dejavu-core libpulse0
