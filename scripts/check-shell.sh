#!/bin/bash
# Fails, naming each warning, when a shell file of scripts/, tests/, bench/ or .ci/ does not
# pass shellcheck: every file git keeps there that ends in .sh, starts with a sh or bash
# line, or names its shell in a shellcheck directive. Every suppression in them gives its
# reason on the same line.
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
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$(nproc)" shellcheck
echo "check-shell: ${#files[@]} shell files pass shellcheck"
