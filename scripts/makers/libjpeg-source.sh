# shellcheck shell=bash
# libjpeg-turbo's Debian 12 source package, unpacked into ENTRY/libjpeg-turbo, for the
# static builds of both mingw targets (scripts/makers/libjpeg.sh).
#
#   libjpeg-source.sh ENTRY
# reads: scripts/makers/private-apt.sh
entry=$1
# shellcheck source=scripts/makers/private-apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"
private_apt "$entry/apt" "deb-src [signed-by=$DEBIAN_KEYS] $DEBIAN_MIRROR bookworm main" \
    "deb-src [signed-by=$DEBIAN_KEYS] ${DEBIAN_MIRROR}-security bookworm-security main"
mkdir "$entry/download"
(cd "$entry/download" && apt-get "${APT_OPTS[@]}" source -qq --download-only libjpeg-turbo)
dpkg-source --no-check -x "$entry"/download/libjpeg-turbo_*.dsc "$entry/libjpeg-turbo" >/dev/null
rm -rf "$entry/download" "$entry/apt" "$entry"/libjpeg-turbo_*
