# shellcheck shell=bash disable=SC2317  # the small predicates are called through e2e_poll
# What a player's own desktop brings to the Linux build and the shared test
# desktop would not: a game that holds the keyboard, other programs with the
# keyboard focus, a Scroll Lock mapped as a modifier, a missing sound library.
# Scenarios in the form of tests/e2e/scenarios.sh (whose shared steps they
# use), run with the Linux driver:
#   E2E_SCENARIOS=tests/linux/desktop_scenarios.sh run-scenario.sh linux NAME

# A fullscreen game takes the keyboard grab: Scroll Lock pressed in it turns
# the music on, and pressed again turns it off.
scenario_music_while_the_game_grabs_the_keyboard() {
    local dir win grab rec heard mark
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    make_two_tones "$dir"
    grab=$E2E_TMP/grab.note
    export TESTGAME_GRAB_KEYBOARD=$grab
    drv_start_launcher "$dir" "$dir"
    unset TESTGAME_GRAB_KEYBOARD
    win=$(skip_countdown) || die "no splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    e2e_poll 5 test -s "$grab" || die "the game did not say whether it holds the keyboard"
    check "the game holds the keyboard grab" grabbed "$(cat "$grab")"
    check "nothing plays before Scroll Lock" "" "$(drv_music_opened_since 0)"

    rec=$E2E_TMP/music-on.raw
    audio_record_start "$rec" || die "could not record the sound"
    mark=$(drv_music_mark)
    set_scroll_lock on || die "could not press Scroll Lock"
    plays() { (($(drv_music_plays_since "$mark") >= 3)); }
    e2e_poll 10 plays || die "Scroll Lock pressed in the game: no music within 10 s"
    set_scroll_lock off || die "could not press Scroll Lock again"
    audio_record_stop
    heard=$(audio_tones "$rec" 440 880) || die "the recording holds sounds that were not played"
    check "heard the mp3 then the wav" "880 440" "$(cut -d' ' -f1-2 <<<"$heard")"

    expect_music_stays_off "after the second press in the game"
    check_that "the splash stays" window_viewable "$win"
    end_game_and_launcher
    check "no reports from the launcher" "" "$(cat "$LAUNCHER_LOG")"
}

# Where the player's desktop maps Scroll Lock to a modifier lock, its
# indicator gives the state, also one set before the launcher started.
scenario_music_scroll_lock_as_modifier() {
    e2e_scroll_lock_modifier || die "could not make Scroll Lock a modifier"
    set_scroll_lock on || die "could not turn Scroll Lock on before the launcher started"
    scenario_music_scroll_lock
}

# Without SDL2_mixer the first music file brings one error box saying so;
# every later file stays silent, with no box. The box, once closed, leaves no
# trace on the splash under it.
scenario_missing_sound_library_reported_once() {
    local dir win expected
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    make_two_tones "$dir"
    export ZEMBRA_TEST_NO_MIXER=1
    drv_start_launcher "$dir" "$dir"
    unset ZEMBRA_TEST_NO_MIXER
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    sleep 1
    set_scroll_lock on || die "could not turn Scroll Lock on"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    drv_error_box 10 || die "no error box within 10 s of the launch"
    expected="The sound library cannot be loaded: libzembra-test-removed-SDL2_mixer-2.0.so.0: cannot open shared object file: No such file or directory."
    check "error box text" "$expected" "$BOX_TEXT"
    drv_error_box_ok || die "could not press OK"
    check_that "the box goes" wait_window_gone "$BOX_WINDOW" 3
    # one music step every 500 ms: three seconds try each file more than once
    sleep 3
    # what the box covered is drawn again: the splash as it was, nothing of the box
    local shot=$E2E_TMP/after-the-box.png x y
    screenshot "$shot" || die "no screenshot"
    read -r x y < <(window_origin "$win")
    check_that "no trace of the box on the splash" splash_at "$shot" "$x" "$y"
    check "error boxes shown" 1 "$(grep -c '^box ' "$LAUNCHER_TRACE")"
    check_that "the launcher still runs" drv_launcher_running
    end_game_and_launcher
}

