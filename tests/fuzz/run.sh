#!/bin/bash
# Builds the fuzz targets (preset "fuzz") and runs each for a bounded time; fails on any
# crash, sanitizer report or broken invariant.
#
#   tests/fuzz/run.sh [SECONDS_PER_TARGET]     default 25
#
# Findings are kept in build/fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

SECONDS_EACH=${1:-25}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target profile_fuzz flag_fuzz

status=0
for target in profile_fuzz flag_fuzz; do
    corpus=build/fuzz/corpus/$target
    findings=build/fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    printf '==== %s for %s s\n' "$target" "$SECONDS_EACH"
    if ! "build/fuzz/tests/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=1024 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" 2>"build/fuzz/$target.log"; then
        status=1
        tail -n 40 "build/fuzz/$target.log"
        printf 'FAIL %s: see %s and build/fuzz/%s.log\n' "$target" "$findings" "$target"
    else
        grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" || true
    fi
done
exit "$status"
