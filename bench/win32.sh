#!/bin/bash
# Measures the Windows launcher under wine on a virtual desktop and prints a
# table. Not a test: it only reports. The exe is build/win32/zembra.exe, or
# build/win64/zembra.exe with E2E_WINE_FLAVOUR=win64. Where the host runs
# 64-bit code only, the 32-bit exe runs emulated (scripts/wine32): the table
# says so, and only figures from a host that runs 32-bit code count as the
# product's speed.
#
#   bash bench/win32.sh            (RUNS=N for more or fewer start-up runs)
#
# - first frame: from starting the process to its picture on the screen,
#   seen from outside by bench/screen_wait polling screen pixels every 1 ms;
#   against bench/minimal_win32.c (a window painted in one colour) in the
#   same session; median of RUNS each, taken in turns.
# - countdown: from the first frame, and from the first strip tick seen on
#   the screen, to the game's start (the modification time of the log the
#   stand-in game writes as it starts), against the nominal length (src/core/countdown.h).
# - where the start's time goes: TRACE_RUNS (default 3) more starts with wine's
#   +timestamp,+loaddll,+debugstr channels, which print the marks the exe sends
#   on its way to the first frame (src/platform/win32/win32_start_marks.cpp):
#   each mark's median time from the moment wine mapped the exe. Tracing slows
#   every step a little; the steps' shares are what counts.
# - peak memory: VmHWM of the launcher's process from /proc (wine's own
#   libraries included) during the countdown and after an mp3 has played,
#   with the minimal program's for scale.
# - CPU: the launcher's CPU time (all its threads, from
#   the process's CPU clock, bench_cpu_ns) over WINDOW_S seconds while the game runs,
#   scaled to a minute: with Scroll Lock off and an empty Music folder, with
#   Scroll Lock off and an mp3 there, with the mp3 playing; the wineserver's
#   alongside; and the same for paplay (pulseaudio-utils, decoding through
#   libsndfile) playing the same file. All sound goes to a PulseAudio null
#   sink; the sound server's own work is counted for none of them.
# Needs scripts/setup.sh and the build of the flavour.
set -uo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
# shellcheck source=scripts/e2e-checks.sh
source "$REPO/scripts/e2e-checks.sh"

RUNS=${RUNS:-9}
WINDOW_S=${WINDOW_S:-15}
EXE=$REPO/build/$E2E_WINE_FLAVOUR/zembra.exe
OUT=$REPO/build/bench
ROOT_RGB=0,255,0
MINIMAL_RGB=200,120,40

die() { printf 'bench: %s\n' "$*" >&2; exit 1; }
note() { printf 'bench: %s\n' "$*" >&2; }

# Only figures from a host that runs the exe's code itself are the product's speed.
HOST_KIND="runs the $E2E_WINE_FLAVOUR exe natively"
if e2e_wine_emulated; then
    HOST_KIND="runs 64-bit code only: the 32-bit wine ran emulated (qemu-user); these figures are NOT the product's speed"
fi

[[ -f $EXE ]] || die "no $EXE: cmake --preset $E2E_WINE_FLAVOUR && cmake --build --preset $E2E_WINE_FLAVOUR"
mkdir -p "$OUT"
"$E2E_MINGW_TRIPLE-gcc" -O2 -Wall -mwindows -static -o "$OUT/minimal_$E2E_WINE_FLAVOUR.exe" "$REPO/bench/minimal_win32.c" ||
    die "could not build minimal_win32.exe"
cc -O2 -Wall -o "$OUT/screen_wait" "$REPO/bench/screen_wait.c" -lX11 || die "could not build screen_wait"
GAME=$(e2e_testgame) || die "no stand-in game"

trap e2e_cleanup EXIT
trap 'exit 130' INT TERM
e2e_start || die "the test desktop did not come up"
xsetroot -solid "rgb:$(printf '%02x/%02x/%02x' ${ROOT_RGB//,/ })"

SCREEN_X=$(((1024 - 640) / 2))
SCREEN_Y=$(((768 - 480) / 2))

# Points of the splash art away from the strip and the version text, and the
# strip's first column, as screen_wait stages.
read -r SPLASH_STAGE TICK_STAGE MINIMAL_STAGE ROOT_STAGE < <(/usr/bin/python3 - "$REPO/assets" "$SCREEN_X" "$SCREEN_Y" "$MINIMAL_RGB" "$ROOT_RGB" <<'EOF'
import sys
from PIL import Image
assets, sx, sy, minimal, root = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
bg = Image.open(f"{assets}/main_background.jpg").convert("RGB")
strip = Image.open(f"{assets}/progress.jpg").convert("RGB")
points = [(120, 80), (320, 200), (520, 330), (60, 420)]
splash = "/".join(f"{sx + x},{sy + y},{','.join(map(str, bg.getpixel((x, y))))}" for x, y in points)
tick = f"{sx + 18 + 3},{sy + 450},{','.join(map(str, strip.getpixel((3, 13))))}"
mini = "/".join(f"{sx + x},{sy + y},{minimal}" for x, y in points)
bare = "/".join(f"{sx + x},{sy + y},{root}" for x, y in points)
print(splash, tick, mini, bare)
EOF
)
[[ -n $ROOT_STAGE ]] || die "could not read the art"

