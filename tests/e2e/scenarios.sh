# shellcheck shell=bash disable=SC2317  # the small predicates are called through e2e_poll
# The launcher's end-to-end scenarios, one function each (scenario_NAME), the
# same for every platform. They run the real program on a virtual desktop
# through a driver and check what the player and the game see: the windows by
# their pixels, the game's command line and folder, zembra.ini, the error
# box, the sound. run-scenario.sh runs one; tests/e2e/CMakeLists.txt makes a
# ctest test of each function found here.
#
# Adding a platform: write tests/e2e/driver-NAME.sh defining the functions
# below, then run `run-scenario.sh NAME SCENARIO` (or register the tests the
# way CMakeLists.txt does for wine). scenario-lib.sh is sourced first: it
# brings scripts/e2e-env.sh (Xvfb, openbox, PulseAudio null sink), the X
# helpers (windows by name, keys, clicks, screenshots, pixels) and the sound
# recording; a driver may use or replace any of them.
#
#   drv_prepare                    build what the scenarios need (run once, alone)
#   drv_start_env                  bring up the desktop; set E2E_TMP, DISPLAY;
#                                  paint the root window ROOT_RGB
#   drv_cleanup                    stop everything drv_start_env and the
#                                  launcher started (it runs from a trap)
#   drv_install_launcher DIR       put the launcher program in DIR
#   drv_install_game DIR LOCATION  put the stand-in game at LOCATION, a
#                                  "\"-separated path relative to DIR
#   drv_shown_path PATH            PATH as the launcher names it to the player
#   drv_start_launcher DIR CWD     start DIR's launcher in CWD in the
#                                  background; the game it starts must log to
#                                  GAME_LOG and end when GAME_QUIT exists
#   drv_launcher_running           is it still running?
#   drv_countdown_ms               the countdown's figures of the launcher's
#                                  build, "TICK_MS LENGTH_MS" (e2e_countdown_ms)
#   drv_wait_launcher_end SECONDS  wait for its end; its exit code in LAUNCHER_RC
#   drv_expected_game_record CMDLINE DIR [PROGRAM]
#                                  the record the game logs when started with
#                                  the command line CMDLINE (as the launcher
#                                  builds it, Windows rules) in folder DIR;
#                                  PROGRAM is the file it starts when that is
#                                  not simply its first (or quoted) word
#   drv_mark_file FILE             mark FILE as a player may (Windows: Hidden and
#                                  System, as Explorer and attrib set them; Linux:
#                                  readable by its owner alone)
#   drv_file_marks FILE            what is set on FILE of that kind, as text
#   drv_settings_copy FILE         where the launcher keeps the player's own copy
#                                  of the settings FILE when its folder refuses it
#   drv_see_new_mounts             make a mount made since drv_start_env seen by what
#                                  the desktop runs (a sandbox made before it sees none)
#   drv_error_box SECONDS          wait for the error box; its text in BOX_TEXT
#   drv_error_box_ok               press its OK button
#   drv_error_box_key KEY          press KEY (an xdotool key name) on the box
#   drv_music_mark                 a mark in the launcher's music history
#   drv_music_opened_since MARK    music files opened since MARK, by name, in order
#   drv_music_plays_since MARK     how many plays started since MARK
#
# The window names (MAIN_TITLE, OPTIONS_TITLE, BOX_TITLE), the screen size
# and the art come from scenario-lib.sh and are the same on every platform.

# ---- shared steps -----------------------------------------------------------

# new_launcher_folder NAME: a fresh folder with the launcher in it
new_launcher_folder() {
    local dir=$E2E_TMP/$1
    drv_install_launcher "$dir" || die "could not install the launcher in $dir"
    printf '%s\n' "$dir"
}

# Waits for the splash and skips the countdown with Enter. Prints the
# splash's window id.
skip_countdown() {
    local win
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    press_key "$win" Return || die "could not press Enter on the splash"
    printf '%s\n' "$win"
}

# "box: TEXT" when an error box shows within a second, else "no box".
error_box_or_none() { drv_error_box 1 >/dev/null 2>&1 && echo "box: $BOX_TEXT" || echo "no box"; }

# make_immutable FILE: no one may write FILE until the scenario ends (chmod is no
# bar to root; an immutable file is).
make_immutable() {
    chattr +i "$1" || die "chattr +i $1 failed (needs root and a file system with attributes)"
    at_cleanup chattr -i "'$1'"
}

# make_read_only_folder DIR: nobody may write in DIR until the scenario ends, root
# included (a disk mounted read-only; as a player meets under Program Files or in a
# folder root unpacked).
make_read_only_folder() {
    mount --bind "$1" "$1" || die "mount --bind $1 failed (needs root)"
    # detached even while the launcher, stopped only after this, still has it open
    at_cleanup "umount -l '$1'"
    mount -o remount,ro,bind "$1" || die "could not make $1 read-only"
    drv_see_new_mounts || die "the desktop cannot see the new mount"
}

# caption_family_font FILE: a free ParaType face, renamed to the family of the
# screens' captions (a_AlgeriusCapsNr), written to FILE.
caption_family_font() {
    local original
    /usr/bin/python3 -c 'import fontTools, numpy, PIL' 2>/dev/null ||
        die "/usr/bin/python3 lacks fontTools, numpy or PIL (Debian: python3-fonttools python3-numpy python3-pil)"
    original=$(bash "$TESTS_E2E/paratype-font.sh") || die "no ParaType font to rename"
    /usr/bin/python3 "$TESTS_E2E/rename_font_family.py" "$original" "$1" a_AlgeriusCapsNr ||
        die "could not write a copy of $original named a_AlgeriusCapsNr"
}

