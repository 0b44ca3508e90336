#!/usr/bin/env python3
"""Writes SearchNearbyReference.inc: the fixture objects of the search-nearby tests with their
distances from the search position by GeodSolve on the platform's sphere (radius 6366707.02 m),
and the merge order the provider must give: by distance, equal distances in the order child
waypoints, geocaches, tracks, waypoints, routes, places. Needs geographiclib-tools."""
import os
import subprocess

LAT0, LON0 = 47.25, 8.75
KINDS = {"W": 0, "G": 1, "P": 2, "T": 3, "R": 4, "C": 5}
# Between equal distances, smaller first.
TIE_RANK = {"C": 0, "G": 1, "T": 2, "W": 3, "R": 4, "P": 5}

# kind, name, latitude, longitude, excluded (tracks only); tracks and routes give their box centre.
OBJECTS = [
    ("W", "Well", 47.252, 8.75, False),
    ("W", "Oak", 47.254, 8.753, False),
    ("G", "GC-Oak", 47.254, 8.753, False),
    ("C", "Oak stage", 47.254, 8.753, False),
    ("P", "Bakery", 47.256, 8.746, False),
    ("T", "Ridge walk", 47.242, 8.75, False),
    ("R", "Ridge route", 47.242, 8.75, False),
    ("T", "Hidden trail", 47.251, 8.75, True),
    ("P", "Inn", 47.24, 8.762, False),
    ("C", "Stage 2", 47.265, 8.75, False),
    ("W", "Tower", 47.232, 8.74, False),
    ("P", "Chapel", 47.27, 8.765, False),
    ("G", "GC-Brook", 47.226, 8.758, False),
    ("W", "Lake", 47.3, 8.75, False),
    ("W", "Summit", 47.55, 8.85, False),
    ("W", "Far", 48.25, 9.75, False),
    ("G", "GC-Far", 46.75, 8.75, False),
    ("P", "Museum", 47.29, 8.72, False),
    ("P", "Station", 47.19, 8.8, False),
    ("T", "Valley", 47.45, 9.0, False),
    ("R", "Canal", 47.18, 8.73, False),
    ("C", "Stage 3", 47.34, 8.84, False),
    ("T", "Coast", 49.25, 8.75, False),
    ("R", "Pass", 47.25, 9.25, False),
]


def geod(lat, lon):
    out = subprocess.run(["GeodSolve", "-e", "6366707.02", "0", "-i", "-p", "3"],
                         input=f"{LAT0} {LON0} {lat} {lon}\n", capture_output=True, text=True, check=True)
    return float(out.stdout.split()[2])


def main():
    rows = [(k, n, la, lo, ex, geod(la, lo)) for k, n, la, lo, ex in OBJECTS]
    merged = sorted((r for r in rows if not r[4]), key=lambda r: (round(r[5], 3), TIE_RANK[r[0]]))
    # Distinct positions lie far enough apart that rounding in the store cannot swap them.
    for a, b in zip(merged, merged[1:]):
        if (a[2], a[3]) != (b[2], b[3]):
            assert b[5] - a[5] > 50, (a, b)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "SearchNearbyReference.inc"), "w") as f:
        f.write("// Written by make_search_nearby_reference.py from GeodSolve -e 6366707.02 0 -i; do not edit.\n")
        f.write(f"constexpr double kSearchLatitude = {LAT0}, kSearchLongitude = {LON0};\n")
        f.write("// kind, name, latitude, longitude, excluded, metres from the search position\n")
        f.write("const RefObject kObjects[] = {\n")
        for k, n, la, lo, ex, m in rows:
            f.write(f"    {{{KINDS[k]}, u\"{n}\", {la}, {lo}, {str(ex).lower()}, {m:.3f}}},\n")
        f.write("};\n// The merge order: kind, name.\n")
        f.write("const RefMerged kMergeOrder[] = {\n")
        for k, n, la, lo, ex, m in merged:
            f.write(f"    {{{KINDS[k]}, u\"{n}\"}},\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
