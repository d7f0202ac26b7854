#!/bin/bash
# Runs a GoogleTest program of the Windows flavour (E2E_WINE_FLAVOUR, see scripts/e2e-env.sh)
# under wine on the test desktop: toolkit_contract_tests.exe, or the one named,
#
#   run-contract.sh [windows_rules_test]
#
# The backend's windows need a display, and MCI's plays end in real time only with a sound
# server (PulseAudio's null sink). Every test of the exe runs in this one process, so the
# backend starts and stops once per test.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/win32/wine-exe-prologue.sh
source "$HERE/wine-exe-prologue.sh"
win32_test_exe "${1:-toolkit_contract_tests}" "${CONTRACT_TEST_EXE:-}"

e2e_start
wine "$EXE" | tr -d '\r'
