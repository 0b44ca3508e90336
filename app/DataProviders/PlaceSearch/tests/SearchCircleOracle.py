#!/usr/bin/env python3
"""Writes SearchCircleExpected.inc: points of the 100 km circle around (0, 0) and (0, 60) on the
project's sphere (6366707.02 m, no flattening), one per degree of azimuth, as GeodSolve gives
them. Run once by hand; the test reads the written values."""

import pathlib
import subprocess

RADIUS_M = "6366707.02"
DISTANCE_M = 100000
CENTRE_LATITUDES = (0, 60)


def main():
    lines = []
    for latitude in CENTRE_LATITUDES:
        requests = "".join(f"{latitude} 0 {azimuth} {DISTANCE_M}\n" for azimuth in range(360))
        answer = subprocess.run(["GeodSolve", "-e", RADIUS_M, "0", "-p", "9"], input=requests,
                                capture_output=True, text=True, check=True).stdout.split("\n")
        for azimuth, row in zip(range(360), answer):
            lat2, lon2, _ = row.split()
            lines.append(f"    {{{latitude}.0, {azimuth}, {lat2}, {lon2}}},")
    out = pathlib.Path(__file__).with_name("SearchCircleExpected.inc")
    out.write_text("// Written by SearchCircleOracle.py: centre latitude, azimuth, latitude, longitude.\n"
                   + "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
