#!/bin/bash
# The Linux splash window carries the launcher's icon: the window's _NET_WM_ICON, which the
# task list and the window switcher show, is assets/zembra.png pixel for pixel (the icon
# file's 64 px image, the one the Windows exe carries). The icon as the window gives it
# is kept as a picture for a person to look at.
#
#   window_icon.sh    (E2E_TOOLS and ZEMBRA_LINUX as for the scenarios)
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCENARIO=window_icon
# shellcheck source=tests/e2e/scenario-lib.sh
source "$HERE/../e2e/scenario-lib.sh"
e2e_init || exit
# shellcheck source=tests/e2e/driver-linux.sh
source "$HERE/../e2e/driver-linux.sh"
trap drv_cleanup EXIT
trap 'exit 130' INT TERM

drv_start_env || die "the test desktop did not come up"
game_files_init
dir=$E2E_TMP/launcher
drv_install_launcher "$dir" || die "could not install the launcher in $dir"
drv_start_launcher "$dir" "$dir"
win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"

xprop -id "$win" -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON >"$E2E_TMP/net_wm_icon.txt" || die "xprop could not read the window"
/usr/bin/python3 - "$E2E_TMP/net_wm_icon.txt" "$ASSETS/zembra.png" "$E2E_TMP/window-icon.png" <<'PY' ||
import re, sys
from PIL import Image

text, expected_path, shown_path = sys.argv[1:]
numbers = [int(n) for n in re.findall(r"\d+", open(text).read().partition("=")[2])]
if len(numbers) < 2:
    sys.exit("the window has no _NET_WM_ICON")
# The property holds images one after another: width, height, then ARGB pixels.
images = []
while len(numbers) >= 2:
    w, h = numbers[:2]
    pixels = numbers[2:2 + w * h]
    numbers = numbers[2 + w * h:]
    images.append((w, h, [((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24) for p in pixels]))
w, h, pixels = max(images, key=lambda image: image[0])
shown = Image.new("RGBA", (w, h))
shown.putdata(pixels)
shown.save(shown_path)
expected = Image.open(expected_path).convert("RGBA")
if shown.size != expected.size:
    sys.exit(f"the window's icon is {w} x {h}, the art {expected.size[0]} x {expected.size[1]}")
wrong = sum(1 for a, b in zip(shown.getdata(), expected.getdata()) if a != b)
if wrong:
    sys.exit(f"{wrong} of the icon's {w * h} pixels differ from the art")
PY
    die "the splash's window icon is not the launcher's icon"
check "the splash's icon is the launcher's" ok ok
keep_picture "$E2E_TMP/window-icon.png"

press_key "$win" Escape || die "could not press Escape on the splash"
drv_wait_launcher_end 10 || die "the launcher did not end after Escape"
check "launcher exit code" 0 "$LAUNCHER_RC"
scenario_result