# Lets the game end and the launcher close after it; checks both went well.
end_game_and_launcher() {
    game_quit
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of the game's end"
    check "launcher exit code" 0 "$LAUNCHER_RC"
}

# folders_in DIR NAME...: those of the named folders that DIR holds
folders_in() {
    local dir=$1 name
    shift
    for name; do [[ -d $dir/$name ]] && printf ' %s' "$name"; done
}

# expect_one_game_start NAME CMDLINE DIR [PROGRAM]
expect_one_game_start() {
    check "$1: game started once with its command line and folder" \
        "$(drv_expected_game_record "$2" "$3" "${4:-}")" "$(game_records)"
}

# Holds Space on the splash until the options screen shows. Prints the
# options screen's window id.
open_options_screen() {
    local main opts
    main=$(wait_window "$MAIN_TITLE" 15) || { say "the splash did not appear"; return 1; }
    focus_window "$main" || return 1
    xdotool keydown space
    opts=$(wait_window "$OPTIONS_TITLE" 5)
    xdotool keyup space
    [[ -n $opts ]] || { say "Space held: no options screen within 5 s"; return 1; }
    printf '%s\n' "${opts%%$'\n'*}"
}

# The options screen's captions, one a line, as caption_faces.py reads them:
# NAME X Y W H HEIGHT R,G,B TEXT (the label's box in the window, the font's
# height and colour, the text).
options_caption_boxes() {
    local n
    local -a rows=(
        "Убрать заставку"
        "Выключить музыку"
        "Выключить ландшафтные звуки"
        "Выключить все звуки"
        "Заменить курсор на стандартный"
        "Автосохранение игры каждые 5 минут"
        "Убрать черные пятна (для некоторых видеокарт)"
        "Воспроизводить звук синхронно "
        "NoSC"
    )
    for n in "${!rows[@]}"; do
        printf 'row%d 128 %d 415 25 19 255,255,255 %s\n' $((n + 1)) $((96 + 32 * n)) "${rows[n]}"
    done
    printf 'heading 96 24 457 49 27 0,0,0 %s\n' "Дополнительные Опции"
}

# Two short tones told apart by pitch in DIR/Music: a.wav 440 Hz, b.mp3 880 Hz.
make_two_tones() {
    mkdir -p "$1/Music"
    sox -n -r 22050 -c 1 "$1/Music/a.wav" synth 0.6 sine 440 vol 0.5 || die "sox could not make a.wav"
    sox -n -r 22050 -c 1 "$1/Music/b.mp3" synth 0.6 sine 880 vol 0.5 || die "sox could not make b.mp3"
}

# After the music was switched off: once the step under way (one every 500 ms)
# has passed, 1.5 s bring no file opened, no play and no sound. WHEN names the
# moment in the checks.
expect_music_stays_off() {
    local when=$1 mark rec
    sleep 0.7
    mark=$(drv_music_mark)
    rec=$E2E_TMP/music-off.raw
    audio_record_start "$rec" || die "could not record the sound"
    sleep 1.5
    audio_record_stop
    check "no file opened $when" "" "$(drv_music_opened_since "$mark")"
    check "no play started $when" 0 "$(drv_music_plays_since "$mark")"
    check "silence $when" silence "$(audio_tones "$rec" 440 880)"
}

# ---- scenarios --------------------------------------------------------------

# No zembra.ini: the countdown runs its course, the default game starts in
# its folder, the launcher waits for it, then saves every key.
scenario_defaults_without_ini() {
    local dir win started shown_ms game_ms
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    started=$(e2e_now_ms)
    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    shown_ms=$(ms_since "$started")
    wait_game_started 20 || die "no game start within 20 s of the splash"
    game_ms=$(($(ms_since "$started") - shown_ms))
    say "splash after $shown_ms ms, game $game_ms ms later"
    # the countdown's ticks; the lower bound leaves room for a late look at the window
    local nominal_ms
    read -r _ nominal_ms < <(drv_countdown_ms) || die "cannot read the countdown's length"
    check "the game starts after the countdown ($nominal_ms ms), not more than 850 ms early: took $game_ms ms" yes \
        "$( ((game_ms >= nominal_ms - 850 && game_ms <= 10000)) && echo yes || echo no)"

    # while the game runs the launcher stays, and has not saved yet
    check_that "launcher still running while the game runs" drv_launcher_running
    check_that "splash still on screen while the game runs" window_viewable "$win"
    check "zembra.ini not written while the game runs" no "$([[ -e $dir/zembra.ini ]] && echo yes || echo no)"
    check_that "Fonts created" test -d "$dir/Fonts"
    check_that "Music created" test -d "$dir/Music"

    end_game_and_launcher
    expect_one_game_start "defaults" "$DEFAULT_LOCATION" "$dir/Game/dunmark_x1"
    check "zembra.ini holds all ten keys with their defaults" \
        "$(saved_ini "$DEFAULT_LOCATION")" "$(ini_text "$dir/zembra.ini")"
}

# Flags in every written form reach the command line in table order; Enter
# skips the countdown; the flags are saved back as 1 and 0.
# A save keeps what the player set on zembra.ini: a hidden file stays hidden (on
# Linux, a file kept to its owner stays so), and the save itself goes through.
scenario_a_save_keeps_what_the_player_set_on_the_file() {
    local dir ini marks
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    ini=$dir/zembra.ini
    # every key but the last, which the save adds
    saved_ini "$DEFAULT_LOCATION" | head -n -1 >"$ini"
    drv_mark_file "$ini" || die "could not mark $ini as a player may"
    marks=$(drv_file_marks "$ini")
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    check "settings saved" "$(saved_ini "$DEFAULT_LOCATION")" "$(ini_text "$ini")"
    check "what the player set on the file" "$marks" "$(drv_file_marks "$ini")"
}

