#!/usr/bin/python3
"""Writes Crc64Reference.inc: random payloads and their CRC-64 by crcmod's "crc-64-jones"
(Debian package python3-crcmod), the reference the CRC test compares with. Run by hand when the
payloads change; the tests only read the file."""
import os
import random

import crcmod.predefined

LENGTHS = [1, 2, 3, 7, 8, 9, 16, 31, 64, 255, 256, 1031]


def main():
    crc = crcmod.predefined.mkCrcFun("crc-64-jones")
    rng = random.Random(61)
    lines = ["// Written by crc64_reference.py: payloads in hex and their CRC-64 by crcmod's \"crc-64-jones\".\n"]
    for length in LENGTHS:
        payload = bytes(rng.randrange(256) for _ in range(length))
        lines.append("{0x%016XULL, \"%s\"},\n" % (crc(payload), payload.hex()))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Crc64Reference.inc")
    with open(out, "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
