# shellcheck shell=bash disable=SC2034  # results are read by scenarios.sh
# Scenario driver for the Windows build: build/FLAVOUR/zembra.exe under wine
# (E2E_WINE_FLAVOUR, see scripts/e2e-env.sh: win32 or win64), on the test
# desktop of scripts/e2e-env.sh (Xvfb, openbox, a PulseAudio null sink, a
# private prefix with its own wineserver). The stand-in game is tests/testgame
# as the flavour's own build makes it. The functions are the ones run-scenario.sh
# lists for a driver.

WINE_LAUNCHER_EXE=${ZEMBRA_EXE:-$E2E_REPO/build/$E2E_WINE_FLAVOUR/zembra.exe}
WINE_TOOLS=${E2E_TOOLS:-$E2E_REPO/build/e2e/tools-wine-$E2E_WINE_FLAVOUR}
WINE_MESSAGE_BOX_EXE=$WINE_TOOLS/wine-message-box.exe

# Builds the programs the scenarios use besides the launcher. Run once before
# the scenarios (the test project's prepare step), never in parallel.
drv_prepare() {
    [[ -f $WINE_LAUNCHER_EXE ]] ||
        { say "no $WINE_LAUNCHER_EXE: build it with cmake --preset $E2E_WINE_FLAVOUR && cmake --build --preset $E2E_WINE_FLAVOUR"; return 1; }
    mkdir -p "$WINE_TOOLS" || return 1
    local game
    game=$(e2e_testgame) || return 1
    cp -f "$game" "$WINE_TOOLS/testgame.exe" || return 1
    if [[ ! $WINE_MESSAGE_BOX_EXE -nt $TESTS_E2E/wine-message-box.c ]]; then
        "$E2E_MINGW_TRIPLE-gcc" -O2 -Wall -Wextra -Werror -static -o "$WINE_MESSAGE_BOX_EXE.tmp" \
            "$TESTS_E2E/wine-message-box.c" || return 1
        mv -f "$WINE_MESSAGE_BOX_EXE.tmp" "$WINE_MESSAGE_BOX_EXE"
    fi
}

drv_start_env() {
    [[ -f $WINE_TOOLS/testgame.exe && -f $WINE_MESSAGE_BOX_EXE ]] ||
        { say "test programs missing in $WINE_TOOLS: run the prepare step (run-scenario.sh wine --prepare)"; return 1; }
    e2e_start || return 1
    local red green blue
    IFS=, read -r red green blue <<<"$ROOT_RGB"
    xsetroot -solid "rgb:$(printf '%02x/%02x/%02x' "$red" "$green" "$blue")"
}

drv_cleanup() { e2e_cleanup; }

drv_countdown_ms() { e2e_countdown_ms "$(dirname "$WINE_LAUNCHER_EXE")"; }

# drv_install_launcher DIR: the launcher program goes into DIR
drv_install_launcher() {
    mkdir -p "$1" && cp "$WINE_LAUNCHER_EXE" "$1/zembra.exe"
}

# drv_install_game DIR LOCATION: the stand-in game at LOCATION ("\"-separated,
# relative to DIR)
drv_install_game() { install_at "$1" "$2" "$WINE_TOOLS/testgame.exe"; }

# Where Windows keeps a refused 32-bit program's files: the prefix user's
# %LOCALAPPDATA%\VirtualStore, then the path without its drive.
drv_settings_copy() {
    local local_app
    local_app=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -ipath '*/appdata/local' -print -quit)
    [[ -n $local_app ]] || { say "no AppData/Local in $WINEPREFIX"; return 1; }
    printf '%s/VirtualStore%s\n' "$local_app" "$(realpath -m -- "$1")"
}

# Emulated, the wineserver (which opens the programs' files) runs in a sandbox of the i386
# root made when it started, where a later mount is not seen: it starts again.
drv_see_new_mounts() {
    e2e_wine_emulated || return 0
    wineserver -k && wineserver -w && e2e_start_wineserver
}

# drv_shown_path PATH: a file's path as the launcher names it to the player
drv_shown_path() { e2e_winpath "$1"; }