mtime_ms() { /usr/bin/python3 -c 'import os,sys; print(os.stat(sys.argv[1]).st_mtime_ns // 1000000)' "$1"; }

# timed_start OUTFILE STAGE... -- PROGRAM ARGS...: starts the watcher, waits
# until it sees the bare screen, then starts the program under wine; leaves
# the start time in START_MS and the program's pid in PROG_PID.
timed_start() {
    local out=$1 stages=()
    shift
    while [[ $1 != -- ]]; do stages+=("$1"); shift; done
    shift
    "$OUT/screen_wait" 20000 "$ROOT_STAGE" "${stages[@]}" >"$out" &
    WAIT_PID=$!
    e2e_poll 5 grep -q '^stage 1 ' "$out" || die "the screen is not bare before a run"
    START_MS=$(e2e_now_ms)
    wine "$@" >/dev/null 2>&1 &
    PROG_PID=$!
}

stage_ms() { awk -v n="$2" '$1 == "stage" && $2 == n {print $3}' "$1"; }

LAUNCHER=$E2E_TMP/launcher
mkdir -p "$LAUNCHER/Game/dunmark_x1"
cp "$EXE" "$LAUNCHER/zembra.exe"
cp "$GAME" "$LAUNCHER/Game/dunmark_x1/dunmark_x1.exe"
cd "$LAUNCHER" || die "no $LAUNCHER"

: >"$E2E_TMP/minimal.ms"
: >"$E2E_TMP/launcher.ms"
: >"$E2E_TMP/frame-to-game.ms"
: >"$E2E_TMP/tick-to-game.ms"
: >"$E2E_TMP/minimal.hwm"
: >"$E2E_TMP/launcher.hwm"
for ((run = 1; run <= RUNS; run++)); do
    # the yardstick: it ends by itself after its first paint
    timed_start "$E2E_TMP/wait.out" "$MINIMAL_STAGE" -- "$OUT/minimal_$E2E_WINE_FLAVOUR.exe"
    if wait "$WAIT_PID"; then
        echo $(($(stage_ms "$E2E_TMP/wait.out" 2) - START_MS)) >>"$E2E_TMP/minimal.ms"
        bench_peak_kb "$PROG_PID" >>"$E2E_TMP/minimal.hwm" 2>/dev/null
    else
        note "run $run: the minimal window was not seen"
    fi
    wait "$PROG_PID"

    # the launcher: first frame, first tick, then the game, which ends at once
    log=$E2E_TMP/game-$run.log
    export TESTGAME_LOG TESTGAME_SECONDS=0
    TESTGAME_LOG=$(e2e_winpath "$log")
    rm -f "$LAUNCHER/zembra.ini"
    timed_start "$E2E_TMP/wait.out" "$SPLASH_STAGE" "$TICK_STAGE" -- "$LAUNCHER/zembra.exe"
    if wait "$WAIT_PID"; then
        frame=$(stage_ms "$E2E_TMP/wait.out" 2)
        tick=$(stage_ms "$E2E_TMP/wait.out" 3)
        echo $((frame - START_MS)) >>"$E2E_TMP/launcher.ms"
        bench_peak_kb "$PROG_PID" >>"$E2E_TMP/launcher.hwm" 2>/dev/null
        if e2e_poll 10 test -s "$log"; then
            game=$(mtime_ms "$log")
            echo $((game - frame)) >>"$E2E_TMP/frame-to-game.ms"
            echo $((game - tick)) >>"$E2E_TMP/tick-to-game.ms"
        else
            note "run $run: the game did not start"
        fi
    else
        note "run $run: the splash or its first tick was not seen"
    fi
    wait "$PROG_PID"
    unset TESTGAME_LOG TESTGAME_SECONDS
done

# ---- where the start's time goes ---------------------------------------------

