#!/bin/bash
# What setup makes once per machine (scripts/deps.sh) counts as made only when its maker
# ran to its end: a maker that fails midway leaves nothing that counts, and the next run
# makes the entry again from the start; a made entry is not made again; a change to a file
# the maker reads, or to its arguments, makes a new entry beside the old one; an entry no
# clone used for a week goes when another of its name is made; another clone of the same
# commit finds what the first one made.
#
# Runs in a throw-away checkout and cache: scripts/deps.sh, and a maker of its own.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

mkdir -p "$TMP/checkout/scripts/makers"
cp "$REPO/scripts/deps.sh" "$TMP/checkout/scripts/"
echo "recipe 1" >"$TMP/checkout/recipe.txt"
# Each run appends to RUNS; while FAIL exists it fails in the middle, and its last command
# succeeds all the same.
cat >"$TMP/checkout/scripts/makers/part.sh" <<'MAKER'
# reads: recipe.txt
echo run >>"$RUNS"
touch "$1/first-half"
test ! -e "$FAIL"
touch "$1/second-half"
MAKER
export ZEMBRA_CACHE=$TMP/cache RUNS=$TMP/runs FAIL=$TMP/fail
# shellcheck source=scripts/deps.sh
source "$TMP/checkout/scripts/deps.sh"

failures=0
expect() { # WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}
runs() { [[ $(wc -l <"$RUNS") -eq $1 ]]; }
# build/deps/NAME links to an entry with its stamp
made() {
    local entry
    entry=$(readlink "$DEPS/$1") && [[ -f $entry.made ]]
}
entries() { [[ $(find "$ZEMBRA_CACHE" -maxdepth 1 -name 'part-*.made' | wc -l) -eq $1 ]]; }

touch "$FAIL"
expect "a maker that fails midway fails its entry" eval '! deps_make part part.sh one 2>/dev/null'
expect "the maker ran" runs 1
expect "the half-made entry does not count as made" eval '! made part'
expect "no link stands for it" test ! -e "$DEPS/part"
expect "no stamp stands for it" entries 0

rm "$FAIL"
expect "the next run makes it" deps_make part part.sh one
expect "from the start" runs 2
expect "to its end" test -f "$DEPS/part/second-half"
expect "it counts as made" made part
first=$(readlink "$DEPS/part")

expect "a made entry is used as it is" deps_make part part.sh one
expect "without running its maker" runs 2

echo "recipe 2" >"$TMP/checkout/recipe.txt"
expect "a changed file that the maker reads makes a new entry" deps_make part part.sh one
expect "its maker ran" runs 3
expect "beside the old one" entries 2

expect "other arguments make a new entry" deps_make part part.sh two
expect "its maker ran" runs 4
expect "beside the others" entries 3

# Every entry so far is of name "part"; the first one goes unused for 8 days.
touch -d '8 days ago' "$first.made" "$first.lock"
echo "recipe 3" >"$TMP/checkout/recipe.txt"
expect "a new entry is made" deps_make part part.sh one
expect "an entry unused for a week goes with it" test ! -e "$first"
expect "the others stay" entries 3

# Another clone, at another path, of the same commit.
cp -a "$TMP/checkout" "$TMP/clone"
# shellcheck source=scripts/deps.sh
source "$TMP/clone/scripts/deps.sh"
runs_before=$(wc -l <"$RUNS")
expect "another clone of the same commit finds the entry" deps_make part part.sh one
expect "without running its maker" runs "$runs_before"
expect "and links its own build/deps to it" test -f "$TMP/clone/build/deps/part/second-half"

echo "$failures failed"
((failures == 0))
