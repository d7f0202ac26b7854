#!/bin/bash
# Builds the release archives with CPack into build/packages (or the folder given):
#   Varnholt-Launcher-<version>-windows-x86.zip      the 32-bit exe and the player's guide
#   Varnholt-Launcher-<version>-windows-x64.zip      the 64-bit exe and the guide
#   Varnholt-Launcher-<version>-linux-x86_64.tar.gz  the Linux program (built in the Debian 11
#                                                    root), the guide, the icon, its desktop
#                                                    entry and lib/
#
#   bash scripts/package.sh [--no-setup] [OUTPUT_DIR]
#
# Reproducible: every entry has the time SOURCE_DATE_EPOCH, by default the last commit's, and
# entries come in name order. --no-setup skips scripts/setup.sh (for callers that ran it).
# The Linux archive fails here if a file of it needs a library that is neither in lib/ nor
# on every desktop (scripts/desktop-libraries.txt), or a glibc newer than 2.31.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
REPO=$PWD

setup=1
if [[ ${1:-} == --no-setup ]]; then
    setup=
    shift
fi
OUT=$(realpath -m -- "${1:-build/packages}")

[[ -z $setup ]] || bash scripts/setup.sh

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$REPO" log -1 --format=%ct) ||
        { echo "package: no git history: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# Both exes are built on any host, given the libjpeg-turbo that setup builds for each.
# shellcheck source=scripts/windows-flavours.sh
source scripts/windows-flavours.sh
for triple in "${MINGW_TRIPLE[@]}"; do
    [[ -f $DEPS/libjpeg-$triple/lib/libjpeg.a ]] ||
        { echo "package: no libjpeg-turbo for $triple under build/deps: run scripts/setup.sh" >&2; exit 1; }
done

# What every desktop Linux has, one soname a line.
mapfile -t DESKTOP_LIBRARIES < <(grep -v '^#' scripts/desktop-libraries.txt)
NEWEST_GLIBC=2.31

# check_linux_libraries ARCHIVE: what the archive's program and lib/ need.
check_linux_libraries() {
    local archive=$1 dir file needed version dynamic symbols needs versions faults=0
    dir=$(mktemp -d) && tar -xzf "$archive" -C "$dir" || return 1
    local -A allowed=()
    for needed in "${DESKTOP_LIBRARIES[@]}"; do allowed[$needed]=1; done
    local libraries
    mapfile -t libraries < <(find "$dir/lib" -name '*.so*' -type f)
    for file in "${libraries[@]}"; do allowed[${file##*/}]=1; done
    for file in "$dir/zembra" "${libraries[@]}"; do
        # a tool that fails must fail the check, not leave it nothing to check
        if ! dynamic=$(readelf -d "$file") || ! symbols=$(objdump -T "$file"); then
            echo "package: cannot read ${file#"$dir"/}" >&2
            return 1
        fi
        mapfile -t needs < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
        mapfile -t versions < <(grep -o 'GLIBC_[0-9.]*' <<<"$symbols" | sort -u | sed 's/GLIBC_//')
        for needed in "${needs[@]}"; do
            [[ -n ${allowed[$needed]:-} ]] && continue
            echo "package: ${file#"$dir"/} needs $needed, which neither lib/ nor every desktop has" >&2
            faults=1
        done
        for version in "${versions[@]}"; do
            [[ $(printf '%s\n' "$version" "$NEWEST_GLIBC" | sort -V | tail -n 1) == "$NEWEST_GLIBC" ]] && continue
            echo "package: ${file#"$dir"/} needs glibc $version, newer than $NEWEST_GLIBC" >&2
            faults=1
        done
    done
    rm -rf "$dir"
    return $faults
}

mkdir -p "$OUT"
rm -f "$OUT"/Varnholt-Launcher-*
for preset in win32 win64 linux-release; do
    printf '\n==== package: %s\n' "$preset"
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
    # CPack stages the files under OUT/_CPack_Packages; only the archives stay.
    (cd "build/$preset" && cpack -B "$OUT")
done
rm -rf "$OUT/_CPack_Packages"
# shellcheck disable=SC2310  # it checks each of its own commands, and says what it found
check_linux_libraries "$OUT"/Varnholt-Launcher-*-linux-x86_64.tar.gz ||
    { echo "package: the Linux archive needs more than a desktop has" >&2; exit 1; }
printf '\nRelease archives in %s:\n' "$OUT"
ls -l "$OUT"
