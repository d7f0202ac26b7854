# shellcheck shell=bash
# What setup makes once per machine, and where a clone finds it (docs/hosts.md says how and
# why). Sourcing this defines functions and REPO (the checkout), DEPS and CACHE_ROOT.
#
#   build/deps/NAME       a clone's link to the cache entry it uses, or a file setup writes
#                         for the clone (setup-steps, windows-flavours, win32-runs...)
#   CACHE_ROOT/NAME-KEY   the entry, shared by every clone on the machine (ZEMBRA_CACHE, by
#                         default /var/cache/zembra), with its stamp NAME-KEY.made, its lock
#                         NAME-KEY.lock and NAME-KEY.log, what its maker printed
#
#   deps_make NAME MAKER [ARG...]   makes the entry unless it is made; links build/deps/NAME
#   deps_verdict FILE NAME          the rest of NAME's line in build/deps/FILE
#   log MESSAGE                     one line on stderr, after "setup: "
#
# MAKER (scripts/makers) runs as "bash -euo pipefail MAKER ENTRY ARG...", with ENTRY.tmp as
# its scratch folder. KEY is a hash over it, the files its "# reads:" lines name, the ARGs
# (never a path inside the checkout) and the host's release and architecture. An entry
# counts as made only with its stamp and its folder; whoever makes, uses or prunes it holds
# its lock.

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$REPO/build/deps
CACHE_ROOT=${ZEMBRA_CACHE:-/var/cache/zembra}
CACHE_KEEP_DAYS=7

log() { printf 'setup: %s\n' "$*" >&2; }

# deps_key MAKER ARG...: 16 hex digits over the maker, the files it reads and the arguments.
deps_key() {
    local maker=$1 named files=() file
    shift
    while read -ra named; do
        files+=("${named[@]}")
    done < <(sed -n 's/^# reads: *//p' "$maker")
    for file in "${files[@]}"; do
        [[ -f $REPO/$file ]] || { log "$maker reads $file, which is not there"; return 1; }
    done
    {
        cat "$maker"
        for file in "${files[@]}"; do
            printf '\0%s\0' "$file"
            cat "$REPO/$file"
        done
        printf '\0%s' "$@"
        # what the roots are made of and for
        printf '\0%s' "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$(dpkg --print-architecture)"
    } | sha256sum | cut -c1-16
}

deps_verdict() {
    local name verdict
    [[ -f $DEPS/$1 ]] || return 1
    while read -r name verdict; do
        [[ $name == "$2" ]] && { printf '%s\n' "$verdict"; return 0; }
    done <"$DEPS/$1"
    return 1
}

deps_make() {
    local name=$1 maker=$2 key entry
    shift 2
    [[ $maker == */* ]] || maker=$REPO/scripts/makers/$maker
    key=$(deps_key "$maker" "$@") || return 1
    entry=$CACHE_ROOT/$name-$key
    mkdir -p "$CACHE_ROOT" "$DEPS" || return 1
    if ! deps_locked "$entry" deps_make_locked "$name" "$entry" "$maker" "$@"; then
        # the link stands only for a made entry of this key
        rm -f "$DEPS/$name"
        return 1
    fi
    # In one step, so that a clone's link is never missing nor put inside the entry it
    # points at, also while another run of the same clone replaces it.
    ln -sfn "$entry" "$DEPS/.$name.$BASHPID" && mv -fT "$DEPS/.$name.$BASHPID" "$DEPS/$name"
}

# deps_locked ENTRY COMMAND...: runs COMMAND holding ENTRY's lock (one maker, user or
# pruner of an entry at a time), taken again if a prune removed the lock file meanwhile.
deps_locked() {
    local entry=$1 status
    shift
    while :; do
        exec {lock}>>"$entry.lock" || return 1
        flock "$lock" || return 1
        if [[ /proc/self/fd/$lock -ef $entry.lock ]]; then
            # the lock stays with this shell, not with what the command leaves running
            status=0
            "$@" || status=$?
            exec {lock}>&-
            return "$status"
        fi
        exec {lock}>&-
    done
}

# Under the entry's lock: a made entry is used (its stamp's time tells the prune), else it
# is made from nothing. Called in a condition, where set -e does not hold: each command is
# checked.
deps_make_locked() {
    local name=$1 entry=$2 maker=$3
    shift 3
    if [[ -f $entry.made && -d $entry ]]; then
        touch "$entry.made" || return 1
        return 0
    fi
    rm -f "$entry.made" && rm -rf "$entry" "$entry.tmp" && mkdir -p "$entry" "$entry.tmp" || return 1
    log "making $name ($entry)"
    if ! env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS LC_ALL=C.UTF-8 \
        bash -euo pipefail "$maker" "$entry" "$@" >"$entry.log" 2>&1 {lock}>&-; then
        tail -n 15 "$entry.log" >&2
        log "making $name failed: $maker (its log: $entry.log)"
        rm -rf "$entry.tmp" || log "cannot remove $entry.tmp"
        return 1
    fi
    rm -rf "$entry.tmp" && touch "$entry.made" || return 1
    deps_prune "$name" "$entry"
}

# deps_prune NAME ENTRY: removes the other entries of NAME, made or not, that no clone used
# for a while (a made one's stamp tells its last use, else its lock). One in use stays.
deps_prune() {
    local lock other used victim
    for lock in "$CACHE_ROOT/$1"-????????????????.lock; do
        other=${lock%.lock}
        [[ -f $lock && $other != "$2" ]] || continue
        used=$lock
        [[ ! -f $other.made ]] || used=$other.made
        [[ -n $(find "$used" -mtime +"$CACHE_KEEP_DAYS") ]] || continue
        exec {victim}>>"$lock" || continue
        if flock -n "$victim"; then
            log "removing $other, unused for $CACHE_KEEP_DAYS days"
            if ! rm -f "$other.made" || ! rm -rf "$other" "$other.log" "$other.tmp" "$lock"; then
                log "removing $other stopped: what is left counts as no entry"
            fi
        fi
        exec {victim}>&-
    done
}
