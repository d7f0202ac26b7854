#!/bin/bash
# Differential test of the private-profile rules against the Windows functions
# under wine (see compare.py).
#
#   run.sh OURS_TOOL TOOLS_DIR
#
# OURS_TOOL is the built profile_text_tool; the Windows side is built with the
# mingw of the Windows flavour (E2E_WINE_FLAVOUR, see scripts/e2e-env.sh) into
# TOOLS_DIR. Uses a private copy of that flavour's wine prefix template.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
OURS=$(realpath "$1")
TOOLS=$(realpath -m "$2")

# shellcheck source=scripts/e2e-env.sh
source "$HERE/../../../scripts/e2e-env.sh"
e2e_init
trap e2e_cleanup EXIT

mkdir -p "$TOOLS"
WIN32_TOOL=$TOOLS/win32_profile_tool.exe
if [[ ! $WIN32_TOOL -nt $HERE/win32_profile_tool.c ]]; then
    "$E2E_MINGW_TRIPLE-gcc" -O2 -Wall -Wextra -Werror -static -o "$WIN32_TOOL.tmp" "$HERE/win32_profile_tool.c"
    mv -f "$WIN32_TOOL.tmp" "$WIN32_TOOL"
fi

e2e_make_tmp
e2e_new_prefix
e2e_start_wineserver
/usr/bin/python3 "$HERE/compare.py" "$OURS" "$WIN32_TOOL" "$E2E_TMP/cases"
