# shellcheck shell=bash
# Scenarios of the Linux release archive that the shared table has no need for (run-scenario.sh
# takes them with E2E_SCENARIOS=this file, after scenarios.sh).

# c.mid: one E5 (659 Hz) held 0.6 s on General MIDI's square lead, whose waveform crosses zero
# at its pitch as the test tones do.
make_square_tone_mid() {
    # shellcheck disable=SC2059  # the bytes of the file are the format, with no conversion in it
    printf 'MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0f'`
        `'\0\xc0\x50''\0\x90\x4c\x64''\x73\x80\x4c\x40''\0\xff\x2f\0' >"$1"
}

# The decoders and the sound font the archive carries: an mp3, a wav and a mid from Music
# are each heard, in the list's order (mp3, wav, mid).
scenario_music_in_every_format() {
    local dir win mark rec heard
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    make_two_tones "$dir"
    make_square_tone_mid "$dir/Music/c.mid"

    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    sleep 1
    set_scroll_lock on || die "could not turn Scroll Lock on"
    mark=$(drv_music_mark)
    rec=$E2E_TMP/music.raw
    audio_record_start "$rec" || die "could not record the sound"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    # shellcheck disable=SC2317  # called by e2e_poll
    three_heard() { [[ $(audio_tones "$rec" 440 659 880 2>/dev/null | cut -d' ' -f1-3) == "880 440 659" ]]; }
    e2e_poll 15 three_heard || true
    set_scroll_lock off || die "could not turn Scroll Lock off"
    audio_record_stop

    check "files opened in order" "b.mp3 a.wav c.mid" \
        "$(drv_music_opened_since "$mark" | head -n 3 | tr '\n' ' ' | sed 's/ $//')"
    heard=$(audio_tones "$rec" 440 659 880) || die "the recording holds sounds that were not played"
    check "heard the mp3, the wav, then the mid" "880 440 659" "$(cut -d' ' -f1-3 <<<"$heard")"
    end_game_and_launcher
}
