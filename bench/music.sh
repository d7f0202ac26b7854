#!/bin/bash
# What the Linux build's music costs: its CPU time while an mp3 from Music plays (the
# game running, Scroll Lock on), against Debian's mpg123 playing the same file into the
# same PulseAudio null sink. Each is measured over SECONDS of playing, by turns over
# ROUNDS rounds (medians).
#
#   bench/music.sh [ROUNDS] [SECONDS]     default 3 rounds of 10 s
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROUNDS=${1:-3}
SECONDS_PLAYED=${2:-10}

# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
bench_packages mpg123 sox libsox-fmt-mp3 xdotool
bench_build zembra linux_testgame
trap bench_cleanup EXIT
bench_desktop

dir=$E2E_TMP/launcher
mkdir -p "$dir/Music" "$dir/Game/dunmark_x1"
cp "$REPO/build/linux/zembra" "$dir/zembra"
cp "$REPO/build/linux/tests/linux/linux_testgame" "$dir/Game/dunmark_x1/dunmark_x1.exe"
# a stereo 44.1 kHz mp3 at sox's default rate, longer than any measurement
sox -n -r 44100 -c 2 "$dir/Music/track.mp3" synth $((SECONDS_PLAYED + 30)) pinknoise vol 0.3

# measure PID: CPU time in ms over SECONDS_PLAYED, once a stream plays into the sink
measure() {
    local pid=$1
    e2e_poll 15 bench_playing || { e2e_log "nothing plays into the sink"; return 1; }
    sleep 1
    # the scheduler's nanoseconds: finer than the 10 ms ticks of /proc/PID/stat
    echo $(($(bench_cpu_ns "$SECONDS_PLAYED" "$pid") / 1000000))
}

launcher=()
player=()
for ((round = 0; round < ROUNDS; round++)); do
    rm -f "$dir/game.log"
    export TESTGAME_LOG=$dir/game.log TESTGAME_SECONDS=$((SECONDS_PLAYED + 20))
    (cd "$dir" && exec ./zembra) >"$E2E_TMP/launcher.log" 2>&1 &
    pid=$!
    # The countdown, then the game. The desktop keeps a stock key map (Scroll Lock no
    # modifier), where each launcher starts with the music off and counts the presses it
    # sees: the key is pressed once the game runs.
    e2e_poll 10 test -s "$dir/game.log" || e2e_log "the game did not start"
    xdotool key Scroll_Lock
    launcher+=("$(measure "$pid")")
    e2e_stop_pid "$pid"
    wait "$pid" 2>/dev/null || true
    e2e_poll 5 bench_silent || true

    mpg123 -q -o pulse "$dir/Music/track.mp3" &
    pid=$!
    player+=("$(measure "$pid")")
    e2e_stop_pid "$pid"
    wait "$pid" 2>/dev/null || true
    e2e_poll 5 bench_silent || true
done

l=$(printf '%s\n' "${launcher[@]}" | bench_median)
m=$(printf '%s\n' "${player[@]}" | bench_median)
percent() { awk -v ms="$1" -v s="$SECONDS_PLAYED" 'BEGIN {printf "%.2f", ms / 10 / s}'; }
printf '\n%s, %s rounds of %s s by turns, medians (CPU time, %% of one core)\n' \
    "$(date -u +%Y-%m-%d)" "$ROUNDS" "$SECONDS_PLAYED"
printf 'Linux build playing the mp3: %s ms (%s %%)\n' "$l" "$(percent "$l")"
printf 'mpg123 playing the same file: %s ms (%s %%)\n' "$m" "$(percent "$m")"
printf 'ratio: %s   (each round: launcher %s; mpg123 %s)\n' "$(bench_ratio "$l" "$m")" "${launcher[*]}" "${player[*]}"
