#!/bin/bash
# Speed of the native Linux build (build/linux/zembra) on a virtual desktop (Xvfb,
# openbox, a PulseAudio null sink), against a minimal SDL2 window program:
#   first frame      process start -> first picture on screen, seen from outside by
#                    bench/screen_wait.c (median of RUNS)
#   countdown        first frame -> the game's start, against the nominal length (src/core/countdown.h)
#   CPU              the launcher's CPU use while the game runs, music off and on
#   peak memory      the launcher's and the minimal program's peak resident size
#
#   bench/linux.sh [RUNS]      default 5; builds what it needs first
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUNS=${1:-5}
OUT=$REPO/build/linux/bench

# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
bench_build zembra linux_testgame countdown_figures
bench_tools "$OUT"
LAUNCHER=$REPO/build/linux/zembra
GAME=$REPO/build/linux/tests/linux/linux_testgame

trap bench_cleanup EXIT
bench_desktop

new_folder() {
    local dir=$E2E_TMP/$1
    mkdir -p "$dir/Game/dunmark_x1" "$dir/Music"
    cp "$LAUNCHER" "$dir/zembra"
    cp "$GAME" "$dir/Game/dunmark_x1/dunmark_x1.exe"
    echo "$dir"
}

# Where each program's window shows: a run of each, fully drawn. The launcher's game
# is told to end at once, so the countdown's end takes nothing from the picture.
export TESTGAME_SECONDS=0.5
minimal_stage=$(bench_points "$E2E_TMP" "$OUT/minimal_sdl_window")
launcher_stage=$(bench_points "$(new_folder points)" ./zembra)

# ---- first frame and memory: the minimal program, then the launcher with its
# countdown (the game ends it). Run by turns, so a machine that gets busier or quieter
# during the runs weighs on both alike.
minimal_ms=()
minimal_kb=()
launcher_ms=()
launcher_kb=()
countdown_ms=()
for ((i = 0; i < RUNS; i++)); do
    bench_start "$minimal_stage" "$E2E_TMP" "$OUT/minimal_sdl_window"
    sleep 0.3
    minimal_ms+=("$BENCH_FRAME_MS")
    minimal_kb+=("$(bench_peak_kb "$BENCH_PID")")
    bench_stop

    dir=$(new_folder run-$i)
    export TESTGAME_LOG=$dir/game.log
    bench_start "$launcher_stage" "$dir" ./zembra
    launcher_ms+=("$BENCH_FRAME_MS")
    e2e_poll 10 test -s "$dir/game.log"
    game_us=$(($(stat -c %.6Y "$dir/game.log" | tr -d .)))
    countdown_ms+=($((game_us / 1000 - BENCH_STARTED_MS - BENCH_FRAME_MS)))
    launcher_kb+=("$(bench_peak_kb "$BENCH_PID")")
    e2e_poll 10 e2e_pid_gone "$BENCH_PID" || bench_stop
    wait "$BENCH_PID" 2>/dev/null || true
    sleep 0.3
done

# ---- CPU while the game runs: music off, then on (Scroll Lock, a Music folder). The
# desktop keeps a stock key map, where Scroll Lock is no modifier: each launcher starts
# with the music off and counts the presses it sees, so the key is pressed once it runs.
cpu_percent() { # DIR SECONDS [music]
    local dir=$1 seconds=$2 music=${3:-} log=$E2E_TMP/cpu.log used_ns
    # the game, and so the launcher, outlast the measurement, whose clock readings start
    # python (a second or more on a busy machine)
    export TESTGAME_LOG=$dir/game.log TESTGAME_SECONDS=$((seconds + 10))
    (cd "$dir" && exec ./zembra) 2>"$log" &
    MEASURED_PID=$!
    e2e_poll 10 test -s "$dir/game.log"
    if [[ -n $music ]]; then
        xdotool key Scroll_Lock
        e2e_poll 5 bench_playing || e2e_log "no music plays"
    fi
    sleep 1
    used_ns=$(bench_cpu_ns "$seconds" "$MEASURED_PID")
    bench_peak_kb "$MEASURED_PID" >"$E2E_TMP/cpu-peak-kb"
    e2e_poll $((seconds + 15)) e2e_pid_gone "$MEASURED_PID" || e2e_stop_pid "$MEASURED_PID"
    awk -v ns="$used_ns" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * ns / 1e9 / s}'
}
quiet=$(new_folder cpu-quiet)
cpu_off=$(cpu_percent "$quiet" 5)
loud=$(new_folder cpu-music)
sox -n -r 44100 -c 2 "$loud/Music/tone.wav" synth 20 sine 440 vol 0.3
sox -n -r 44100 -c 2 "$loud/Music/tone.mp3" synth 20 sine 660 vol 0.3
cpu_on=$(cpu_percent "$loud" 5 music)
music_peak_kb=$(cat "$E2E_TMP/cpu-peak-kb")

m_first=$(printf '%s\n' "${minimal_ms[@]}" | bench_median)
l_first=$(printf '%s\n' "${launcher_ms[@]}" | bench_median)
m_kb=$(printf '%s\n' "${minimal_kb[@]}" | bench_median)
l_kb=$(printf '%s\n' "${launcher_kb[@]}" | bench_median)
c_ms=$(printf '%s\n' "${countdown_ms[@]}" | bench_median)
ratio() { bench_ratio "$@"; }
printf '\n%-34s %10s %10s %8s\n' "Linux build ($RUNS runs, medians)" launcher minimal ratio
printf '%-34s %8s ms %7s ms %8s\n' "first frame" "$l_first" "$m_first" "$(ratio "$l_first" "$m_first")"
printf '%-34s %7s KiB %6s KiB %8s\n' "peak memory (countdown and launch)" "$l_kb" "$m_kb" "$(ratio "$l_kb" "$m_kb")"
read -r _ nominal_ms < <(e2e_countdown_ms "$REPO/build/linux")
printf '%-34s %8s ms  (nominal %s ms: %s)\n' "countdown, first frame -> game" "$c_ms" "$nominal_ms" "$(ratio "$c_ms" "$nominal_ms")"
printf '%-34s %9s %%\n' "CPU while the game runs, no music" "$cpu_off"
printf '%-34s %9s %%  (peak memory %s KiB)\n' "CPU while the game runs, music on" "$cpu_on" "$music_peak_kb"
