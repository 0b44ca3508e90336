#!/usr/bin/python3
"""Writes geometryReference.inc, the expected values of the geometry tests, so the tests need
no tool at run time.

- Distances and initial azimuths of point pairs under 20 km apart below 75 degrees of latitude,
  on a sphere of radius 6370 km: `GeodSolve -i -e 6370000 0` (geographiclib-tools).
- Foot points: a point P is put at a known distance across a segment from its midpoint M with
  `GeodSolve -e 6370000 0` (direct problem); M is the foot point, the distance P-M the distance.
  Segments are short against that distance, so that the flat model's straight segment and the
  geodesic stay within the tolerance of each other.
- Sine and arctangent tables: Python's math module.
- Ring containment and segment-box intersection of random cases: shapely (python3-shapely);
  cases within 1e-6 of a ring's or box's border are left out, where the half-open and closed
  rules of the tests decide instead.

Run with /usr/bin/python3 (the Debian packages); from this folder; it overwrites
geometryReference.inc one level up.
"""
import math
import os
import random
import subprocess

from shapely.geometry import LineString, Point, Polygon, box

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'geometryReference.inc')
RADIUS = '6370000'
EDGE = 1e-6

rng = random.Random(17)


def geod(args, lines):
    text = '\n'.join(lines) + '\n'
    out = subprocess.run(['GeodSolve', *args, '-e', RADIUS, '0', '-p', '9'], input=text, capture_output=True,
                         text=True, check=True).stdout
    return [list(map(float, line.split())) for line in out.strip().split('\n')]


def pairs(n):
    cases = []
    while len(cases) < n:
        lat = rng.uniform(-75, 75)
        lon = rng.uniform(-179, 179)
        dist = rng.uniform(50, 20000)
        azi = rng.uniform(0, 360)
        cases.append((lat, lon, azi, dist))
    ends = geod([], ['%.12f %.12f %.9f %.6f' % c for c in cases])
    points = [(c[0], c[1], e[0], e[1]) for c, e in zip(cases, ends)]
    inv = geod(['-i'], ['%.12f %.12f %.12f %.12f' % p for p in points])
    # lon/lat order for the tests: x longitude, y latitude.
    return [(p[1], p[0], p[3], p[2], r[2], r[0]) for p, r in zip(points, inv)]


def feet(n):
    segs = []
    for _ in range(n):
        lat = rng.uniform(-70, 70)
        lon = rng.uniform(-170, 170)
        # Short against the distance across: a geodesic bows away from the straight line in
        # degrees by about s^2 tan(lat) / 2R, which must stay well inside the tolerance.
        half = rng.uniform(100, 2000)
        azi = rng.uniform(0, 360)
        across = rng.uniform(500, 5000)
        side = rng.choice([-90.0, 90.0])
        segs.append((lat, lon, azi, half, across, side))
    fwd = geod([], ['%.12f %.12f %.9f %.6f' % (s[0], s[1], s[2], s[3]) for s in segs])
    back = geod([], ['%.12f %.12f %.9f %.6f' % (s[0], s[1], s[2] + 180, s[3]) for s in segs])
    side = geod([], ['%.12f %.12f %.9f %.6f' % (s[0], s[1], s[2] + s[5], s[4]) for s in segs])
    out = []
    for s, a, b, p in zip(segs, fwd, back, side):
        # A, B, P, M as (x, y), distance
        out.append((a[1], a[0], b[1], b[0], p[1], p[0], s[1], s[0], s[4]))
    return out


def sine_table():
    table = []
    for d in range(91):
        if d == 30:
            table.append(32768)
        elif d == 90:
            table.append(65536)
        else:
            table.append(int(math.sin(math.radians(d)) * 65536))
    return table


def atan_table():
    return [int(math.floor(math.degrees(math.atan(i / 128)) + 0.5)) for i in range(129)]


def random_ring():
    cx, cy = rng.uniform(-50, 50), rng.uniform(-50, 50)
    n = rng.randint(3, 12)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a, r in ((a, rng.uniform(1, 10)) for a in angles)]


