#!/bin/bash
# Sets up the machine (scripts/setup.sh), builds and runs the tests, in stages:
#
#   bash scripts/test.sh [STAGE...]    core linux windows package; all four when none is named
#
#   core     the code's format and shellcheck, the fuzz targets over their seeds, the core and
#            screen tests on the headless backend (also under ASan/UBSan and TSan), tests/setup
#   linux    the Linux build's tests; with the windows stage, also the settings file against
#            the Windows functions under wine
#   windows  both Windows exes, and their end-to-end tests under wine in each ready flavour
#   package  the release archives: their contents, reproducibility, and each run as a player
#            would, the Linux one in bare Debian 11 and 13 roots
#
# A stage whose setup failed is skipped, one that fails does not stop the next, and the run
# then fails with a line saying what failed or was skipped. Builds use every core; the tests
# on a desktop (label "desktop") run four at a time, each on its own, mostly waiting on the
# clock, and one that fails is tried once more at the end, after a line naming it; no other
# test is tried twice. The last lines are ctest's own summary. docs/testing.md says more.
# shellcheck disable=SC2317  # the stage_* functions, and what they call, are called by name
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

STAGES=(core linux windows package)
(($#)) || set -- "${STAGES[@]}"
for stage in "$@"; do
    [[ " ${STAGES[*]} " == *" $stage "* ]] || { echo "test: no stage $stage (${STAGES[*]})" >&2; exit 2; }
done
asked=" $* "
JOBS=$(nproc)

# an emulation asked for on a host that runs 32-bit code is undone at the end
[[ ${ZEMBRA_EMULATE_32BIT:-} != 1 ]] || trap 'bash scripts/binfmt-i386.sh unregister' EXIT
bash scripts/setup.sh "$@" || true
# shellcheck source=scripts/windows-flavours.sh
source scripts/windows-flavours.sh

step() { printf '\n==== %s\n' "$*"; }
joined() { local IFS=';'; echo "$*"; }
# said ITEM...: "ITEM; ITEM", for the log
said() { joined "$@" | sed 's/;/; /g'; }

# Build folders whose failed desktop tests get their second try, one a line.
SECOND_TRIES=build/second-tries
rm -f "$SECOND_TRIES"

# run_tests BUILD_DIR: ctest once. Where only desktop tests failed, the folder is noted for
# their second try and this succeeds; any other failure fails it.
run_tests() {
    local dir=$1 failed desktop name others=()
    ctest --test-dir "$dir" --output-on-failure -j4 && return 0
    failed=$dir/Testing/Temporary/LastTestsFailed.log
    [[ -f $failed ]] || return 1
    desktop=$(ctest --test-dir "$dir" -N -L desktop | sed -n 's/^ *Test *#[0-9]*: *//p')
    while IFS=: read -r _ name; do
        grep -qxF "$name" <<<"$desktop" || others+=("$name")
    done <"$failed"
    ((${#others[@]} == 0)) || { echo "Failed, and never tried twice: ${others[*]}"; return 1; }
    echo "$dir" >>"$SECOND_TRIES"
}

build_and_test() { # PRESET
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j"$JOBS"
    ctest --preset "$1" -j"$JOBS"
}

# The fuzz targets before the tests, so that a run of this stage alone ends with ctest's summary.
stage_core() {
    step "the code's format, and shellcheck"
    bash scripts/check-format.sh
    bash scripts/check-shell.sh
    step "fuzz targets over their seed corpus"
    bash tests/fuzz/run.sh
    step "native build and tests, and the set-up's own test"
    build_and_test native
    step "native build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    build_and_test native-sanitize
    step "native build and tests under ThreadSanitizer"
    build_and_test native-tsan
}

# The flavours setup made ready (setup's log says how each runs, or why not); one that
# failed fails the run at the end.
mapfile -t ready < <(flavour_ready_list)
failed=()
if [[ $asked == *" windows "* || $asked == *" package "* ]]; then
    mapfile -t failed < <(grep ' failed: ' "$DEPS/windows-flavours" 2>/dev/null || true)
fi

stage_linux() {
    step "Linux build and its tests"
    local compare=()
    if [[ $asked == *" windows "* ]]; then
        compare=("${ready[@]}")
    else
        echo "The settings file's test against the Windows functions runs with the windows stage."
    fi
    cmake --preset linux -DZEMBRA_WINE_FLAVOURS="$(joined "${compare[@]}")" >/dev/null
    cmake --build --preset linux -j"$JOBS"
    run_tests build/linux
}

stage_windows() {
    step "Windows builds"
    # Both exes are built wherever their libjpeg-turbo was; only running them needs the host.
    local drivers=() flavour unbuilt=
    for flavour in "${FLAVOURS[@]}"; do
        if [[ ! -f $DEPS/libjpeg-${MINGW_TRIPLE[$flavour]}/lib/libjpeg.a ]]; then
            echo "The $flavour exe is not built: setup could not build libjpeg-turbo for ${MINGW_TRIPLE[$flavour]}."
            unbuilt=1
            continue
        fi
        [[ -f build/$flavour/build.ninja ]] || cmake --preset "$flavour" >/dev/null
        cmake --build --preset "$flavour" -j"$JOBS"
        [[ " ${ready[*]} " == *" $flavour "* ]] && drivers+=("wine${flavour#win}")
    done

    if ((${#drivers[@]} == 0)); then
        echo "No Windows flavour runs here: the end-to-end tests under wine are skipped."
    else
        step "Windows end-to-end tests under wine: ${drivers[*]}"
        cmake -S tests/e2e -B build/e2e -G Ninja -DE2E_DRIVERS="$(joined "${drivers[@]}")" >/dev/null
        run_tests build/e2e
    fi
    [[ -z $unbuilt ]]
}

stage_package() {
    step "release archives: made, checked, made again and compared, each run as a player would"
    cmake -S tests/package -B build/package-tests -G Ninja >/dev/null
    run_tests build/package-tests
}

# Stages run in their order, each to its end in a shell of its own (a failing command ends
# its stage, not the run); one whose setup failed is skipped. Both are said at the end.
skipped=()
failed_stages=()
run_stage() {
    local stage=$1 verdict start rc
    [[ $asked == *" $stage "* ]] || return 0
    # shellcheck disable=SC2310  # it fails only where setup wrote no verdict, as handled
    verdict=$(deps_verdict setup-steps "$stage") || verdict="failed: setup did not finish"
    if [[ $verdict != ready ]]; then
        skipped+=("$stage (setup: ${verdict#failed: })")
        step "$stage stage skipped: setup ${verdict}"
        return 0
    fi
    start=$SECONDS
    # set -e holds only outside a condition: the status is taken after the stage's shell ends
    set +e
    (
        set -e
        "stage_$stage"
    )
    rc=$?
    set -e
    if ((rc != 0)); then
        failed_stages+=("$stage")
        step "$stage stage failed after $((SECONDS - start)) s"
    elif [[ $stage != "$last_stage" ]]; then
        # the last stage's time is its ctest's "Total Test time"
        step "$stage stage done in $((SECONDS - start)) s"
    fi
}

last_stage=
for stage in "${STAGES[@]}"; do
    [[ $asked != *" $stage "* ]] || last_stage=$stage
done
for stage in "${STAGES[@]}"; do
    run_stage "$stage"
done

# What failed or did not run is said before the second tries, so that ctest's summary of
# those stays the last test output.
if ((${#failed_stages[@]} + ${#skipped[@]} + ${#failed[@]})); then
    ((${#failed_stages[@]} == 0)) || echo "Failed stages: ${failed_stages[*]} (see above)"
    ((${#skipped[@]} == 0)) || echo "Skipped: $(said "${skipped[@]}")"
    ((${#failed[@]} == 0)) || echo "Windows flavours that did not run: $(said "${failed[@]}")"
    outcome=1
fi
if [[ -f $SECOND_TRIES ]]; then
    while read -r dir; do
        step "a second try of the desktop tests that failed in $dir: $(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | paste -sd ' ')"
        # those tests alone: not the fixtures they need, which ran and stay as they left them
        ctest --test-dir "$dir" --output-on-failure --rerun-failed -FA . || outcome=1
    done <"$SECOND_TRIES"
fi
exit "${outcome:-0}"