TRACE_RUNS=${TRACE_RUNS:-3}
: >"$E2E_TMP/marks.ms"
for ((run = 1; run <= TRACE_RUNS; run++)); do
    trace=$E2E_TMP/trace-$run.log
    rm -f "$LAUNCHER/zembra.ini"
    WINEDEBUG=+timestamp,+loaddll,+debugstr TESTGAME_SECONDS=0 wine "$LAUNCHER/zembra.exe" >/dev/null 2>"$trace" &
    PROG_PID=$!
    e2e_poll 10 grep -q 'zembra start: first frame painted' "$trace" || note "trace run $run: no first frame"
    e2e_stop_pid "$PROG_PID"
    wait "$PROG_PID" 2>/dev/null
    # "ORDER MS STEP": the n-th mark, its time from the exe's mapping
    awk -F: '/loaddll/ && /zembra\.exe/ && !t { t = $1 + 0 }
        /zembra start: / { step = $0; sub(/.*zembra start: /, "", step); sub(/\\n.*/, "", step)
                           printf "%d %.0f %s\n", ++n, ($1 + 0 - t) * 1000, step }' "$trace" >>"$E2E_TMP/marks.ms"
done

MINIMAL_MS=$(bench_median <"$E2E_TMP/minimal.ms")
LAUNCHER_MS=$(bench_median <"$E2E_TMP/launcher.ms")
FRAME_TO_GAME=$(bench_median <"$E2E_TMP/frame-to-game.ms")
TICK_TO_GAME=$(bench_median <"$E2E_TMP/tick-to-game.ms")
MINIMAL_HWM=$(bench_median <"$E2E_TMP/minimal.hwm")
COUNTDOWN_HWM=$(bench_median <"$E2E_TMP/launcher.hwm")

# ---- CPU while the game runs ------------------------------------------------

# CPU nanoseconds over WINDOW_S seconds as seconds per minute
per_minute() { awk -v d="$1" -v w="$WINDOW_S" 'BEGIN {printf "%.4f\n", d / 1e9 * 60 / w}'; }

wineserver_pid() {
    local pid
    for pid in $(pidof wineserver32 wineserver64 wineserver 2>/dev/null); do
        grep -qsz -x "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" && { echo "$pid"; return; }
    done
}


launcher_streams() { pactl list sink-inputs 2>/dev/null | grep -c 'application.name = "Varnholt Launcher"'; }

# start_game_and_launcher: the launcher in $LAUNCHER, skipped to the game,
# which runs until $E2E_TMP/quit exists; leaves the launcher's pid in
# LAUNCHER_PID
start_game_and_launcher() {
    rm -f "$LAUNCHER/zembra.ini" "$E2E_TMP/quit" "$E2E_TMP/cpu-game.log"
    TESTGAME_LOG=$(e2e_winpath "$E2E_TMP/cpu-game.log") TESTGAME_QUIT=$(e2e_winpath "$E2E_TMP/quit") \
        TESTGAME_SECONDS=300 wine "$LAUNCHER/zembra.exe" >/dev/null 2>&1 &
    LAUNCHER_PID=$!
    local win
    win=$(e2e_wait_window '^Varnholt Loader$' 15) || die "no splash"
    xdotool windowactivate --sync "$win" && xdotool key Return
    e2e_poll 10 test -s "$E2E_TMP/cpu-game.log" || die "the game did not start"
    # past the first music step
    sleep 1
}

end_game_and_launcher() {
    : >"$E2E_TMP/quit"
    e2e_poll 15 e2e_pid_gone "$LAUNCHER_PID" || note "the launcher did not end after the game"
}

# measure NAME PID: CPU seconds per minute of PID and of the wineserver over
# WINDOW_S seconds, in CPU_NAME and SERVER_NAME
measure() {
    local used
    note "measuring $WINDOW_S s: $1"
    mapfile -t used < <(bench_cpu_ns "$WINDOW_S" "$2" "${SERVER_PID:-0}")
    if kill -0 "$2" 2>/dev/null; then
        printf -v "CPU_$1" '%s' "$(per_minute "${used[0]}")"
    else
        printf -v "CPU_$1" '%s' "n/a"
    fi
    printf -v "SERVER_$1" '%s' "$(per_minute "${used[1]}")"
}

set_scroll_lock off || die "Scroll Lock stays on"
SERVER_PID=$(wineserver_pid)

# music off and nothing to play
rm -rf "$LAUNCHER/Music"
start_game_and_launcher
measure EMPTY "$LAUNCHER_PID"
end_game_and_launcher

# music off with a song there (the first music step opens, starts and stops
# it), then on
SONG=$E2E_TMP/song.mp3
sox -n -r 44100 -c 2 "$SONG" synth 60 sine 440 vol 0.5 || die "sox could not make the mp3"
mkdir -p "$LAUNCHER/Music"
cp "$SONG" "$LAUNCHER/Music/song.mp3"
start_game_and_launcher
measure OFF "$LAUNCHER_PID"
set_scroll_lock on || die "Scroll Lock stays off"
e2e_poll 5 test "$(launcher_streams)" -ge 1 || note "no sound stream from the launcher"
sleep 1
measure ON "$LAUNCHER_PID"
STREAMS_ON=$(launcher_streams)
PLAYING_HWM=$(bench_peak_kb "$LAUNCHER_PID")
set_scroll_lock off
end_game_and_launcher

