# shellcheck shell=bash
# Scenario driver for the native Linux build: build/linux/zembra on the test
# desktop of scripts/e2e-env.sh (Xvfb, openbox, a PulseAudio null sink; no
# wine), or with E2E_DESKTOP=sway on a Wayland one (sway, XWayland). The stand-in game is tests/testgame (its POSIX build); launcher_trace.c,
# preloaded into the launcher, names the music it opens and plays and the
# text of its error boxes. The functions are the ones tests/e2e/scenarios.sh
# lists for a driver.

LINUX_LAUNCHER=${ZEMBRA_LINUX:-$E2E_REPO/build/linux/zembra}
LINUX_TOOLS=${E2E_TOOLS:-$E2E_REPO/build/linux/e2e-tools}
LINUX_SOURCES=$E2E_REPO/tests/linux
# E2E_LINUX_ROOT=bullseye or trixie: the launcher, the stand-in game and the trace library
# run inside that bare Debian root (scripts/in-root.sh), built by the compiler of the
# Debian 11 build root so that its older C library runs them too.
LINUX_ROOT=${E2E_LINUX_ROOT:-}
if [[ -n $LINUX_ROOT ]]; then
    # The faces the launcher finds are the root's, not the test desktop's.
    fc-match() { "$E2E_REPO/scripts/in-root.sh" "linux-root-$LINUX_ROOT" /usr/bin/fc-match "$@"; }
fi

drv_prepare() {
    [[ -n ${E2E_RELEASE_ARCHIVE:-} || -x $LINUX_LAUNCHER ]] ||
        { say "no $LINUX_LAUNCHER: build it with cmake --preset linux && cmake --build --preset linux"; return 1; }
    local compiler=cc
    [[ -z $LINUX_ROOT ]] || compiler=$E2E_REPO/scripts/linux-build-root/cc
    mkdir -p "$LINUX_TOOLS" || return 1
    "$compiler" -O2 -Wall -Wextra -Werror -o "$LINUX_TOOLS/testgame" \
        "$E2E_REPO/tests/testgame/testgame.c" "$E2E_REPO/tests/testgame/testgame_posix.c" -ldl || return 1
    "$compiler" -O2 -Wall -Wextra -Werror -shared -fPIC -o "$LINUX_TOOLS/launcher_trace.so" \
        "$LINUX_SOURCES/launcher_trace.c" -ldl || return 1
    # runs on the test desktop, not in a root
    cc -O2 -Wall -Wextra -Werror -o "$LINUX_TOOLS/drop_from_a_gone_window" "$LINUX_SOURCES/drop_from_a_gone_window.c" \
        -lX11 || return 1
}

drv_start_env() {
    [[ -x $LINUX_TOOLS/testgame && -f $LINUX_TOOLS/launcher_trace.so ]] ||
        { say "test programs missing in $LINUX_TOOLS: run the prepare step (run-scenario.sh --prepare)"; return 1; }
    e2e_make_tmp || return 1
    if [[ ${E2E_DESKTOP:-} == sway ]]; then
        # its background is ROOT_RGB already
        e2e_start_sway && e2e_start_audio || return 1
    else
        e2e_start_x && e2e_start_wm && e2e_start_audio || return 1
        local red green blue
        IFS=, read -r red green blue <<<"$ROOT_RGB"
        xsetroot -solid "rgb:$(printf '%02x/%02x/%02x' "$red" "$green" "$blue")"
    fi
    LAUNCHER_TRACE=$E2E_TMP/launcher-trace.log
    : >"$LAUNCHER_TRACE"
    # the player's own settings copies, where a folder refuses them
    export XDG_CONFIG_HOME=$E2E_TMP/config
}

drv_cleanup() {
    [[ -n ${LAUNCHER_PID:-} ]] && e2e_stop_pid "$LAUNCHER_PID"
    e2e_cleanup
}

drv_install_launcher() {
    mkdir -p "$1" && cp "$LINUX_LAUNCHER" "$1/zembra"
}

# A release archive's program was built by the linux-release preset (scripts/package.sh).
drv_countdown_ms() {
    if [[ -n ${E2E_RELEASE_ARCHIVE:-} ]]; then
        e2e_countdown_ms "$E2E_REPO/build/linux-release"
    else
        e2e_countdown_ms "$(dirname "$LINUX_LAUNCHER")"
    fi
}