# Space held while another program has the keyboard focus is that program's:
# the countdown runs its course and no options screen opens.
scenario_space_held_in_another_program() {
    local dir other shown
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    drv_start_launcher "$dir" "$dir"
    wait_window "$MAIN_TITLE" 15 >/dev/null || die "the splash did not appear"
    xmessage -title "Another program" "another program" >/dev/null 2>&1 &
    at_cleanup "kill $! 2>/dev/null"
    other=$(wait_window "Another program" 5) || die "the other program's window did not appear"
    focus_window "$other" || die "could not focus the other program"
    xdotool keydown space
    at_cleanup xdotool keyup space
    shown=$(wait_window "$OPTIONS_TITLE" 2 >/dev/null 2>&1 && echo shown || echo "not shown")
    xdotool keyup space
    check "Space held in another program: the options screen" "not shown" "$shown"
    wait_game_started 15 || die "no game start within 15 s of the splash"
    end_game_and_launcher
}

# The fonts the launcher registers reach the game it starts, beside the
# system's and the player's own: a stand-in game asks fontconfig for a family
# that only a file in Fonts provides, for one only the player's own
# configuration (FONTCONFIG_FILE) adds, and for one of the system's.
scenario_registered_fonts_reach_the_game() {
    local original run dir game_fonts want player_conf
    /usr/bin/python3 -c 'import fontTools' 2>/dev/null || die "/usr/bin/python3 lacks fontTools (Debian: python3-fonttools)"
    original=$(bash "$TESTS_E2E/paratype-font.sh") || die "no ParaType font to rename"
    mkdir -p "$E2E_TMP/player-fonts"
    /usr/bin/python3 "$TESTS_E2E/rename_font_family.py" "$original" "$E2E_TMP/game-face.ttf" "Zembra Game Face" ||
        die "could not write the font for Fonts"
    /usr/bin/python3 "$TESTS_E2E/rename_font_family.py" "$original" "$E2E_TMP/player-fonts/own.ttf" "Player Own Face" ||
        die "could not write the player's own font"
    player_conf=$E2E_TMP/player-fonts.conf
    printf '<?xml version="1.0"?>\n<fontconfig>\n  <include>fonts.conf</include>\n  <dir>%s</dir>\n</fontconfig>\n' \
        "$E2E_TMP/player-fonts" >"$player_conf"
    game_fonts=$E2E_TMP/game-fonts.txt

    # run: the player's own FONTCONFIG_FILE or none; what the game finds
    while read -r run want; do
        dir=$(new_launcher_folder "$run/launcher")
        mkdir -p "$dir/Fonts" "$dir/Game"
        cp "$E2E_TMP/game-face.ttf" "$dir/Fonts/"
        cat >"$dir/Game/fonts" <<EOF_GAME
#!/bin/sh
for family in "Zembra Game Face" "Player Own Face" "DejaVu Sans"; do
    fc-match -f '%{family[0]}\n' "\$family"
done >"$game_fonts"
EOF_GAME
        chmod +x "$dir/Game/fonts"
        printf '[GENERAL]\nsLocation=Game\\fonts\n' >"$dir/zembra.ini"
        rm -f "$game_fonts"
        if [[ $run == own-config ]]; then export FONTCONFIG_FILE=$player_conf; fi
        drv_start_launcher "$dir" "$dir"
        unset FONTCONFIG_FILE
        skip_countdown >/dev/null
        drv_wait_launcher_end 20 || die "$run: the launcher did not end after the game"
        # (a family fontconfig lacks gets whatever face the system puts in its place)
        check "$run: families the game finds" "$want" \
            "$(awk 'NR == 2 && $0 != "Player Own Face" {$0 = "a substitute"} 1' "$game_fonts" 2>/dev/null | paste -sd,)"
    done <<'EOF_RUNS'
no-config Zembra Game Face,a substitute,DejaVu Sans
own-config Zembra Game Face,Player Own Face,DejaVu Sans
EOF_RUNS
    check "the launcher's fontconfig files, in the session's runtime folder" 2 \
        "$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'zembra-fonts-*.conf' | wc -l)"
}

