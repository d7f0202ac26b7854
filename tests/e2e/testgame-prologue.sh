# shellcheck shell=bash
# The common start of the checks that run the stand-in game under wine
# (smoke_env.sh, testgame_test.sh): the shared helpers and checks, cleanup when
# the script ends, and the game itself in $exe (TESTGAME_EXE, or the build's).

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/e2e-env.sh
source "$REPO/scripts/e2e-env.sh"
e2e_init || exit
# shellcheck source=scripts/e2e-checks.sh
source "$REPO/scripts/e2e-checks.sh"
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

exe=${TESTGAME_EXE:-$(e2e_testgame)}
[[ -f $exe ]] || { e2e_log "no testgame at $exe"; exit 1; }
