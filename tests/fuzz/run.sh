#!/bin/bash
# The fuzz targets as a test: each target runs every committed input under tests/fuzz/corpus
# (seeds and regression cases), then a fixed number of mutations from a fixed seed. The
# same sources always try the same inputs in the same order; only the time limits below
# depend on the machine. New ground is broken by tests/fuzz/explore.sh, whose findings are
# committed here.
#
#   tests/fuzz/run.sh
#
# Fails on any crash, sanitizer report or broken invariant; the input is kept in
# build/fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

SEED=20261215
RUNS=150000
# a guard for a machine far slower than expected: stopping early only tries fewer inputs
MAX_SECONDS=300
# one input that takes longer counts as a finding (a hang), on any machine
INPUT_SECONDS=10

# shellcheck source=tests/fuzz/targets.sh
source tests/fuzz/targets.sh

status=0
for target in "${targets[@]}"; do
    seeds=tests/fuzz/corpus/$target
    work=build/fuzz/work/$target
    findings=build/fuzz/findings/$target
    rm -rf "$work"
    mkdir -p "$work" "$findings"
    printf '==== %s: %s committed inputs, then %s runs from seed %s\n' \
        "$target" "$(find "$seeds" -type f | wc -l)" "$RUNS" "$SEED"
    if ! "build/fuzz/tests/fuzz/$target" -seed="$SEED" -runs="$RUNS" -max_total_time="$MAX_SECONDS" \
        -timeout="$INPUT_SECONDS" -rss_limit_mb=1024 -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work" "$seeds" 2>"build/fuzz/$target.log"; then
        status=1
        tail -n 40 "build/fuzz/$target.log"
        printf 'FAIL %s: see %s and build/fuzz/%s.log\n' "$target" "$findings" "$target"
    else
        grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" || true
    fi
done
exit "$status"
