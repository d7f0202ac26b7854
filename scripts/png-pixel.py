#!/usr/bin/python3
"""Prints the colour of one pixel of an image as "r,g,b".

usage: png-pixel.py IMAGE X Y
"""
import sys

from PIL import Image


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    path, x, y = argv[1], int(argv[2]), int(argv[3])
    with Image.open(path) as img:
        if not (0 <= x < img.width and 0 <= y < img.height):
            sys.stderr.write(f"png-pixel: ({x},{y}) is outside the {img.width}x{img.height} image\n")
            return 1
        r, g, b = img.convert("RGB").getpixel((x, y))
    print(f"{r},{g},{b}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
