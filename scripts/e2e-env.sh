# shellcheck shell=bash
# The end-to-end tests' desktop: Xvfb with openbox (or a Wayland session, sway with
# XWayland), a PulseAudio null sink, and a private wine prefix of the Windows flavour with a
# persistent wineserver of its own. Sourcing defines functions and E2E_REPO:
#
#   source scripts/e2e-env.sh
#   e2e_init                       # the flavour, the locale and the waits, exported
#   trap e2e_cleanup EXIT
#   trap 'exit 130' INT TERM       # so an interrupted test cleans up too
#   e2e_start                      # the e2e_start_* steps below, in order
#   e2e_wine_start "$exe" args...  # runs in the background, pid in E2E_WINE_PID
#   win=$(e2e_wait_window '^Varnholt Loader$' 10)
#   e2e_screenshot "$E2E_TMP/shot.png"; e2e_pixel "$E2E_TMP/shot.png" 10 20  # -> r,g,b
#
# Every function fails with a message on stderr, and all work under set -e. e2e_start
# exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG (default -all), WINEDLLOVERRIDES,
# XDG_RUNTIME_DIR, PULSE_SERVER, PULSE_CLIENTCONFIG and E2E_TMP, which E2E_KEEP_TMP=1 keeps
# after cleanup. E2E_DESKTOP_SCALE=2 (or 1.5...) makes a high-DPI desktop: a screen as much
# larger, Xft.dpi as GNOME and KDE set it, and wine's DPI (LogPixels).
#
# E2E_WINE_FLAVOUR (scripts/windows-flavours.sh) is win32, the 32-bit exe under wine32, or
# win64; by default the first one setup made ready. It picks the exe (build/FLAVOUR/
# zembra.exe), the prefix template, the wine that "wine" runs, and the mingw target the
# test programs are built for (E2E_MINGW_TRIPLE).

E2E_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/windows-flavours.sh
source "$E2E_REPO/scripts/windows-flavours.sh"

# Picks the Windows flavour, puts its wine first on PATH, sets the locale and how long waits
# last, exports them, and clears what e2e_start starts. Fails on an unknown flavour.
e2e_init() {
    # A player's desktop with a Western Windows (English, German, French): wine takes its
    # ANSI code page from the locale, and C.UTF-8, on every Debian system, gives en-US with
    # Windows-1252, where the ANSI calls cannot spell a Cyrillic name. E2E_LOCALE picks
    # another: ru_RU.UTF-8 gives Windows-1251, but wine then needs that locale installed (or
    # made with localedef, found through LOCPATH), or it cannot name files beyond ASCII.
    export LC_ALL=${E2E_LOCALE:-C.UTF-8}

    if [[ -z ${E2E_WINE_FLAVOUR:-} ]]; then
        E2E_WINE_FLAVOUR=$(flavour_ready_list)
        E2E_WINE_FLAVOUR=${E2E_WINE_FLAVOUR%%$'\n'*}
    fi
    E2E_WINE_FLAVOUR=${E2E_WINE_FLAVOUR:-win64}
    E2E_MINGW_TRIPLE=${MINGW_TRIPLE[$E2E_WINE_FLAVOUR]:-}
    [[ -n $E2E_MINGW_TRIPLE ]] || { e2e_log "E2E_WINE_FLAVOUR must be win32 or win64, not $E2E_WINE_FLAVOUR"; return 2; }
    flavour_wine_first "$E2E_WINE_FLAVOUR"
    # every wait (e2e_poll, e2e_wait_window) lasts E2E_WAIT_SCALE times as long
    E2E_WAIT_SCALE=${E2E_WAIT_SCALE:-$(flavour_wait_scale "$E2E_WINE_FLAVOUR")}
    export E2E_WINE_FLAVOUR E2E_MINGW_TRIPLE E2E_WAIT_SCALE PATH
    E2E_WINE_TEMPLATE=${E2E_WINE_TEMPLATE:-$DEPS/wineprefix-$E2E_WINE_FLAVOUR}

    E2E_TMP=
    E2E_XVFB_PID=
    E2E_SWAY_PID=
    E2E_SWAY_DIR=
    E2E_WM_PID=
    E2E_PULSE_PID=
    E2E_WINESERVER_STARTED=
    # shellcheck disable=SC2034  # read by the tests
    E2E_WINE_PID=
}

