#!/usr/bin/env python3
# Reference areas of the second-reader test's polygons, from GeographicLib's Planimeter on the
# sphere of the platform's distances (radius 6366707.02 m); the rings are written as the test
# writes them (6 decimals). Prints the constants of KmlDataFileTest.cpp; run by hand.
import math, subprocess

def planimeter(points):
    text = "".join("%.6f %.6f\n" % (lat, lon) for lat, lon in points)
    out = subprocess.run(["Planimeter", "-e", "6366707.02", "0"], input=text, capture_output=True, text=True,
                         check=True).stdout.split()
    return abs(float(out[2]))

lake = [(float("%.6f" % (46.5 + 0.1 * math.sin(2 * math.pi * k / 600))),
         float("%.6f" % (7.5 + 0.2 * math.cos(2 * math.pi * k / 600)))) for k in range(600)]
pond = [(47, 8), (47, 8.01), (47.01, 8.01), (47.01, 8)]
print("constexpr double kLakeArea = %.1f;" % planimeter(lake))
print("constexpr double kPondArea = %.1f;" % planimeter(pond))
