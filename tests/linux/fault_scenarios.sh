# shellcheck shell=bash disable=SC2317  # the small predicates are called through e2e_poll
# Faults the Linux build must survive: a crash in the middle of saving
# zembra.ini, a full disk, and many starts in a row. Scenarios in the form of
# tests/e2e/scenarios.sh (whose shared steps they use), run with the Linux
# driver: E2E_SCENARIOS=tests/linux/fault_scenarios.sh run-scenario.sh linux NAME.

# A zembra.ini the launcher reads and then writes back differently: keys are
# missing, a flag is spelt "yes", and a long tail of other text makes a cut-off
# file show.
unsaved_ini() {
    local i
    printf '[GENERAL]\r\nsLocation=%s\r\n[PARAMETRES]\r\nbMFill=1\r\nbNoMusic=yes\r\n' "$DEFAULT_LOCATION"
    printf '[NOTES]\r\n'
    for ((i = 0; i < 400; i++)); do printf 'note%03d=kept by the launcher, untouched by its save\r\n' "$i"; done
}

# Escape on the splash: the launcher saves and ends.
start_and_escape() {
    local win
    drv_start_launcher "$1" "$1"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    press_key "$win" Escape || die "could not press Escape on the splash"
}

same_file() { cmp -s "$1" "$2"; }

# Killed with SIGKILL at random moments of its save, the launcher leaves
# zembra.ini whole: the file it read or the file it meant to write, byte for
# byte. The kill comes from inside (launcher_trace.c) a chosen number of
# microseconds after the save's first step; each step is paced to last 2 ms
# longer, so the moments before, between and after the file operations are
# all hit over the runs.
scenario_killed_while_saving() {
    local dir ini runs=${FAULT_KILL_RUNS:-40} i kill_us old=0 new=0 other=0
    dir=$(new_launcher_folder launcher)
    ini=$dir/zembra.ini
    unsaved_ini >"$E2E_TMP/old.ini"
    # what the save writes when nothing stops it
    cp "$E2E_TMP/old.ini" "$ini"
    start_and_escape "$dir"
    drv_wait_launcher_end 5 || die "the launcher did not end within 5 s of Escape"
    cp "$ini" "$E2E_TMP/new.ini"
    check_that "the save changes the file" bash -c "! cmp -s '$E2E_TMP/old.ini' '$E2E_TMP/new.ini'"
    check "the saved file keeps the other sections" 400 "$(grep -c '^note' "$E2E_TMP/new.ini")"

    export ZEMBRA_TEST_SAVE_PAUSE_US=2000
    for ((i = 0; i < runs; i++)); do
        cp "$E2E_TMP/old.ini" "$ini"
        rm -f "$dir"/zembra.ini.??????
        kill_us=$((RANDOM % 12000))
        ZEMBRA_TEST_KILL_AFTER_US=$kill_us start_and_escape "$dir"
        # (bash reports the killed job on stderr)
        drv_wait_launcher_end 5 2>/dev/null || die "run $i: the launcher did not end within 5 s of Escape"
        check "run $i: killed by SIGKILL" $((128 + 9)) "$LAUNCHER_RC"
        if same_file "$ini" "$E2E_TMP/old.ini"; then
            old=$((old + 1))
        elif same_file "$ini" "$E2E_TMP/new.ini"; then
            new=$((new + 1))
        else
            other=$((other + 1))
            cp "$ini" "$E2E_TMP/run-$i.ini"
            say "run $i, killed ${kill_us} us into the save: zembra.ini is neither (kept as run-$i.ini)"
        fi
    done
    unset ZEMBRA_TEST_SAVE_PAUSE_US
    say "$runs kills: $old left the old file, $new the new one, $other something else"
    check "files that are neither the old nor the new one" 0 "$other"
    # kills that all came too early or too late would prove nothing
    check_that "some kills came before the file was replaced ($old)" test "$old" -gt 0
    check_that "some kills came after it was replaced ($new)" test "$new" -gt 0
}

