#!/usr/bin/env python3
# Reference distances of the query tests' nearest-first orders, from GeographicLib's GeodSolve
# on the sphere of the platform's distances (radius 6366707.02 m). Prints the rows of the
# table in UgdsQueryExecTest.cpp; run by hand when the points change.
import subprocess

REFERENCE = (47.5, 8.5)  # lat, lon
# name, lat, lon
POINTS = [
    ("Alpha", 47.60, 8.40),
    ("bravo", 47.51, 8.52),
    ("Charlie", 46.00, 7.00),
    ("delta", 48.90, 9.90),
    ("Echo", 47.49, 8.49),
    ("\\u00C4pfel", 47.30, 8.80),
    ("Far east", 47.50, -171.50),
    ("South", -33.90, 18.40),
]

def distance(a, b):
    line = f"{a[0]} {a[1]} {b[0]} {b[1]}\n"
    out = subprocess.run(["GeodSolve", "-e", "6366707.02", "0", "-i"], input=line, capture_output=True,
                         text=True, check=True).stdout.split()
    return float(out[2])

for name, lat, lon in POINTS:
    print(f'    {{u"{name}", {lat:.2f}, {lon:.2f}, {distance(REFERENCE, (lat, lon)):.1f}}},')
