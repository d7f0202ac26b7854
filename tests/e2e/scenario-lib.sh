# shellcheck shell=bash disable=SC2034  # the names are read by scenarios.sh and the drivers
# What every launcher scenario uses, whatever the platform: checks, the
# stand-in game's log, zembra.ini text, the X display (keys, mouse, windows,
# screenshots, pixels) and the sound sink. Sourced by run-scenario.sh before
# the driver; the driver may replace any of these.
#
# The display, sound and timing parts come from scripts/e2e-env.sh (the sourcing
# script calls e2e_init); E2E_TMP (a private temporary folder), DISPLAY and
# PULSE_SERVER are set once the driver's drv_start_env has run.

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/e2e-env.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/e2e-env.sh"
# shellcheck source=scripts/e2e-checks.sh
source "$E2E_REPO/scripts/e2e-checks.sh"
# shellcheck source=tests/e2e/screen-layout.sh
source "$E2E_REPO/tests/e2e/screen-layout.sh"

# Window names of the two screens and of the error box.
MAIN_TITLE='Varnholt Loader'
OPTIONS_TITLE='Varnholt Loader - Options'
BOX_TITLE='Varnholt Launcher'

# the screen in its own pixels: larger on a desktop at a scale (E2E_DESKTOP_SCALE)
SCREEN_W=$(e2e_dev 1024)
SCREEN_H=$(e2e_dev 768)
# the screen's background outside every window: a colour the art never uses
ROOT_RGB=0,255,0

ASSETS=$E2E_REPO/assets
TESTS_E2E=$E2E_REPO/tests/e2e

say() { printf '%s\n' "$*" >&2; }

# check_that NAME COMMAND... : the command succeeds
check_that() {
    local name=$1
    shift
    check "$name" yes "$("$@" >/dev/null 2>&1 && echo yes || echo no)"
}

# A step the rest of the scenario cannot do without.
die() {
    checks_failed=$((checks_failed + 1))
    printf 'FAIL %s\n' "$*" >&2
    keep_evidence
    exit 1
}

scenario_result() {
    say "$SCENARIO: $checks_passed checks passed, $checks_failed failed"
    ((checks_failed == 0 && checks_passed > 0))
}

# On a failure, logs and pictures go to E2E_ARTIFACTS (when set) for a look.
on_failed_check() { keep_evidence; }

keep_evidence() {
    [[ -n ${E2E_ARTIFACTS:-} && -n ${E2E_TMP:-} && -d $E2E_TMP ]] || return 0
    mkdir -p "$E2E_ARTIFACTS"
    find "$E2E_TMP" -maxdepth 3 \( -name '*.log' -o -name '*.png' -o -name 'zembra.ini' \) \
        -not -path '*/prefix/*' -exec cp -f --backup=numbered -t "$E2E_ARTIFACTS" {} + 2>/dev/null
    e2e_screenshot "$E2E_ARTIFACTS/screen-at-failure.png" 2>/dev/null
    return 0
}

# A picture a person should look at, kept whether the scenario passes or not.
keep_picture() {
    [[ -n ${E2E_ARTIFACTS:-} ]] || return 0
    mkdir -p "$E2E_ARTIFACTS" && cp -f "$1" "$E2E_ARTIFACTS/" && say "kept $E2E_ARTIFACTS/$(basename "$1")"
}

ms_since() { echo $(($(e2e_now_ms) - $1)); }

# ---- the stand-in game ------------------------------------------------------
# The game appends a record per start to GAME_LOG and runs until GAME_QUIT
# exists (or GAME_SECONDS_MAX have passed, so a lost test cannot hang).

game_files_init() {
    GAME_SECONDS_MAX=$((60 * E2E_WAIT_SCALE))
    GAME_LOG=$E2E_TMP/game.log
    GAME_QUIT=$E2E_TMP/game.quit
    rm -f "$GAME_LOG" "$GAME_QUIT"
}

