#!/bin/bash
# Checks the end-to-end environment itself: the desktop comes up, screenshots
# show what is on the display, a Windows program runs in the private prefix
# with the command line and directory it was given, a test cannot change the
# shared prefix template, and cleanup leaves no process behind.
#   tests/e2e/smoke_env.sh        (TESTGAME_EXE=path to use a built testgame)
set -euo pipefail

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=tests/e2e/testgame-prologue.sh
source "$(dirname "${BASH_SOURCE[0]}")/testgame-prologue.sh"

template_files=("$E2E_WINE_TEMPLATE/user.reg" "$E2E_WINE_TEMPLATE/system.reg"
    "$E2E_WINE_TEMPLATE/drive_c/windows/win.ini")
template_sums_before=$(sha256sum "${template_files[@]}")

start_ms=$(e2e_now_ms)
e2e_start
echo "environment up in $(($(e2e_now_ms) - start_ms)) ms on $DISPLAY"

# --- the display and the screenshot path
xsetroot -solid '#123456'
e2e_screenshot "$E2E_TMP/root.png"
check "screen size" "1024x768" "$(identify -format '%wx%h' "$E2E_TMP/root.png")"
check "root colour in screenshot" "18,52,86" "$(e2e_pixel "$E2E_TMP/root.png" 700 500)"
check "window manager running" "yes" "$(e2e_wm_ready && echo yes || echo no)"
check "Scroll Lock is a modifier" "yes" \
    "$(xmodmap -pm | grep -q '^mod3 .*Scroll_Lock' && echo yes || echo no)"
check "key auto-repeat off" "yes" \
    "$(xset q | grep -q 'auto repeat:  off' && echo yes || echo no)"
check "null sink is the only sink" "1" "$(pactl list short sinks | grep -c null)"

# --- a window: found by name, managed, drawn where it says it is
e2e_wine_start notepad.exe
win=$(e2e_wait_window 'Notepad' 10) || win=
check "notepad window found" "yes" "$([[ -n $win ]] && echo yes || echo no)"
if [[ -n $win ]]; then
    eval "$(xdotool getwindowgeometry --shell "$win")"
    e2e_screenshot "$E2E_TMP/notepad.png"
    # the middle of its edit area is white, the desktop around it is not
    check "notepad drawn on screen" "255,255,255" \
        "$(e2e_pixel "$E2E_TMP/notepad.png" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))"
    check "window manager framed it" "yes" \
        "$(xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '=' && echo yes || echo no)"
fi

# --- a program run under wine, from another directory, with awkward arguments
workdir="$E2E_TMP/game dir"
mkdir -p "$workdir"
log="$E2E_TMP/testgame.log"
game_start=$(e2e_now_ms)
rc=0
(cd "$workdir" && TESTGAME_LOG=$log TESTGAME_SECONDS=1 \
    wine "$exe" -window /mode:2 "C:\\Some Dir\\save file.dat") || rc=$?
game_ms=$(($(e2e_now_ms) - game_start))
echo "testgame with TESTGAME_SECONDS=1 ran for $game_ms ms"
check "testgame exit code" 0 "$rc"
check "testgame ran its 1 s" "yes" "$( ((game_ms >= 950 && game_ms < 3000)) && echo yes || echo no)"
# wine quotes argv[0] and re-quotes arguments that hold spaces
expected_log="cmdline=\"$(e2e_winpath "$exe")\" -window /mode:2 \"C:\\Some Dir\\save file.dat\"
cwd=$(e2e_winpath "$workdir")
---"
check "testgame log" "$expected_log" "$(cat "$log" 2>/dev/null)"

# --- changes made in the test prefix must not reach the template
wine reg add 'HKCU\Software\VarnholtSmoke' /v Touched /t REG_SZ /d yes /f >/dev/null
wine cmd /c 'echo touched-by-smoke-test>>C:\windows\win.ini'
check "win.ini written in the test prefix" "yes" \
    "$(grep -q 'touched-by-smoke-test' "$WINEPREFIX/drive_c/windows/win.ini" && echo yes || echo no)"

# --- cleanup stops everything this run started
started_pids=("$E2E_XVFB_PID" "$E2E_WM_PID" "$E2E_PULSE_PID")
prefix=$WINEPREFIX
stop_start=$(e2e_now_ms)
e2e_cleanup
echo "environment down in $(($(e2e_now_ms) - stop_start)) ms"
check "template unchanged" "$template_sums_before" "$(sha256sum "${template_files[@]}")"
alive=
for pid in "${started_pids[@]}"; do
    kill -0 "$pid" 2>/dev/null && alive+=" $pid"
done
check "Xvfb, openbox and pulseaudio stopped" "" "$alive"
# every wine process, wineserver included, carries the prefix in its environment
wine_left=$(grep -lsz -F -x "WINEPREFIX=$prefix" /proc/[0-9]*/environ || true)
check "no wine process left for the prefix" "" "$wine_left"
if [[ -z ${E2E_KEEP_TMP:-} ]]; then
    check "temporary directory removed" "no" "$([[ -e $prefix ]] && echo yes || echo no)"
fi

echo "smoke_env: $checks_passed passed, $checks_failed failed"
((checks_failed == 0))