# Does the flavour's wine run emulated (wine32 under qemu-user, see scripts/setup.sh)?
e2e_wine_emulated() { flavour_emulated "$E2E_WINE_FLAVOUR"; }

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

# Milliseconds since the epoch, without forking.
e2e_now_ms() {
    local us=${EPOCHREALTIME/[.,]/}
    printf '%s\n' $((us / 1000))
}

# The countdown's numbers as the program built in BUILD_DIR has them (written by
# cmake/CountdownFigures.cmake): one tick's milliseconds and the whole countdown's, "50 3850".
e2e_countdown_ms() {
    local figures=$1/countdown-figures
    [[ -s $figures ]] || { e2e_log "no $figures: build that preset first"; return 1; }
    printf '%s\n' "$(<"$figures")"
}

# "1.5" -> 1500
e2e_seconds_to_ms() { awk -v s="$1" 'BEGIN { printf "%d\n", s * 1000 + 0.5 }'; }

# Runs "$@" every 20 ms until it succeeds; fails after SECONDS_MAX (times E2E_WAIT_SCALE).
e2e_poll() {
    local end
    end=$(($(e2e_now_ms) + $(e2e_seconds_to_ms "$1") * E2E_WAIT_SCALE))
    shift
    until "$@"; do
        (($(e2e_now_ms) < end)) || return 1
        sleep 0.02
    done
}

e2e_make_tmp() {
    [[ -n $E2E_TMP ]] && return 0
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/varnholt-e2e.XXXXXX") || return 1
    export E2E_TMP
}

# e2e_dev N: a length or edge of the launcher's own pixels on the desktop's scale,
# rounded as the launcher rounds it.
e2e_dev() { awk -v n="$1" -v s="${E2E_DESKTOP_SCALE:-1}" 'BEGIN { printf "%d\n", int(n * s + 0.5) }'; }

# The desktop's DPI at its scale: 96 at 1, 192 at 2.
e2e_dpi() { e2e_dev 96; }

# e2e_spawn PID_VAR NAME READY CMD...: runs CMD in the background, its output in
# $E2E_TMP/NAME.log and its pid in PID_VAR (for e2e_cleanup), and waits up to 10 s for the
# function READY to succeed.
e2e_spawn() {
    local pid_var=$1 name=$2 ready=$3
    shift 3
    e2e_make_tmp || return 1
    "$@" >"$E2E_TMP/$name.log" 2>&1 &
    printf -v "$pid_var" %s $!
    disown $!
    e2e_poll 10 "$ready" && return 0
    e2e_log "$name did not come up; log: $(tail -n 5 "$E2E_TMP/$name.log")"
    return 1
}

# Xvfb on the first free display; it reports the number once it accepts
# clients, so there is no race between picking a number and using it.
e2e_start_x() {
    e2e_make_tmp || return 1
    local fdfile=$E2E_TMP/displayfd
    : >"$fdfile"
    # -noreset: settings made by xset/xmodmap survive the last client leaving
    e2e_spawn E2E_XVFB_PID xvfb e2e_x_ready Xvfb -displayfd 3 -noreset -ac -nolisten tcp \
        -screen 0 "${E2E_SCREEN:-$(e2e_dev 1024)x$(e2e_dev 768)x24}" 3>"$fdfile" || return 1
    DISPLAY=:$(tr -dc '0-9' <"$fdfile")
    export DISPLAY
    xset r off || { e2e_log "xset r off failed"; return 1; }
    if [[ ${E2E_DESKTOP_SCALE:-1} != 1 ]]; then
        echo "Xft.dpi: $(e2e_dpi)" | xrdb -nocpp -merge || { e2e_log "xrdb could not set Xft.dpi"; return 1; }
    fi
}

e2e_x_ready() { grep -q '[0-9]' "$E2E_TMP/displayfd"; }