# The error box draws its message with the screens' own text stack: a
# Cyrillic folder name comes out as written, read back from the screen and
# held against the same text rendered in the face the launcher uses for
# "MS Sans Serif" here. The box has an error icon and goes when Enter is
# pressed, after which the launcher ends.
scenario_error_box_shows_a_cyrillic_path() {
    local dir ini font shot text verdict
    /usr/bin/python3 -c 'import numpy, PIL' 2>/dev/null ||
        die "/usr/bin/python3 lacks numpy or PIL (Debian: python3-numpy python3-pil)"
    dir=$(new_launcher_folder "Дунмарк")
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    ini=$dir/zembra.ini
    saved_ini "$DEFAULT_LOCATION" >"$ini"
    make_immutable "$ini"
    start_and_escape_once "$dir"
    drv_error_box 15 || die "no error box within 15 s of Escape"
    text="Unable to write to $(drv_shown_path "$ini")."
    check "error box text" "$text" "$BOX_TEXT"
    # the face the launcher's fontconfig gives a family it does not have, with Cyrillic
    font=$(fc-match -f '%{file}' 'sans-serif:lang=ru:scalable=true:width=75') || die "fc-match failed"
    shot=$E2E_TMP/cyrillic-box.png
    sleep 0.3
    screenshot "$shot" || die "no screenshot"
    keep_picture "$shot"
    local x y w h
    read -r x y w h < <(window_geometry "$BOX_WINDOW")
    verdict=$(/usr/bin/python3 "$TESTS_E2E/box_text.py" "$shot" "$x" "$y" "$w" "$h" "$font" 13 "$text") ||
        die "could not read the box"
    check "the box shows the message in the screens' face, with an error icon" "face icon" "$verdict"
    drv_error_box_ok || die "could not press Enter"
    drv_wait_launcher_end 10 || die "the launcher did not end within 10 s of Enter"
    check "launcher exit code" 0 "$LAUNCHER_RC"
}

# Starts the launcher in DIR and presses Escape on its splash.
start_and_escape_once() {
    local win
    drv_start_launcher "$1" "$1"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    press_key "$win" Escape || die "could not press Escape on the splash"
}

# The session ends (SIGTERM, SIGHUP, the display gone) while the splash counts
# down or while an error box is open: the settings are saved, once, and the
# launcher ends. The box comes from a game that cannot be started.
scenario_session_end_saves_once() {
    local n=0 how box dir location expected
    while read -r how box; do
        n=$((n + 1))
        dir=$(new_launcher_folder "case$n")
        game_files_init
        : >"$LAUNCHER_TRACE"
        if [[ $box == box ]]; then
            location='missing\nothere.exe'
            printf '[GENERAL]\nsLocation=%s\n' "$location" >"$dir/zembra.ini"
            drv_start_launcher "$dir" "$dir"
            skip_countdown >/dev/null
            drv_error_box 15 || die "$how: no error box within 15 s of Enter"
        else
            location=$DEFAULT_LOCATION
            drv_install_game "$dir" "$location"
            drv_start_launcher "$dir" "$dir"
            wait_window "$MAIN_TITLE" 15 >/dev/null || die "$how: the splash did not appear"
        fi
        case $how in
        display-lost) e2e_stop_pid "$E2E_XVFB_PID" ;;
        *) kill "-$how" "$LAUNCHER_PID" ;;
        esac
        drv_wait_launcher_end 10 || die "$how, $box: the launcher still runs 10 s later"
        check "$how, $box: launcher exit code" 0 "$LAUNCHER_RC"
        check "$how, $box: settings saved" "$(saved_ini "$location")" "$(ini_text "$dir/zembra.ini")"
        check "$how, $box: saves" 1 "$(grep -c '^save ' "$LAUNCHER_TRACE")"
        check "$how, $box: no game started" 0 "$(game_record_count)"
    done <<'EOF_CASES'
