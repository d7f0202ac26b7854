# shellcheck shell=bash
# enter_root ROOT COMMAND...: runs COMMAND inside the Debian root ROOT, from inside a private
# mount namespace (unshare --mount) that the caller made: /proc, /dev and /sys, then /tmp,
# $TMPDIR, the checkout ($REPO), $HOME and the current folder at the same paths inside,
# so that paths mean the same on both sides. Nothing stays mounted on the host. Sourcing
# this only defines the function.

enter_root() {
    local root=$1
    shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    # Each folder at the same path inside, unless a folder bound already holds it; the
    # path as the caller names it (a symbolic link's too), which programs inside are given.
    local bound=() dir b held
    for dir in /tmp "${TMPDIR:-}" "$REPO" "${HOME:-}" "$PWD"; do
        dir=${dir%/}
        [[ $dir == /?* && -d $dir ]] || continue
        held=
        for b in "${bound[@]}"; do
            [[ $dir == "$b" || $dir == "$b"/* ]] && held=1
        done
        [[ -n $held ]] && continue
        [[ -d $root$dir ]] || mkdir -p "$root$dir"
        mount --bind "$dir" "$root$dir"
        bound+=("$dir")
    done
    exec unshare --root="$root" --wd="$PWD" -- "$@"
}