# A Wayland session instead of Xvfb + openbox: Debian's sway, headless, with XWayland, and
# what a player's session gives its programs (WAYLAND_DISPLAY, and SDL_VIDEODRIVER=wayland,
# which players often set). sway refuses root, so it runs as nobody in a folder of its own
# and lets root's X clients into its XWayland. Its output shows the X screen of 1024 x 768
# at E2E_SWAY_SCALE (1 or 2): sway enlarges X windows itself, and sets no Xft.dpi.
e2e_start_sway() {
    e2e_make_tmp || return 1
    local scale=${E2E_SWAY_SCALE:-1} dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/varnholt-sway.XXXXXX") || return 1
    E2E_SWAY_DIR=$dir
    printf '%s\n' "output HEADLESS-1 resolution $((1024 * scale))x$((768 * scale)) scale $scale bg #00ff00 solid_color" \
        'xwayland enable' \
        "exec xhost +si:localuser:root && printenv DISPLAY >$dir/display.new && mv $dir/display.new $dir/display" \
        >"$dir/config" || return 1
    chown -R 65534:65534 "$dir" && chmod 700 "$dir" || return 1
    e2e_spawn E2E_SWAY_PID sway e2e_sway_ready setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman PATH=/usr/bin:/bin sway -c "$dir/config" || return 1
    DISPLAY=$(<"$dir/display")
    WAYLAND_DISPLAY=$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' -print -quit)
    [[ -n $WAYLAND_DISPLAY ]] || { e2e_log "sway made no Wayland socket in $dir"; return 1; }
    export DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland
    xset r off || { e2e_log "xset r off failed"; return 1; }
}

e2e_sway_ready() { test -s "$E2E_SWAY_DIR/display"; }

# e2e_sway_run CMD...: runs CMD as sway's own user, in its session (grim, swaymsg).
e2e_sway_run() {
    local sock
    sock=$(find "$E2E_SWAY_DIR" -maxdepth 1 -type s -name 'sway-ipc.*' -print -quit)
    setpriv --reuid=65534 --regid=65534 --clear-groups env -i XDG_RUNTIME_DIR="$E2E_SWAY_DIR" \
        WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$sock" PATH=/usr/bin:/bin "$@"
}

# The key map stays as a stock desktop has it, where Scroll Lock is no modifier. wine
# needs it to be one, or it resets its toggle on every key: the wine desktop calls this.
e2e_scroll_lock_modifier() {
    xmodmap -e "add mod3 = Scroll_Lock" || { e2e_log "xmodmap failed"; return 1; }
}

e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Without a window manager wine leaves hidden windows mapped and visible.
e2e_start_wm() {
    [[ -n ${DISPLAY:-} ]] || { e2e_log "e2e_start_wm: no DISPLAY"; return 1; }
    e2e_spawn E2E_WM_PID openbox e2e_wm_ready openbox --sm-disable
}

# A null sink plays in real time, so MCI sees sounds end when they should.
e2e_start_audio() {
    e2e_make_tmp || return 1
    export XDG_RUNTIME_DIR=$E2E_TMP/xdg
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/pulse" || return 1
    local sock=$XDG_RUNTIME_DIR/pulse/native
    export PULSE_SERVER=unix:$sock
    # clients must never spawn a daemon of their own behind our back
    printf 'autospawn = no\n' >"$E2E_TMP/pulse-client.conf"
    export PULSE_CLIENTCONFIG=$E2E_TMP/pulse-client.conf
    mkdir -p "$E2E_TMP/pulse-home"
    e2e_spawn E2E_PULSE_PID pulse e2e_pulse_ready env HOME="$E2E_TMP/pulse-home" pulseaudio -n \
        --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        --load=module-null-sink --load="module-native-protocol-unix auth-anonymous=1 socket=$sock"
}
e2e_pulse_ready() { pactl info >/dev/null 2>&1; }

# Unix path -> the path wine programs see through drive Z:.
e2e_winpath() {
    local p
    p=$(realpath -m -- "$1") || return 1
    printf 'Z:%s\n' "${p//\//\\}"
}

