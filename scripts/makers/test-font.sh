# shellcheck shell=bash
# Debian's fonts-paratype (a free Cyrillic family the test machines lack), for the font
# registration tests: unpacked into ENTRY, never installed.
#
#   test-font.sh ENTRY
entry=$1
(cd "$entry" && apt-get download -qq -o APT::Sandbox::User=root fonts-paratype)
dpkg-deb -x "$entry"/fonts-paratype_*.deb "$entry"
rm "$entry"/fonts-paratype_*.deb
test -f "$entry/usr/share/fonts/truetype/paratype/PTF55F.ttf"
