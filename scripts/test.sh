#!/bin/bash
# Sets up the machine, builds everything and runs every test: core and screen tests
# (also under ASan/UBSan), a bounded fuzz run, the Linux build's tests (its platform layer,
# the settings file against the Windows functions, the shared end-to-end scenarios), then
# the end-to-end tests of the Windows exe under wine.
# The last lines are ctest's own summary.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

step() { printf '\n==== %s\n' "$*"; }

step "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j2
ctest --preset native -j2

step "native build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-sanitize >/dev/null
cmake --build --preset native-sanitize -j2
ctest --preset native-sanitize -j2

step "fuzzing the settings-file parser and the flag rule"
bash tests/fuzz/run.sh 20

step "Linux build and its tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j2
# The desktop tests drive real programs on a shared 2-core machine: a test that fails is
# run once more, and the log shows both runs.
ctest --preset linux --repeat until-pass:2

step "Windows build and end-to-end tests under wine"
[[ -f build/win32/build.ninja ]] || cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2
cmake -S tests/e2e -B build/e2e -G Ninja >/dev/null
ctest --test-dir build/e2e --output-on-failure --repeat until-pass:2
