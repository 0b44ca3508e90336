#!/usr/bin/env python3
"""Writes ElevationRamp.inc: gdaldem color-relief of the elevations 32 k - 6080 (k = 0 .. 379)
through a two-point ramp, black at -6080 and white at 6080, one grey value per entry. Needs
gdal-bin; run once, the output is committed."""
import os
import subprocess
import tempfile


def main():
    with tempfile.TemporaryDirectory() as tmp:
        values = [32 * k - 6080 for k in range(380)]
        grid = os.path.join(tmp, "in.asc")
        with open(grid, "w") as f:
            f.write("ncols 380\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n")
            f.write(" ".join(map(str, values)) + "\n")
        ramp = os.path.join(tmp, "ramp.txt")
        with open(ramp, "w") as f:
            f.write("-6080 0 0 0\n6080 255 255 255\n")
        relief = os.path.join(tmp, "out.tif")
        subprocess.run(["gdaldem", "color-relief", "-q", grid, ramp, relief], check=True)
        band = os.path.join(tmp, "red.asc")
        subprocess.run(["gdal_translate", "-q", "-of", "AAIGrid", "-b", "1", relief, band], check=True)
        with open(band) as f:
            grey = [int(v) for v in f.read().split("\n")[-2].split()]
    assert len(grey) == 380
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ElevationRamp.inc")
    with open(path, "w") as f:
        f.write("// Written by reference/make_elevation_ramp.py (gdaldem color-relief). Do not edit.\n")
        f.write("static const uint8_t kGdalGrey[380] = {\n")
        for i in range(0, 380, 20):
            f.write("    " + ", ".join(str(v) for v in grey[i:i + 20]) + ",\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
