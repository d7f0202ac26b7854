#!/bin/bash
# Fails, naming each warning, when a shell file of scripts/, tests/, bench/ or .ci/ does not
# pass shellcheck (those of scripts/ and .ci/ with check-set-e-suppressed too): every file
# git keeps there that ends in .sh, starts with a sh or bash line, or names its shell in a
# directive for shellcheck. Every suppression in them gives its reason on the same line.
#
#   bash scripts/check-shell.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v shellcheck >/dev/null || { echo "check-shell: shellcheck is not installed (Debian: shellcheck)" >&2; exit 1; }
files=()
while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!/bin/(ba)?sh' ||
        grep -q '^# shellcheck shell=' "$file"; then
        files+=("$file")
    fi
done < <(git ls-files -z scripts tests bench .ci)
# a few files a process, on every core: each follows the files it sources itself, as
# .shellcheckrc says, so that a plain "shellcheck FILE" from the checkout's top agrees
# The set-up's and CI's scripts also name every place where bash lets set -e lapse (a
# function called in a condition): each that stays gives its reason.
printf '%s\0' "${files[@]}" | grep -zvE '^(scripts|\.ci)/' | xargs -0 -n 4 -P "$(nproc)" shellcheck
printf '%s\0' "${files[@]}" | grep -zE '^(scripts|\.ci)/' |
    xargs -0 -n 4 -P "$(nproc)" shellcheck -o check-set-e-suppressed
echo "check-shell: ${#files[@]} shell files pass shellcheck"
