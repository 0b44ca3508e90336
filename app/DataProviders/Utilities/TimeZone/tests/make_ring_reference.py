#!/usr/bin/env python3
"""Writes data/ring_crossings.inc: random simple rings (star-shaped, in single precision) and
query positions in their boxes with Shapely's answer to `contains` for each, so that the
time-zone test checks the crossing rule against it without any tool at run time. Needs
python3-shapely (Debian); only for regenerating the data: the project's setup does not
install it.

Positions lie on the 1e-5 degree grid the lookup takes, and each is more than 1e-4 degree from
its ring's edges (half of them are placed close to an edge on purpose); rings sit at least
2 degrees apart, so a position's box holds its own ring only.

Usage: make_ring_reference.py   (overwrites data/ring_crossings.inc beside it)
"""
import math
import os
import random
import struct

import shapely
from shapely.geometry import Point, Polygon

HERE = os.path.dirname(os.path.abspath(__file__))
RINGS = 30
QUERIES_PER_RING = 50
MIN_EDGE_DISTANCE = 1e-4


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def ring_at(rng, lat, lon):
    count = rng.choice([3, 4, 5, 8, 13]) if rng.random() < 0.3 else rng.randint(6, 150)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(count))
    points = []
    for a in angles:
        r = rng.uniform(0.1, 2.0)
        points.append((f32(lat + r * math.sin(a)), f32(lon + r * math.cos(a))))
    return points


def queries_for(rng, ring):
    polygon = Polygon([(lon, lat) for lat, lon in ring])
    lats = [p[0] for p in ring]
    lons = [p[1] for p in ring]
    out = []
    while len(out) < QUERIES_PER_RING:
        if len(out) % 2 == 0:
            lat = rng.uniform(min(lats), max(lats))
            lon = rng.uniform(min(lons), max(lons))
        else:
            # Close beside an edge, on either side.
            i = rng.randrange(len(ring))
            (alat, alon), (blat, blon) = ring[i], ring[(i + 1) % len(ring)]
            t = rng.random()
            dlat, dlon = blat - alat, blon - alon
            length = math.hypot(dlat, dlon)
            if length == 0:
                continue
            side = rng.choice([-1, 1]) * rng.uniform(1.5e-4, 2e-3)
            lat = alat + t * dlat - side * dlon / length
            lon = alon + t * dlon + side * dlat / length
        lat_units, lon_units = round(lat * 1e5), round(lon * 1e5)
        # The position as the lookup holds it.
        point = Point(f32(lon_units / 1e5), f32(lat_units / 1e5))
        if polygon.exterior.distance(point) <= MIN_EDGE_DISTANCE:
            continue
        out.append((lon_units, lat_units, polygon.contains(point)))
    return out


def main():
    rng = random.Random(20090329)
    cells = rng.sample([(lat, lon) for lat in range(-60, 61, 6) for lon in range(-174, 175, 6)], RINGS)
    vertices, spans, queries = [], [], []
    for index, (lat, lon) in enumerate(cells):
        ring = ring_at(rng, lat, lon)
        spans.append((len(vertices), len(ring)))
        vertices.extend(ring)
        queries.extend((index,) + q for q in queries_for(rng, ring))
    with open(os.path.join(HERE, 'data', 'ring_crossings.inc'), 'w') as out:
        out.write('// Written by make_ring_reference.py with Shapely %s; do not edit.\n' % shapely.__version__)
        out.write('constexpr RingVertex kRingVertices[] = {\n')
        for lat, lon in vertices:
            out.write('    {%.9gf, %.9gf},\n' % (lat, lon))
        out.write('};\n// first vertex, vertex count\nconstexpr RingSpan kRings[] = {\n')
        for first, count in spans:
            out.write('    {%d, %d},\n' % (first, count))
        out.write('};\n// ring, longitude and latitude in 1e-5 degree, Shapely\'s contains\n')
        out.write('constexpr RingQuery kRingQueries[] = {\n')
        for ring, lon, lat, inside in queries:
            out.write('    {%d, %d, %d, %s},\n' % (ring, lon, lat, 'true' if inside else 'false'))
        out.write('};\n')


if __name__ == '__main__':
    main()
