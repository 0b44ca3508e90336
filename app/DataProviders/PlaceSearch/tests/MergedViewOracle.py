#!/usr/bin/env python3
"""Writes MergedViewExpected.inc: the sources of the merged-view test and the orders that
heapq.merge and sorted(key=utf-16-be) give for them. Run once; the output is kept beside it."""
import heapq
import os
import random

UNKNOWN_KEY = 1e20
SOURCES = 4
ROWS = 20
RADIUS = 7.5


def key(distance):
    return UNKNOWN_KEY if distance < 0.0 else distance


def make_sources():
    rng = random.Random(185)
    sources = []
    for _ in range(SOURCES):
        rows = []
        for _ in range(ROWS):
            # Quarter kilometres are exact in a float; about one row in six has no distance.
            rows.append(-1.0 if rng.random() < 0.17 else rng.randrange(0, 60) / 4.0)
        rows.sort(key=key)
        sources.append(rows)
    return sources


def merged(sources, radius):
    kept = []
    for number, rows in enumerate(sources):
        # The first row always stays; a later one stays when not farther than the radius
        # (an unknown distance is not farther).
        entries = [(number, i, d) for i, d in enumerate(rows) if i == 0 or radius <= 0.0 or d <= radius]
        kept.append(entries)
    # Rows of a newer source go first among equals: merge the newest first.
    return [(s, r) for s, r, _ in heapq.merge(*reversed(kept), key=lambda e: key(e[2]))]


NAMES = ["b", "B", "a", "A", "\uFF21", "\U0001F600", "\uE000", "\u00E9", "Zeta", "zeta", "", "a b", "ab",
         "\u00C9", "1", "\uD7FF"]


def cpp_string(text):
    units = text.encode("utf-16-le")
    return "u\"" + "".join("\\x%04X" % int.from_bytes(units[i:i + 2], "little")
                           for i in range(0, len(units), 2)) + "\""


def main():
    sources = make_sources()
    out = ["// Written by MergedViewOracle.py; do not edit.", ""]
    out.append("constexpr double kOracleRadius = %r;" % RADIUS)
    out.append("const std::vector<std::vector<double>> kOracleSources = {")
    for rows in sources:
        out.append("    {" + ", ".join(repr(d) for d in rows) + "},")
    out.append("};")
    for name, radius in (("kOracleMergedAll", 0.0), ("kOracleMergedWithinRadius", RADIUS)):
        out.append("const std::vector<std::pair<int, int>> %s = {" % name)
        order = merged(sources, radius)
        for i in range(0, len(order), 8):
            out.append("    " + " ".join("{%d, %d}," % e for e in order[i:i + 8]))
        out.append("};")
    out.append("const std::vector<const char16_t*> kOracleNames = {")
    out.append("    " + ", ".join(cpp_string(n) for n in NAMES) + ",")
    out.append("};")
    out.append("const std::vector<const char16_t*> kOracleNamesSorted = {")
    out.append("    " + ", ".join(cpp_string(n) for n in sorted(NAMES, key=lambda s: s.encode("utf-16-be"))) + ",")
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MergedViewExpected.inc")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
