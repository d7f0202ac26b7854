# shellcheck shell=bash
# apt on lists of its own, for the makers that fetch what the host's apt is not set up for;
# the host's sources and lists stay as they are. Sourced by a maker.
#
#   private_apt DIR LINE...   a sources.list of those LINEs in DIR; sets APT_OPTS and runs
#                             "apt-get update" with them. Then: apt-get "${APT_OPTS[@]}" ...

# shellcheck disable=SC2034  # for the makers that source this
DEBIAN_KEYS=/usr/share/keyrings/debian-archive-keyring.gpg
# shellcheck disable=SC2034  # for the makers that source this
DEBIAN_MIRROR=http://deb.debian.org/debian

private_apt() {
    local dir=$1
    shift
    mkdir -p "$dir"/{lists/partial,cache/archives/partial,parts,preferences}
    : >"$dir/status"
    printf '%s\n' "$@" >"$dir/sources.list"
    APT_OPTS=(
        -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts"
        -o Dir::Etc::Preferences="$dir/preferences/none" -o Dir::Etc::PreferencesParts="$dir/preferences"
        -o Dir::State::Lists="$dir/lists" -o Dir::State::Status="$dir/status"
        -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1
        # as root apt hands downloads to its own user, who may not write into the cache
        -o APT::Sandbox::User=root
    )
    apt-get "${APT_OPTS[@]}" update -qq
}
