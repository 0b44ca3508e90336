#!/usr/bin/env python3
"""Times Shapely on the time-zone benchmark's rings and writes TimeZoneShapely.inc, the
lookups per second that cvnTimeZoneLookupBench divides its own by. Needs python3-shapely and
python3-numpy (Debian); only for regenerating the figures: the project's setup does not
install them. The figures belong to the machine they were taken on: rerun it (with the
benchmark built in the default preset) before comparing on another one.

The zones, rings and positions are the benchmark's, made by the same generator (keep the two
in step): 400 zones on a 20 x 20 grid of 6 x 18 degree cells, each a star-shaped ring of 100 to
5,000 points around its cell's centre, overlapping its neighbours; every 40th zone from the
11th (the middle column) has 50,000 points. 1,000 positions over the whole grid, 1,000 in the
boxes of the 50,000-point rings. A Shapely lookup does what the benchmark's does, but for the
nearest vertex: the zones whose box holds the position (one numpy test over all boxes), then
`contains` on each of them, as priorities need. Points and polygons are built before the clock
starts; plain polygons, and prepared ones (prepared before the clock) for a second figure.

Usage: time_zone_shapely.py   (overwrites TimeZoneShapely.inc beside it)
"""
import math
import os
import struct
import time

import numpy as np
import shapely
from shapely.geometry import Point, Polygon
from shapely.prepared import prep

HERE = os.path.dirname(os.path.abspath(__file__))
MASK = (1 << 64) - 1
ROUNDS = 3


class Random:
    def __init__(self):
        self.state = 0x2009032920091025

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK
        return (self.state >> 11) * (1.0 / (1 << 53))


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def make():
    rng = Random()
    zones = []
    for z in range(400):
        row, col = divmod(z, 20)
        clat, clon = -57.0 + 6.0 * row, -171.0 + 18.0 * col
        n = 50000 if z % 40 == 10 else 100 + int(rng.next() * 4900)
        ring = []
        for k in range(n):
            a = 2.0 * math.pi * k / n
            f = 0.55 + 0.45 * rng.next()
            ring.append((f32(clat + 4.0 * f * math.sin(a)), f32(clon + 12.0 * f * math.cos(a))))
        zones.append(ring)
    uniform = []
    for _ in range(1000):
        lat = int(rng.next() * 12000000) - 6000000
        lon = int(rng.next() * 36000000) - 18000000
        uniform.append((lon, lat))
    largest = []
    for _ in range(1000):
        z = 10 + 40 * int(rng.next() * 10)
        row, col = divmod(z, 20)
        clat, clon = -57.0 + 6.0 * row, -171.0 + 18.0 * col
        lat = math.floor((clat - 4.0 + 8.0 * rng.next()) * 1e5)
        lon = math.floor((clon - 12.0 + 24.0 * rng.next()) * 1e5)
        largest.append((lon, lat))
    return zones, uniform, largest


def rate(tests, boxes, points):
    min_lat, max_lat, min_lon, max_lon = boxes
    best = 0.0
    for _ in range(ROUNDS):
        start = time.perf_counter()
        for point, lat, lon in points:
            hits = np.nonzero((min_lat <= lat) & (lat <= max_lat) & (min_lon <= lon) & (lon <= max_lon))[0]
            found = -1
            for i in hits:
                if tests[i].contains(point) and found < 0:
                    found = i
        elapsed = time.perf_counter() - start
        best = max(best, len(points) / elapsed)
        if elapsed > 20.0:
            break  # slow enough that one round says it
    return best


def main():
    zones, uniform, largest = make()
    polygons = [Polygon([(lon, lat) for lat, lon in ring]) for ring in zones]
    prepared = [prep(p) for p in polygons]
    lats = [np.array([p[0] for p in ring]) for ring in zones]
    lons = [np.array([p[1] for p in ring]) for ring in zones]
    boxes = (np.array([a.min() for a in lats]), np.array([a.max() for a in lats]),
             np.array([a.min() for a in lons]), np.array([a.max() for a in lons]))

    def points(queries):
        out = []
        for lon, lat in queries:
            la, lo = f32(lat / 1e5), f32(lon / 1e5)
            out.append((Point(lo, la), la, lo))
        return out

    figures = {}
    for name, queries in (('Uniform', uniform), ('LargestRings', largest)):
        pts = points(queries)
        figures['kShapely' + name] = rate(polygons, boxes, pts)
        print('kShapely' + name, round(figures['kShapely' + name], 1), flush=True)
        figures['kShapelyPrepared' + name] = rate(prepared, boxes, pts)
    with open(os.path.join(HERE, 'TimeZoneShapely.inc'), 'w') as out:
        out.write('// Written by time_zone_shapely.py (Shapely %s, GEOS %s); lookups per second, best of\n'
                  '// %d rounds (one when a round takes over 20 s).\n'
                  % (shapely.__version__, '.'.join(map(str, shapely.geos.geos_version)), ROUNDS))
        for key, value in figures.items():
            out.write('constexpr double %s = %.1f;\n' % (key, value))
    for key, value in figures.items():
        print(key, round(value, 1))


if __name__ == '__main__':
    main()
