# shellcheck shell=bash disable=SC2317  # the small predicates are called through e2e_poll
# A player's Wayland session: sway with XWayland, with WAYLAND_DISPLAY and
# SDL_VIDEODRIVER=wayland in the environment (E2E_DESKTOP=sway, see
# scripts/e2e-env.sh). The launcher goes through XWayland all the same. In the
# form of tests/e2e/scenarios.sh, run with the Linux driver:
#   E2E_DESKTOP=sway E2E_SCENARIOS=tests/linux/wayland_scenarios.sh run-scenario.sh linux NAME

# sway's own account of the splash: an XWayland window, 640 x 480 in the X
# screen's pixels, centred; in the output's pixels it fills 640 x 480 times
# the output's scale (1280 x 960 at 2), each of its pixels enlarged by sway.
# Enter then starts the game.
scenario_splash_through_xwayland() {
    local dir win scale=${E2E_SWAY_SCALE:-1} shot
    dir=$(new_launcher_folder launcher)
    drv_install_game "$dir" "$DEFAULT_LOCATION"
    drv_start_launcher "$dir" "$dir"
    win=$(wait_window "$MAIN_TITLE" 15) || die "the splash did not appear"
    check "the splash in sway's tree" "xwayland 640x480+192+144" "$(sway_window "$MAIN_TITLE")"
    shot=$E2E_TMP/splash.png
    sleep 0.3
    screenshot "$shot" || die "no screenshot"
    keep_picture "${shot%.png}.output.png"
    check "what the splash fills of the output" \
        "$((640 * scale))x$((480 * scale))+$((192 * scale))+$((144 * scale))" "$(output_filled "${shot%.png}.output.png")"
    check "output pixels that are not the splash's own, enlarged" 0 \
        "$(enlarged_differences "$shot" "${shot%.png}.output.png" "$scale" 192 144 640 480)"
    press_key "$win" Return || die "could not press Enter on the splash"
    wait_game_started 15 || die "no game start within 15 s of Enter"
    end_game_and_launcher
    expect_one_game_start "game" "$DEFAULT_LOCATION" "$dir/Game/dunmark_x1"
    check "nothing said on the way" "" "$(cat "$LAUNCHER_LOG")"
}

# sway_window TITLE: "SHELL WxH+X+Y" of the window of that title, from sway's tree
sway_window() {
    e2e_sway_run swaymsg -t get_tree | /usr/bin/python3 -c 'import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        r = node["rect"]
        print("%s %dx%d+%d+%d" % (node.get("shell"), r["width"], r["height"], r["x"], r["y"]))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

# output_filled SHOT: "WxH+X+Y", the smallest rectangle holding every pixel that is
# not the desktop's background
output_filled() {
    /usr/bin/python3 -c 'import sys
from PIL import Image, ImageChops
shot = Image.open(sys.argv[1]).convert("RGB")
box = ImageChops.difference(shot, Image.new("RGB", shot.size, tuple(map(int, sys.argv[2].split(","))))).getbbox()
print("%dx%d+%d+%d" % (box[2] - box[0], box[3] - box[1], box[0], box[1]) if box else "nothing")' "$1" "$ROOT_RGB"
}

# enlarged_differences XSHOT OUTPUTSHOT SCALE X Y W H: how many output pixels of the
# window at X Y W H (X screen pixels) differ from its X pixels each made SCALE x SCALE
enlarged_differences() {
    /usr/bin/python3 -c 'import sys
from PIL import Image, ImageChops
x_shot, out, s = Image.open(sys.argv[1]).convert("RGB"), Image.open(sys.argv[2]).convert("RGB"), int(sys.argv[3])
x, y, w, h = map(int, sys.argv[4:8])
mine = x_shot.crop((x, y, x + w, y + h)).resize((w * s, h * s), Image.NEAREST)
shown = out.crop((x * s, y * s, (x + w) * s, (y + h) * s))
print(sum(1 for p in ImageChops.difference(mine, shown).getdata() if p != (0, 0, 0)))' "$@"
}