scenario_flags_from_file() {
    local dir started
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    # on: 7, $10 (hexadecimal), -1, 1; off: 0, yes, 1.0, 0x0, 2147483648 (too large)
    cat >"$dir/zembra.ini" <<'EOF'
[PARAMETRES]
bNoSC=2147483648
bMFill=1
bMSync=0x0
bAutoMpSave=1.0
bNormalMouse=-1
bNoSound=yes
bNoTerrainSound=$10
bNoMusic=0
bNoStartup=7
EOF
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    started=$(e2e_now_ms)
    wait_game_started 15 || die "no game start within 15 s of Enter"
    local after_enter_ms
    after_enter_ms=$(ms_since "$started")
    check "Enter starts the game without the rest of the countdown: took $after_enter_ms ms" yes \
        "$( ((after_enter_ms < 2500)) && echo yes || echo no)"
    end_game_and_launcher
    expect_one_game_start "flags" "$DEFAULT_LOCATION NoStartup NoTerrainSound NormalMouse MFill" \
        "$dir/Game/dunmark_x1"
    check "flags saved as 1 and 0, location added" \
        "$(printf '[PARAMETRES]\nbNoSC=0\nbMFill=1\nbMSync=0\nbAutoMpSave=0\nbNormalMouse=1\nbNoSound=0\nbNoTerrainSound=1\nbNoMusic=0\nbNoStartup=1\n[GENERAL]\nsLocation=%s\n' "$DEFAULT_LOCATION")" \
        "$(ini_text "$dir/zembra.ini")"
}

# Comments, other sections and other keys of zembra.ini survive the save.
scenario_ini_other_content_survives() {
    local dir
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    cat >"$dir/zembra.ini" <<'EOF'
; settings of the launcher and of the game
[Display]
Width=800
; a comment inside a section

[GENERAL]
sLanguage=ru
sLocation=Game\dunmark_x1\dunmark_x1.exe
[PARAMETRES]
bMSync=1
sNote=kept as written
[Zeta]
key=value
EOF
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "other content" "$DEFAULT_LOCATION MSync" "$dir/Game/dunmark_x1"
    check "comments, other sections and keys kept; missing keys added to their section" \
        "; settings of the launcher and of the game
[Display]
Width=800
; a comment inside a section
[GENERAL]
sLanguage=ru
sLocation=Game\\dunmark_x1\\dunmark_x1.exe
[PARAMETRES]
bMSync=1
sNote=kept as written
bNoStartup=0
bNoMusic=0
bNoTerrainSound=0
bNoSound=0
bNormalMouse=0
bAutoMpSave=0
bMFill=0
bNoSC=0
[Zeta]
key=value" "$(ini_text "$dir/zembra.ini")"
}

# A relative Location is found from the launcher's working directory, not
# from its own folder, and so is the game's working directory; a Location
# without a folder starts the game in the launcher's working directory.
# zembra.ini stays beside the program; Fonts and Music go to the working
# directory.
scenario_relative_location_from_other_folder() {
    local n=0 location game_dir dir work
    #        Location               the game's folder, under the case's folder
    while read -r location game_dir; do
        n=$((n + 1))
        dir=$(new_launcher_folder "case$n/launcher")
        work=$E2E_TMP/case$n/work
        mkdir -p "$work"
        drv_install_game "$work" "$location"
        printf '[GENERAL]\nsLocation=%s\n' "$location" >"$dir/zembra.ini"
        game_files_init
        drv_start_launcher "$dir" "$work"
        skip_countdown >/dev/null
        wait_game_started 15 || die "$location: no game start within 15 s of Enter"
        end_game_and_launcher
        expect_one_game_start "$location" "$location" "$E2E_TMP/case$n/$game_dir"
        check "$location: zembra.ini saved beside the program" \
            "$(saved_ini "$location")" "$(ini_text "$dir/zembra.ini")"
        check "$location: no zembra.ini in the working directory" no \
            "$([[ -e $work/zembra.ini ]] && echo yes || echo no)"
        check "$location: Fonts and Music in the working directory, not beside the program" \
            "work: Fonts Music; launcher:" "work:$(folders_in "$work" Fonts Music); launcher:$(folders_in "$dir" Fonts Music)"
    done <<'EOF'
bin\game.exe                work/bin
game.exe                    work
..\side\tools\game.exe      side/tools
EOF
}

# A Location that, whole, names the game is quoted on the command line when it
# has blanks, so the game gets its whole path as the program name. One that
# carries the game's own arguments goes as written, and the game starts in the
# folder of the file it names, with or without blanks in that folder.
scenario_location_with_spaces() {
    local n=0 location program game_dir dir
    #  Location | the game's file | its folder
    while IFS='|' read -r location program game_dir; do
        n=$((n + 1))
        dir=$(new_launcher_folder "case$n/launcher dir")
        drv_install_game "$dir" "$program"
        saved_ini "$location" bNoSound >"$dir/zembra.ini"
        game_files_init
        drv_start_launcher "$dir" "$dir"
        skip_countdown >/dev/null
        wait_game_started 15 || die "$location: no game start within 15 s of Enter"
        end_game_and_launcher
        if [[ $location == "$program" ]]; then
            expect_one_game_start "$location" "\"$location\" NoSound" "$dir/$game_dir"
        else
            expect_one_game_start "$location" "$location NoSound" "$dir/$game_dir" "$program"
        fi
        check "$location: zembra.ini keeps the Location as it was" \
            "$(saved_ini "$location" bNoSound)" "$(ini_text "$dir/zembra.ini")"
    done <<'EOF'
Game Files\the game.exe|Game Files\the game.exe|Game Files
Game Files\the game.exe -window|Game Files\the game.exe|Game Files
bin\game.exe -window|bin\game.exe|bin
EOF
}