TERM no-box
HUP no-box
TERM box
HUP box
display-lost box
EOF_CASES
}

# Two error boxes in a row, the game that cannot start and then the settings
# that cannot be saved: while the second is open nothing of the first, nor of
# the screens, remains on the screen.
scenario_second_error_box_leaves_no_trace_of_the_first() {
    local dir ini location='missing\nothere.exe' first second shot frame x y w h left right top bottom
    dir=$(new_launcher_folder launcher)
    ini=$dir/zembra.ini
    printf '[GENERAL]\nsLocation=%s\n' "$location" >"$ini"
    make_immutable "$ini"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    drv_error_box 15 || die "no error box within 15 s of Enter"
    first=$BOX_WINDOW
    drv_error_box_ok || die "could not press OK"
    wait_window_gone "$first" 5 || die "the first box stayed"
    another_box() { second=$(box_window); }
    e2e_poll 10 another_box || die "no second box within 10 s of the first one's OK"
    check "second box text" "Unable to write to $(drv_shown_path "$ini")." \
        "$(sed -n 's/^text //p' "$LAUNCHER_TRACE" | tail -n 1)"
    sleep 0.5
    shot=$E2E_TMP/second-box.png
    screenshot "$shot" || die "no screenshot"
    keep_picture "$shot"
    # the box with the frame the window manager draws around it
    read -r x y w h < <(window_geometry "$second")
    frame=$(xprop -id "$second" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${frame:-0,0,0,0}"
    check "pixels besides the second box that are not the desktop" 0 \
        "$(pixels outside "$shot" "$((x - left)),$((y - top)),$((w + left + right)),$((h + top + bottom))" "$ROOT_RGB")"
    press_key "$second" Return || die "could not press Enter on the second box"
    drv_wait_launcher_end 10 || die "the launcher did not end within 10 s of the second OK"
    check "launcher exit code" 0 "$LAUNCHER_RC"
}

# Started where there is no display (a text console, a remote shell, a display that
# is gone, a Wayland desktop without XWayland whose player asked SDL for Wayland):
# one line on standard error says that the launcher needs a graphical desktop with
# X11 or XWayland and names the display it could not open; it ends at once, with a
# non-zero exit code, no box waited on, and zembra.ini stays as it was.
scenario_without_a_display_it_says_so_and_ends() {
    local n=0 display dir before expected desktop=$DISPLAY
    for display in unset :4913 wayland-only; do
        n=$((n + 1))
        dir=$(new_launcher_folder "case$n")
        drv_install_game "$dir" "$DEFAULT_LOCATION"
        printf '[PARAMETRES]\r\nbMFill = 1\r\n' >"$dir/zembra.ini"
        before=$(od -An -tx1 "$dir/zembra.ini")
        game_files_init
        case $display in
        unset)
            unset DISPLAY
            expected=": DISPLAY is not set"
            ;;
        wayland-only)
            unset DISPLAY
            export SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-4913
            expected=": DISPLAY is not set"
            ;;
        *)
            export DISPLAY=$display
            expected=" \"$display\""
            ;;
        esac
        drv_start_launcher "$dir" "$dir"
        export DISPLAY=$desktop
        unset SDL_VIDEODRIVER WAYLAND_DISPLAY
        drv_wait_launcher_end 5 || die "DISPLAY $display: the launcher still runs 5 s later"
        check "DISPLAY $display: exit code" 1 "$LAUNCHER_RC"
        check "DISPLAY $display: all it writes" \
            "zembra: needs a graphical desktop with X11 or XWayland, and cannot open the X display$expected" "$(cat "$LAUNCHER_LOG")"
        check "DISPLAY $display: zembra.ini as it was" "$before" "$(od -An -tx1 "$dir/zembra.ini")"
        check "DISPLAY $display: no game started" 0 "$(game_record_count)"
    done
}

