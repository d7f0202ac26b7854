# shellcheck shell=bash
# A template wine prefix in ENTRY for one Windows flavour, made with its wine, which fails
# the entry where it cannot run; each test copies it (scripts/e2e-env.sh).
#
#   wine-template.sh ENTRY FLAVOUR WINE_VERSION    (another wine makes another entry)
# reads: scripts/windows-flavours.sh scripts/deps.sh scripts/in-root.sh
# reads: scripts/wine32/wine scripts/wine32/wineserver scripts/wine64/wine
entry=$1 flavour=$2
# shellcheck source=scripts/windows-flavours.sh
source "$(dirname "${BASH_SOURCE[0]}")/../windows-flavours.sh"
unset WINEDEBUG WINEDLLOVERRIDES DISPLAY
# wineboot makes the prefix itself
rmdir "$entry"
flavour_use_prefix "$flavour" "$entry"
if flavour_emulated "$flavour"; then
    # Emulated, the first program of a prefix finds no zlib1.dll (user32.dll needs it) and
    # ends with 53 (0xc0000135 & 0xff, "DLL not found"), but wineboot makes the prefix all
    # the same; with the library in its system folder every later program finds it.
    wine wineboot.exe --init || echo "wineboot ended with status $?"
    wineserver -w
    cp "$DEPS/i386-root/usr/i686-w64-mingw32/lib/zlib1.dll" "$entry/drive_c/windows/system32/"
else
    wine wineboot.exe --init
fi
# without it a window that lost focus never gets key messages again
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null
# a crashing program must exit, not wait on a dialog nobody will click
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
wineserver -w
test -d "$entry/drive_c/windows/system32"
grep -q '"ShowCrashDialog"=dword:00000000' "$entry/user.reg"
grep -q '"UseTakeFocus"="N"' "$entry/user.reg"
# The prefix names its wine socket folder under /tmp; copies must not share it, so the
# template keeps none.
remove_wine_server_dir "$entry"
