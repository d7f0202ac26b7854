#!/usr/bin/python3
"""How soft a caption's glyph edges are, in a screenshot at scale 1 and one at
a larger scale, and in the scale-1 shot stretched to that scale as a bitmap.

usage: caption_sharpness.py BACKGROUND SCALE SHOT1 LEFT1 TOP1 SHOT2 LEFT2 TOP2 X,Y,W,H

BACKGROUND is the window's art, which lies at (LEFT1, TOP1) of SHOT1 at scale 1
and at (LEFT2, TOP2) of SHOT2 at SCALE; X,Y,W,H is the caption's box in the
launcher's own pixels. Prints three numbers: the softness at 1, at SCALE, and
of the scale-1 caption stretched to SCALE (bilinear, as a window system
stretches a program's bitmap).

Softness is the share of the text's pixels that are only partly text: a glyph
drawn from the font at a larger size has the same one-pixel anti-aliased rim
around strokes that are thicker, so its share falls; a stretched bitmap has a
rim as much wider as the strokes, and its share stays or grows.
"""
import math
import sys

import numpy as np
from PIL import Image

# coverage of a pixel by the text, from the background's colour to the text's (white)
PARTLY = (0.1, 0.9)


def load(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=np.float64)


def dev(value, scale):
    return int(math.floor(value * scale + 0.5))


def coverage(window, background):
    room = 255.0 - background
    # where the background is nearly white itself, nothing can be told
    usable = room.min(axis=2) > 40
    cover = ((window - background) / np.maximum(room, 1)).mean(axis=2)
    return np.clip(cover, 0, 1)[usable]


def softness(window, background):
    cover = coverage(window, background)
    text = cover > PARTLY[0]
    partly = text & (cover < PARTLY[1])
    return partly.sum() / max(text.sum(), 1)


def box_of(image, left, top, rect, scale):
    x, y, w, h = rect
    return image[top + dev(y, scale):top + dev(y + h, scale), left + dev(x, scale):left + dev(x + w, scale)]


def main(argv):
    if len(argv) != 10:
        sys.stderr.write(__doc__)
        return 2
    background_path, scale = argv[1], float(argv[2])
    shot1, left1, top1 = load(argv[3]), int(argv[4]), int(argv[5])
    shot2, left2, top2 = load(argv[6]), int(argv[7]), int(argv[8])
    rect = tuple(int(v) for v in argv[9].split(","))
    with Image.open(background_path) as img:
        art = img.convert("RGB")
    art2 = art.resize((dev(art.width, scale), dev(art.height, scale)), Image.BILINEAR)
    back1 = box_of(np.asarray(art, dtype=np.float64), 0, 0, rect, 1)
    back2 = box_of(np.asarray(art2, dtype=np.float64), 0, 0, rect, scale)
    caption1 = box_of(shot1, left1, top1, rect, 1)
    caption2 = box_of(shot2, left2, top2, rect, scale)
    size = (back2.shape[1], back2.shape[0])
    stretched = np.asarray(Image.fromarray(caption1.astype(np.uint8)).resize(size, Image.BILINEAR), dtype=np.float64)
    print(f"{softness(caption1, back1):.3f} {softness(caption2, back2):.3f} {softness(stretched, back2):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
