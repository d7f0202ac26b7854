# shellcheck shell=bash
# The machine-wide cache of what takes long to make and is the same for every clone: the
# i386 root and qemu-user, the Debian roots of the Linux archive, libjpeg-turbo's source and
# its mingw builds, the wine prefix templates and the test font. It lives outside the checkout (ZEMBRA_CACHE, by default
# /var/cache/varnholt), so a second clone on the same machine, as CI makes one, finds them
# made. Each entry is named by what went into it:
#
#   NAME-KEY      KEY: 16 hex digits of a sha256 over the texts that made it (the making
#                 functions' own text, as bash prints them, and their package lists)
#
# so a changed script or list makes its part again under a new name, and clones on other
# commits keep theirs. build/deps/NAME is a symbolic link to the entry in use. Sourcing this
# only defines functions and CACHE_ROOT.
#
#   cache_key TEXT...                 the KEY of those texts
#   cached NAME KEY LINK MAKER ARG... LINK points at NAME-KEY; "MAKER ENTRY ARG..." makes the
#                                     entry when it is not complete yet
#   cache_entry NAME KEY              the entry's folder

CACHE_ROOT=${ZEMBRA_CACHE:-/var/cache/varnholt}
# Entries of a name that no clone has used for this many days are removed when another
# entry of that name is made.
CACHE_KEEP_DAYS=7

cache_key() { printf '%s\0' "$@" | sha256sum | cut -c1-16; }

cache_entry() { printf '%s/%s-%s\n' "$CACHE_ROOT" "$1" "$2"; }

# Makes the entry under a lock, so that two clones never make one entry at once and the
# second waits for the first's result. MAKER may remove and remake the entry's folder; the
# entry counts as made only when MAKER succeeds. A folder left by an earlier layout at LINK
# gives way to the link.
cached() {
    local name=$1 key=$2 link=$3 maker=$4 entry
    shift 4
    entry=$(cache_entry "$name" "$key")
    mkdir -p "$CACHE_ROOT" "$(dirname "$link")" || return 1
    if [[ -e $link && ! -L $link ]]; then
        rm -rf "$link"
    fi
    ln -sfn "$entry" "$link" || return 1
    (
        flock 9
        [[ -f $entry.complete ]] && exit 0
        mkdir -p "$entry"
        "$maker" "$entry" "$@" || exit 1
        touch "$entry.complete"
        cache_prune "$name" "$key"
    ) 9>"$CACHE_ROOT/$name.lock" || return 1
    touch "$entry.complete"
}

# Removes the entries of NAME other than KEY's that no clone has used for CACHE_KEEP_DAYS
# (a use touches the entry's .complete stamp).
cache_prune() {
    local name=$1 key=$2 stamp
    for stamp in "$CACHE_ROOT/$name"-????????????????.complete; do
        [[ -f $stamp && $stamp != "$(cache_entry "$name" "$key").complete" ]] || continue
        [[ -n $(find "$stamp" -mtime +"$CACHE_KEEP_DAYS") ]] || continue
        printf 'setup: removing %s, unused for %s days\n' "${stamp%.complete}" "$CACHE_KEEP_DAYS" >&2
        rm -rf "${stamp%.complete}" "$stamp"
    done
}
