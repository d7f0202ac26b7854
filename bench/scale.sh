#!/bin/bash
# The Linux build's start with full Music and Fonts folders, against empty ones: the
# first frame (from the process's start to the splash on screen, bench/screen_wait.c)
# and the peak resident memory 2 s after the start, by turns over ROUNDS rounds
# (medians), for:
#   empty folders; Music with 2,500 and 5,000 files; Fonts with 100 and 200 fonts;
#   both full (5,000 + 200)
# The music files are small mp3 files made with sox (only their names are read at the
# start); the fonts are copies of DejaVu Sans (Debian's fonts-dejavu-core) under other
# file names, each registered at the start.
#
#   bench/scale.sh [ROUNDS]     default 5
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROUNDS=${1:-5}
OUT=$REPO/build/linux/bench
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# shellcheck source=bench/bench-lib.sh
source "$REPO/bench/bench-lib.sh"
e2e_init
bench_packages fonts-dejavu-core sox libsox-fmt-mp3
bench_build zembra
bench_tools "$OUT"
trap bench_cleanup EXIT
bench_desktop

# launcher_folder NAME MUSIC FONTS: the launcher with that many music files and fonts
launcher_folder() {
    local dir=$E2E_TMP/$1 i
    mkdir -p "$dir/Music" "$dir/Fonts"
    cp "$REPO/build/linux/zembra" "$dir/zembra"
    for ((i = 0; i < $2; i++)); do cp "$E2E_TMP/track.mp3" "$dir/Music/track $i.mp3"; done
    for ((i = 0; i < $3; i++)); do cp "$FONT" "$dir/Fonts/face$i.ttf"; done
    echo "$dir"
}

sox -n -r 22050 -c 1 "$E2E_TMP/track.mp3" synth 0.2 sine 440
names=("empty folders" "Music 2,500 files" "Music 5,000 files" "Fonts 100 fonts" "Fonts 200 fonts"
    "Music 5,000 + Fonts 200")
dirs=("$(launcher_folder empty 0 0)" "$(launcher_folder music2500 2500 0)" "$(launcher_folder music5000 5000 0)"
    "$(launcher_folder fonts100 0 100)" "$(launcher_folder fonts200 0 200)" "$(launcher_folder both 5000 200)")
stage=$(bench_points "${dirs[0]}" ./zembra)
stages=() commands=()
for i in "${!dirs[@]}"; do
    stages+=("$stage")
    commands+=(./zembra)
done

bench_by_turns "$ROUNDS"

base_ms=$(bench_median_of "${frame_ms[0]}")
base_kb=$(bench_median_of "${peak_kb[0]}")
printf '\n%s, %s rounds by turns, medians\n' "$(date -u +%Y-%m-%d)" "$ROUNDS"
printf '%-26s %12s %10s %14s %10s\n' folders "first frame" "+ms" "peak memory" "+KiB"
for i in "${!names[@]}"; do
    f=$(bench_median_of "${frame_ms[$i]}")
    k=$(bench_median_of "${peak_kb[$i]}")
    printf '%-26s %9s ms %10s %10s KiB %10s\n' "${names[i]}" "$f" $((f - base_ms)) "$k" $((k - base_kb))
done
per_thousand() { # ROW FILES
    local f k
    f=$(bench_median_of "${frame_ms[$1]}")
    k=$(bench_median_of "${peak_kb[$1]}")
    awk -v f=$((f - base_ms)) -v k=$((k - base_kb)) -v n="$2" \
        'BEGIN {printf "%.0f ms and %.0f KiB per 1,000 files", f * 1000 / n, k * 1000 / n}'
}
printf 'Music: %s; Fonts: %s\n' "$(per_thousand 2 5000)" "$(per_thousand 4 200)"