# A request about a window that is gone by the time the X server reads it is
# refused (here the answer to a drag whose source window is gone, as a program
# that crashed mid-drag leaves it): the launcher says so once and goes on, the
# game starts, and the settings are saved at the end.
scenario_a_refused_x_request_is_reported_once() {
    local dir main
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    : >"$LAUNCHER_TRACE"
    drv_start_launcher "$dir" "$dir"
    main=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    "$LINUX_TOOLS/drop_from_a_gone_window" "$main" || die "could not drag over the splash"
    wait_game_started 15 || die "no game start within 15 s of the drag"
    end_game_and_launcher
    expect_one_game_start "game" "$DEFAULT_LOCATION" "$dir/Game/dunmark_x1"
    check "settings saved" "$(saved_ini "$DEFAULT_LOCATION")" "$(ini_text "$dir/zembra.ini")"
    check "saves" 1 "$(grep -c '^save ' "$LAUNCHER_TRACE")"
    check "refusals reported" 1 "$(grep -c '^zembra: the X server refused a request: ' "$LAUNCHER_LOG")"
}

# At 200 % (Xft.dpi 192 on this desktop) the captions are drawn from the font
# at twice its size, not stretched from a small picture: the glyphs' soft rims
# stay one pixel wide, so they are no softer than at 1, where a stretched
# bitmap would be clearly softer. The launcher's own ZEMBRA_SCALE=1, which
# wins over Xft.dpi, gives the picture at 1 on the same desktop.
scenario_captions_at_200_percent_are_drawn_from_the_font() {
    local dir scale opts shot soft1 soft2 stretched row box
    local -A shots=() places=()
    [[ ${E2E_DESKTOP_SCALE:-1} == 2 ]] || die "this scenario needs E2E_DESKTOP_SCALE=2"
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    for scale in 1 2; do
        export ZEMBRA_SCALE=$scale
        game_files_init
        drv_start_launcher "$dir" "$dir"
        unset ZEMBRA_SCALE
        opts=$(open_options_screen) || die "at $scale: no options screen"
        places[$scale]=$(window_origin "$opts")
        shot=$E2E_TMP/options-at-$scale.png
        # shellcheck disable=SC2086  # the window's X and Y
        drawn() { screenshot "$shot" && [[ $(E2E_DESKTOP_SCALE=$scale option_boxes "$shot" ${places[$scale]}) == "$1" ]]; }
        e2e_poll 3 drawn "off off off off off off off off off" || die "at $scale: the options screen did not show"
        shots[$scale]=$shot
        keep_picture "$shot"
        press_key "$opts" Escape || die "at $scale: could not press Escape on the options screen"
        press_key "$(wait_window "$MAIN_TITLE" 5)" Escape || die "at $scale: could not press Escape on the splash"
        drv_wait_launcher_end 5 || die "at $scale: the launcher did not end within 5 s of Escape"
    done
    check "at 1 the options screen is 640 x 480, centred" "$(((SCREEN_W - 640) / 2)) $(((SCREEN_H - 480) / 2))" \
        "${places[1]}"
    for row in 2 5 8; do
        box=$(options_caption_boxes | awk -v name="row$row" '$1 == name { print $2 "," $3 "," $4 "," $5 }')
        # shellcheck disable=SC2086  # the windows' X and Y
        read -r soft1 soft2 stretched < <(/usr/bin/python3 "$TESTS_E2E/caption_sharpness.py" \
            "$ASSETS/options_background.jpg" 2 "${shots[1]}" ${places[1]} "${shots[2]}" ${places[2]} "$box") ||
            die "could not measure row $row"
        say "row $row: softness $soft1 at 1, $soft2 at 2, $stretched stretched"
        check "row $row at 2 no softer than at 1 ($soft2 against $soft1)" yes \
            "$(awk -v a="$soft2" -v b="$soft1" 'BEGIN { print (a <= b ? "yes" : "no") }')"
        check "row $row stretched would be softer than at 1 ($stretched against $soft1)" yes \
            "$(awk -v a="$stretched" -v b="$soft1" 'BEGIN { print (a > b * 1.2 ? "yes" : "no") }')"
    done
}
