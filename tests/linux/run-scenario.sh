#!/bin/bash
# Runs one scenario of the shared table tests/e2e/scenarios.sh against the
# native Linux build, through driver-linux.sh.
#
#   run-scenario.sh SCENARIO     e.g. run-scenario.sh defaults_without_ini
#   run-scenario.sh --prepare    builds the stand-in game and the trace library
#
# Exits 0 when every check passed. E2E_ARTIFACTS=DIR keeps the evidence of a
# failure in DIR; E2E_KEEP_TMP=1 keeps the whole temporary folder.
set -uo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E=$HERE/../e2e
[[ $# -eq 1 ]] || { sed -n '2,/^set /p' "$0" | sed '$d' >&2; exit 2; }
SCENARIO=$1

# shellcheck source=tests/e2e/scenario-lib.sh
source "$E2E/scenario-lib.sh"
# shellcheck source=tests/linux/driver-linux.sh
source "$HERE/driver-linux.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$E2E/scenarios.sh"

if [[ $SCENARIO == --prepare ]]; then
    drv_prepare
    exit
fi
declare -F "scenario_$SCENARIO" >/dev/null || { say "no scenario $SCENARIO in $E2E/scenarios.sh"; exit 2; }

CLEANUP_STEPS=()
at_cleanup() { CLEANUP_STEPS+=("$*"); }
run_cleanup() {
    local status=$? i
    for ((i = ${#CLEANUP_STEPS[@]} - 1; i >= 0; i--)); do
        eval "${CLEANUP_STEPS[i]}" || say "cleanup step failed: ${CLEANUP_STEPS[i]}"
    done
    CLEANUP_STEPS=()
    declare -F audio_record_stop >/dev/null && audio_record_stop
    drv_cleanup
    return "$status"
}
trap run_cleanup EXIT
trap 'exit 130' INT TERM

started=$(e2e_now_ms)
drv_start_env || die "the test desktop did not come up"
game_files_init
"scenario_$SCENARIO"
say "$SCENARIO: ran in $(ms_since "$started") ms"
scenario_result
