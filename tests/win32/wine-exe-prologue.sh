# shellcheck shell=bash
# The start that the scripts running one test program of the Windows flavour under wine
# share: the test desktop's environment (scripts/e2e-env.sh) and its clean-up on exit.
# win32_test_exe NAME [OVERRIDE] then names the program, build/FLAVOUR/tests/win32/NAME.exe
# or OVERRIDE, in EXE, and fails when it is not built.

# shellcheck source=scripts/e2e-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/e2e-env.sh"
e2e_init
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

win32_test_exe() {
    EXE=${2:-$E2E_REPO/build/$E2E_WINE_FLAVOUR/tests/win32/$1.exe}
    [[ -f $EXE ]] || { echo "no $EXE: build it with cmake --build --preset $E2E_WINE_FLAVOUR"; exit 1; }
}