# drv_start_launcher DIR CWD: starts DIR's launcher with CWD as its working
# directory, in the background; the game it starts gets the GAME_* settings.
drv_start_launcher() {
    local dir=$1 cwd=$2
    LAUNCHER_LOG=$E2E_TMP/launcher.log
    (
        cd "$cwd" || exit 1
        export TESTGAME_LOG TESTGAME_QUIT TESTGAME_SECONDS
        TESTGAME_LOG=$(e2e_winpath "$GAME_LOG")
        TESTGAME_QUIT=$(e2e_winpath "$GAME_QUIT")
        TESTGAME_SECONDS=$GAME_SECONDS_MAX
        # the MCI trace names the music files in the order they are opened
        WINEDEBUG=-all,+mci exec wine "$dir/zembra.exe"
    ) >"$LAUNCHER_LOG" 2>&1 &
    LAUNCHER_PID=$!
}

# The record the stand-in game writes when started with COMMAND_LINE in the
# folder CWD. When the file started (PROGRAM) was found at a blank inside an
# unquoted line, wine hands the game the line with that file's path quoted
# (Windows passes it unchanged); the launcher passed it as written.
drv_expected_game_record() {
    local line=$1 program=${3:-}
    [[ $program == *[[:blank:]]* && $line == "$program"* ]] && line="\"$program\"${line#"$program"}"
    printf 'cmdline=%s\ncwd=%s\n---\n' "$line" "$(e2e_winpath "$2")"
}

# drv_error_box SECONDS: waits for the launcher's error box; leaves its text in
# BOX_TEXT and where to click OK in BOX_OK_X/BOX_OK_Y (screen coordinates)
# wine's attrib takes one attribute a call, and prints the letters of those set, then
# the file's name.
drv_mark_file() {
    local flag
    for flag in +h +s; do wine attrib "$flag" "$(e2e_winpath "$1")" >/dev/null || return 1; done
}
drv_file_marks() { wine attrib "$(e2e_winpath "$1")" | tr -d '\r' | sed 's/[A-Z]:\\.*//' | tr -d ' '; }

drv_error_box() {
    local out
    out=$(wine "$WINE_MESSAGE_BOX_EXE" "$BOX_TITLE" "$(($1 * 1000 * E2E_WAIT_SCALE))" 2>&1 | tr -d '\r') || {
        say "$out"
        return 1
    }
    BOX_OK_X=$(sed -n 's/^ok=\([0-9-]*\) [0-9-]*$/\1/p' <<<"$out")
    BOX_OK_Y=$(sed -n 's/^ok=[0-9-]* \([0-9-]*\)$/\1/p' <<<"$out")
    BOX_TEXT=$(sed -n '/^text=/,/^ok=/p' <<<"$out" | sed -e '1s/^text=//' -e '$d')
}

# Clicks the error box's OK button, as a player would.
drv_error_box_ok() {
    xdotool mousemove --sync "$BOX_OK_X" "$BOX_OK_Y" click 1
}

# drv_error_box_key KEY: the box has the keyboard focus while it is open
drv_error_box_key() { xdotool key "$1"; }

# Music: the launcher's MCI trace names each file it opens and each play.
drv_music_mark() { wc -l <"$LAUNCHER_LOG"; }

# drv_music_opened_since MARK: file names opened after MARK, one a line (the
# trace writes "\" as "\\" and a letter beyond ASCII as "\" and four hex digits)
drv_music_opened_since() {
    tail -n +"$(($1 + 1))" "$LAUNCHER_LOG" |
        sed -n 's/.*:MCI_Open lpstrElementName=L"\(.*\)"$/\1/p' |
        perl -CO -pe 's/\\(\\|[0-9a-fA-F]{4})/$1 eq "\\" ? "\\" : chr(hex($1))/ge' | sed 's/.*\\//'
}

# drv_music_plays_since MARK: how many plays were requested after MARK
drv_music_plays_since() {
    tail -n +"$(($1 + 1))" "$LAUNCHER_LOG" | grep -c 'mciSendCommandW ([0-9a-f]*, MCI_PLAY,'
}
