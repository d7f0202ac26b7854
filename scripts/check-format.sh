#!/bin/bash
# Fails, naming each file, when a C or C++ file of the checkout is not in the format of
# .clang-format. Debian 12's clang-format 14 by name, so every machine formats alike
# (scripts/setup.sh installs it with the core step).
#
#   bash scripts/check-format.sh          check
#   bash scripts/check-format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
CLANG_FORMAT=clang-format-14
command -v "$CLANG_FORMAT" >/dev/null || { echo "check-format: $CLANG_FORMAT is not installed (Debian: clang-format-14)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
    "$CLANG_FORMAT" -i "${files[@]}"
    exit 0
fi
# One call for every file; each it would change is named in its warnings.
if ! report=$("$CLANG_FORMAT" --dry-run --Werror "${files[@]}" 2>&1); then
    mapfile -t unformatted < <(grep -oE '^[^:]+\.(c|cpp|h):' <<<"$report" | tr -d : | sort -u)
    ((${#unformatted[@]})) || { echo "check-format: $CLANG_FORMAT failed: $report" >&2; exit 1; }
    printf 'check-format: not formatted (bash scripts/check-format.sh --fix): %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
