# shellcheck shell=bash disable=SC2034  # the counters are read by the sourcing script
# Shared by the end-to-end tests and the benchmarks: named checks that count, and the
# Scroll Lock key of the test display. Sourced after scripts/e2e-env.sh.

checks_passed=0
checks_failed=0

# What a failed check also does; a suite may replace it (e.g. to keep logs).
on_failed_check() { :; }

# check NAME EXPECTED ACTUAL
check() {
    if [[ $2 == "$3" ]]; then
        checks_passed=$((checks_passed + 1))
    else
        checks_failed=$((checks_failed + 1))
        printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
        on_failed_check
    fi
}

# scroll_lock_is on|off: the display's Scroll Lock indicator shows that
scroll_lock_is() {
    local state=off
    xset q | grep -q 'Scroll Lock: *on' && state=on
    [[ $state == "$1" ]]
}

scroll_lock_is_modifier() { xmodmap -pm | grep -q 'Scroll_Lock'; }

# Presses of Scroll Lock made through set_scroll_lock on this display.
SCROLL_LOCK_PRESSES=0

# set_scroll_lock on|off: presses the key if needed. Where Scroll Lock is a
# modifier its indicator shows the toggle, and this fails when it does not
# turn within 2 s; on a stock key map nothing shows it, and the presses made
# here are what counts (a program that watches the key sees the presses made
# while it watches).
set_scroll_lock() {
    if scroll_lock_is_modifier; then
        scroll_lock_is "$1" || xdotool key Scroll_Lock
        e2e_poll 2 scroll_lock_is "$1"
        return
    fi
    local want=0
    [[ $1 == on ]] && want=1
    ((SCROLL_LOCK_PRESSES % 2 == want)) && return 0
    xdotool key Scroll_Lock && SCROLL_LOCK_PRESSES=$((SCROLL_LOCK_PRESSES + 1))
}
