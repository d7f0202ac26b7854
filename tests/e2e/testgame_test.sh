#!/bin/bash
# Checks the stand-in game's own behaviour under wine: when it exits, what it
# logs, and how it fails. The launcher's end-to-end tests rely on all of it.
#   tests/e2e/testgame_test.sh        (TESTGAME_EXE=path to use a built testgame)
set -euo pipefail

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=tests/e2e/testgame-prologue.sh
source "$(dirname "${BASH_SOURCE[0]}")/testgame-prologue.sh"
# no display: the game opens no window
e2e_new_prefix
e2e_start_wineserver
unset DISPLAY TESTGAME_LOG TESTGAME_QUIT TESTGAME_SECONDS
# the first program of a wine session is slow; keep that out of the timings
TESTGAME_SECONDS=0 TESTGAME_LOG=$E2E_TMP/warm.log wine "$exe"

# A wine program emulated by qemu-user (wine32 where the host runs 64-bit code only) takes
# 1.1 to 1.4 s to start instead of a few ms: the longest runs allowed grow by that much, and
# stay well short of the 5 s a game that missed its end would run.
START_ALLOWANCE_MS=0
e2e_wine_emulated && START_ALLOWANCE_MS=2000

case_no=0
# run_case NAME RC MIN_MS MAX_MS QUIT_AFTER_MS [VAR=VALUE...]
#   Runs the game with the variables set (in a fresh directory, which is its
#   cwd); QUIT_AFTER_MS >= 0 creates the quit file that long after the start,
#   "-" never. Checks the exit code and that the run took MIN_MS..MAX_MS
#   (plus START_ALLOWANCE_MS).
#   Leaves the directory in $dir, the game's stderr in $dir/stderr.
run_case() {
    local name=$1 want_rc=$2 min_ms=$3 max_ms=$(($4 + START_ALLOWANCE_MS)) quit_after=$5
    shift 5
    case_no=$((case_no + 1))
    dir=$E2E_TMP/case$case_no
    mkdir -p "$dir"
    local start pid rc=0 took
    start=$(e2e_now_ms)
    (cd "$dir" && exec env "$@" wine "$exe" 2>"$dir/stderr") &
    pid=$!
    if [[ $quit_after != - ]]; then
        sleep "$(printf '%d.%03d' $((quit_after / 1000)) $((quit_after % 1000)))"
        check "$name: still running before the quit file" "yes" \
            "$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
        : >"$dir/quit"
    fi
    # a game that misses its exit must not hang the suite
    local deadline=$((start + max_ms + 3000))
    while kill -0 "$pid" 2>/dev/null && (($(e2e_now_ms) < deadline)); do
        sleep 0.02
    done
    took=$(($(e2e_now_ms) - start))
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        e2e_log "$name: still running after $took ms, killed"
    fi
    wait "$pid" || rc=$?
    check "$name: exit code" "$want_rc" "$rc"
    check "$name: ran ${min_ms}..${max_ms} ms (took $took ms)" "yes" \
        "$( ((took >= min_ms && took <= max_ms)) && echo yes || echo no)"
}

records() { grep -c '^---$' "$1" 2>/dev/null || echo 0; }

#        name                          rc  min    max   quit  environment
run_case "seconds only"                 0  450   2000   -     TESTGAME_SECONDS=0.5 TESTGAME_LOG=log
check "seconds only: one record" 1 "$(records "$dir/log")"

run_case "quit file only"               0  1000  1800  1000   TESTGAME_QUIT=quit TESTGAME_LOG=log
run_case "quit file before the time"    0  500   1300  500    TESTGAME_QUIT=quit TESTGAME_SECONDS=30 TESTGAME_LOG=log
run_case "time before the quit file"    0  450   2000  -      TESTGAME_QUIT=quit TESTGAME_SECONDS=0.5 TESTGAME_LOG=log
run_case "neither: 5 s"                 0  4900  7000  -      TESTGAME_LOG=log
run_case "zero seconds"                 0  0     800   -      TESTGAME_SECONDS=0 TESTGAME_LOG=log
check "zero seconds: still logs" 1 "$(records "$dir/log")"

# a quit file already there ends the game at once, after its record
mkdir -p "$E2E_TMP/case$((case_no + 1))" && : >"$E2E_TMP/case$((case_no + 1))/quit"
run_case "quit file there at start"     0  0     800   -      TESTGAME_QUIT=quit TESTGAME_LOG=log
check "quit file there at start: logs" 1 "$(records "$dir/log")"

for bad in abc -1 1x 1e9; do
    run_case "TESTGAME_SECONDS=$bad"     2  0     800   -      TESTGAME_SECONDS="$bad" TESTGAME_LOG=log
    check "TESTGAME_SECONDS=$bad: no record" no "$([[ -e $dir/log ]] && echo yes || echo no)"
    check "TESTGAME_SECONDS=$bad: says why" \
        "testgame: TESTGAME_SECONDS is not a number of seconds: $bad" "$(cat "$dir/stderr")"
done

run_case "log in a missing directory"   3  0     800   -      TESTGAME_SECONDS=0 TESTGAME_LOG=no/such/dir/log
# error 3: ERROR_PATH_NOT_FOUND
check "log in a missing directory: says why" \
    "testgame: cannot open log no/such/dir/log: error 3" "$(cat "$dir/stderr")"

run_case "default log name"             0  0     800   -      TESTGAME_SECONDS=0
check "default log name: testgame.log in the cwd" "cwd=$(e2e_winpath "$dir")" \
    "$(sed -n 2p "$dir/testgame.log" 2>/dev/null)"

# records append; the log names the directory, absolute or relative
run_case "first of two runs"            0  0     800   -      TESTGAME_SECONDS=0 TESTGAME_LOG="$E2E_TMP/shared.log"
run_case "second of two runs"           0  0     800   -      TESTGAME_SECONDS=0 TESTGAME_LOG="$E2E_TMP/shared.log"
exe_win=$(e2e_winpath "$exe")
check "two runs append two records" \
    "cmdline=\"$exe_win\"
cwd=$(e2e_winpath "$E2E_TMP/case$((case_no - 1))")
---
cmdline=\"$exe_win\"
cwd=$(e2e_winpath "$E2E_TMP/case$case_no")
---" "$(cat "$E2E_TMP/shared.log")"

echo "testgame_test: $checks_passed passed, $checks_failed failed"
((checks_failed == 0))
