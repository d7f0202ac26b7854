#!/bin/bash
# Runs toolkit_contract_tests.exe of the Windows flavour (E2E_WINE_FLAVOUR, see
# scripts/e2e-env.sh) under wine on the test desktop: the backend's windows need a display,
# and MCI's plays end in real time only with a sound server (PulseAudio's null sink). Every
# test of the exe runs in this one process, so the backend starts and stops once per test.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/e2e-env.sh
source "$HERE/../../scripts/e2e-env.sh"
e2e_init
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

EXE=${CONTRACT_TEST_EXE:-$E2E_REPO/build/$E2E_WINE_FLAVOUR/tests/win32/toolkit_contract_tests.exe}
[[ -f $EXE ]] || { echo "no $EXE: build it with cmake --build --preset $E2E_WINE_FLAVOUR"; exit 1; }

e2e_start
wine "$EXE" | tr -d '\r'