game_records() { cat "$GAME_LOG" 2>/dev/null; }
game_record_count() { grep -c '^---$' "$GAME_LOG" 2>/dev/null || echo 0; }
game_started() { [[ $(game_record_count) -ge 1 ]]; }
game_quit() { : >"$GAME_QUIT"; }

# wait_game_started TIMEOUT: waits for the first record
wait_game_started() {
    e2e_poll "${1:-15}" game_started
}

# ---- zembra.ini -------------------------------------------------------------

# The file as lines without carriage returns and blank lines: both platforms
# write the same keys but need not agree on line ends.
ini_text() {
    [[ -f $1 ]] || { echo "(no file $1)"; return 0; }
    tr -d '\r' <"$1" | grep -v '^[[:space:]]*$'
}

# saved_ini LOCATION [FLAG...]: the settings file as the launcher writes it
# when only the named flags (bMFill, ...) are on.
saved_ini() {
    local location=$1 name key value
    shift
    printf '[GENERAL]\nsLocation=%s\n[PARAMETRES]\n' "$location"
    for name in $SWITCHES; do
        key=b$name
        value=0
        [[ " $* " == *" $key "* ]] && value=1
        printf '%s=%s\n' "$key" "$value"
    done
}

# saved_ini_bytes LOCATION [FLAG...]: the same, byte for byte as the launcher
# writes it (CRLF line ends), so that a save that changes nothing leaves the
# file as it was.
saved_ini_bytes() { saved_ini "$@" | sed 's/$/\r/'; }

# player_locale LOCALE: from here on the player's session speaks LOCALE's
# language, as a desktop sets it: LANG alone, no LC_ALL. Wine then gives the
# exe that language's ANSI code page (ru_RU.UTF-8: Windows-1251). The locale
# is made for the test, since a test machine need not have it.
player_locale() {
    export LOCPATH=$E2E_TMP/locales
    if [[ ! -d $LOCPATH/$1 ]]; then
        { mkdir -p "$LOCPATH" && localedef -i "${1%%.*}" -f UTF-8 "$LOCPATH/$1"; } ||
            die "localedef could not make $1"
    fi
    unset LC_ALL LC_CTYPE
    export LANG=$1
}

DEFAULT_LOCATION='Game\dunmark_x1\dunmark_x1.exe'

# "Game\a b\x.exe" -> "Game/a b/x.exe"
unix_rel() { printf '%s\n' "${1//\\//}"; }

# The launcher the driver's drv_start_launcher started (its pid in LAUNCHER_PID).
drv_launcher_running() { kill -0 "$LAUNCHER_PID" 2>/dev/null; }

# drv_wait_launcher_end SECONDS: waits for the launcher to end and leaves its
# exit code in LAUNCHER_RC; fails when it still runs after SECONDS
drv_wait_launcher_end() {
    e2e_poll "$1" e2e_pid_gone "$LAUNCHER_PID" || return 1
    LAUNCHER_RC=0
    wait "$LAUNCHER_PID" || LAUNCHER_RC=$?
    LAUNCHER_PID=
}

# install_at DIR LOCATION PROGRAM: a copy of PROGRAM at LOCATION ("\"-separated,
# relative to DIR), its folders made
install_at() {
    local path
    path=$1/$(unix_rel "$2")
    mkdir -p "$(dirname "$path")" && cp "$3" "$path"
}

# ---- the X display ----------------------------------------------------------

# wait_window TITLE [TIMEOUT]: id of the mapped window with exactly that name
# (polled here: xdotool's own --sync looks only twice a second)
wait_window() {
    local regex
    # shellcheck disable=SC2001,SC2016  # every special character of a regular expression escaped
    regex="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")\$"
    e2e_poll "${2:-10}" visible_window_named "$regex" >/dev/null || {
        say "no window named '$1' within ${2:-10}s"
        return 1
    }
    visible_window_named "$regex"
}

visible_window_named() {
    local ids
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $ids ]] || return 1
    printf '%s\n' "${ids%%$'\n'*}"
}

window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_gone() { ! window_viewable "$1"; }