# A zembra.ini that cannot be written: the game still runs, then the error
# box names the file, and after OK the launcher still ends.
scenario_readonly_ini() {
    local dir ini
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    ini=$dir/zembra.ini
    saved_ini "$DEFAULT_LOCATION" bNoMusic >"$ini"
    make_immutable "$ini"
    check_that "the file really is unwritable" bash -c "! : >>'$ini'"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    expect_one_game_start "read-only settings" "$DEFAULT_LOCATION NoMusic" "$dir/Game/dunmark_x1"
    game_quit
    drv_error_box 15 || die "no error box within 15 s of the game's end"
    check "error box text" "Unable to write to $(drv_shown_path "$ini")." "$BOX_TEXT"
    check_that "launcher waits for OK" drv_launcher_running
    drv_error_box_ok || die "could not press OK"
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of OK"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "zembra.ini unchanged" "$(saved_ini "$DEFAULT_LOCATION" bNoMusic)" "$(ini_text "$ini")"
}

# A folder the launcher may not write (under Program Files, a read-only disk): a
# switch turned on in the options goes to the player's own copy without a box, the
# next start reads it from there, the file beside the launcher stays byte for byte
# as it was, and the copy keeps that file's other sections.
scenario_settings_kept_where_the_folder_refuses_them() {
    local dir ini copy before opts main
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    ini=$dir/zembra.ini
    printf '; the player notes\r\n[VIDEO]\r\nwidth=800\r\n[PARAMETRES]\r\nbNoSound=1\r\n' >"$ini"
    before=$(od -An -tx1 "$ini")
    make_read_only_folder "$dir"
    check_that "the file really is unwritable" bash -c "! : >>'$ini'"
    check_that "the folder really takes no new file" bash -c "! : >'$dir/new'"
    copy=$(drv_settings_copy "$ini")
    drv_start_launcher "$dir" "$dir"
    opts=$(open_options_screen) || die "no options screen"
    click "$opts" "$OPTION_ROW_X" "$(option_row_y 1)"
    click "$opts" "$OK_X" "$OK_Y"
    main=$(wait_window "$MAIN_TITLE" 5) || die "OK: the splash did not come back within 5 s"
    press_key "$main" Escape || die "could not press Escape on the splash"
    check "no error box at the end" "no box" "$(error_box_or_none)"
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of Escape"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "zembra.ini beside the launcher, byte for byte" "$before" "$(od -An -tx1 "$ini")"
    check "the copy keeps the file's other sections" "$(printf '; the player notes\n[VIDEO]\nwidth=800\n[PARAMETRES]\nbNoSound=1')" \
        "$(ini_text "$copy" | head -n 5)"
    check "the copy holds the switch" "bNoStartup=1" "$(grep -o 'bNoStartup=1' "$copy")"

    game_files_init
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "the next start" "$DEFAULT_LOCATION NoStartup NoSound" "$dir/Game/dunmark_x1"
    check "zembra.ini still as it was" "$before" "$(od -An -tx1 "$ini")"
}

# Escape on the splash ends the launcher at once: nothing is started, the
# settings are saved.
scenario_escape_before_launch() {
    local dir win
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    press_key "$win" Escape || die "could not press Escape on the splash"
    drv_wait_launcher_end 3 || die "the launcher did not end within 3 s of Escape"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "no game started" 0 "$(game_record_count)"
    check "settings saved" "$(saved_ini "$DEFAULT_LOCATION")" "$(ini_text "$dir/zembra.ini")"
}

# A game that cannot be started: the error box names Location and the
# system's reason; after OK the launcher ends and saves.
scenario_failed_start_box() {
    local dir location='missing\nothere.exe'
    dir=$(new_launcher_folder launcher)
    saved_ini "$location" bMFill >"$dir/zembra.ini"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    drv_error_box 15 || die "no error box within 15 s of Enter"
    local prefix="Unable to start the game \"$location\": "
    check "error box text starts with the Location" "$prefix" "${BOX_TEXT:0:${#prefix}}"
    check_that "error box text gives a reason: '$BOX_TEXT'" test "${#BOX_TEXT}" -gt "$((${#prefix} + 1))"
    check_that "launcher waits for OK" drv_launcher_running
    drv_error_box_ok || die "could not press OK"
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of OK"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "nothing started" 0 "$(game_record_count)"
    check "settings saved" "$(saved_ini "$location" bMFill)" "$(ini_text "$dir/zembra.ini")"
}

