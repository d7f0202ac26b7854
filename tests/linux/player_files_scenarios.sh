# shellcheck shell=bash disable=SC2317  # the small predicates are called through e2e_poll
# A player's own files, as Windows takes them and the Linux build must too.
# Scenarios in the form of tests/e2e/scenarios.sh (whose shared steps they use),
# run with the Linux driver:
# E2E_SCENARIOS=tests/linux/player_files_scenarios.sh run-scenario.sh linux NAME.

# The game copied from a CD, its names in another letter case than the
# settings give them and with a ":" in the program's name; lower-case fonts
# and music folders; zembra.ini saved as "Unicode" by Notepad (UTF-16 with its
# mark). The game starts in its own folder, no second Fonts or Music folder is
# made, and zembra.ini stays UTF-16 with the player's own lines in it.
scenario_copied_cd_and_unicode_ini() {
    local dir ini location='Game\varnholt\Varnholt:Gold.exe' game='GAME/Varnholt/VARNHOLT:GOLD.EXE'
    dir=$(new_launcher_folder launcher)
    ini=$dir/zembra.ini
    drv_install_game "$dir" "$game"
    mkdir -p "$dir/fonts" "$dir/music"
    {
        printf '\xff\xfe'
        printf '; mine\r\n[GENERAL]\r\nsLocation=%s\r\n[PARAMETRES]\r\nbNoStartup=1\r\n[Видео]\r\nWidth = 800\r\n' \
            "$location" | iconv -f UTF-8 -t UTF-16LE
    } >"$ini"
    drv_start_launcher "$dir" "$dir"
    skip_countdown >/dev/null
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    check "the game found, started with the switch of the file, in its own folder" \
        "$(printf 'program=%s\narg=NoStartup\ncwd=%s\n---' "$game" "$dir/GAME/Varnholt")" "$(game_records)"
    check "Fonts and Music are the player's folders" " fonts music" "$(folders_in "$dir" Fonts Music fonts music)"
    check "zembra.ini keeps its UTF-16 mark" fffe "$(head -c 2 "$ini" | od -An -tx1 | tr -d ' \n')"
    check "zembra.ini keeps the player's lines and gains the missing keys" \
        "$(printf '; mine\n%s\n[Видео]\nWidth=800' "$(saved_ini "$location" bNoStartup)")" \
        "$(tail -c +3 "$ini" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')"
}
