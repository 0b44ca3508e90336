#!/usr/bin/python3
"""Writes PolygonFillReference.inc (Debian python3-cairo and python3-shapely): even-odd fills of fixed polygons by Cairo, without
antialiasing, on an RGB565 surface, for the canvas's polygon test. Run once after a change of the
cases; the output is committed so that the tests need no Cairo.

Cairo samples pixel centres; the canvas samples each row at its integer y, so the polygons are
moved down by half a pixel here.
"""
import math
import os
import random

import cairo
from shapely.geometry import LinearRing

WIDTH, HEIGHT = 64, 48


def star(rng, cx, cy, rmin, rmax, n):
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    return [(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)))
            for a, r in ((a, rng.uniform(rmin, rmax)) for a in angles)]


def cases():
    rng = random.Random(2024)
    out = []
    # Integer rectangles, inside, cut by the edges, and far beyond the x limits.
    out.append(("rect", [(3, 4), (20, 4), (20, 30), (3, 30)]))
    out.append(("rect_cut", [(-10, -5), (30, -5), (30, 60), (-10, 60)]))
    out.append(("rect_sea", [(-30000, 10), (30000, 10), (30000, 30000), (-30000, 30000)]))
    out.append(("rect_ccw", [(40, 40), (40, 2), (63, 2), (63, 40)]))
    # A sea: a coast across the canvas, the rest reaching +-30000.
    coast = [(-10, 20)] + [(x, 20 + round(8 * math.sin(x / 7.0))) for x in range(0, 65, 4)] + [(74, 25)]
    out.append(("sea", [(-30000, 20)] + coast + [(30000, 25), (30000, 30000), (-30000, 30000)]))
    # Star-shaped rings; the fill is defined for edges that do not cross, so rings that rounding
    # made self-crossing are left out.
    i = 0
    while i < 40:
        cx, cy = rng.uniform(-10, WIDTH + 10), rng.uniform(-10, HEIGHT + 10)
        pts = star(rng, cx, cy, 3, 40, rng.randint(3, 30))
        if len(set(pts)) == len(pts) and LinearRing(pts).is_simple:
            out.append(("star%d" % i, pts))
            i += 1
    return out


def render(points):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB16_565, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    ctx.set_source_rgb(1, 1, 1)
    ctx.move_to(points[0][0], points[0][1] + 0.5)
    for x, y in points[1:]:
        ctx.line_to(x, y + 0.5)
    ctx.close_path()
    ctx.fill()
    surface.flush()
    data = surface.get_data()
    stride = surface.get_stride()
    rows = []
    for y in range(HEIGHT):
        bits = 0
        for x in range(WIDTH):
            o = y * stride + 2 * x
            if data[o] | data[o + 1]:
                bits |= 1 << x
        rows.append(bits)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["// Written by make_polygon_reference.py (Cairo %s); do not edit." % cairo.cairo_version_string(),
             "// Per case: name, points (x, y), and one 64-bit mask a row (bit x = column x filled).",
             "constexpr int32_t kReferenceWidth = %d;" % WIDTH,
             "constexpr int32_t kReferenceHeight = %d;" % HEIGHT]
    for name, pts in cases():
        rows = render(pts)
        lines.append("const int32_t %s_points[] = {%s};" % (name, ", ".join("%d, %d" % p for p in pts)))
        lines.append("const uint64_t %s_rows[] = {%s};" % (name, ", ".join("0x%016xull" % r for r in rows)))
    lines.append("const ReferenceFill kReferenceFills[] = {")
    for name, pts in cases():
        lines.append('    {"%s", %s_points, %d, %s_rows, %s},' % (name, name, len(pts), name,
                                                               "true" if name.startswith("rect") else "false"))
    lines.append("};")
    with open(os.path.join(here, "PolygonFillReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