# Mid-countdown the screen shows the 640 x 480 splash centred on the whole
# screen, desktop panel or not (at (192,144)
# on 1024 x 768), and its strip grows by 6 pixels a tick.
scenario_splash_geometry_and_strip() {
    local dir win shot1 shot2 w1 w2 x y
    # A desktop panel along the bottom leaves a work area 40 pixels short; the
    # splash is centred on the whole screen all the same.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $SCREEN_W, $((SCREEN_H - 40))" ||
        die "could not set the work area"
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    # on the screen's pixels: at a desktop's scale the window is as much larger
    x=$(((SCREEN_W - $(e2e_dev 640)) / 2))
    y=$(((SCREEN_H - $(e2e_dev 480)) / 2))
    sleep 1
    shot1=$E2E_TMP/splash-1.png
    shot2=$E2E_TMP/splash-2.png
    screenshot "$shot1" || die "no screenshot"
    sleep 0.5
    screenshot "$shot2" || die "no screenshot"
    check_that "still counting down at the second picture" drv_launcher_running
    check_that "the splash art fills exactly $(e2e_dev 640)x$(e2e_dev 480) at ($x,$y)" splash_at "$shot1" "$x" "$y"
    keep_picture "$shot1"
    w1=$(strip_width "$shot1" "$x" "$y") || die "strip width unreadable in $shot1"
    w2=$(strip_width "$shot2" "$x" "$y") || die "strip width unreadable in $shot2"
    say "strip widths: $w1 then $w2"
    check "strip width $w1 is a whole number of 6-pixel ticks in 6..456" yes \
        "$( ((w1 % 6 == 0 && w1 >= 6 && w1 <= 456)) && echo yes || echo no)"
    check "strip width $w2 is a whole number of ticks and grew from $w1" yes \
        "$( ((w2 % 6 == 0 && w2 > w1 && w2 <= 462)) && echo yes || echo no)"
    press_key "$win" Escape
    drv_wait_launcher_end 5 || die "the launcher did not end within 5 s of Escape"
}

# Space held during the countdown opens the options screen; rows 1 and 7 and
# OK commit NoStartup and MFill, the countdown starts again from 0, and the
# game and zembra.ini get exactly those switches.
scenario_options_rows_and_ok() {
    local dir main opts shot x y width_before width_after boxes ok_at elapsed game_ms
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    drv_start_launcher "$dir" "$dir"
    main=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    read -r x y < <(window_origin "$main")
    shot=$E2E_TMP/countdown.png
    # Focus first: on a loaded machine the countdown must not run out while the
    # window manager catches up.
    focus_window "$main" || die "could not focus the splash"
    # let the strip grow first, so a restart from 0 shows
    strip_past() { screenshot "$shot" && (($(strip_width "$shot" "$x" "$y") >= $1)); }
    e2e_poll 5 strip_past 60 || die "the strip did not reach 60 px within 5 s"
    width_before=$(strip_width "$shot" "$x" "$y")

    xdotool keydown space
    at_cleanup xdotool keyup space
    opts=$(wait_window "$OPTIONS_TITLE" 5) || die "Space held: no options screen within 5 s"
    xdotool keyup space
    check_that "the splash is hidden while the options screen shows" wait_window_gone "$main" 2
    check_that "no game started before the options screen" test "$(game_record_count)" -eq 0
    read -r x y < <(window_origin "$opts")
    check "options screen centred" "$(e2e_dev 192) $(e2e_dev 144)" "$x $y"

    click "$opts" "$OPTION_ROW_X" "$(option_row_y 1)"
    click "$opts" "$OPTION_ROW_X" "$(option_row_y 7)"
    shot=$E2E_TMP/options-rows-1-and-7.png
    boxes_are() { screenshot "$shot" && [[ $(option_boxes "$shot" "$x" "$y" 2>/dev/null) == "$1" ]]; }
    e2e_poll 3 boxes_are "on off off off off off on off off"
    boxes=$(option_boxes "$shot" "$x" "$y")
    check "check boxes after clicking rows 1 and 7" "on off off off off off on off off" "$boxes"
    keep_picture "$shot"

    ok_at=$(e2e_now_ms)
    click "$opts" "$OK_X" "$OK_Y"
    main=$(wait_window "$MAIN_TITLE" 5) || die "OK: the splash did not come back within 5 s"
    shot=$E2E_TMP/countdown-again.png
    screenshot "$shot" || die "no screenshot"
    elapsed=$(ms_since "$ok_at")
    check_that "the options screen is gone" window_gone "$opts"
    width_after=$(strip_width "$shot" "$x" "$y") || die "strip width unreadable after OK"
    say "strip $width_before px before Space, $width_after px ${elapsed} ms after OK"
    # one tick of 6 px per 50 ms since OK at most, and one more for rounding
    check "the countdown starts again from 0 ($width_after px ${elapsed} ms after OK; $width_before before)" yes \
        "$( ((width_after < width_before && width_after <= 6 * (elapsed / 50 + 1))) && echo yes || echo no)"

    wait_game_started 15 || die "no game start within 15 s of OK"
    game_ms=$(ms_since "$ok_at")
    check "a whole countdown after OK before the game starts: $game_ms ms" yes \
        "$( ((game_ms >= 3000)) && echo yes || echo no)"
    end_game_and_launcher
    expect_one_game_start "options" "$DEFAULT_LOCATION NoStartup MFill" "$dir/Game/dunmark_x1"
    check "zembra.ini holds the committed switches" \
        "$(saved_ini "$DEFAULT_LOCATION" bNoStartup bMFill)" "$(ini_text "$dir/zembra.ini")"
}

