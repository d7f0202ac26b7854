#!/bin/bash
# What setup makes once per machine (scripts/deps.sh) counts as made only when its maker
# ran to its end: a maker that fails midway leaves nothing that counts, and the next run
# makes the entry again from the start; a made entry is not made again; a change to a file
# the maker reads, or to its arguments, makes a new entry beside the old one; an entry no
# clone used for a week goes when another of its name is made; another clone of the same
# commit finds what the first one made. Entries appear and disappear whole: a prune killed
# at any moment leaves nothing that counts as made, a prune leaves an entry in use alone, a
# stamp without its folder is no entry, and the same clone twice at once keeps one working
# link, outside the entry.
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
# With MANY set it makes that many files more; with SLOW set it takes that many seconds.
cat >"$TMP/checkout/scripts/makers/part.sh" <<'MAKER'
# reads: recipe.txt
echo run >>"$RUNS"
touch "$1/first-half"
test ! -e "$FAIL"
if [[ -n ${MANY:-} ]]; then mkdir "$1/many" && (cd "$1/many" && seq "$MANY" | xargs touch); fi
sleep "${SLOW:-0}"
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

# ---- whole entries -----------------------------------------------------------------

runs_now() { wc -l <"$RUNS"; }
# the entry build/deps/part links to has all its files
whole() { [[ -f $DEPS/part/second-half && $(find "$DEPS/part/many" -type f | wc -l) -eq 10000 ]]; }

# A prune of an entry of many files, unused for 8 days, killed at several moments: the next
# use of the entry finds it whole, or makes it again.
for delay in 0.01 0.03 0.05 0.08 0.12 0.2; do
    MANY=10000 deps_make part part.sh big
    big=$(readlink "$DEPS/part")
    touch -d '8 days ago' "$big.made" "$big.lock"
    # shellcheck disable=SC2016  # expanded by the inner shell, from its arguments
    setsid bash -c 'source "$1" && deps_make part part.sh "$2" 2>/dev/null' - "$TMP/clone/scripts/deps.sh" "prune-$delay" &
    pruner=$!
    sleep "$delay"
    kill -KILL -- "-$pruner" 2>/dev/null || true
    wait "$pruner" || true
    expect "a prune killed after ${delay} s: the entry is used whole or made again" \
        eval 'MANY=10000 deps_make part part.sh big 2>/dev/null && whole'
done

# A prune while a clone holds the entry's lock to use it leaves it alone.
touch -d '8 days ago' "$big.made" "$big.lock"
exec {held}>>"$big.lock"
flock "$held"
expect "a prune meanwhile succeeds" deps_make part part.sh racing
exec {held}>&-
expect "the entry in use stays, stamp and all" test -f "$big.made" -a -f "$big/second-half"

# A stamp without its folder (what a prune of old left when it was cut short) is no entry.
rm -rf "$big"
runs_before=$(runs_now)
expect "a stamp without its folder: the entry is made again" eval 'MANY=10000 deps_make part part.sh big && whole'
expect "by its maker" test "$(runs_now)" -eq $((runs_before + 1))

# The same clone twice at once, making a new entry slowly: both succeed, the link is never
# missing meanwhile, and no link lands inside the entry.
echo "recipe 4" >"$TMP/clone/recipe.txt"
SLOW=1 deps_make part part.sh twice 2>/dev/null &
first=$!
SLOW=1 deps_make part part.sh twice 2>/dev/null &
second=$!
missing=0
for _ in 1 2 3 4 5 6 7 8; do
    [[ -L $DEPS/part ]] || missing=$((missing + 1))
    sleep 0.1
done
expect "the first of two at once succeeds" wait "$first"
expect "the second of two at once succeeds" wait "$second"
expect "the working link was there all along" test "$missing" -eq 0
expect "it links to the new entry" test -f "$DEPS/part/second-half" -a ! -d "$DEPS/part/many"
expect "no link inside the entry" test -z "$(find "$(readlink "$DEPS/part")" -type l)"

echo "$failures failed"
((failures == 0))
