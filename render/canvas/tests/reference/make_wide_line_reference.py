#!/usr/bin/python3
"""Writes WideLineReference.inc (Debian python3-cairo): the coverage Cairo's antialiased stroke
with butt caps gives each column (row, for steep lines) in the middle of sloped wide lines, for
the canvas's wide-line test. Run once after a change of the cases; the output is committed so
that the tests need no Cairo.

Ends and widths are in 1/256 pixel. The canvas centres a line on its end pixels, so the stroke
runs between pixel centres here. Per middle column: the summed coverage in pixels and its
centre (row index + 0.5 weighted by coverage).
"""
import math
import os
import random

import cairo

WIDTH, HEIGHT = 128, 96


def cases():
    out = [(10 * 256, 30 * 256, 110 * 256, 50 * 256, 4 * 256)]  # the 100 x 20 line of width 4
    # Every octant, thin to wide, whole and fractional ends.
    rng = random.Random(34)
    for octant in range(8):
        for width in (256, 384, 3 * 256, 5 * 256 + 100, 9 * 256, 14 * 256):
            length = rng.uniform(40, 70)
            angle = math.radians(octant * 45 + rng.uniform(4, 41))
            cx, cy = rng.uniform(50, 78), rng.uniform(38, 58)
            x0 = round((cx - length / 2 * math.cos(angle)) * 256)
            y0 = round((cy - length / 2 * math.sin(angle)) * 256)
            x1 = round((cx + length / 2 * math.cos(angle)) * 256)
            y1 = round((cy + length / 2 * math.sin(angle)) * 256)
            if octant % 2 == 0:
                x0, y0, x1, y1 = [v & ~255 for v in (x0, y0, x1, y1)]
            out.append((x0, y0, x1, y1, width))
    return out


def render(x0, y0, x1, y1, width):
    surface = cairo.ImageSurface(cairo.FORMAT_A8, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.set_line_width(width / 256)
    ctx.move_to(x0 / 256 + 0.5, y0 / 256 + 0.5)
    ctx.line_to(x1 / 256 + 0.5, y1 / 256 + 0.5)
    ctx.stroke()
    surface.flush()
    stride = surface.get_stride()
    data = surface.get_data()
    return [[data[y * stride + x] / 255.0 for x in range(WIDTH)] for y in range(HEIGHT)]


def middle(x0, y0, x1, y1, width, pixels):
    dx, dy = (x1 - x0) / 256, (y1 - y0) / 256
    steep = abs(dx) < abs(dy)
    a0, a1 = (y0, y1) if steep else (x0, x1)
    da, dm = (dy, dx) if steep else (dx, dy)
    half = width / 512 * abs(dm) / math.hypot(dx, dy)
    lo, hi = min(a0, a1) / 256, max(a0, a1) / 256
    first, last = math.ceil(lo + half) + 1, math.floor(hi - half) - 1
    sums, centres = [], []
    for a in range(first, last + 1):
        if steep:
            cover = pixels[a]
        else:
            cover = [pixels[y][a] for y in range(HEIGHT)]
        total = sum(cover)
        sums.append(total)
        centres.append(sum((b + 0.5) * c for b, c in enumerate(cover)) / total)
    return first, sums, centres


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["// Written by make_wide_line_reference.py (Cairo %s); do not edit." % cairo.cairo_version_string(),
             "// Per case: ends and width in 1/256 pixel, the first middle column (row when steep),",
             "// then per column the coverage in pixels and its centre.",
             "struct WideLineReference {",
             "    int32_t x0, y0, x1, y1, width, first, count;",
             "    const double* sums;",
             "    const double* centres;",
             "};"]
    table = []
    for n, (x0, y0, x1, y1, width) in enumerate(cases()):
        first, sums, centres = middle(x0, y0, x1, y1, width, render(x0, y0, x1, y1, width))
        lines.append("const double wide%d_sums[] = {%s};" % (n, ", ".join("%.4f" % s for s in sums)))
        lines.append("const double wide%d_centres[] = {%s};" % (n, ", ".join("%.4f" % c for c in centres)))
        table.append("    {%d, %d, %d, %d, %d, %d, %d, wide%d_sums, wide%d_centres}," %
                     (x0, y0, x1, y1, width, first, len(sums), n, n))
    lines.append("constexpr int32_t kWideReferenceWidth = %d;" % WIDTH)
    lines.append("constexpr int32_t kWideReferenceHeight = %d;" % HEIGHT)
    lines.append("const WideLineReference kWideLineReference[] = {")
    lines += table
    lines.append("};")
    with open(os.path.join(here, "WideLineReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