# Music: after the launch, with Scroll Lock on, Music's files play in a loop,
# mp3 before wav; Scroll Lock off stops them, on again starts them again.
# Nothing plays during the countdown. The Linux desktop has a stock key map
# (Scroll Lock no modifier); tests/linux/desktop_scenarios.sh runs this with
# the modifier too.
scenario_music_scroll_lock() {
    local dir mark rec heard
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    make_two_tones "$dir"

    drv_start_launcher "$dir" "$dir"
    local win
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    sleep 1
    # Turned on while the launcher runs: on a stock key map, where Scroll Lock is no
    # modifier and has no indicator, a press is seen only by a program running then.
    set_scroll_lock on || die "could not turn Scroll Lock on"
    check "nothing opened during the countdown" "" "$(drv_music_opened_since 0)"
    mark=$(drv_music_mark)
    rec=$E2E_TMP/music-on.raw
    audio_record_start "$rec" || die "could not record the sound"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"

    # b.mp3, a.wav, b.mp3, a.wav: the list in order, then from its start again
    opened_four() { (($(drv_music_opened_since "$mark" | wc -l) >= 4)); }
    e2e_poll 15 opened_four || die "not four music files opened within 15 s: $(drv_music_opened_since "$mark" | tr '\n' ' ')"
    check "files opened in order, in a loop" "b.mp3 a.wav b.mp3 a.wav" \
        "$(drv_music_opened_since "$mark" | head -n 4 | tr '\n' ' ' | sed 's/ $//')"
    streaming() { (($(audio_streams) >= 1)); }
    check_that "a sound stream from the launcher while it plays" e2e_poll 2 streaming
    # the third track may still be on its way to the sink when the fourth opens (emulated
    # wine32 lags the most): the recording goes on until it is heard, or 2 s
    three_heard() { [[ $(audio_tones "$rec" 440 880 2>/dev/null | cut -d' ' -f1-3) == "880 440 880" ]]; }
    e2e_poll 2 three_heard || true
    set_scroll_lock off || die "could not turn Scroll Lock off"
    audio_record_stop
    heard=$(audio_tones "$rec" 440 880) || die "the recording holds sounds that were not played"
    check "heard the mp3 then the wav then the mp3 again" "880 440 880" "$(cut -d' ' -f1-3 <<<"$heard")"

    expect_music_stays_off "with Scroll Lock off"

    mark=$(drv_music_mark)
    set_scroll_lock on || die "could not turn Scroll Lock on again"
    plays_again() { (($(drv_music_plays_since "$mark") >= 1)); }
    check_that "Scroll Lock on again: music plays again within 2 s" e2e_poll 2 plays_again
    end_game_and_launcher
    check "one game start" 1 "$(game_record_count)"
}

# The options screen draws its captions in the family a_AlgeriusCapsNr when a
# font of that name lies in Fonts: the launcher registers every Fonts\*.ttf
# at start. The test's font is a free Cyrillic face (PT Serif, from Debian's
# fonts-paratype) renamed to that family. The same launcher without it draws
# the captions in whatever face the platform puts in its place, and says
# nothing about it.
scenario_fonts_register_caption_family() {
    local font run dir main opts at shot verdicts name want
    local -A shots=() places=()
    font=$E2E_TMP/caption-family.ttf
    caption_family_font "$font"

    # without the font first, so nothing a registration leaves behind can reach that run
    for run in without with; do
        dir=$(new_launcher_folder "$run-font/launcher")
        drv_install_game "$dir" "$DEFAULT_LOCATION"
        if [[ $run == with ]]; then
            mkdir -p "$dir/Fonts" || die "could not make $dir/Fonts"
            cp "$font" "$dir/Fonts/" || die "could not put the font in $dir/Fonts"
        fi
        game_files_init
        drv_start_launcher "$dir" "$dir"
        opts=$(open_options_screen) || die "$run the font: no options screen"
        read -r -a at < <(window_origin "$opts")
        shot=$E2E_TMP/options-$run-caption-font.png
        options_drawn() { screenshot "$shot" && [[ $(option_boxes "$shot" "${at[@]}" 2>/dev/null) == "$1" ]]; }
        e2e_poll 3 options_drawn "off off off off off off off off off" ||
            die "$run the font: the options screen did not show its nine rows within 3 s"
        shots[$run]=$shot
        places[$run]=${at[*]}
        keep_picture "$shot"
        check "$run the font: nothing reported" "no box" \
            "$(error_box_or_none)"
        # Escape twice, back to the splash and out. Keys, not a click on Close:
        # under wine a click soon after the box reader ran is sometimes lost.
        press_key "$opts" Escape || die "$run the font: could not press Escape on the options screen"
        main=$(wait_window "$MAIN_TITLE" 5) || die "$run the font: Escape did not go back to the splash"
        press_key "$main" Escape || die "$run the font: could not press Escape on the splash"
        drv_wait_launcher_end 5 || die "$run the font: the launcher did not end within 5 s of Escape"
        check "$run the font: launcher exit code" 0 "$LAUNCHER_RC"
        check "$run the font: no game started" 0 "$(game_record_count)"
    done

    check "the options screen at the same place in both runs" "${places[without]}" "${places[with]}"
    read -r -a at <<<"${places[with]}"
    verdicts=$(options_caption_boxes | /usr/bin/python3 "$TESTS_E2E/caption_faces.py" \
        "$ASSETS/options_background.jpg" "$font" "${shots[with]}" "${shots[without]}" "${at[@]}") ||
        die "could not compare the captions"
    # PT Serif sets row 7 wider than its 415-pixel box: drawn condensed or cut
    # off, it cannot be held against the font's own rendering
    while read -r name want; do
        check "$name caption: the font with it, another face without, different between the runs" \
            "$want" "$(sed -n "s/^$name //p" <<<"$verdicts")"
    done <<'EOF_WANT'
row1 face other differs
row2 face other differs
row3 face other differs
row4 face other differs
row5 face other differs
row6 face other differs
row7 wider wider differs
row8 face other differs
row9 face other differs
heading face other differs
EOF_WANT
}

# The launcher in a folder with a Cyrillic name, on a desktop whose ANSI code
# page has no Cyrillic (a Western Windows): its settings are read (the flags
# reach the game) and written back, with no box; the game starts in its
# folder under the Cyrillic one; Fonts and Music are made there.
scenario_cyrillic_launcher_folder() {
    local dir
    dir=$(new_launcher_folder "Игры Dunmark")
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    saved_ini "$DEFAULT_LOCATION" bNoStartup bMFill >"$dir/zembra.ini"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "Cyrillic folder" "$DEFAULT_LOCATION NoStartup MFill" "$dir/Game/dunmark_x1"
    check "no error box" "no box" "$(error_box_or_none)"
    check "zembra.ini read and saved as it was" \
        "$(saved_ini "$DEFAULT_LOCATION" bNoStartup bMFill)" "$(ini_text "$dir/zembra.ini")"
    check "Fonts and Music made in the Cyrillic folder" " Fonts Music" "$(folders_in "$dir" Fonts Music)"
}

