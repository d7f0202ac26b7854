#!/bin/bash
# The Linux build side by side with its peers, on a virtual desktop (Xvfb, openbox):
#   the Linux build (build/linux/zembra, its splash)
#   a minimal SDL2 window (bench/minimal_sdl_window.c): the limit
#   the least splash, step by step (bench/minimal_splash.c): the picture, fontconfig, the
#   label, the strip's ticks; what the libraries the launcher uses cost by themselves
#   minimal GTK3 and Qt5 windows (bench/minimal_gtk3_window.c, minimal_qt5_window.cpp)
#   Debian's chocolate-doom setup program (chocolate-setup), a game launcher on SDL2
# For each, by turns over ROUNDS rounds (medians): the first frame, from the process's
# start to its first painted pixels on screen (bench/screen_wait.c); the peak resident
# memory (VmHWM) and the CPU time (the process's CPU clock), both taken 2 s after the start.
#
#   bench/peers.sh [ROUNDS]     default 7; installs the Debian packages it needs
#                               (as root) and builds what it runs
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROUNDS=${1:-7}
OUT=$REPO/build/linux/bench

packages=(cmake ninja-build g++ pkg-config libgtest-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libjpeg62-turbo-dev
    libx11-dev libxi-dev libfontconfig-dev libgtk-3-dev qtbase5-dev chocolate-doom
    xvfb openbox x11-xserver-utils x11-utils imagemagick python3-pil pulseaudio dbus)
# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
bench_packages "${packages[@]}"
bench_build zembra
bench_tools "$OUT"
cc -O2 -Wall -Wextra -Werror -o "$OUT/minimal_gtk3_window" "$REPO/bench/minimal_gtk3_window.c" \
    $(pkg-config --cflags --libs gtk+-3.0)
c++ -O2 -fPIC -Wall -Wextra -Werror -o "$OUT/minimal_qt5_window" "$REPO/bench/minimal_qt5_window.cpp" \
    $(pkg-config --cflags --libs Qt5Widgets)
bench_splash_steps "$OUT"

trap bench_cleanup EXIT
bench_desktop
# The launcher in a folder of its own, as a player has it; chocolate-setup keeps its
# configuration under HOME.
launcher_dir=$E2E_TMP/launcher
splash_dir=$E2E_TMP/splash
mkdir -p "$launcher_dir" "$E2E_TMP/home" "$splash_dir"
cp "$REPO/build/linux/zembra" "$launcher_dir/zembra"
cp "$REPO/assets/main_background.jpg" "$splash_dir/splash.jpg"

names=("Linux build" "minimal SDL2 window" "+ splash picture" "+ fontconfig" "+ label (SDL2_ttf)"
    "+ strip ticks" "minimal GTK3 window" "minimal Qt5 window" "chocolate-setup")
commands=("$launcher_dir/zembra" "$OUT/minimal_sdl_window" "$OUT/minimal_splash_1" "$OUT/minimal_splash_2"
    "$OUT/minimal_splash_3" "$OUT/minimal_splash_4" "$OUT/minimal_gtk3_window" "$OUT/minimal_qt5_window"
    "/usr/games/chocolate-setup")
dirs=("$launcher_dir" "$E2E_TMP" "$splash_dir" "$splash_dir" "$splash_dir" "$splash_dir" "$E2E_TMP" "$E2E_TMP"
    "$E2E_TMP")
export HOME=$E2E_TMP/home

stages=()
for i in "${!names[@]}"; do
    stages+=("$(bench_points "${dirs[i]}" "${commands[i]}")")
done

bench_by_turns "$ROUNDS"

base_frame=$(bench_median_of "${frame_ms[1]}")
base_kb=$(bench_median_of "${peak_kb[1]}")
base_cpu=$(bench_median_of "${cpu_ms[1]}")
printf '\n%s, %s rounds by turns, medians; ratios to the minimal SDL2 window\n' "$(date -u +%Y-%m-%d)" "$ROUNDS"
printf '%-22s %14s %18s %20s\n' program "first frame" "peak memory" "CPU in first 2 s"
for i in "${!names[@]}"; do
    f=$(bench_median_of "${frame_ms[$i]}")
    k=$(bench_median_of "${peak_kb[$i]}")
    c=$(bench_median_of "${cpu_ms[$i]}")
    printf '%-22s %6s ms %5sx %8.1f MiB %5sx %8s ms %5sx\n' "${names[i]}" \
        "$f" "$(bench_ratio "$f" "$base_frame")" "$(awk -v k="$k" 'BEGIN {print k / 1024}')" \
        "$(bench_ratio "$k" "$base_kb")" "$c" "$(bench_ratio "$c" "$base_cpu")"
done
printf '(first frames of each round: %s)\n' "$(for i in "${!names[@]}"; do printf '[%s] ' "${frame_ms[$i]% }"; done)"
