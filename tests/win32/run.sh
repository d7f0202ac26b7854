#!/bin/bash
# Runs names_test.exe of the Windows flavour (E2E_WINE_FLAVOUR, see scripts/e2e-env.sh)
# under wine, once with a Western ANSI code page (Windows-1252) and once with the
# Cyrillic one (Windows-1251), each in a fresh folder of a private wine prefix.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/win32/wine-exe-prologue.sh
source "$HERE/wine-exe-prologue.sh"
win32_test_exe names_test "${NAMES_TEST_EXE:-}"

e2e_make_tmp
e2e_new_prefix
# wine takes its ANSI code page from the locale, and its file names' encoding from the
# locale's character set: Russian needs the locale itself, made here for this test alone
# (C.UTF-8 is on every Debian system)
export LOCPATH=$E2E_TMP/locales
mkdir -p "$LOCPATH"
localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" || { echo "localedef could not make ru_RU.UTF-8"; exit 1; }
status=0
for run in C.UTF-8:1252 ru_RU.UTF-8:1251; do
    locale=${run%:*} codepage=${run#*:}
    echo "== wine's locale $locale"
    folder=$E2E_TMP/$locale
    mkdir -p "$folder"
    out=$(LC_ALL=$locale wine "$EXE" "$(e2e_winpath "$folder")" | tr -d '\r') || status=1
    printf '%s\n' "$out"
    # a locale wine did not take would test the other code page twice
    grep -qx "ANSI code page $codepage" <<<"$out" || { echo "FAILED: not run under code page $codepage"; status=1; }
    wineserver -w
done
exit "$status"
