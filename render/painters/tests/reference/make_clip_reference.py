#!/usr/bin/python3
"""Writes SegmentClipReference.inc: Shapely's LineString.intersection(box) of random segments, for
the clipper's test (Debian python3-shapely). The segments come from the generator below, which
the test repeats, so only the results are stored. Run once after a change; the output is
committed so that the tests need no Shapely."""
import os

from shapely.geometry import LineString, Point, box

COUNT = 10000
LEFT, RIGHT, TOP, BOTTOM = 0, 239, 0, 319
LOW, SPAN = -500, 1300
MASK = (1 << 64) - 1


class Generator:
    def __init__(self):
        self.state = 12345

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK
        return LOW + (self.state >> 33) % SPAN


def main():
    g = Generator()
    clip = box(LEFT, TOP, RIGHT, BOTTOM)
    lines = ["// Written by make_clip_reference.py; do not edit.",
             "// Per segment: 0 missed, 1 clipped to (x1, y1, x2, y2), 2 touching at one point.",
             "constexpr int32_t kClipCount = %d;" % COUNT,
             "const ClipResult kClipResults[] = {"]
    for _ in range(COUNT):
        x1, y1, x2, y2 = g.next(), g.next(), g.next(), g.next()
        seg = LineString([(x1, y1), (x2, y2)]) if (x1, y1) != (x2, y2) else Point(x1, y1)
        cut = seg.intersection(clip)
        if cut.is_empty:
            lines.append("    {0, 0, 0, 0, 0},")
        elif cut.geom_type == "Point":
            lines.append("    {2, %.3f, %.3f, %.3f, %.3f}," % (cut.x, cut.y, cut.x, cut.y))
        else:
            (ax, ay), (bx, by) = cut.coords[0], cut.coords[-1]
            lines.append("    {1, %.3f, %.3f, %.3f, %.3f}," % (ax, ay, bx, by))
    lines.append("};")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "SegmentClipReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
