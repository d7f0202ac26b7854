#!/bin/bash
# A release archive as a player uses it: unpacked into an empty folder, the stand-in game at
# Game\dunmark_x1\dunmark_x1.exe, the launcher started there and left alone. The shared
# scenario defaults_without_ini then checks that the countdown ran out, the game started
# with the default command line in its folder, and zembra.ini was written with every key.
#
#   smoke.sh DRIVER ARCHIVE     DRIVER: linux, wine32 or wine64 (see tests/e2e)
#
# A Windows flavour that setup did not make ready here (ZEMBRA_NO_32BIT=1) is skipped with
# one line and exit code 77.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
driver=$1 archive=$2
# shellcheck source=scripts/windows-flavours.sh
source "$REPO/scripts/windows-flavours.sh"

if [[ $driver == wine* ]]; then
    flavour=win${driver#wine}
    if ! flavour_ready "$flavour"; then
        echo "skipped: $(basename "$archive") does not run on this host ($flavour $(flavour_verdict "$flavour" || echo "not set up"))"
        exit 77
    fi
fi
export E2E_RELEASE_ARCHIVE=$archive
bash "$REPO/tests/e2e/run-scenario.sh" "$driver" --prepare || exit 1
bash "$REPO/tests/e2e/run-scenario.sh" "$driver" defaults_without_ini