# A private prefix made from the template. The read-only PE and NLS files are hard links
# (the template is 600 MB, a full copy costs over a second); everything wine or a test may
# rewrite in place is a real copy.
e2e_new_prefix() {
    e2e_make_tmp || return 1
    local dst=$E2E_TMP/prefix
    if [[ ! -d $E2E_WINE_TEMPLATE/drive_c ]]; then
        e2e_log "no $E2E_WINE_FLAVOUR wine prefix template at $E2E_WINE_TEMPLATE: run scripts/setup.sh (see build/deps/windows-flavours)"
        return 1
    fi
    # the folder itself, not build/deps' link to it in the machine's cache; a copy where
    # that cache is on another file system than $TMPDIR
    local template
    template=$(realpath "$E2E_WINE_TEMPLATE") || return 1
    if ! cp -a --link "$template" "$dst" 2>/dev/null; then
        rm -rf "$dst"
        cp -a "$template" "$dst" || return 1
    fi
    # names wine's socket directory under $TMPDIR; each prefix needs its own
    rm -f "$dst/wineserver"
    local f
    while IFS= read -r -d '' f; do
        cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f" || return 1
    done < <(find "$dst" -type f -links +1 -regextype posix-extended \
        ! -iregex '.*/drive_c/.*\.(dll|exe|sys|drv|vxd|ocx|cpl|acm|tlb|nls|ds|ax|mod|com|msstyles|icm)' \
        -print0)
    flavour_use_prefix "$E2E_WINE_FLAVOUR" "$dst"
    [[ ${E2E_DESKTOP_SCALE:-1} == 1 ]] || e2e_prefix_dpi "$dst" "$(e2e_dpi)"
}

# e2e_prefix_dpi PREFIX DPI: wine's "Screen resolution" as winecfg sets it, written
# before the prefix's wineserver starts (wine reg would wait on a server of its own).
e2e_prefix_dpi() {
    local reg=$1/user.reg header='^\[Control Panel\\\\Desktop\]'
    grep -q "$header" "$reg" || { e2e_log "no Control Panel\\Desktop section in $reg"; return 1; }
    # after the section's line and its #time line
    sed -i "/$header/{n;a \"LogPixels\"=dword:$(printf '%08x' "$2")
}" "$reg"
}

# A persistent server: each wine program then starts in a few ms.
e2e_start_wineserver() {
    [[ -n ${WINEPREFIX:-} ]] || { e2e_log "e2e_start_wineserver: no WINEPREFIX"; return 1; }
    # cleanup stops whatever server this prefix has, even one that refused -p
    E2E_WINESERVER_STARTED=$WINEPREFIX
    # fails when a server for the prefix runs already (one a wine program started lingers
    # for 3 s): start this one before any program
    wineserver -p || { e2e_log "wineserver -p failed for $WINEPREFIX"; return 1; }
}

# The first program of a wine session starts wine's services (0.7 s) and the first window
# the desktop process (0.3 s more): a hidden window and a beep pay both up front, and open
# the sound output once.
e2e_warm_wine() {
    wine rundll32.exe user32.dll,MessageBeep >"$E2E_TMP/warm.log" 2>&1 || {
        e2e_log "wine warm-up failed; log: $(tail -n 5 "$E2E_TMP/warm.log")"
        return 1
    }
}

e2e_start() {
    e2e_make_tmp &&
        e2e_start_x &&
        e2e_scroll_lock_modifier &&
        e2e_start_wm &&
        e2e_start_audio &&
        e2e_new_prefix &&
        e2e_start_wineserver &&
        e2e_warm_wine
}

# Prints the path of the stand-in game (tests/testgame), which the flavour's build makes.
e2e_testgame() {
    local exe=$E2E_REPO/build/$E2E_WINE_FLAVOUR/tests/testgame/testgame.exe
    [[ -f $exe ]] || { e2e_log "no $exe: build the $E2E_WINE_FLAVOUR preset first"; return 1; }
    printf '%s\n' "$exe"
}