paplay "$SONG" &
PLAYER_PID=$!
sleep 1
measure PLAYER "$PLAYER_PID"
kill "$PLAYER_PID" 2>/dev/null
wait "$PLAYER_PID" 2>/dev/null

# ---- the table --------------------------------------------------------------

EXE_BYTES=$(stat -c %s "$EXE")
pct() { awk -v s="$1" 'BEGIN {if (s == "n/a") print "n/a"; else printf "%.3f %%", s / 60 * 100}'; }
ratio() {
    local r
    r=$(bench_ratio "$@")
    if [[ $1 == n/a || $r == - ]]; then echo n/a; else echo "${r}x"; fi
}

echo
echo "Varnholt Launcher, $E2E_WINE_FLAVOUR exe, under wine ($(wine --version 2>/dev/null)), $RUNS start-up runs, medians"
echo "host: $HOST_KIND"
how="natively"
e2e_wine_emulated && how="emulated by qemu-user in the i386 root"
echo "exe: $EXE ($EXE_BYTES B, built by preset $E2E_WINE_FLAVOUR), copied to $LAUNCHER and started there as"
echo "     wine zembra.exe, wine being $(command -v wine) (wine${E2E_WINE_FLAVOUR#win}, $how)"
printf '%-46s %14s   %s\n' "measure" "value" "against"
printf '%-46s %14s   %s\n' "first frame, launcher" "$LAUNCHER_MS ms" \
    "minimal window $MINIMAL_MS ms: $(ratio "$LAUNCHER_MS" "$MINIMAL_MS") (aim <= 1.20x)"
read -r TICK_MS NOMINAL_MS < <(e2e_countdown_ms "$REPO/build/$E2E_WINE_FLAVOUR")
printf '%-46s %14s   %s\n' "first frame to game start" "$FRAME_TO_GAME ms" "nominal $NOMINAL_MS ms"
printf '%-46s %14s   %s\n' "first strip tick to game start, + 1 tick" "$((TICK_TO_GAME + TICK_MS)) ms" \
    "nominal $NOMINAL_MS ms: $(awk -v m=$((TICK_TO_GAME + TICK_MS)) -v n="$NOMINAL_MS" 'BEGIN {printf "%+.1f %%", (m - n) * 100 / n}') (aim within 2 %)"
printf '%-46s %14s   %s\n' "peak memory (VmHWM), launcher, countdown" "$COUNTDOWN_HWM kB" "minimal window $MINIMAL_HWM kB"
printf '%-46s %14s   %s\n' "peak memory (VmHWM), launcher, mp3 played" "$PLAYING_HWM kB" ""
printf '%-46s %14s   %s\n' "exe size" "$EXE_BYTES B" "aim < 1048576 B"
printf '%-46s %14s   %s\n' "CPU per minute, game running, Music empty" "${CPU_EMPTY} s" \
    "$(pct "$CPU_EMPTY") of a core (aim < 0.1 %); wineserver ${SERVER_EMPTY} s"
printf '%-46s %14s   %s\n' "CPU per minute, game running, mp3 there, off" "${CPU_OFF} s" \
    "$(pct "$CPU_OFF") of a core (aim < 0.1 %); wineserver ${SERVER_OFF} s"
printf '%-46s %14s   %s\n' "CPU per minute, game running, mp3 playing" "${CPU_ON} s" \
    "$(pct "$CPU_ON") of a core; $STREAMS_ON stream(s); wineserver ${SERVER_ON} s"
printf '%-46s %14s   %s\n' "CPU per minute, paplay, same mp3" "${CPU_PLAYER} s" \
    "launcher/paplay $(ratio "$CPU_ON" "$CPU_PLAYER") (wine's mp3 decoding against PulseAudio's own; no aim)"
echo
echo "where the start goes, traced ($TRACE_RUNS runs, medians, ms from wine mapping the exe; tracing slows each step):"
while read -r order; do
    step=$(awk -v o="$order" '$1 == o { $1 = $2 = ""; sub(/^  /, ""); print; exit }' "$E2E_TMP/marks.ms")
    printf '  %6s ms  %s\n' "$(awk -v o="$order" '$1 == o { print $2 }' "$E2E_TMP/marks.ms" | bench_median)" "$step"
done < <(cut -d' ' -f1 "$E2E_TMP/marks.ms" | sort -nu)
echo "first frame runs (ms): launcher $(tr '\n' ' ' <"$E2E_TMP/launcher.ms")| minimal $(tr '\n' ' ' <"$E2E_TMP/minimal.ms")"
echo "first tick to game runs (ms): $(tr '\n' ' ' <"$E2E_TMP/tick-to-game.ms")"