# zembra.ini as players save it. The game's path in Cyrillic, written three
# ways: Notepad's UTF-8 (no mark), UTF-8 with its mark, and Windows-1251 (an
# older editor on a Russian Windows, or the file copied from one).
CYRILLIC_LOCATION='Игры\Дунмарк\Дунмарк.exe'

# expect_cyrillic_game_and_bytes_kept DIR BEFORE: the game started once in its
# Cyrillic folder with NoStartup, no box, and zembra.ini is BEFORE to the byte.
expect_cyrillic_game_and_bytes_kept() {
    local dir=$1 before=$2
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "Cyrillic location" "$CYRILLIC_LOCATION NoStartup" "$dir/Игры/Дунмарк"
    check "no error box" "no box" "$(error_box_or_none)"
    check "zembra.ini kept byte for byte" "$(od -An -tx1 "$before")" "$(od -An -tx1 "$dir/zembra.ini")"
}

# Notepad (Windows 10 and later) saves UTF-8 without a mark: on a Russian
# system the game still starts, and the save leaves the file as it was.
scenario_notepad_utf8_ini_on_russian_system() {
    local dir
    player_locale ru_RU.UTF-8
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$CYRILLIC_LOCATION"
    saved_ini_bytes "$CYRILLIC_LOCATION" bNoStartup >"$dir/zembra.ini"
    cp "$dir/zembra.ini" "$E2E_TMP/zembra.ini.before"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    expect_cyrillic_game_and_bytes_kept "$dir" "$E2E_TMP/zembra.ini.before"
}

# UTF-8 with its mark, on a Western system: every value is UTF-8, and the
# section on the file's first line is found.
scenario_utf8_ini_with_mark_on_western_system() {
    local dir
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$CYRILLIC_LOCATION"
    { printf '\xEF\xBB\xBF' && saved_ini_bytes "$CYRILLIC_LOCATION" bNoStartup; } >"$dir/zembra.ini"
    cp "$dir/zembra.ini" "$E2E_TMP/zembra.ini.before"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    expect_cyrillic_game_and_bytes_kept "$dir" "$E2E_TMP/zembra.ini.before"
}

# A zembra.ini from a Russian Windows (Windows-1251), on a Russian system: on
# Linux too, where LANG names the language, the game starts and the file keeps
# its bytes.
scenario_cp1251_ini_on_russian_system() {
    local dir
    player_locale ru_RU.UTF-8
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$CYRILLIC_LOCATION"
    saved_ini_bytes "$CYRILLIC_LOCATION" bNoStartup | iconv -f UTF-8 -t CP1251 >"$dir/zembra.ini" ||
        die "iconv could not write Windows-1251"
    cp "$dir/zembra.ini" "$E2E_TMP/zembra.ini.before"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    expect_cyrillic_game_and_bytes_kept "$dir" "$E2E_TMP/zembra.ini.before"
}

# The same file on a Western system, where its bytes spell no path: the
# launcher ends by Escape, and the save writes the Location back unchanged
# (not as "????" or as the Western letters it was read as).
scenario_cp1251_ini_on_western_system() {
    local dir win
    dir=$(new_launcher_folder launcher)
    saved_ini_bytes "$CYRILLIC_LOCATION" bNoStartup | iconv -f UTF-8 -t CP1251 >"$dir/zembra.ini" ||
        die "iconv could not write Windows-1251"
    cp "$dir/zembra.ini" "$E2E_TMP/zembra.ini.before"
    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    press_key "$win" Escape || die "could not press Escape on the splash"
    drv_wait_launcher_end 15 || die "the launcher did not end within 15 s of Escape"
    check "launcher exit code" 0 "$LAUNCHER_RC"
    check "no game started" "" "$(game_records)"
    check "zembra.ini kept byte for byte" "$(od -An -tx1 "$E2E_TMP/zembra.ini.before")" \
        "$(od -An -tx1 "$dir/zembra.ini")"
}

