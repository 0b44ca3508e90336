#!/usr/bin/env python3
"""Writes JpegTiles.inc: three small tiles (baseline, progressive, one restart per MCU row) made
with cjpeg at quality 75, each with what `djpeg -dct fast -rgb` decodes it to, and one 256 x 256
tile for the benchmark. Needs libjpeg-turbo-progs; run once, the output is committed."""
import os
import subprocess
import sys


def source_image(width, height):
    # Smooth ramps, a white block (the 565 packing turns it into 0xFFDF) and sharp edges.
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            if x < width // 4 and y < height // 4:
                rows += bytes((255, 255, 255))
            elif (x // 6 + y // 5) % 2 == 0:
                rows += bytes(((x * 255) // max(1, width - 1), (y * 255) // max(1, height - 1), 40))
            else:
                rows += bytes((20, 200 - (x * 3) % 200, (x * y) % 256))
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(rows)


def run(args, data):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def ppm_pixels(ppm):
    # P6 header of three whitespace-separated fields after the magic.
    fields, pos = [], 2
    while len(fields) < 3:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(int(ppm[start:pos]))
    return fields[0], fields[1], ppm[pos + 1:]


def array(name, data):
    lines = ["static const uint8_t %s[] = {" % name]
    for i in range(0, len(data), 20):
        lines.append("    " + ", ".join("%d" % b for b in data[i:i + 20]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    out = [
        "// Written by reference/make_jpeg_tiles.py (cjpeg -quality 75; djpeg -dct fast -rgb).",
        "// Do not edit.",
    ]
    small = source_image(45, 35)
    kinds = [("Baseline", []), ("Progressive", ["-progressive"]), ("Restart", ["-restart", "1"])]
    for name, flags in kinds:
        jpeg = run(["cjpeg", "-quality", "75"] + flags, small)
        w, h, rgb = ppm_pixels(run(["djpeg", "-dct", "fast", "-rgb", "-ppm"], jpeg))
        assert (w, h) == (45, 35) and len(rgb) == w * h * 3
        out.append(array("kTile%sJpeg" % name, jpeg))
        out.append(array("kTile%sRgb" % name, rgb))
    big = run(["cjpeg", "-quality", "75"], source_image(256, 256))
    out.append(array("kTile256Jpeg", big))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "JpegTiles.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
