#!/bin/bash
# Sets up the machine, builds everything and runs every test: core and screen tests
# (also under ASan/UBSan, and under TSan for the worker and what crosses threads), the
# fuzz targets over their seed corpus, the Linux build's tests (its platform layer, the
# settings file against the Windows functions, the shared end-to-end scenarios), then
# both Windows exes and their end-to-end tests under wine: the 64-bit exe, and the 32-bit
# exe (natively where the host runs 32-bit code, elsewhere emulated by qemu-user, which
# the first line of the log says); last, the release archives (scripts/package.sh) and
# their smoke test.
#
# ZEMBRA_NO_32BIT=1 leaves the 32-bit exe unrun (see scripts/setup.sh).
# A Windows step that failed in setup does not stop the native and Linux stages; the run
# then fails at the end. The last lines are ctest's own summary.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
# shellcheck source=scripts/windows-flavours.sh
source scripts/windows-flavours.sh

step() { printf '\n==== %s\n' "$*"; }
joined() { local IFS=';'; echo "$*"; }

# What setup made ready (build/deps/windows-flavours), said in one line.
ready=()
failed=()
summary=()
for flavour in $(flavour_names); do
    status=$(flavour_verdict "$flavour") || status="not set up"
    case $status in
    ready*) ready+=("$flavour") summary+=("$flavour runs${status#ready}") ;;
    failed:*) failed+=("$flavour") summary+=("$flavour $status") ;;
    *) summary+=("$flavour $status") ;;
    esac
done
echo "Windows flavours under wine: $(joined "${summary[@]}" | sed 's/;/; /g')"

step "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j2
ctest --preset native -j2

step "native build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-sanitize >/dev/null
cmake --build --preset native-sanitize -j2
ctest --preset native-sanitize -j2

step "native build and tests under ThreadSanitizer"
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan -j2
ctest --preset native-tsan -j2

step "fuzz targets over their seed corpus"
bash tests/fuzz/run.sh

step "Linux build and its tests"
cmake --preset linux -DZEMBRA_WINE_FLAVOURS="$(joined "${ready[@]}")" >/dev/null
cmake --build --preset linux -j2
# The desktop tests drive real programs on a shared 2-core machine: a test that fails is
# run once more, and the log shows both runs.
ctest --preset linux --repeat until-pass:2

step "Windows builds"
# Both exes are built wherever their libjpeg-turbo was; only running them needs the host.
drivers=()
for flavour in $(flavour_names); do
    if [[ ! -f $(flavour_libjpeg "$flavour")/lib/libjpeg.a ]]; then
        echo "The $flavour exe is not built: setup could not build libjpeg-turbo for $(flavour_mingw_triple "$flavour")."
        failed+=("$flavour")
        continue
    fi
    [[ -f build/$flavour/build.ninja ]] || cmake --preset "$flavour" >/dev/null
    cmake --build --preset "$flavour" -j2
    [[ " ${ready[*]} " == *" $flavour "* ]] && drivers+=("wine${flavour#win}")
done

if ((${#drivers[@]} == 0)); then
    echo "No Windows flavour runs here: the end-to-end tests under wine are skipped."
else
    step "Windows end-to-end tests under wine: ${drivers[*]}"
    cmake -S tests/e2e -B build/e2e -G Ninja -DE2E_DRIVERS="$(joined "${drivers[@]}")" >/dev/null
    ctest --test-dir build/e2e --output-on-failure --repeat until-pass:2
fi

step "release archives: made, checked, made again and compared, each run as a player would"
cmake -S tests/package -B build/package-tests -G Ninja >/dev/null
ctest --test-dir build/package-tests --output-on-failure --repeat until-pass:2
# a flavour that setup could not prepare fails the run, after everything else has run
((${#failed[@]} == 0))
