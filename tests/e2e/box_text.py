#!/usr/bin/python3
"""Reads an error box back from a screenshot: is its message TEXT, drawn in FONT?

usage: box_text.py SHOT LEFT TOP WIDTH HEIGHT FONT SIZE TEXT

LEFT TOP WIDTH HEIGHT is the box's client area in the screenshot. The box is
dark text on a light ground, an icon in colour, and a button in a strip along
its bottom. The message is the dark ink above the strip (the icon has no dark
ink), compared by shape with TEXT rendered in FONT at SIZE pixels, as
caption_faces.py compares captions. Prints one line:

    face|other|blank  icon|no-icon

"face" when the ink is TEXT in FONT, "other" when it is something else (other
letters, another face, the text's bytes read in another encoding). "icon" when
the area left of the message holds an error icon's red. Scores go to stderr.
"""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from caption_faces import SAME_SHAPE, rendered_ink, shape_distance, trimmed  # noqa: E402

DARK = 127  # ink: every channel at most this (black text, anti-aliased edges half covered)


def main(argv):
    if len(argv) != 9:
        sys.stderr.write(__doc__)
        return 2
    shot_path, left, top, width, height, font_path, size, text = argv[1:]
    left, top, width, height, size = int(left), int(top), int(width), int(height), int(size)
    with Image.open(shot_path) as img:
        box = np.asarray(img.convert("RGB"), dtype=int)[top:top + height, left:left + width]
    # The strip begins at the first row whose left edge is no longer the ground above it.
    edge = box[:, 1]
    strip = next((y for y in range(1, height) if np.abs(edge[y] - edge[0]).max() > 8), height)
    upper = box[:strip]
    ink = trimmed(upper.max(axis=2) <= DARK)
    red = (upper[:, :, 0] > 180) & (upper[:, :, 1] < 90) & (upper[:, :, 2] < 90)
    icon = "icon" if np.count_nonzero(red) >= 100 else "no-icon"
    if ink is None:
        print(f"blank {icon}")
        return 0
    distance = min(shape_distance(trimmed(rendered_ink(font_path, size, text, kerned)), ink)
                   for kerned in (False, True))
    sys.stderr.write(f"box_text: strip at row {strip}, ink {ink.shape[1]}x{ink.shape[0]}, "
                     f"mismatch {distance:.3f}, red pixels {np.count_nonzero(red)}\n")
    print(f"{'face' if distance < SAME_SHAPE else 'other'} {icon}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