# wait_window_gone ID [TIMEOUT]: unmapped or destroyed
wait_window_gone() { e2e_poll "${2:-10}" window_gone "$1"; }

# Keys go to the window with the input focus, so the tests give it first.
focus_window() {
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 ||
        { say "could not focus window $1"; return 1; }
}

press_key() { focus_window "$1" && xdotool key "$2"; }

# click WINDOW X Y: the primary button at the window's client position; X and Y in the
# launcher's own pixels, put on the screen at the desktop's scale
click() { xdotool mousemove --window "$1" --sync "$(e2e_dev "$2")" "$(e2e_dev "$3")" click 1; }

window_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
# "x y width height" of a window, inside the window manager's frame
window_geometry() {
    xwininfo -id "$1" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

screenshot() { e2e_screenshot "$1"; }

pixels() { /usr/bin/python3 "$TESTS_E2E/screen_pixels.py" "$@"; }

# The width of the main screen's progress strip in a screenshot of it at X Y.
strip_width() {
    pixels strip "$1" "$ASSETS/main_background.jpg" "$ASSETS/progress.jpg" "$2" "$3" "${STRIP[0]}" "${STRIP[1]}"
}

# "x,y,w,h" of a rectangle given as x y w h
commas() { local IFS=,; echo "$*"; }

# The main screen's window (at X Y) with the strip and the version text
# left out, which are drawn over the background.
splash_at() {
    pixels window "$1" "$ASSETS/main_background.jpg" "$2" "$3" "$ROOT_RGB" "$(commas "${STRIP[@]}")" \
        "$(commas "${VERSION[@]}")"
}

# "on"/"off"/"neither" for each of the options screen's rows.
option_boxes() {
    pixels boxes "$1" "$ASSETS/check_on.jpg" "$ASSETS/check_off.jpg" "$2" "$3" \
        "$ON_BOX_X" "$OFF_BOX_X" "$FIRST_ROW_TOP" "$ROW_PITCH" "$ROW_COUNT"
}

# Window coordinates of the options screen's rows and buttons.
option_row_y() { echo $((FIRST_ROW_TOP + ROW_PITCH * ($1 - 1) + 12)); }
OPTION_ROW_X=200
OK_X=$((OK_LEFT + BUTTON_W / 2))
OK_Y=$((BUTTON_Y + BUTTON_AREA_H / 2))

# ---- sound ------------------------------------------------------------------
# The null sink's monitor carries whatever the launcher plays. A sink with no
# stream stops, and so does its monitor; a stream of silence keeps it going,
# so a recording is a timeline with nothing lost between the tracks.

AUDIO_RATE=8000

audio_record_start() { # FILE
    pacat --playback --latency-msec=20 --raw --format=s16le --rate=$AUDIO_RATE --channels=1 \
        --client-name=e2e-silence </dev/zero &
    AUDIO_SILENCE_PID=$!
    parec --latency-msec=20 -d null.monitor --raw --format=s16le --rate=$AUDIO_RATE --channels=1 \
        --client-name=e2e-record >"$1" &
    AUDIO_RECORD_PID=$!
    # the recording counts from its first sample on
    e2e_poll 5 test -s "$1" || { say "no sound recorded from null.monitor"; return 1; }
}

audio_record_stop() {
    local pid
    for pid in ${AUDIO_RECORD_PID:-} ${AUDIO_SILENCE_PID:-}; do
        kill -INT "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    AUDIO_RECORD_PID=
    AUDIO_SILENCE_PID=
}

# Sound streams into the sink other than the recording's own silence.
audio_streams() {
    pactl list sink-inputs 2>/dev/null | grep 'application.name = ' | grep -vc '"e2e-silence"'
}

# audio_tones FILE FREQ...: the tones heard, in order ("880 440 880")
audio_tones() {
    local file=$1
    shift
    /usr/bin/python3 "$TESTS_E2E/audio_tones.py" "$file" "$AUDIO_RATE" "$@"
}