# The game is a native program even where its name ends in .exe: the launcher
# runs native programs itself and only hands Windows ones to wine.
drv_install_game() { install_at "$1" "$2" "$LINUX_TOOLS/testgame"; }

drv_mark_file() { chmod 600 "$1"; }
drv_file_marks() { stat -c %A "$1"; }

# The launcher starts after the mount, each time in a sandbox of its own where it runs in
# a root; nothing else opens its files.
drv_see_new_mounts() { :; }

# Under the XDG config folder, which drv_start_env gives each test.
drv_settings_copy() { printf '%s/zembra%s\n' "$XDG_CONFIG_HOME" "$(realpath -m -- "$1")"; }

# Messages name files with the system's own separators.
drv_shown_path() {
    realpath -m -- "$1"
}

drv_start_launcher() {
    local dir=$1 cwd=$2
    LAUNCHER_LOG=$E2E_TMP/launcher.log
    (
        cd "$cwd" || exit 1
        export TESTGAME_LOG=$GAME_LOG TESTGAME_QUIT=$GAME_QUIT TESTGAME_SECONDS=$GAME_SECONDS_MAX
        export ZEMBRA_TEST_TRACE=$LAUNCHER_TRACE
        if [[ -n $LINUX_ROOT ]]; then
            exec "$E2E_REPO/scripts/in-root.sh" "linux-root-$LINUX_ROOT" \
                /usr/bin/env LD_PRELOAD="$LINUX_TOOLS/launcher_trace.so" "$dir/zembra"
        fi
        LD_PRELOAD=$LINUX_TOOLS/launcher_trace.so exec "$dir/zembra"
    ) >"$LAUNCHER_LOG" 2>&1 &
    LAUNCHER_PID=$!
}

# What the game gets from CMDLINE as the launcher splits it (the file Windows
# would start, given as PROGRAM where that is not the first word, then the C
# runtime's rules; the scenarios quote only the program name): the program with
# "/" for "\", then one argument per word.
drv_expected_game_record() {
    local line=$1 program rest word
    if [[ $line == \"* ]]; then
        line=${line#\"}
        program=${line%%\"*}
        rest=${line#*\"}
    elif [[ -n ${3:-} ]]; then
        program=$3
        rest=${line#"$program"}
    else
        program=${line%% *}
        rest=${line#"$program"}
    fi
    printf 'program=%s\n' "$(unix_rel "$program")"
    for word in $rest; do printf 'arg=%s\n' "$word"; done
    printf 'cwd=%s\n---\n' "$(realpath -m -- "$2")"
}

# SDL names its message box in a text encoding that xdotool does not read;
# xwininfo does.
# The viewable window titled as the box: other windows (unmapped ones among them) may
# carry the same name, in any order.
box_window() {
    local id
    for id in $(xwininfo -root -tree | awk -v name="\"$BOX_TITLE\":" '$2 == name || index($0, " " name " ") {print $1}'); do
        window_viewable "$id" && { printf '%s\n' "$id"; return 0; }
    done
    return 1
}

box_shown() {
    grep -q '^end-box$' "$LAUNCHER_TRACE" && box_window >/dev/null
}

drv_error_box() {
    e2e_poll "$1" box_shown || { say "no error box within $1 s"; return 1; }
    BOX_WINDOW=$(box_window)
    # shellcheck disable=SC2034  # read by the scenarios
    BOX_TEXT=$(sed -n '/^box /,/^end-box$/p' "$LAUNCHER_TRACE" | sed -n 's/^text //p')
    local title
    title=$(sed -n 's/^box //p' "$LAUNCHER_TRACE" | head -n 1)
    [[ $title == "$BOX_TITLE" ]] || { say "error box titled '$title'"; return 1; }
}

drv_error_box_key() { press_key "$BOX_WINDOW" "$1"; }

# The box's one button is its default: Return presses it.
drv_error_box_ok() {
    press_key "$BOX_WINDOW" Return
}

drv_music_mark() { wc -l <"$LAUNCHER_TRACE"; }
drv_music_opened_since() { tail -n +"$(($1 + 1))" "$LAUNCHER_TRACE" | sed -n 's/^open //p'; }
drv_music_plays_since() { tail -n +"$(($1 + 1))" "$LAUNCHER_TRACE" | grep -c '^play$'; }
