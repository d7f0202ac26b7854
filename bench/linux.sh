#!/bin/bash
# Speed of the native Linux build (build/linux/zembra) on a virtual desktop (Xvfb,
# openbox, a PulseAudio null sink), against a minimal SDL2 window program:
#   first frame      process start -> first picture on screen (median of RUNS)
#   countdown        first frame -> the game's start, against the nominal 3.85 s
#   CPU              the launcher's CPU use while the game runs, music off and on
#   peak memory      the launcher's and the minimal program's peak resident size
#
#   bench/linux.sh [RUNS]      default 5; builds what it needs first
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUNS=${1:-5}
OUT=$REPO/build/linux/bench
mkdir -p "$OUT"

cmake --preset linux >/dev/null
cmake --build --preset linux -j2 --target zembra linux_testgame >/dev/null
cc -O2 -Wall -Wextra -Werror -o "$OUT/minimal_sdl_window" "$REPO/bench/minimal_sdl_window.c" \
    $(pkg-config --cflags --libs sdl2)
LAUNCHER=$REPO/build/linux/zembra
GAME=$REPO/build/linux/tests/linux/linux_testgame

# shellcheck source=scripts/e2e-env.sh
source "$REPO/scripts/e2e-env.sh"
trap e2e_cleanup EXIT
e2e_make_tmp && e2e_start_x && e2e_start_wm && e2e_start_audio

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
first_frame_us() { sed -n 's/^zembra-bench first-frame \([0-9]*\)$/\1/p' "$1" | head -n 1; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# start_measured PROGRAM DIR LOG: starts PROGRAM in DIR; its start time in STARTED_US
start_measured() {
    STARTED_US=$(now_us)
    (cd "$2" && ZEMBRA_BENCH=1 exec "$1") 2>"$3" &
    MEASURED_PID=$!
}

wait_first_frame() { e2e_poll 10 bash -c "grep -qs first-frame '$1'"; }

new_folder() {
    local dir=$E2E_TMP/$1
    mkdir -p "$dir/Game/dunmark_x1" "$dir/Music"
    cp "$LAUNCHER" "$dir/zembra"
    cp "$GAME" "$dir/Game/dunmark_x1/dunmark_x1.exe"
    echo "$dir"
}

# ---- first frame and memory: the minimal program, then the launcher (Escape-free: the
# game ends it) with its countdown. Run by turns, so a machine that gets busier or
# quieter during the runs weighs on both alike.
minimal_ms=()
minimal_kb=()
launcher_ms=()
launcher_kb=()
countdown_ms=()
for ((i = 0; i < RUNS; i++)); do
    sleep 0.5  # the desktop settles after the last run's windows went
    log=$E2E_TMP/minimal-$i.log
    start_measured "$OUT/minimal_sdl_window" "$E2E_TMP" "$log"
    wait_first_frame "$log"
    sleep 0.3
    minimal_ms+=($((($(first_frame_us "$log") - STARTED_US) / 1000)))
    minimal_kb+=("$(peak_kb "$MEASURED_PID")")
    e2e_stop_pid "$MEASURED_PID"

    dir=$(new_folder run-$i)
    sleep 0.5
    log=$E2E_TMP/launcher-$i.log
    export TESTGAME_LOG=$dir/game.log TESTGAME_SECONDS=0.5
    start_measured "$dir/zembra" "$dir" "$log"
    wait_first_frame "$log"
    e2e_poll 10 test -s "$dir/game.log"
    frame=$(first_frame_us "$log")
    launcher_ms+=($(((frame - STARTED_US) / 1000)))
    game_us=$(($(stat -c %.6Y "$dir/game.log" | tr -d .)))
    countdown_ms+=($(((game_us - frame) / 1000)))
    launcher_kb+=("$(peak_kb "$MEASURED_PID")")
    e2e_poll 10 e2e_pid_gone "$MEASURED_PID" || e2e_stop_pid "$MEASURED_PID"
done

# ---- CPU while the game runs: music off, then on (Scroll Lock, a Music folder)
cpu_percent() { # DIR SECONDS
    local dir=$1 seconds=$2 log=$E2E_TMP/cpu.log before after hz
    export TESTGAME_LOG=$dir/game.log TESTGAME_SECONDS=$((seconds + 3))
    start_measured "$dir/zembra" "$dir" "$log"
    e2e_poll 10 test -s "$dir/game.log"
    sleep 1
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$MEASURED_PID")
    sleep "$seconds"
    after=$(cpu_ticks "$MEASURED_PID")
    peak_kb "$MEASURED_PID" >"$E2E_TMP/cpu-peak-kb"
    e2e_poll $((seconds + 10)) e2e_pid_gone "$MEASURED_PID" || e2e_stop_pid "$MEASURED_PID"
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
xset led named "Scroll Lock" 2>/dev/null || true
quiet=$(new_folder cpu-quiet)
cpu_off=$(cpu_percent "$quiet" 5)
loud=$(new_folder cpu-music)
sox -n -r 44100 -c 2 "$loud/Music/tone.wav" synth 20 sine 440 vol 0.3
sox -n -r 44100 -c 2 "$loud/Music/tone.mp3" synth 20 sine 660 vol 0.3
xmodmap -e "add mod3 = Scroll_Lock" 2>/dev/null || true
xdotool key Scroll_Lock
cpu_on=$(cpu_percent "$loud" 5)
music_peak_kb=$(cat "$E2E_TMP/cpu-peak-kb")

m_first=$(printf '%s\n' "${minimal_ms[@]}" | median)
l_first=$(printf '%s\n' "${launcher_ms[@]}" | median)
m_kb=$(printf '%s\n' "${minimal_kb[@]}" | median)
l_kb=$(printf '%s\n' "${launcher_kb[@]}" | median)
c_ms=$(printf '%s\n' "${countdown_ms[@]}" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '\n%-34s %10s %10s %8s\n' "Linux build ($RUNS runs, medians)" launcher minimal ratio
printf '%-34s %8s ms %7s ms %8s\n' "first frame" "$l_first" "$m_first" "$(ratio "$l_first" "$m_first")"
printf '%-34s %7s KiB %6s KiB %8s\n' "peak memory (countdown and launch)" "$l_kb" "$m_kb" "$(ratio "$l_kb" "$m_kb")"
printf '%-34s %8s ms  (nominal 3850 ms: %s)\n' "countdown, first frame -> game" "$c_ms" "$(ratio "$c_ms" 3850)"
printf '%-34s %9s %%\n' "CPU while the game runs, no music" "$cpu_off"
printf '%-34s %9s %%  (peak memory %s KiB)\n' "CPU while the game runs, music on" "$cpu_on" "$music_peak_kb"
