# shellcheck shell=bash
# libjpeg-turbo's Debian 12 source package, unpacked into ENTRY/libjpeg-turbo, for the
# static builds of both mingw targets (scripts/makers/libjpeg.sh).
#
#   libjpeg-source.sh ENTRY
# reads: scripts/makers/private-apt.sh
entry=$1
# shellcheck source=scripts/makers/private-apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"
private_apt "$entry.tmp/apt" "deb-src [signed-by=$DEBIAN_KEYS] $DEBIAN_MIRROR bookworm main" \
    "deb-src [signed-by=$DEBIAN_KEYS] ${DEBIAN_MIRROR}-security bookworm-security main"
(cd "$entry.tmp" && apt-get "${APT_OPTS[@]}" source -qq --download-only libjpeg-turbo)
dpkg-source --no-check -x "$entry".tmp/libjpeg-turbo_*.dsc "$entry/libjpeg-turbo" >/dev/null
rm -f "$entry"/libjpeg-turbo_*
