# shellcheck shell=bash
# What the Linux benchmarks share: a virtual desktop (scripts/e2e-env.sh) with a green
# root window, and a program's first frame timed from outside, by the pixels it puts on
# the screen (screen_wait.c), with its peak memory and CPU time.
#
#   source bench/bench-lib.sh
#   bench_packages PKG...               installs those Debian packages not installed yet
#                                       (as root)
#   bench_build TARGET...               configures the linux preset and builds TARGETs
#   bench_tools OUT                     builds screen_wait and minimal_sdl_window into OUT
#   bench_splash_steps OUT              builds minimal_splash_1 to _4 into OUT, each step
#                                       with only its own libraries (bench/minimal_splash.c)
#   bench_desktop                       Xvfb, openbox, a PulseAudio null sink and a
#                                       session bus, as on a player's desktop
#   trap bench_cleanup EXIT             stops them all
#   stage=$(bench_points DIR CMD...)    where and what to watch for CMD's window
#   bench_start STAGE DIR CMD...        starts CMD in DIR, times its first frame:
#                                       BENCH_PID, BENCH_FRAME_MS
#   bench_sample SECONDS                at SECONDS after the start: BENCH_PEAK_KB
#                                       (VmHWM) and BENCH_CPU_MS (its CPU clock)
#   bench_stop                          ends the program
#   bench_by_turns ROUNDS               program i (stages[i], dirs[i], commands[i]) started,
#                                       sampled at 2 s and stopped, by turns over ROUNDS
#                                       rounds: its figures, a space-separated list each,
#                                       in frame_ms[i], peak_kb[i], cpu_ms[i]
#   bench_median                        the median of the numbers on stdin, one a line
#                                       (the mean of the two middle ones, whole; n/a for none)
#   bench_median_of "N N N"             the median of such a list
#   bench_peak_kb PID                   its peak resident memory so far (VmHWM)
#   bench_playing, bench_silent         whether any stream plays into the sound server
#   bench_cpu_ns SECONDS PID...         the CPU nanoseconds each PID uses in the next
#                                       SECONDS, a line each, threads that end meanwhile
#                                       included (0 for a PID that is gone)
#   bench_process_cpu_ns PID...         the CPU nanoseconds each PID has used so far
#
# Every benchmark reads CPU time from the process's CPU clock and takes medians here, so
# the Linux and the Windows tables compare. The sourcing script calls e2e_init.

BENCH_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/e2e-env.sh
source "$BENCH_REPO/scripts/e2e-env.sh"

BENCH_ROOT_RGB=0,255,0
BENCH_PID=
BENCH_STARTED_MS=