# Music and font files named in Cyrillic, and in Greek next to Cyrillic (a
# name that no ANSI code page holds): the music plays, in order, and the font
# is registered (the options screen's captions are drawn in it). Both music
# files are mp3, whose names reach the device as they are;
# music_wav_and_mp3_named_in_cyrillic has the .wav.
scenario_music_and_fonts_in_any_alphabet() {
    local dir win mark rec opts shot font verdicts row
    local -a at
    local first='01 Начало.mp3' second='02 Ελληνικά и русский.mp3'
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    mkdir -p "$dir/Music" "$dir/Fonts"
    sox -n -r 22050 -c 1 "$dir/Music/$first" synth 0.6 sine 880 vol 0.5 || die "sox could not make $first"
    sox -n -r 22050 -c 1 "$dir/Music/$second" synth 0.6 sine 440 vol 0.5 || die "sox could not make $second"
    font="$dir/Fonts/Шрифт Ελληνικά.ttf"
    caption_family_font "$font"

    drv_start_launcher "$dir" "$dir"
    opts=$(open_options_screen) || die "no options screen"
    read -r -a at < <(window_origin "$opts")
    shot=$E2E_TMP/options-font-in-any-alphabet.png
    options_drawn() { screenshot "$shot" && [[ $(option_boxes "$shot" "${at[@]}" 2>/dev/null) == "$1" ]]; }
    e2e_poll 3 options_drawn "off off off off off off off off off" ||
        die "the options screen did not show its nine rows within 3 s"
    keep_picture "$shot"
    # the first word: whether each caption is drawn in the registered font
    verdicts=$(options_caption_boxes | /usr/bin/python3 "$TESTS_E2E/caption_faces.py" \
        "$ASSETS/options_background.jpg" "$font" "$shot" "$shot" "${at[@]}") ||
        die "could not compare the captions"
    for row in row1 row2 heading; do
        check "$row caption drawn in the font from Fonts/$(basename "$font")" face \
            "$(sed -n "s/^$row \([a-z]*\).*/\1/p" <<<"$verdicts")"
    done
    press_key "$opts" Escape || die "could not press Escape on the options screen"
    win=$(wait_window "$MAIN_TITLE" 5) || die "Escape did not go back to the splash"
    # while the launcher runs: on a stock key map it sees only the presses made then
    set_scroll_lock on || die "could not turn Scroll Lock on"

    mark=$(drv_music_mark)
    rec=$E2E_TMP/music-any-alphabet.raw
    audio_record_start "$rec" || die "could not record the sound"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    # the second file's end: the one after it has been opened
    opened_three() { (($(drv_music_opened_since "$mark" | wc -l) >= 3)); }
    e2e_poll 30 opened_three || die "not three music files opened within 30 s: $(drv_music_opened_since "$mark" | tr '\n' '|')"
    audio_record_stop
    check "files opened by their names, in order, in a loop" "$first|$second|$first" \
        "$(drv_music_opened_since "$mark" | head -n 3 | tr '\n' '|' | sed 's/|$//')"
    check "heard both files" "880 440" "$(audio_tones "$rec" 440 880 | cut -d' ' -f1-2)"
    check "no error box" "no box" "$(error_box_or_none)"
    end_game_and_launcher
}

# A .wav and an .mp3 named in Cyrillic, on a desktop whose ANSI code page has
# no Cyrillic (a Western Windows): both are opened and heard, in order, with
# no box. Wine's wave device takes a name through the ANSI code page and does
# not find the .wav by its own name; the launcher then opens it by its short
# name, which is ASCII.
scenario_music_wav_and_mp3_named_in_cyrillic() {
    local dir win mark rec
    local mp3='Песня.mp3' wav='Мелодия.wav'
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    mkdir -p "$dir/Music"
    sox -n -r 22050 -c 1 "$dir/Music/$mp3" synth 1 sine 880 vol 0.5 || die "sox could not make $mp3"
    sox -n -r 22050 -c 1 "$dir/Music/$wav" synth 1 sine 440 vol 0.5 || die "sox could not make $wav"

    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    sleep 1
    # while the launcher runs: on a stock key map it sees only the presses made then
    set_scroll_lock on || die "could not turn Scroll Lock on"
    mark=$(drv_music_mark)
    rec=$E2E_TMP/music-named-in-cyrillic.raw
    audio_record_start "$rec" || die "could not record the sound"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    # the .wav's end: the .mp3 starts again
    plays_three() { (($(drv_music_plays_since "$mark") >= 3)); }
    e2e_poll 30 plays_three ||
        die "not three plays within 30 s ($(drv_music_plays_since "$mark")); $(error_box_or_none)"
    # the sound reaches the sink a while after the play (wine: about 2 s)
    both_heard() { [[ $(audio_tones "$rec" 440 880 2>/dev/null | cut -d' ' -f1-2) == "880 440" ]]; }
    e2e_poll 3 both_heard || true
    audio_record_stop
    check "heard the mp3 then the wav" "880 440" "$(audio_tones "$rec" 440 880 | cut -d' ' -f1-2)"
    check "no error box" "no box" "$(error_box_or_none)"
    end_game_and_launcher
    check "one game start" 1 "$(game_record_count)"
}

# Escape that closes an error box (a music file that cannot be played, while
# the game runs) is not taken by the splash when the key comes up there: the
# launcher goes on waiting for the game and closes when it ends.
scenario_escape_closing_box_keeps_launcher() {
    local dir
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    mkdir -p "$dir/Music"
    printf 'not music at all\n' >"$dir/Music/bad.mp3"
    drv_start_launcher "$dir" "$dir"
    wait_window "$MAIN_TITLE" 15 >/dev/null || die "the splash did not appear"
    sleep 1
    # while the launcher runs: on a stock key map it sees only the presses made then
    set_scroll_lock on || die "could not turn Scroll Lock on"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    drv_error_box 15 || die "no error box for the bad music file within 15 s"
    drv_error_box_key Escape || die "could not press Escape on the error box"
    # time for the launcher to end, were it to take the Escape as its own
    e2e_poll 1.5 e2e_pid_gone "$LAUNCHER_PID" || true
    check_that "the launcher still runs after Escape closed the box" drv_launcher_running
    check "no other box: the bad file is not tried again" "no box" \
        "$(error_box_or_none)"
    end_game_and_launcher
    check "one game start" 1 "$(game_record_count)"
}

# A Location written with "/" (Windows takes it as a separator too): the game
# starts in its own folder, not in the launcher's; zembra.ini keeps the
# Location as written.
scenario_location_with_slashes() {
    local dir location='Game/dunmark_x1/dunmark_x1.exe'
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$location"
    saved_ini "$location" bNoSound >"$dir/zembra.ini"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "slashes" "$location NoSound" "$dir/Game/dunmark_x1"
    check "zembra.ini keeps the Location as written" \
        "$(saved_ini "$location" bNoSound)" "$(ini_text "$dir/zembra.ini")"
}
