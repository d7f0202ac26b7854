#!/bin/bash
# The Linux build side by side with its peers, on a virtual desktop (Xvfb, openbox):
#   the archive's build: the program players get, unpacked from the release archive
#   (build/packages, made by scripts/package.sh when it is not there), with its lib/;
#   again at 200 % (ZEMBRA_SCALE=2, a 1280 x 960 window), beside a bare SDL2 window of
#   that size
#   the Debian-linked build (build/linux/zembra, linked against Debian 12's libraries)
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
# Each figure comes with two ratios: to the minimal SDL2 window, then to the least splash
# with its strip ticking (minimal_splash_4), the floor these libraries allow; the rows at
# 200 % to the bare 1280 x 960 window. The desktop is 2048 x 1536, so that the window at
# 200 % fits it.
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
# shellcheck disable=SC2046  # pkg-config's flags are words
cc -O2 -Wall -Wextra -Werror -o "$OUT/minimal_gtk3_window" "$REPO/bench/minimal_gtk3_window.c" \
    $(pkg-config --cflags --libs gtk+-3.0)
# shellcheck disable=SC2046  # pkg-config's flags are words
c++ -O2 -fPIC -Wall -Wextra -Werror -o "$OUT/minimal_qt5_window" "$REPO/bench/minimal_qt5_window.cpp" \
    $(pkg-config --cflags --libs Qt5Widgets)
bench_splash_steps "$OUT"
archives=("$REPO"/build/packages/Varnholt-Launcher-*-linux-x86_64.tar.gz)
if [[ ! -f ${archives[0]} ]]; then
    bash "$REPO/scripts/package.sh" >"$OUT/package.log" 2>&1 ||
        { tail -n 20 "$OUT/package.log"; echo "bench: making the release archives failed" >&2; exit 1; }
    archives=("$REPO"/build/packages/Varnholt-Launcher-*-linux-x86_64.tar.gz)
fi
archive=${archives[0]}

trap bench_cleanup EXIT
export E2E_SCREEN=2048x1536x24
bench_desktop
# The launcher in a folder of its own, as a player has it; chocolate-setup keeps its
# configuration under HOME.
launcher_dir=$E2E_TMP/launcher
archive_dir=$E2E_TMP/archive
splash_dir=$E2E_TMP/splash
mkdir -p "$launcher_dir" "$archive_dir" "$E2E_TMP/home" "$splash_dir"
cp "$REPO/build/linux/zembra" "$launcher_dir/zembra"
tar -xzf "$archive" -C "$archive_dir"
cp "$REPO/assets/main_background.jpg" "$splash_dir/splash.jpg"
# The two programs at 200 %, each through the same one-line wrapper, which execs it.
printf '#!/bin/sh\nZEMBRA_SCALE=2 exec %q\n' "$archive_dir/zembra" >"$OUT/archive_at_200"
printf '#!/bin/sh\nexec %q 1280 960\n' "$OUT/minimal_sdl_window" >"$OUT/minimal_sdl_window_1280"
chmod +x "$OUT/archive_at_200" "$OUT/minimal_sdl_window_1280"


names=("archive's build" "Debian-linked build" "minimal SDL2 window" "+ splash picture" "+ fontconfig" "+ label (SDL2_ttf)"
    "+ strip ticks" "minimal GTK3 window" "minimal Qt5 window" "chocolate-setup" "archive's at 200 %" "SDL2 window 1280x960")
commands=("$archive_dir/zembra" "$launcher_dir/zembra" "$OUT/minimal_sdl_window" "$OUT/minimal_splash_1" "$OUT/minimal_splash_2"
    "$OUT/minimal_splash_3" "$OUT/minimal_splash_4" "$OUT/minimal_gtk3_window" "$OUT/minimal_qt5_window"
    "/usr/games/chocolate-setup" "$OUT/archive_at_200" "$OUT/minimal_sdl_window_1280")
dirs=("$archive_dir" "$launcher_dir" "$E2E_TMP" "$splash_dir" "$splash_dir" "$splash_dir" "$splash_dir" "$E2E_TMP" "$E2E_TMP"
    "$E2E_TMP" "$archive_dir" "$E2E_TMP")
export HOME=$E2E_TMP/home

stages=()
for i in "${!names[@]}"; do
    stages+=("$(bench_points "${dirs[i]}" "${commands[i]}")")
done

bench_by_turns "$ROUNDS"

# index_of NAME: the row of that program
index_of() { local i; for i in "${!names[@]}"; do [[ ${names[i]} == "$1" ]] && { echo "$i"; return; }; done; }
base=$(index_of "minimal SDL2 window")
floor=$(index_of "+ strip ticks")
scaled=$(index_of "archive's at 200 %")
scaled_base=$(index_of "SDL2 window 1280x960")
printf '\n%s, %s rounds by turns, medians; ratios to the minimal SDL2 window, then to the least splash\n' \
    "$(date -u +%Y-%m-%d)" "$ROUNDS"
printf '%-22s %22s %26s %26s\n' program "first frame" "peak memory" "CPU in first 2 s"
for i in "${!names[@]}"; do
    row=()
    # the rows at 200 % against the bare window of their size (twice: there is no floor)
    against=$base under=$floor
    ((i == scaled || i == scaled_base)) && against=$scaled_base under=$scaled_base
    for figures in frame_ms peak_kb cpu_ms; do
        declare -n list=$figures
        value=$(bench_median_of "${list[$i]}")
        row+=("$value" "$(bench_ratio "$value" "$(bench_median_of "${list[$against]}")")" \
            "$(bench_ratio "$value" "$(bench_median_of "${list[$under]}")")")
        unset -n list
    done
    printf '%-22s %6s ms %5sx %5sx %8.1f MiB %5sx %5sx %8s ms %5sx %5sx\n' "${names[i]}" \
        "${row[0]}" "${row[1]}" "${row[2]}" "$(awk -v k="${row[3]}" 'BEGIN {print k / 1024}')" "${row[4]}" "${row[5]}" \
        "${row[6]}" "${row[7]}" "${row[8]}"
done
printf '(first frames of each round: %s)\n' "$(for i in "${!names[@]}"; do printf '[%s] ' "${frame_ms[$i]% }"; done)"
printf 'archive: %s (%s bytes)\n' "$archive" "$(stat -c %s "$archive")"