bench_packages() {
    local p missing=()
    for p in "$@"; do
        dpkg-query -W -f '${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "installing: ${missing[*]}" >&2
    apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

bench_build() {
    (cd "$BENCH_REPO" && cmake --preset linux >/dev/null &&
        cmake --build --preset linux -j"$(nproc)" --target "$@" >/dev/null)
}

bench_tools() {
    BENCH_OUT=$1
    mkdir -p "$BENCH_OUT"
    cc -O2 -Wall -Wextra -Werror -o "$BENCH_OUT/screen_wait" "$BENCH_REPO/bench/screen_wait.c" -lX11
    # shellcheck disable=SC2046  # pkg-config's flags are words
    cc -O2 -Wall -Wextra -Werror -o "$BENCH_OUT/minimal_sdl_window" \
        "$BENCH_REPO/bench/minimal_sdl_window.c" $(pkg-config --cflags --libs sdl2)
}

bench_splash_steps() {
    local step libs
    for step in 1 2 3 4; do
        libs=(sdl2)
        ((step >= 2)) && libs+=(fontconfig)
        ((step >= 3)) && libs+=(SDL2_ttf)
        # The JPEG decoder linked in, as in the launcher.
        # shellcheck disable=SC2046  # pkg-config's flags are words
        cc -O2 -Wall -Wextra -Werror -DSTEP=$step -o "$1/minimal_splash_$step" "$BENCH_REPO/bench/minimal_splash.c" \
            $(pkg-config --cflags --libs "${libs[@]}") -l:libjpeg.a || return 1
    done
}

BENCH_BUS_PID=

# Without a session bus GTK tries to start one for each program, which a desktop spares it.
bench_desktop() {
    e2e_make_tmp && e2e_start_x && e2e_start_wm && e2e_start_audio &&
        xsetroot -solid "#00ff00" || return 1
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    BENCH_BUS_PID=$(sed -n 2p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
}

bench_cleanup() {
    local status=$?
    [[ -n $BENCH_BUS_PID ]] && kill "$BENCH_BUS_PID" 2>/dev/null
    BENCH_BUS_PID=
    e2e_cleanup
    return "$status"
}

# The CPU nanoseconds each PID has used so far, a line each (0 for a PID that is not
# there). The process's own CPU clock counts every thread it ever had: a sum over
# /proc/PID/task/*/schedstat would lose the time of the threads that have ended (a music
# thread that closed its file).
bench_process_cpu_ns() {
    python3 - "$@" <<'PY'
import ctypes, sys, time
libc = ctypes.CDLL(None)
for pid in map(int, sys.argv[1:]):
    clock, used = ctypes.c_int(), 0
    if pid > 0 and libc.clock_getcpuclockid(pid, ctypes.byref(clock)) == 0:
        try:
            used = time.clock_gettime_ns(clock.value)
        except OSError:
            pass
    print(used)
PY
}

bench_cpu_ns() {
    local seconds=$1 before after
    shift
    before=$(bench_process_cpu_ns "$@")
    sleep "$seconds"
    after=$(bench_process_cpu_ns "$@")
    paste <(echo "$before") <(echo "$after") | awk '{print ($2 > $1 ? $2 - $1 : 0)}'
}

bench_playing() { pactl list short sink-inputs | grep -q .; }
bench_silent() { ! bench_playing; }

bench_median() {
    sort -n | awk '{v[NR] = $1}
        END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
bench_median_of() { tr ' ' '\n' <<<"$1" | grep . | bench_median; }
bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else printf "-"}'; }

# Runs the program once, long enough to be fully drawn, and picks points of its window.
bench_points() {
    local dir=$1 shot=$E2E_TMP/points.png
    shift
    (cd "$dir" && exec "$@") >"$E2E_TMP/points.log" 2>&1 &
    BENCH_PID=$!
    sleep 2.5
    e2e_screenshot "$shot"
    bench_stop
    /usr/bin/python3 "$BENCH_REPO/bench/window_points.py" "$shot" "$BENCH_ROOT_RGB"
}

bench_start() {
    local stage=$1 dir=$2 waiter log=$E2E_TMP/screen_wait.log reached
    shift 2
    "$BENCH_OUT/screen_wait" 15000 "$stage" >"$log" &
    waiter=$!
    BENCH_STARTED_MS=$(e2e_now_ms)
    (cd "$dir" && exec "$@") >"$E2E_TMP/program.log" 2>&1 &
    BENCH_PID=$!
    wait "$waiter" || { e2e_log "no first frame of $* within 15 s"; return 1; }
    reached=$(awk '/^stage 1 / {print $3}' "$log")
    BENCH_FRAME_MS=$((reached - BENCH_STARTED_MS))
}

bench_peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

bench_sample() {
    local due
    due=$((BENCH_STARTED_MS + $(e2e_seconds_to_ms "$1")))
    while (($(e2e_now_ms) < due)); do sleep 0.01; done
    BENCH_CPU_MS=$(($(bench_process_cpu_ns "$BENCH_PID") / 1000000))
    BENCH_PEAK_KB=$(bench_peak_kb "$BENCH_PID")
}

bench_stop() {
    e2e_stop_pid "$BENCH_PID"
    wait "$BENCH_PID" 2>/dev/null || true
    BENCH_PID=
    # the window manager and the X server let the window go
    sleep 0.3
}

bench_by_turns() {
    local round i
    declare -gA frame_ms=() peak_kb=() cpu_ms=()
    for ((round = 0; round < $1; round++)); do
        # shellcheck disable=SC2154  # stages, dirs and commands are the caller's arrays
        for i in "${!stages[@]}"; do
            bench_start "${stages[i]}" "${dirs[i]}" "${commands[i]}"
            bench_sample 2
            bench_stop
            frame_ms[$i]+="$BENCH_FRAME_MS "
            peak_kb[$i]+="$BENCH_PEAK_KB "
            cpu_ms[$i]+="$BENCH_CPU_MS "
        done
    done
}
