#!/bin/bash
# Where the Linux build's start-up goes, beside the least splash with the same libraries
# (bench/minimal_splash.c, step 4) and a minimal SDL2 window, on the benchmarks' virtual
# desktop: for each program, 2 s after its start,
#   libraries      how many shared objects are mapped, and the dynamic loader's own time
#                  and relocations (LD_DEBUG=statistics)
#   memory         resident kilobytes by mapping (smaps), the largest first, and in all
#   CPU            CPU time by library over the 2 s (perf record, sampled at 20 kHz; perf's
#                  own cost inflates every figure alike)
# The figures explain the first frame, memory and CPU of bench/peers.sh; docs/benchmarks.md
# keeps a run of it. Not a test: it only reports.
#
#   bench/start-profile.sh [TOP]    TOP mappings and libraries listed (default 16);
#                                   installs perf (linux-perf) when it is missing
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOP=${1:-16}
OUT=$REPO/build/linux/bench

# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
bench_packages linux-perf
bench_build zembra
bench_tools "$OUT"
bench_splash_steps "$OUT"
trap bench_cleanup EXIT
bench_desktop
launcher_dir=$E2E_TMP/launcher
mkdir -p "$launcher_dir"
cp "$REPO/build/linux/zembra" "$launcher_dir/zembra"
splash_dir=$E2E_TMP/splash
mkdir -p "$splash_dir"
cp "$REPO/assets/main_background.jpg" "$splash_dir/splash.jpg"

# run_for SECONDS DIR CMD...: CMD in DIR until SECONDS have passed; its pid in RUN_PID
# meanwhile (for a look at /proc), its output in $E2E_TMP/profiled.log. RUN_LD_DEBUG is
# the program's LD_DEBUG (and no other program's).
run_for() {
    local seconds=$1 dir=$2
    shift 2
    (cd "$dir" && export LD_DEBUG=${RUN_LD_DEBUG:-} && exec "$@") >"$E2E_TMP/profiled.log" 2>&1 &
    RUN_PID=$!
    sleep "$seconds"
}

# stop_run: ends the program and anything it started (perf's child).
stop_run() {
    pkill -P "$RUN_PID" 2>/dev/null || true
    e2e_stop_pid "$RUN_PID"
    wait "$RUN_PID" 2>/dev/null || true
    sleep 0.3
}

profile() {
    local name=$1 dir=$2 program=$3
    printf '\n== %s\n' "$name"

    RUN_LD_DEBUG=statistics run_for 2 "$dir" "$program"
    printf 'shared objects mapped: %s\n' "$(grep -o '/[^ ]*\.so[^ ]*' "/proc/$RUN_PID/maps" | sort -u | wc -l)"
    awk '/startup time in dynamic loader|number of relocations:|relative relocations/ {sub(/^[ \t]*[0-9]+:[ \t]*/, ""); print}' \
        "$E2E_TMP/profiled.log" | sed 's/^/loader: /'
    printf 'resident KiB by mapping (VmHWM %s KiB):\n' "$(bench_peak_kb "$RUN_PID")"
    awk '/^[0-9a-f]+-[0-9a-f]+ / {name = $6 == "" ? "[anonymous]" : $6; sub(/.*\//, "", name)}
         /^Rss:/ {rss[name] += $2; total += $2}
         END {for (n in rss) if (rss[n] > 0) printf "%8d %s\n", rss[n], n; printf "%8d in all\n", total}' \
        "/proc/$RUN_PID/smaps" | sort -rn | head -n "$((TOP + 1))"
    stop_run

    run_for 2 "$dir" perf record -q -F 20000 -o "$E2E_TMP/$name.perf" "$program"
    stop_run
    printf 'CPU ms by library under perf:\n'
    perf report -i "$E2E_TMP/$name.perf" --no-children --sort dso --stdio -F period,dso 2>/dev/null |
        awk '!/^#/ && NF == 2 {ms[$2] += $1 / 1e6; total += $1 / 1e6}
             END {for (d in ms) printf "%8.1f %s\n", ms[d], d; printf "%8.1f in all\n", total}' |
        sort -rn | head -n "$((TOP + 1))"
}

profile launcher "$launcher_dir" "$launcher_dir/zembra"
profile least_splash "$splash_dir" "$OUT/minimal_splash_4"
profile minimal_sdl_window "$E2E_TMP" "$OUT/minimal_sdl_window"