# zembra.ini on a small file system with no room left: the save is refused
# with one error box, and the old file stays as it was.
scenario_full_disk_keeps_ini() {
    local disk=$E2E_TMP/small-disk dir ini
    mkdir -p "$disk"
    mount -t tmpfs -o size=2m,mode=755 varnholt-full "$disk" || die "could not mount a tmpfs on $disk (needs root)"
    at_cleanup umount "'$disk'"
    dir=$disk/launcher
    drv_install_launcher "$dir" || die "could not install the launcher in $dir"
    ini=$dir/zembra.ini
    unsaved_ini >"$ini"
    cp "$ini" "$E2E_TMP/old.ini"
    mkdir -p "$dir/Fonts" "$dir/Music"
    # fill the rest; dd stops at the first refused write
    dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
    check "no room left" 0 "$(df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' ')"

    start_and_escape "$dir"
    drv_error_box 15 || die "no error box within 15 s of Escape"
    check "error box text" "Unable to write to $(drv_shown_path "$ini")." "$BOX_TEXT"
    drv_error_box_ok || die "could not press OK"
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of OK"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "error boxes shown" 1 "$(grep -c '^box ' "$LAUNCHER_TRACE")"
    check_that "zembra.ini unchanged" same_file "$ini" "$E2E_TMP/old.ini"
    check "files beside the launcher" "Fonts Music zembra zembra.ini" "$(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | paste -sd ' ')"
}

# How many descriptors PID has open.
open_descriptors() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
top_level_windows() { xwininfo -root -children | grep -c '^ *0x'; }

# Processes still running the program at PATH.
processes_of() {
    local exe pid found=0
    for exe in /proc/[0-9]*/exe; do
        [[ $(readlink "$exe" 2>/dev/null) == "$1" ]] || continue
        pid=${exe#/proc/}
        say "still running: ${pid%/exe} ($1)"
        found=$((found + 1))
    done
    echo "$found"
}

# The desktop's servers, the launcher's folder and its temporary folder, as
# a one-line summary; two equal summaries mean nothing was left behind.
leftovers_summary() {
    printf 'x-server-fds=%s sound-server-fds=%s windows=%s folder=[%s] tmp=[%s]' \
        "$(open_descriptors "$E2E_XVFB_PID")" "$(open_descriptors "$E2E_PULSE_PID")" \
        "$(top_level_windows)" "$(cd "$1" && find . | sort | paste -sd ' ')" "$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | paste -sd ' ')"
}

# 50 starts and ends in a row, half of them through the game, half by Escape:
# afterwards no process, file, X client, window or shared memory segment of
# the launcher remains.
scenario_fifty_starts_leave_nothing() {
    local dir runs=${FAULT_START_RUNS:-50} i win before after pids=() segments
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    export TMPDIR=$E2E_TMP/launcher-tmp
    mkdir -p "$TMPDIR"
    # the first run makes the folders and the file every later run finds
    start_and_escape "$dir"
    drv_wait_launcher_end 5 || die "the launcher did not end within 5 s of Escape"
    sleep 0.5
    before=$(leftovers_summary "$dir")
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then
            start_and_escape "$dir"
        else
            rm -f "$GAME_QUIT"
            drv_start_launcher "$dir" "$dir"
            skip_countdown >/dev/null
            wait_game_started 15 || die "run $i: no game start within 15 s of Enter"
            game_quit
        fi
        pids+=("$LAUNCHER_PID")
        drv_wait_launcher_end 15 || die "run $i: the launcher did not end"
        check "run $i: launcher exit code" 0 "$LAUNCHER_RC"
        rm -f "$GAME_LOG"
    done
    check "processes of the launcher left" 0 "$(processes_of "$dir/zembra")"
    check "processes of the game left" 0 "$(processes_of "$dir/Game/dunmark_x1/dunmark_x1.exe")"
    # the X server sees a client leave a moment after the process ended
    same_summary() { after=$(leftovers_summary "$dir") && [[ $after == "$before" ]]; }
    e2e_poll 5 same_summary || true
    check "descriptors of the servers, windows and files after $runs runs" "$before" "$after"
    segments=$(ipcs -m -p | awk 'NR > 3 && $3 ~ /^[0-9]+$/ {print $3}')
    local pid left=0
    for pid in "${pids[@]}"; do grep -qx "$pid" <<<"$segments" && left=$((left + 1)); done
    check "shared memory segments made by the launcher left" 0 "$left"
}
