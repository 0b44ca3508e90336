#!/usr/bin/python3
"""Writes DashReference.inc: the dash spans Cairo strokes along simple polylines with
cairo_set_dash({4, 6}, 4), for the dash line painter's test (Debian python3-cairo). Run once
after a change of the cases; the output is committed so that the tests need no Cairo.

The offset 4 starts the pattern at its gap, as the painter's period does. Spans are distances
along the polyline from its first point; Context.in_stroke on the centre line of a thin stroke
(butt caps) finds each edge by bisection, so no pixel rounding enters; Cairo's fixed point
leaves edges within about 0.003 of the pattern's.
"""
import math
import os

import cairo

DASH, GAP, OFFSET = 4, 6, 4
LINE_WIDTH = 0.2

CASES = [
    [(0, 0), (25, 0)],                       # dashes 6-10 and 16-20
    [(0, 0), (18, 0)],                       # 16-18 is partial
    [(0, 0), (20, 0)],                       # the last dash ends on the last point
    [(0, 0), (17, 0)],
    [(10, 30), (110, 30)],
    [(200, 40), (93, 40)],                   # right to left
    [(50, 10), (50, 97)],                    # vertical
    [(20, 20), (80, 100)],                   # 3-4-5 slope, length 100
    [(0, 150), (50, 200)],                   # 45 degrees
    [(150, 10), (140, 87)],                  # steep
    [(230, 300), (107, 211)],                # shallow, up and left
    [(0, 0), (8, 0), (8, 10)],               # a dash round a corner
    [(10, 10), (40, 10), (40, 50), (0, 50)],
    [(20, 200), (60, 230), (100, 200), (140, 230)],
    [(30, 250), (31, 250), (31, 290), (33, 290), (90, 290)],  # short segments inside a period
]


def path_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def segment_spans(a, b, before):
    # One segment alone, its pattern advanced by the length before it: Cairo carries the pattern
    # over a vertex that way, and the join's corner stays out of the spans.
    surface = cairo.ImageSurface(cairo.FORMAT_A8, 4, 4)
    ctx = cairo.Context(surface)
    ctx.set_line_width(LINE_WIDTH)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.set_dash([DASH, GAP], OFFSET + before)
    ctx.move_to(*a)
    ctx.line_to(*b)
    length = math.dist(a, b)

    def inside(s):
        t = min(max(s / length, 0.0), 1.0)
        return ctx.in_stroke(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    def edge(lo, hi):
        # inside(lo) != inside(hi); the change lies between them.
        want = inside(hi)
        for _ in range(40):
            mid = (lo + hi) / 2
            if inside(mid) == want:
                hi = mid
            else:
                lo = mid
        return (lo + hi) / 2

    step = 0.125  # well below the shortest dash and gap
    samples = [min(i * step, length) for i in range(int(length / step) + 2)]
    out, start = [], None
    previous_s, previous_in = samples[0], inside(samples[0])
    if previous_in:
        start = 0.0
    for s in samples[1:]:
        now = inside(s)
        if now != previous_in:
            e = edge(previous_s, s)
            if now:
                start = e
            else:
                out.append((before + start, before + e))
                start = None
        previous_s, previous_in = s, now
    if start is not None:
        out.append((before + start, before + length))
    return out


def spans(points):
    out, before = [], 0.0
    for a, b in zip(points, points[1:]):
        for span in segment_spans(a, b, before):
            if out and span[0] - out[-1][1] < 0.01:  # a dash going on round the vertex
                out[-1] = (out[-1][0], span[1])
            else:
                out.append(span)
        before += math.dist(a, b)
    return out


def main():
    lines = ["// Written by make_dash_reference.py (Cairo %s); do not edit." % cairo.cairo_version_string(),
             "// Per case: the polyline and the spans cairo_set_dash({%d, %d}, %d) strokes along it," % (DASH, GAP, OFFSET),
             "// as distances from its first point.",
             "constexpr int32_t kReferenceDash = %d, kReferenceGap = %d;" % (DASH, GAP)]
    table = []
    for n, points in enumerate(CASES):
        found = spans(points)
        lines.append("const int32_t dash%d_points[] = {%s};" % (n, ", ".join("%d, %d" % p for p in points)))
        lines.append("const double dash%d_spans[] = {%s};" %
                     (n, ", ".join("%.4f, %.4f" % s for s in found) if found else "0"))
        table.append("    {dash%d_points, %d, dash%d_spans, %d, %.4f}," %
                     (n, len(points), n, len(found), path_length(points)))
    lines.append("const DashReference kDashReferences[] = {")
    lines += table
    lines.append("};")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "DashReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
