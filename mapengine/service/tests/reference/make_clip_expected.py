#!/usr/bin/python3
"""Writes ClipReference.inc, the stored expectations of the line clipper's reference tests:
for x-monotone polylines the parts of LineString.intersection(box) (count and end points),
for convex and star-shaped rings the area of Polygon.intersection(box). The tests need no
tool; run this again only when the cases change:

    apt-get install -y python3-shapely
    /usr/bin/python3 mapengine/service/tests/reference/make_clip_expected.py > \
        mapengine/service/tests/ClipReference.inc
"""
import math
import random

from shapely.geometry import LineString, MultiLineString, Polygon, box
from shapely.ops import linemerge

BOX = (0, 0, 240, 320)
EDGES = {0, 240, 320}


def off_edge(value):
    # Vertices on an edge would make touching parts that the two methods count differently.
    return value + 1 if value in EDGES else value


def lines(rng):
    cases = []
    for _ in range(40):
        n = rng.randint(2, 12)
        xs = sorted(rng.sample(range(-180, 420), n))
        pts = [(off_edge(x), off_edge(rng.randint(-160, 480))) for x in xs]
        cases.append(pts)
    return cases


def line_parts(pts):
    clipped = LineString(pts).intersection(box(*BOX))
    if clipped.is_empty:
        return []
    geoms = [clipped] if clipped.geom_type == "LineString" else [
        g for g in getattr(clipped, "geoms", []) if g.geom_type == "LineString"]
    if not geoms:
        return []
    merged = linemerge(MultiLineString(geoms)) if len(geoms) > 1 else geoms[0]
    parts = [merged] if merged.geom_type == "LineString" else list(merged.geoms)
    ends = []
    for part in parts:
        (x0, y0), (x1, y1) = part.coords[0], part.coords[-1]
        if x0 > x1:
            x0, y0, x1, y1 = x1, y1, x0, y0
        ends.append((x0, y0, x1, y1))
    return sorted(ends)


def rings(rng):
    cases = []
    for i in range(30):
        star = i % 2 == 1
        n = rng.randint(5, 14) * (2 if star else 1)
        cx, cy = rng.randint(-60, 300), rng.randint(-60, 380)
        radius = rng.randint(80, 260)
        angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
        pts = []
        for k, a in enumerate(angles):
            r = radius * (0.45 if star and k % 2 else 1.0)
            pts.append((off_edge(round(cx + r * math.cos(a))), off_edge(round(cy + r * math.sin(a)))))
        if Polygon(pts).is_valid:
            cases.append(pts)
    return cases


def points_text(pts):
    return "{" + ", ".join("{%d, %d}" % p for p in pts) + "}"


def main():
    rng = random.Random(20261219)
    print("// Written by reference/make_clip_expected.py: do not edit.")
    print("// Lines: points, then the parts' end points (x0, y0, x1, y1), sorted, x0 <= x1.")
    print("const ReferenceLine kReferenceLines[] = {")
    for pts in lines(rng):
        parts = ", ".join("{%.4f, %.4f, %.4f, %.4f}" % e for e in line_parts(pts))
        print("    {%s, {%s}}," % (points_text(pts), parts))
    print("};")
    print("// Rings: points, then the area of their intersection with the box.")
    print("const ReferenceRing kReferenceRings[] = {")
    for pts in rings(rng):
        area = Polygon(pts).intersection(box(*BOX)).area
        print("    {%s, %.4f}," % (points_text(pts), area))
    print("};")


main()
