#!/usr/bin/python3
"""Picks points of a program's window in a screenshot, for bench/screen_wait.c.

usage: window_points.py SCREENSHOT ROOT_R,G,B

The window is the bounding box of the pixels that differ from the root colour.
Prints one screen_wait stage, "x,y,r,g,b/x,y,r,g,b/x,y,r,g,b": three points spread
over the middle of the window (clear of a title bar above and a progress strip
below) whose colours are neither the root's nor black, the colours a window shows
before it is painted.
"""
import sys

from PIL import Image


def far(a, b):
    return max(abs(x - y) for x, y in zip(a, b)) > 40


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    root = tuple(int(v) for v in argv[2].split(","))
    with Image.open(argv[1]) as img:
        img = img.convert("RGB")
        pixels = img.load()
        xs, ys = [], []
        for y in range(0, img.height, 2):
            for x in range(0, img.width, 2):
                if far(pixels[x, y], root):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            sys.stderr.write("window_points: nothing but the root window on screen\n")
            return 1
        left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
        chosen = []
        for fy in (0.2, 0.3, 0.4, 0.5, 0.6, 0.7):
            for fx in (0.5, 0.25, 0.75, 0.4, 0.6):
                x = int(left + fx * (right - left))
                y = int(top + fy * (bottom - top))
                colour = pixels[x, y]
                if far(colour, root) and far(colour, (0, 0, 0)):
                    chosen.append((x, y) + colour)
        if len(chosen) < 3:
            sys.stderr.write("window_points: too few points of colour in the window\n")
            return 1
        spread = [chosen[0], chosen[len(chosen) // 2], chosen[-1]]
        print("/".join(",".join(str(v) for v in p) for p in spread))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