# e2e_wine_start PROG.exe ARG...: runs it in the background, the wine process's pid in
# E2E_WINE_PID.
e2e_wine_start() {
    wine "$@" &
    # shellcheck disable=SC2034  # read by the tests
    E2E_WINE_PID=$!
}

# e2e_wait_window REGEX [TIMEOUT]: the id of the first window whose name matches, waiting
# up to TIMEOUT seconds (10, times E2E_WAIT_SCALE as every wait) for it to be mapped.
e2e_wait_window() {
    local name=$1 timeout=$((${2:-10} * E2E_WAIT_SCALE)) ids
    ids=$(timeout "$timeout" xdotool search --sync --onlyvisible --name "$name" 2>/dev/null) || {
        e2e_log "no window named '$name' within ${timeout}s"
        return 1
    }
    printf '%s\n' "${ids%%$'\n'*}"
}

# On sway, what grim took in the output's pixels is kept as FILE.output.png, and FILE holds
# the X screen's own pixels: sway doubles each of them at scale 2, so every other one is it.
e2e_screenshot() {
    if [[ -z ${E2E_SWAY_DIR:-} ]]; then
        import -window root "$1" || { e2e_log "screenshot to $1 failed"; return 1; }
        return 0
    fi
    local output=${1%.png}.output.png
    if ! e2e_sway_run grim "$E2E_SWAY_DIR/shot.png" || ! mv -f "$E2E_SWAY_DIR/shot.png" "$output" ||
        ! convert "$output" -alpha off -sample "$((100 / ${E2E_SWAY_SCALE:-1}))%" "$1"; then
        e2e_log "the screenshot to $1 through grim failed"
        return 1
    fi
}

# Prints "r,g,b" of the pixel at X,Y of an image; fails outside it.
e2e_pixel() {
    local size rgb
    size=$(identify -format '%w %h' "$1") || { e2e_log "cannot read $1"; return 1; }
    if (($2 < 0 || $3 < 0 || $2 >= ${size% *} || $3 >= ${size#* })); then
        e2e_log "($2,$3) is outside the ${size/ /x} image $1"
        return 1
    fi
    rgb=$(convert "$1" -alpha off -crop "1x1+$2+$3" -depth 8 txt:-)
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p' <<<"$rgb"
}

e2e_pid_gone() { ! kill -0 "$1" 2>/dev/null; }

# Sends TERM, then KILL if PID is still there after a second.
e2e_stop_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    e2e_poll 1 e2e_pid_gone "$pid" && return 0
    kill -KILL "$pid" 2>/dev/null || return 0
    e2e_poll 1 e2e_pid_gone "$pid" || e2e_log "pid $pid survived SIGKILL"
}

# Stops everything e2e_start started; safe to call more than once and from a trap.
e2e_cleanup() {
    local status=$?
    if [[ -n $E2E_WINESERVER_STARTED ]]; then
        # fails harmlessly when the server is gone already
        WINEPREFIX=$E2E_WINESERVER_STARTED wineserver -k 2>/dev/null || true
        WINEPREFIX=$E2E_WINESERVER_STARTED timeout 5 wineserver -w 2>/dev/null ||
            e2e_log "wineserver for $E2E_WINESERVER_STARTED did not stop"
        remove_wine_server_dir "$E2E_WINESERVER_STARTED"
        E2E_WINESERVER_STARTED=
    fi
    local pid
    for pid in "$E2E_WM_PID" "$E2E_PULSE_PID" "$E2E_XVFB_PID" "$E2E_SWAY_PID"; do
        e2e_stop_pid "$pid"
    done
    E2E_WM_PID='' E2E_PULSE_PID='' E2E_XVFB_PID='' E2E_SWAY_PID=
    [[ -z $E2E_SWAY_DIR ]] || rm -rf "$E2E_SWAY_DIR"
    E2E_SWAY_DIR=
    if [[ -n $E2E_TMP ]]; then
        if [[ -n ${E2E_KEEP_TMP:-} ]]; then
            e2e_log "kept $E2E_TMP"
        else
            rm -rf "$E2E_TMP"
        fi
        E2E_TMP=
    fi
    return "$status"
}
