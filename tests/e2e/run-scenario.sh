#!/bin/bash
# Runs one launcher scenario of scenarios.sh against one platform's build.
#
#   run-scenario.sh DRIVER SCENARIO    e.g. run-scenario.sh wine64 defaults_without_ini
#   run-scenario.sh DRIVER --prepare   builds what the driver's scenarios need
#
# DRIVER names tests/e2e/driver-DRIVER.sh; wine32 and wine64 are driver-wine.sh with that
# Windows flavour (the 32-bit or the 64-bit exe). Exits 0 when every check passed.
# E2E_RELEASE_ARCHIVE=FILE installs the launcher from a release archive instead (see
# release-archive.sh). E2E_SCENARIOS=FILE takes the scenarios from FILE instead of
# scenarios.sh (a platform's own table, such as tests/linux/fault_scenarios.sh).
# E2E_ARTIFACTS=DIR keeps logs and screenshots of a failure (and the pictures
# meant for a person to look at) in DIR; E2E_KEEP_TMP=1 keeps the whole
# temporary folder.
set -uo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TABLE=${E2E_SCENARIOS:-$HERE/scenarios.sh}

if [[ $# -ne 2 ]]; then
    sed -n '2,/^set /p' "$0" | sed '$d' >&2
    exit 2
fi
DRIVER=$1
SCENARIO=$2
case $DRIVER in
wine32 | wine64)
    export E2E_WINE_FLAVOUR=win${DRIVER#wine}
    DRIVER=wine
    ;;
*) export E2E_WAIT_SCALE=${E2E_WAIT_SCALE:-1} ;; # no emulated wine in the way
esac

# shellcheck source=tests/e2e/scenario-lib.sh
source "$HERE/scenario-lib.sh"
e2e_init || exit
[[ -f $HERE/driver-$DRIVER.sh ]] || { say "no driver $HERE/driver-$DRIVER.sh"; exit 2; }
# shellcheck source=tests/e2e/driver-wine.sh
source "$HERE/driver-$DRIVER.sh"
# shellcheck source=tests/e2e/release-archive.sh
[[ -z ${E2E_RELEASE_ARCHIVE:-} ]] || source "$HERE/release-archive.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$HERE/scenarios.sh"
# shellcheck disable=SC1090  # a platform's own table, named at run time
[[ $TABLE == "$HERE/scenarios.sh" ]] || source "$TABLE"

if [[ $SCENARIO == --prepare ]]; then
    drv_prepare
    exit
fi
declare -F "scenario_$SCENARIO" >/dev/null || { say "no scenario $SCENARIO in $TABLE"; exit 2; }

# Steps a scenario registers with at_cleanup run first (last registered
# first), then the driver's cleanup, whatever way the scenario ends.
CLEANUP_STEPS=()
at_cleanup() { CLEANUP_STEPS+=("$*"); }
run_cleanup() {
    local status=$? i
    for ((i = ${#CLEANUP_STEPS[@]} - 1; i >= 0; i--)); do
        eval "${CLEANUP_STEPS[i]}" || say "cleanup step failed: ${CLEANUP_STEPS[i]}"
    done
    CLEANUP_STEPS=()
    audio_record_stop
    drv_cleanup
    return "$status"
}
trap run_cleanup EXIT
trap 'exit 130' INT TERM

# what an earlier run kept would mislead
[[ -n ${E2E_ARTIFACTS:-} ]] && rm -rf "$E2E_ARTIFACTS"

started=$(e2e_now_ms)
drv_start_env || die "the test desktop did not come up"
say "$SCENARIO: desktop up in $(ms_since "$started") ms"
game_files_init
"scenario_$SCENARIO"
say "$SCENARIO: ran in $(ms_since "$started") ms"
scenario_result
