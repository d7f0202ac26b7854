# shellcheck shell=bash
# With E2E_RELEASE_ARCHIVE=FILE, run-scenario.sh installs the launcher as a player does: the
# release archive (scripts/package.sh) unpacked into the scenario's empty folder, in place
# of the driver's copy of the build's program. Sourced after the driver.

drv_install_launcher() {
    local dir=$1
    [[ -f $E2E_RELEASE_ARCHIVE ]] || { say "no release archive $E2E_RELEASE_ARCHIVE"; return 1; }
    mkdir -p "$dir" || return 1
    # cmake reads both kinds, .zip and .tar.gz, and keeps the modes they carry
    (cd "$dir" && cmake -E tar xf "$(realpath -- "$E2E_RELEASE_ARCHIVE")")
}
