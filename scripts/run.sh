#!/bin/bash
# Sets up this machine for the one build it runs, builds the launcher and runs it on a demo
# folder (build/demo-linux or build/demo-windows) with a stand-in game that stays for a few
# seconds:
#
#   bash scripts/run.sh            the Linux build (setup's linux step)
#   bash scripts/run.sh --windows  the Windows exe under wine (setup's windows step): the
#                                  32-bit one, or the 64-bit one with ZEMBRA_NO_32BIT=1
#
# With a display ($DISPLAY) the launcher opens there. Without one, a virtual display is
# started; the countdown runs, a screenshot of the splash is saved and its path printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
REPO=$PWD

platform=linux
[[ ${1:-} == --windows ]] && platform=windows

bash scripts/setup.sh "$platform"

DEMO=$REPO/build/demo-$platform
rm -rf "$DEMO"
mkdir -p "$DEMO/Game/dunmark_x1" "$DEMO/Music"
# A short tune for Scroll Lock to switch while the stand-in game runs (sox warns of the
# silence its fade pads it with).
sox -q -n -r 44100 -c 2 "$DEMO/Music/demo.wav" synth 0.4 pluck C4 synth 0.4 pluck E4 synth 0.4 pluck G4 fade 0 1.2 0.3 2>/dev/null

source scripts/e2e-env.sh
e2e_init
if [[ $platform == windows ]]; then
    ready=$(flavour_ready_list)
    if [[ -z $ready ]]; then
        echo "No Windows flavour runs on this host (build/deps/windows-flavours):" >&2
        cat build/deps/windows-flavours >&2
        exit 1
    fi
    echo "Running the $E2E_WINE_FLAVOUR exe under wine."
    cmake --preset "$E2E_WINE_FLAVOUR" >/dev/null
    cmake --build --preset "$E2E_WINE_FLAVOUR" -j"$(nproc)"
    cp "build/$E2E_WINE_FLAVOUR/zembra.exe" "$DEMO/"
    cp "$(e2e_testgame)" "$DEMO/Game/dunmark_x1/dunmark_x1.exe"
else
    cmake --preset linux >/dev/null
    cmake --build --preset linux -j"$(nproc)"
    cp build/linux/zembra "$DEMO/"
    cp build/linux/tests/linux/linux_testgame "$DEMO/Game/dunmark_x1/dunmark_x1.exe"
fi

export TESTGAME_SECONDS=6
export TESTGAME_LOG=$DEMO/game.log

headless=
if [[ -z ${DISPLAY:-} ]]; then
    headless=1
    trap e2e_cleanup EXIT
    # set -e: the first step that fails stops the run, as nothing after it would show
    e2e_start_x
    e2e_start_wm
    e2e_start_audio
    if [[ $platform == windows ]]; then
        # wine needs Scroll Lock as a modifier (the Linux build runs on the stock key map),
        # and a prefix of its own, or it takes ~/.wine
        e2e_scroll_lock_modifier
        e2e_new_prefix
        e2e_start_wineserver
    fi
fi

cd "$DEMO"
if [[ $platform == windows ]]; then
    wine ./zembra.exe &
else
    ./zembra &
fi
launcher=$!

if [[ -n $headless ]]; then
    shot=$DEMO/splash.png
    # emulated, the 32-bit exe's splash shows seconds after its start: wait for it
    # shellcheck disable=SC2310  # a splash that never shows is what the screenshot then shows
    e2e_wait_window '^Varnholt Loader$' 15 >/dev/null || true
    sleep 1.9
    e2e_screenshot "$shot"
    echo "Screenshot of the splash mid-countdown: $shot"
fi
wait "$launcher" || true
echo "The stand-in game was started as:"
cat "$TESTGAME_LOG" 2>/dev/null || echo "(no game record in $TESTGAME_LOG)"
echo "Settings written to $DEMO/zembra.ini"