def rings(n_rings, per_ring):
    out = []
    for _ in range(n_rings):
        ring = random_ring()
        poly = Polygon(ring)
        minx, miny, maxx, maxy = poly.bounds
        pts = []
        while len(pts) < per_ring:
            p = Point(rng.uniform(minx - 1, maxx + 1), rng.uniform(miny - 1, maxy + 1))
            if poly.exterior.distance(p) < EDGE:
                continue
            pts.append((p.x, p.y, 1 if poly.contains(p) else 0))
        out.append((ring, pts))
    return out


def segment_boxes(n):
    out = []
    while len(out) < n:
        x0, y0 = rng.uniform(-10, 10), rng.uniform(-10, 10)
        w, h = rng.uniform(0.5, 6), rng.uniform(0.5, 6)
        b = box(x0, y0, x0 + w, y0 + h)
        ax, ay = rng.uniform(-14, 14), rng.uniform(-14, 14)
        if rng.random() < 0.2:
            bx, by = ax + rng.uniform(-8, 8), ay          # horizontal
        elif rng.random() < 0.2:
            bx, by = ax, ay + rng.uniform(-8, 8)          # vertical
        else:
            bx, by = ax + rng.uniform(-8, 8), ay + rng.uniform(-8, 8)
        seg = LineString([(ax, ay), (bx, by)])
        hit = seg.intersects(b)
        if hit and seg.intersection(b).length < EDGE:
            continue
        if not hit and seg.distance(b) < EDGE:
            continue
        out.append((ax, ay, bx, by, x0, x0 + w, y0, y0 + h, 1 if hit else 0))
    return out


def fmt(v):
    return repr(float(v))


def main():
    lines = ['// Generated by reference/make_geometry_reference.py; do not edit.', '']
    lines.append('struct GeodesicPair { double ax, ay, bx, by, metres, azimuth; };')
    lines.append('constexpr GeodesicPair kGeodesicPairs[] = {')
    for p in pairs(200):
        lines.append('    {%s},' % ', '.join(fmt(v) for v in p))
    lines.append('};')
    lines.append('')
    lines.append('// A, B, P, the foot point M, the distance P-M in metres.')
    lines.append('struct FootCase { double ax, ay, bx, by, px, py, mx, my, metres; };')
    lines.append('constexpr FootCase kFootCases[] = {')
    for f in feet(100):
        lines.append('    {%s},' % ', '.join(fmt(v) for v in f))
    lines.append('};')
    lines.append('')
    lines.append('constexpr int32_t kPythonSinTable[91] = {%s};' % ', '.join(map(str, sine_table())))
    lines.append('constexpr int8_t kPythonAtanTable[129] = {%s};' % ', '.join(map(str, atan_table())))
    lines.append('')
    lines.append('struct RingPoint { double x, y; int inside; };')
    lines.append('struct RingCase { int count; double x[12]; double y[12]; RingPoint points[20]; };')
    lines.append('constexpr RingCase kRingCases[] = {')
    for ring, pts in rings(30, 20):
        xs = [fmt(p[0]) for p in ring] + ['0.0'] * (12 - len(ring))
        ys = [fmt(p[1]) for p in ring] + ['0.0'] * (12 - len(ring))
        ps = ', '.join('{%s, %s, %d}' % (fmt(p[0]), fmt(p[1]), p[2]) for p in pts)
        lines.append('    {%d, {%s}, {%s}, {%s}},' % (len(ring), ', '.join(xs), ', '.join(ys), ps))
    lines.append('};')
    lines.append('')
    lines.append('// Segment A-B, box west, east, south, north, whether they meet.')
    lines.append('struct SegmentBoxCase { double ax, ay, bx, by, minX, maxX, minY, maxY; int hit; };')
    lines.append('constexpr SegmentBoxCase kSegmentBoxCases[] = {')
    for c in segment_boxes(400):
        lines.append('    {%s, %d},' % (', '.join(fmt(v) for v in c[:8]), c[8]))
    lines.append('};')
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
