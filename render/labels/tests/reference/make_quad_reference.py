#!/usr/bin/python3
"""Writes QuadOverlapReference.inc: Shapely's Polygon.intersects of pairs of random convex quads
(parallelograms on a small integer grid, so that many pairs touch at a corner or along an edge),
for the label collision test (Debian python3-shapely). Run once after a change; the output is
committed so that the tests need no Shapely."""
import os

from shapely.geometry import Polygon

COUNT = 4000
MASK = (1 << 64) - 1


class Generator:
    def __init__(self):
        self.state = 424242

    def next(self, low, span):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK
        return low + (self.state >> 33) % span


def quad(g):
    while True:
        cx, cy = g.next(0, 16), g.next(0, 16)
        ux, uy, vx, vy = g.next(-5, 11), g.next(-5, 11), g.next(-5, 11), g.next(-5, 11)
        if ux * vy - uy * vx != 0:
            return [(cx + ux + vx, cy + uy + vy), (cx - ux + vx, cy - uy + vy),
                    (cx - ux - vx, cy - uy - vy), (cx + ux - vx, cy + uy - vy)]


def main():
    g = Generator()
    lines = ["// Written by make_quad_reference.py; do not edit.",
             "// Per pair: quad A, quad B (corners in order), 1 when they share a point.",
             "const QuadPair kQuadPairs[] = {"]
    touching = 0
    for _ in range(COUNT):
        a, b = quad(g), quad(g)
        pa, pb = Polygon(a), Polygon(b)
        hit = pa.intersects(pb)
        touching += hit and pa.intersection(pb).area == 0
        coords = ", ".join("%d, %d" % p for p in a + b)
        lines.append("    {{%s}, %d}," % (coords, 1 if hit else 0))
    lines.append("};")
    lines.append("constexpr int kTouchingPairs = %d;" % touching)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "QuadOverlapReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
