#!/bin/bash
# Prints the path of a TrueType file of Debian's fonts-paratype (a free Cyrillic family that
# is not installed on the test machines), which setup unpacks into build/deps/fonts-paratype
# (scripts/makers/test-font.sh).
#
#   paratype-font.sh [FILE]        FILE defaults to PTF55F.ttf (PT Serif)
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
FONT=$REPO/build/deps/fonts-paratype/usr/share/fonts/truetype/paratype/${1:-PTF55F.ttf}
[[ -f $FONT ]] || { echo "paratype-font: no $FONT: run scripts/setup.sh" >&2; exit 1; }
printf '%s\n' "$FONT"
