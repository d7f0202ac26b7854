#!/usr/bin/python3
"""Checks a screenshot of the launcher against its own artwork, by pixels.

usage:
  screen_pixels.py window SHOT ART LEFT TOP ROOT_RGB [SKIP_RECT...]
      The picture ART lies unchanged at (LEFT, TOP) of the screenshot, and the
      one-pixel ring around it shows the screen's background colour ROOT_RGB
      ("r,g,b"): so a window showing ART has exactly that place and size.
      SKIP_RECT "x,y,w,h" (in ART's coordinates) leaves out parts that are
      drawn over the art (the progress strip, text). Prints the mean
      difference.
  screen_pixels.py strip SHOT BACKGROUND STRIP LEFT TOP SX SY
      Prints the width of the progress strip: the strip picture STRIP is
      drawn from window position (SX, SY), clipped to some width, over
      BACKGROUND; the window is at (LEFT, TOP) of the screenshot. Fails when
      the columns do not split cleanly into strip then background.
  screen_pixels.py boxes SHOT ON OFF LEFT TOP X_ON X_OFF Y0 DY COUNT
      Prints one word per row, "on", "off" or "neither": row n shows the ON
      picture at (X_ON, Y0 + DY*(n-1)) or the OFF picture at
      (X_OFF, Y0 + DY*(n-1)), window coordinates.
  screen_pixels.py outside SHOT X,Y,W,H ROOT_RGB
      Prints how many pixels outside the rectangle differ from ROOT_RGB: what
      else is on the screen besides the one window there.

Decoders of the same JPEG differ by a few units per channel, so pictures match
within a tolerance rather than exactly.

On a desktop at a scale (E2E_DESKTOP_SCALE, 1 when unset) the window is that
much larger: the pictures are enlarged smoothly as the launcher does, and the
places given in window coordinates, which stay in the launcher's own 640 x 480
pixels, are mapped to the screen's. LEFT and TOP are always the screen's; the
strip's width is printed in the launcher's pixels.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageStat

# mean absolute difference per channel under which two renderings are the same picture
SAME_MEAN = 2.5
# a rendering this close is one picture, and the other one must be at least
# this much further away for the call to be clear
CLEAR_MARGIN = 12.0


SCALE = float(os.environ.get("E2E_DESKTOP_SCALE") or 1)


def dev(logical):
    """A logical edge in screen pixels, rounded as the launcher rounds it."""
    return int(math.floor(logical * SCALE + 0.5))


def load(path):
    with Image.open(path) as img:
        return img.convert("RGB")


def load_art(path):
    """A picture of the launcher's at the desktop's scale."""
    art = load(path)
    if SCALE == 1:
        return art
    return art.resize((dev(art.width), dev(art.height)), Image.BILINEAR)


def mean_diff(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3.0


def parse_rgb(text):
    r, g, b = (int(v) for v in text.split(","))
    return (r, g, b)


def parse_rect(text):
    x, y, w, h = (int(v) for v in text.split(","))
    return (x, y, x + w, y + h)


def parse_logical_rect(text):
    return tuple(dev(v) for v in parse_rect(text))


def fail(message):
    sys.stderr.write(f"screen_pixels: {message}\n")
    return 1


def cmd_window(shot, art, left, top, root, *skips):
    shot, art = load(shot), load_art(art)
    left, top, root = int(left), int(top), parse_rgb(root)
    w, h = art.size
    if left < 1 or top < 1 or left + w + 1 > shot.width or top + h + 1 > shot.height:
        return fail(f"{w}x{h} at ({left},{top}) with its ring does not fit the {shot.width}x{shot.height} screen")
    crop = shot.crop((left, top, left + w, top + h))
    expected = art.copy()
    # the skipped parts compare equal
    for rect in map(parse_logical_rect, skips):
        expected.paste(crop.crop(rect), rect[:2])
    diff = mean_diff(crop, expected)
    # the picture's edge must be there too, not only its inside
    edges = [
        (crop.crop((0, 0, w, 1)), expected.crop((0, 0, w, 1)), "top row"),
        (crop.crop((0, h - 1, w, h)), expected.crop((0, h - 1, w, h)), "bottom row"),
        (crop.crop((0, 0, 1, h)), expected.crop((0, 0, 1, h)), "left column"),
        (crop.crop((w - 1, 0, w, h)), expected.crop((w - 1, 0, w, h)), "right column"),
    ]
    px = shot.load()
    ring = [(x, top - 1) for x in range(left - 1, left + w + 1)]
    ring += [(x, top + h) for x in range(left - 1, left + w + 1)]
    ring += [(left - 1, y) for y in range(top, top + h)]
    ring += [(left + w, y) for y in range(top, top + h)]
    wrong = [(x, y, px[x, y]) for x, y in ring if px[x, y] != root]
    print(f"mean difference {diff:.2f}; ring pixels not {root}: {len(wrong)}")
    if diff > SAME_MEAN:
        return fail(f"the screen at ({left},{top}) differs from the picture by {diff:.2f} on average")
    for got, want, name in edges:
        d = mean_diff(got, want)
        if d > SAME_MEAN * 2:
            return fail(f"the picture's {name} differs by {d:.2f}: the window is smaller or moved")
    if wrong:
        return fail(f"around the picture, {len(wrong)} pixels are not the background colour, e.g. {wrong[:3]}")
    return 0


def cmd_strip(shot, background, strip, left, top, sx, sy):
    shot, background = load(shot), load_art(background)
    sw = load(strip).width
    strip = load_art(strip)
    left, top, sx, sy = int(left), int(top), int(sx), int(sy)
    sh = strip.height
    kinds = []
    # column by column of the launcher's pixels, each as wide as the scale makes it
    for c in range(sw):
        x0, x1 = dev(sx + c), dev(sx + c + 1)
        got = shot.crop((left + x0, top + dev(sy), left + x1, top + dev(sy) + sh))
        d_strip = mean_diff(got, strip.crop((x0 - dev(sx), 0, x1 - dev(sx), sh)))
        d_back = mean_diff(got, background.crop((x0, dev(sy), x1, dev(sy) + sh)))
        if d_strip <= SAME_MEAN * 2 and d_back >= d_strip + CLEAR_MARGIN:
            kinds.append("S")
        elif d_back <= SAME_MEAN * 2 and d_strip >= d_back + CLEAR_MARGIN:
            kinds.append("B")
        elif d_strip <= SAME_MEAN * 2 and d_back <= SAME_MEAN * 2:
            kinds.append("?")  # both pictures look alike in this column
        else:
            return fail(f"column {sx + c} of the strip shows neither picture "
                        f"(differences {d_strip:.1f} and {d_back:.1f})")
    text = "".join(kinds)
    width = len(text) - len(text.lstrip("S?"))
    # undecided columns at the boundary belong to neither side for sure
    while width > 0 and text[width - 1] == "?":
        width -= 1
    if "S" in text[width:]:
        return fail(f"strip columns after the background starts: {text}")
    print(width)
    return 0


def cmd_boxes(shot, on, off, left, top, x_on, x_off, y0, dy, count):
    shot, on, off = load(shot), load_art(on), load_art(off)
    left, top, x_on, x_off, y0, dy, count = map(int, (left, top, x_on, x_off, y0, dy, count))
    words = []
    for n in range(count):
        y = top + dev(y0 + dy * n)
        at_on = shot.crop((left + dev(x_on), y, left + dev(x_on) + on.width, y + on.height))
        at_off = shot.crop((left + dev(x_off), y, left + dev(x_off) + off.width, y + off.height))
        d_on = mean_diff(at_on, on)
        d_off = mean_diff(at_off, off)
        if d_on <= SAME_MEAN * 2 and d_off >= d_on + CLEAR_MARGIN:
            words.append("on")
        elif d_off <= SAME_MEAN * 2 and d_on >= d_off + CLEAR_MARGIN:
            words.append("off")
        else:
            sys.stderr.write(f"screen_pixels: row {n + 1}: differences to on {d_on:.1f}, to off {d_off:.1f}\n")
            words.append("neither")
    print(" ".join(words))
    return 0


def cmd_outside(shot, rect, root):
    img = load(shot)
    x0, y0, x1, y1 = parse_rect(rect)
    colour = parse_rgb(root)
    pixels = img.load()
    others = sum(1 for py in range(img.height) for px in range(img.width)
                 if not (x0 <= px < x1 and y0 <= py < y1) and pixels[px, py] != colour)
    print(others)
    return 0


COMMANDS = {"window": (cmd_window, 5), "strip": (cmd_strip, 7), "boxes": (cmd_boxes, 10), "outside": (cmd_outside, 3)}


def main(argv):
    if len(argv) < 2 or argv[1] not in COMMANDS:
        sys.stderr.write(__doc__)
        return 2
    func, nargs = COMMANDS[argv[1]]
    args = argv[2:]
    if len(args) < nargs or (len(args) > nargs and func is not cmd_window):
        sys.stderr.write(__doc__)
        return 2
    return func(*args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
