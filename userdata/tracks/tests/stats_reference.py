#!/usr/bin/env python3
# Reference perimeters, areas and lengths of the statistics tests, from GeographicLib's
# Planimeter on the sphere of the platform's distances (radius 6366707.02 m). Prints the rows
# of the table in UgdsTrackStatsTest.cpp; run by hand when the shapes change.
import math, subprocess

# name, centre lat, centre lon, radius lat, radius lon (degrees), vertices, clockwise
SHAPES = [
    ("small circle", 45.0, 10.0, 0.01, 0.014, 200, False),
    ("small circle clockwise", 45.0, 10.0, 0.01, 0.014, 200, True),
    ("hexagon, long steps", 50.0, 20.0, 1.0, 1.5, 6, False),
    ("square across 180", -10.0, 180.0, 0.5, 0.5, 4, False),
    ("circle across 180", 65.0, 179.9, 0.05, 0.2, 120, True),
    ("circle across the equator", 0.0, -60.0, 0.3, 0.3, 90, False),
    ("south", -33.9, 18.4, 0.2, 0.25, 60, False),
]

def vertices(clat, clon, rlat, rlon, n, clockwise):
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        if clockwise:
            a = -a
        lon = clon + rlon * math.cos(a)
        if lon > 180:
            lon -= 360
        out.append((clat + rlat * math.sin(a), lon))
    return out

def planimeter(points, polyline):
    args = ["Planimeter", "-e", "6366707.02", "0"] + (["-l"] if polyline else [])
    text = "".join("%.12f %.12f\n" % p for p in points)
    out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout.split()
    return [float(v) for v in out[1:]]

for name, clat, clon, rlat, rlon, n, cw in SHAPES:
    pts = vertices(clat, clon, rlat, rlon, n, cw)
    perimeter, area = planimeter(pts, False)
    (length,) = planimeter(pts, True)
    print('    {"%s", %r, %r, %r, %r, %d, %s, %.3f, %.3f, %.1f},' %
          (name, clat, clon, rlat, rlon, n, "true" if cw else "false", length, perimeter, abs(area)))
