#!/bin/bash
# Longer, exploratory fuzzing: a random seed and a corpus that grows from run to run in
# build/fuzz/explore/TARGET (started from the committed one). Not part of the test command.
#
#   tests/fuzz/explore.sh [SECONDS_PER_TARGET]     default 600
#
# A finding is left in build/fuzz/explore-findings/TARGET/. Once the fault is understood and
# fixed, commit the input to tests/fuzz/corpus/TARGET/regression-NAME so that every test run
# tries it again. To refresh the committed seeds, minimise the grown corpus into them:
#   build/fuzz/tests/fuzz/TARGET -merge=1 tests/fuzz/corpus/TARGET build/fuzz/explore/TARGET
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

SECONDS_EACH=${1:-600}
# shellcheck source=tests/fuzz/targets.sh
source tests/fuzz/targets.sh

status=0
for target in "${targets[@]}"; do
    corpus=build/fuzz/explore/$target
    findings=build/fuzz/explore-findings/$target
    mkdir -p "$corpus" "$findings"
    printf '==== %s for %s s\n' "$target" "$SECONDS_EACH"
    if ! "build/fuzz/tests/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=1024 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$target" \
        2>"build/fuzz/explore-$target.log"; then
        status=1
        tail -n 40 "build/fuzz/explore-$target.log"
        printf 'FINDING %s: see %s and build/fuzz/explore-%s.log\n' "$target" "$findings" "$target"
    else
        grep -E '^stat::number_of_executed_units' "build/fuzz/explore-$target.log" || true
    fi
done
exit "$status"
