#!/usr/bin/python3
"""Writes MaskRotationReference.inc: Pillow's Image.rotate(angle, BILINEAR, expand=True) of the
test mask below (Debian python3-pil), summed to size, mass and centroid per direction. The mask
repeats the test's own. Run once after a change; the output is committed so that the tests need
no Pillow. The rotation turns the baseline (1, 0) towards (a, -b) on the screen, counter-clockwise
by atan2(b, a) as Pillow counts angles."""
import math
import os

from PIL import Image

WIDTH, HEIGHT = 40, 12
DIRECTIONS = [(1, 0), (10, 1), (5, 2), (1, 1), (2, 5), (1, 8), (0, 1), (-3, 4), (-1, 1),
              (-4, 1), (-1, 0), (-3, -2), (-1, -1), (-1, -6), (0, -1), (2, -5), (1, -1),
              (7, -2), (4095, 3), (4095, 5)]


def value(x, y):
    # A solid head on the left, sparse strokes on the right, heavier at the top.
    if x < 10:
        return 255
    if y < 4 and x % 3 == 0:
        return 255
    if x % 7 == 2:
        return 128
    return 0


def main():
    mask = Image.new("L", (WIDTH, HEIGHT))
    mask.putdata([value(x, y) for y in range(HEIGHT) for x in range(WIDTH)])
    lines = ["// Written by make_mask_reference.py; do not edit.",
             "// Per direction: a, b, the exact rotated box's width and height, Pillow's mass and centroid",
             "// x and y from the centre (Pillow's own size rounds the box outwards on both sides).",
             "const MaskReference kMaskReferences[] = {"]
    for a, b in DIRECTIONS:
        angle = math.degrees(math.atan2(b, a))
        out = mask.rotate(angle, resample=Image.BILINEAR, expand=True)
        w, h = out.size
        c, s = abs(math.cos(math.radians(angle))), abs(math.sin(math.radians(angle)))
        exact_w, exact_h = WIDTH * c + HEIGHT * s, WIDTH * s + HEIGHT * c
        data = list(out.getdata())
        mass = sum(data)
        cx = sum((i % w) * v for i, v in enumerate(data)) / mass - (w - 1) / 2
        cy = sum((i // w) * v for i, v in enumerate(data)) / mass - (h - 1) / 2
        lines.append("    {%d, %d, %.3f, %.3f, %d, %.3f, %.3f}," % (a, b, exact_w, exact_h, mass, cx, cy))
    lines.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MaskRotationReference.inc")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
