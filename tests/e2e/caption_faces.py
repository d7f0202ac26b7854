#!/usr/bin/python3
"""Tells from two screenshots of a window whether its captions are drawn in a
given font: one taken with the font available, one without.

usage: caption_faces.py BACKGROUND FONT SHOT_WITH SHOT_WITHOUT LEFT TOP < CASES

BACKGROUND is the window's art, which lies at (LEFT, TOP) in both shots; the
captions are drawn over it. Each line of CASES is

    NAME X Y W H SIZE R,G,B TEXT

a caption box (window coordinates), the text's height in pixels and colour,
and the text (the rest of the line). For each case one line is printed:

    NAME WITH WITHOUT BETWEEN

WITH and WITHOUT say what each shot shows in the box: "face" when it is TEXT
drawn in FONT at SIZE, "other" when it is something else, "blank" when there
is no text; "wider" for both when TEXT in FONT is wider than the box (a
renderer condenses or cuts it, so it is not compared). BETWEEN is "differs"
when the two shots show different text shapes in the box, "same" when not.
The scores behind the words go to stderr.

A caption is compared by the shape of its ink, not by its place: renderers
differ by a pixel or two in where a glyph lands and whether they apply the
font's kerning, so the comparison goes along the text in short slices, each
free to shift a little.
"""
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# A pixel is ink when it is at least this much of the way from the background
# to the text colour (anti-aliased edges count by their coverage).
INK_COVERAGE = 0.5
# Below this share of mismatched ink two renderings are the same text in the
# same face. The same face measures 0.01-0.12 between renderers, a different
# face at the same size 0.2 or more.
SAME_SHAPE = 0.15
SLICE = 32  # columns of the reference compared at a time
SHIFT_X, SHIFT_Y = 3, 2  # how far a slice may move to find its best place


def load(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=float)


def ink_of_shot(shot, background, left, top, box, colour):
    x, y, w, h = box
    got = shot[top + y:top + y + h, left + x:left + x + w]
    back = background[y:y + h, x:x + w]
    towards = np.array(colour, dtype=float) - back
    coverage = ((got - back) * towards).sum(axis=2) / np.maximum((towards * towards).sum(axis=2), 1.0)
    return coverage >= INK_COVERAGE


def rendered_ink(path, size, text, kerned):
    """TEXT in the font at PATH as ink: laid out by the font's own rules
    (kerning), or glyph by glyph at the glyphs' hinted whole-pixel advances,
    as GDI draws."""
    if kerned:
        font = ImageFont.truetype(path, size)
    else:
        font = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    width = int(sum(font.getlength(c) for c in text) + size * 2)
    img = Image.new("L", (width, size * 2), 0)
    draw = ImageDraw.Draw(img)
    if kerned:
        draw.text((size, 0), text, font=font, fill=255)
    else:
        x = size
        for c in text:
            draw.text((x, 0), c, font=font, fill=255)
            x += round(font.getlength(c))
    return np.asarray(img) >= 255 * INK_COVERAGE


def trimmed(ink):
    rows, cols = np.nonzero(ink)
    if rows.size == 0:
        return None
    return ink[rows.min():rows.max() + 1, cols.min():cols.max() + 1]


def mismatch(reference, measured):
    """Share of ink that does not match between two trimmed renderings, with
    each slice of the reference at its best place in the measured one (the
    places scaled to the two widths, so a drift along the line is no
    mismatch)."""
    rh, rw = reference.shape
    mh, mw = measured.shape
    padded = np.zeros((mh + 2 * SHIFT_Y + rh, mw + 2 * SHIFT_X + rw + SLICE), dtype=bool)
    padded[SHIFT_Y:SHIFT_Y + mh, SHIFT_X:SHIFT_X + mw] = measured
    wrong = total = 0
    for c0 in range(0, rw, SLICE):
        part = reference[:, c0:c0 + SLICE]
        expected_x = round(c0 * mw / rw) + SHIFT_X
        best = None
        for dy in range(-SHIFT_Y, SHIFT_Y + 1):
            for dx in range(-SHIFT_X, SHIFT_X + 1):
                x0, y0 = expected_x + dx, SHIFT_Y + dy
                if x0 < 0:
                    continue
                window = padded[y0:y0 + rh, x0:x0 + part.shape[1]]
                if window.shape != part.shape:
                    continue
                here = (np.count_nonzero(window ^ part), np.count_nonzero(window) + np.count_nonzero(part))
                if best is None or here[0] < best[0]:
                    best = here
        wrong += best[0]
        total += best[1]
    return wrong / max(total, 1)


def shape_distance(a, b):
    """The smaller mismatch of either rendering taken as the reference."""
    return min(mismatch(a, b), mismatch(b, a))


def width(ink):
    return 0 if ink is None else ink.shape[1]


def judge(case, background, font_path, shots, left, top):
    name, x, y, w, h, size, colour, text = case
    box = (x, y, w, h)
    references = [trimmed(rendered_ink(font_path, size, text, kerned)) for kerned in (False, True)]
    measured = [trimmed(ink_of_shot(shot, background, left, top, box, colour)) for shot in shots]
    words, notes = [], []
    for ink, label in zip(measured, ("with", "without")):
        if ink is None:
            words.append("blank")
        elif min(width(r) for r in references) > w:
            words.append("wider")
        else:
            d = min(shape_distance(r, ink) for r in references)
            words.append("face" if d < SAME_SHAPE else "other")
            notes.append(f"{label} {d:.3f}")
    if any(ink is None for ink in measured):
        words.append("same" if all(ink is None for ink in measured) else "differs")
    else:
        d = shape_distance(*measured)
        words.append("differs" if d >= SAME_SHAPE else "same")
        notes.append(f"between {d:.3f}")
    widths = "/".join(str(width(i)) for i in measured + references)
    sys.stderr.write(f"caption_faces: {name}: ink widths with/without/font/font kerned {widths}; "
                     f"mismatch {', '.join(notes)}\n")
    return f"{name} {' '.join(words)}"


def parse_case(line):
    parts = line.rstrip("\n").split(" ", 7)
    if len(parts) != 8:
        raise ValueError(f"case needs NAME X Y W H SIZE R,G,B TEXT: {line!r}")
    name, x, y, w, h, size, colour, text = parts
    return (name, int(x), int(y), int(w), int(h), int(size), tuple(int(v) for v in colour.split(",")), text)


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    background_path, font_path, shot_with, shot_without, left, top = argv[1:]
    cases = [parse_case(line) for line in sys.stdin if line.strip()]
    if not cases:
        sys.stderr.write("caption_faces: no cases on stdin\n")
        return 2
    background = load(background_path)
    shots = [load(shot_with), load(shot_without)]
    for case in cases:
        print(judge(case, background, font_path, shots, int(left), int(top)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
