#!/usr/bin/env python3
"""Writes expected.csv, the reference values the grid tests read.

Every value comes from an independent tool: PROJ (cct, with PROJ's own projection code
and the datum shifts of its proj.db) and GeographicLib (GeoConvert for UTM and MGRS).
The tests need none of them at run time; run this again only when the points or the
tables change:

    apt-get install -y proj-bin proj-data geographiclib-tools
    python3 make_expected.py            # rewrites expected.csv beside this script
    python3 make_expected.py --compare  # prints the given and EPSG rows against EPSG

Rows: kind, id, sub, lon, lat, height, zone, zonetext, x, y, z, extra
  grid   id grid number, sub datum number, WGS-84 lon/lat/height, zone index, zone text,
         x/y easting and northing (metres, precision 0) as GridFromWgs84 gives them; the
         grids that are a national EPSG grid on a datum equal to WGS 84 are also checked
         against cs2cs with that EPSG code
  datum  id datum number, WGS-84 lon/lat/height, x/y/z lon/lat/height in the datum,
         extra how the record's values were set and their source: a "shift" row is
         checked against the published transformation read from proj.db (taken
         backwards, onto the record's ellipsoid), a "fixed" row (values given with the
         table) against PROJ's Helmert step with the same parameters
  epsg   the same for the records that are an EPSG datum (its parameters and its
         ellipsoid), against that transformation onto the EPSG datum's own ellipsoid
         (the negated parameters are its inverse only to first order: a few centimetres)
  proj   id projection kind, sub variant, lon/lat, x/y relative to the false origin,
         extra: kind variant a f k0 lat0 lon0 parallel1 lon1 parallel2 lon2 azimuth

What the script adds to the tools' numbers is the grids' own lettering and hemisphere
convention: zone texts, 100 km square letters (from the national grids' published
lettering, not from the code's tables) and the 10 000 000 m added to southern northings.
"""

import csv
import math
import os
import re
import sqlite3
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GRIDS = os.path.dirname(os.path.dirname(HERE))
PROJ_DB = '/usr/share/proj/proj.db'
OUT = os.path.join(HERE, 'expected.csv')


# --- the tables, read from the sources so that the points use the same parameters ---

def read_ellipsoids():
    text = open(os.path.join(GRIDS, 'cvnEllipsoids.h')).read()
    out = {}
    for m in re.finditer(r'\{(\d+), ([0-9.e-]+), ([0-9.]+)\},', text):
        out[int(m.group(1))] = (float(m.group(3)), float(m.group(2)))  # a, f
    assert len(out) == 24
    return out


def read_datums():
    text = open(os.path.join(GRIDS, 'cvnDatums.cpp')).read()
    out = {}
    row = re.compile(r'^\s*\{(\d+), u"[^"]*", u"[^"]*", (\d+), ([^}]*)\},', re.M)
    for m in row.finditer(text):
        values = [float(v) for v in m.group(3).split(',')]
        out[int(m.group(1))] = (int(m.group(2)), values)  # ellipsoid, dx..scale
    assert len(out) == 152
    return out


ELLIPSOIDS = read_ellipsoids()
DATUMS = read_datums()


def ellps(datum):
    a, f = ELLIPSOIDS[DATUMS[datum][0]]
    return f'+a={a!r} +rf={1.0 / f!r}'


def helmert_ours(datum):
    """WGS-84 geographic to the datum's geographic, with the table's parameters."""
    if datum == 0:
        return ''
    dx, dy, dz, rx, ry, rz, s = DATUMS[datum][1]
    return (f'+step +proj=cart +ellps=WGS84 '
            f'+step +proj=helmert +x={dx!r} +y={dy!r} +z={dz!r} +rx={rx!r} +ry={ry!r} '
            f'+rz={rz!r} +s={s!r} +convention=coordinate_frame '
            f'+step +inv +proj=cart {ellps(datum)} ')


def num(v):
    """Plain decimals: GeographicLib reads an 'e' as the hemisphere East."""
    text = f'{v:.12f}'.rstrip('0')
    return text + '0' if text.endswith('.') else text


def cct(pipeline, points):
    """points: (lon, lat, h) in degrees; returns the pipeline's first three outputs."""
    if not points:
        return []
    text = ''.join(f'{num(lon)} {num(lat)} {num(h)} 0\n' for lon, lat, h in points)
    res = subprocess.run(['cct', '-d', '10', '+proj=pipeline'] + pipeline.split(),
                         input=text, capture_output=True, text=True, check=True)
    rows = [line.split() for line in res.stdout.splitlines() if line.strip()]
    assert len(rows) == len(points), (pipeline, res.stdout, res.stderr)
    return [tuple(float(v) for v in r[:3]) for r in rows]


def geoconvert(flag, points):
    """GeographicLib on (lat, lon) pairs; returns its output lines."""
    text = ''.join(f'{num(lat)} {num(lon)}\n' for lon, lat in points)
    res = subprocess.run(['GeoConvert', flag, '-p', '3' if flag == '-u' else '0'],
                         input=text, capture_output=True, text=True, check=True)
    return res.stdout.split('\n')[:len(points)]


# --- lettering and zone conventions ---

BANDS = 'CDEFGHJKLMNPQRSTUVWX'
LETTERS25 = 'ABCDEFGHJKLMNOPQRSTUVWXYZ'  # the national grids' 5 x 5 letters, from the north-west


def band_letter(lat):
    return BANDS[min(19, int(math.floor((lat + 80.0) / 8.0)))]


def irish_square(e, n):
    col, row = int(e // 100000), int(n // 100000)
    assert 0 <= col < 5 and 0 <= row < 5
    return LETTERS25[(4 - row) * 5 + col], e - col * 100000, n - row * 100000


def osgb_squares(e, n):
    # The Ordnance Survey's 500 km squares S, T / N, O / H, J from the false origin
    # (SV), each split into 25 squares of 100 km.
    e500, n500 = int(e // 500000), int(n // 500000)
    big = LETTERS25[(3 - n500) * 5 + 2 + e500]
    e100, n100 = int((e % 500000) // 100000), int((n % 500000) // 100000)
    small = LETTERS25[(4 - n100) * 5 + e100]
    return big + small, e % 100000, n % 100000


# --- the grids ---

def tm(lat0, lon0, k0, fe, fn):
    return f'+proj=tmerc +lat_0={lat0!r} +lon_0={lon0!r} +k_0={k0!r} +x_0={fe!r} +y_0={fn!r}'


def lcc(lat0, lon0, k0, fe, fn, p1, p2):
    return (f'+proj=lcc +lat_0={lat0!r} +lon_0={lon0!r} +k_0={k0!r} +x_0={fe!r} +y_0={fn!r} '
            f'+lat_1={p1!r} +lat_2={p2!r}')


CHINA = [(str(13 + i), tm(0, 75 + 6 * i, 1, 500000, 0), 75 + 6 * i) for i in range(11)]
FRENCH_CM = 2.337229169444
FRENCH = [
    ('1', lcc(49.5, FRENCH_CM, 1, 600000, 200000, 48.598522778, 50.395911667)),
    ('2', lcc(46.8, FRENCH_CM, 1, 600000, 200000, 45.898918889, 47.696014445)),
    ('3', lcc(44.1, FRENCH_CM, 1, 600000, 200000, 43.199291389, 44.996093889)),
    ('4', lcc(42.165, FRENCH_CM, 1, 234.358, 185861.369, 41.560387778, 42.767663333)),
]
INDIAN = [
    ('0', lcc(39.5, 68, 0.99846154, 2153866, 2368293, 39.5, 39.5)),
    ('1A', lcc(32.5, 68, 0.99878641, 2743196, 914399, 32.5, 32.5)),
    ('1B', lcc(32.5, 90, 0.99878641, 2743196, 914399, 32.5, 32.5)),
    ('2A', lcc(26, 74, 0.99878641, 2743196, 914399, 26, 26)),
    ('2B', lcc(26, 90, 0.99878641, 2743196, 914399, 26, 26)),
    ('3A', lcc(19, 80, 0.99878641, 2743196, 914399, 19, 19)),
    ('3B', lcc(19, 100, 0.99878641, 2743196, 914399, 19, 19)),
    ('4A', lcc(12, 80, 0.99878641, 2743196, 914399, 12, 12)),
    ('4B', lcc(12, 104, 0.99878641, 2743196, 914399, 12, 12)),
]
INDONESIA_LCO = [
    ('S', lcc(-8, 110, 0.9997, 550000, 400000, -6.591079722222222, -9.407276944444444),
     1100000, 800000),
    ('I', lcc(-8, 150, 0.9997, 3000000, 1000000, -6.5910797222, -9.4072769444), 6000000, 2000000),
    # Parallels symmetric about the equator: one standard parallel at 4.454 deg.
    ('E', lcc(0, 110, 0.9997, 3900000, 900000, 4.4540741666, 4.4540741666), 7800000, 1800000),
]


def indian_zone(lat, lon):
    if lat > 35.58:
        return 0
    for limit, zone, east in ((28, 1, 79), (21, 3, 82), (15, 5, 90)):
        if lat > limit:
            return zone + (1 if lon >= east else 0)
    return 7 + (1 if lon >= 92 else 0)


# grid number: (default datum, points (lon, lat))
POINTS = {
    2: (137, [(114.5, 4.5), (117.0, 5.5), (110.5, 1.5), (118.5, 6.5), (115.0, 4.0)]),
    3: (15, [(116.4, 39.9), (121.47, 31.23), (104.07, 30.67), (87.6, 43.8), (113.2, 40.0),
             (126.6, 45.75)]),
    # Estonia: as far as Narva, Sillamae, Vilsandi and Varska, and the corners of the area
    # of use.
    4: (32, [(24.75, 59.44), (26.72, 58.38), (22.5, 58.3), (26.9, 57.8), (28.19, 59.38),
             (27.76, 59.4), (28.04, 59.46), (21.83, 58.38), (27.64, 57.95), (20.38, 57.53),
             (20.38, 59.99), (28.19, 57.53), (28.19, 59.99)]),
    5: (65, [(24.94, 60.17), (25.47, 65.01), (29.8, 62.6), (27.0, 69.9), (21.6, 63.1)]),
    6: (39, [(2.35, 48.85), (4.85, 45.76), (5.37, 43.3), (8.74, 41.92), (3.06, 50.63),
             (7.75, 48.58), (-1.55, 47.22)]),
    7: (41, [(13.4, 52.52), (11.58, 48.14), (6.96, 50.94), (9.99, 53.55), (13.74, 51.05),
             (10.5, 51.0), (18.5, 54.4)]),
    # Hungary: its towns out to the borders (Garbolc and Zahony in the east, Felsoszolnok
    # and Szentgotthard in the west, Hollohaza and Beremend), and the corners of the area
    # of use.
    8: (52, [(19.04, 47.5), (21.63, 47.53), (18.23, 46.07), (16.59, 47.68), (21.72, 47.96),
             (22.89, 47.94), (22.32, 47.95), (22.17, 48.41), (20.15, 46.25), (20.78, 48.1),
             (16.27, 46.95), (16.17, 46.88), (16.54, 47.39), (21.42, 48.55), (18.43, 45.79),
             (16.12, 45.75), (16.12, 48.57), (22.89, 45.75), (22.89, 48.57)]),
    9: (54, [(77.2, 28.6), (88.36, 22.57), (72.88, 19.08), (80.27, 13.08), (74.8, 34.08),
             (77.6, 36.0), (93.0, 10.0), (91.0, 25.0), (95.0, 18.0)]),
    10: (55, [(106.85, -6.2), (98.67, 3.59), (140.7, -2.53), (118.2, -5.14), (94.5, 5.55),
              (110.0, 0.0), (125.0, -10.5)]),
    11: (14, [(106.85, -6.2), (112.75, -7.25), (114.0, 0.5), (138.0, -4.0), (101.0, 2.0)]),
    12: (57, [(-6.26, 53.35), (-8.47, 51.9), (-9.05, 53.27), (-5.93, 54.6), (-8.1, 54.65)]),
    # Iceland: its towns and the ends of the island (Gerpir, Bjargtangar, Grimsey,
    # Kolbeinsey), and the corners of the area of use, out at sea.
    13: (58, [(-21.9, 64.15), (-18.1, 65.68), (-16.5, 64.5), (-20.3, 63.4), (-13.495, 65.08),
              (-24.532, 65.502), (-18.0, 66.54), (-15.21, 64.25), (-23.13, 66.07), (-14.4, 65.26),
              (-18.68, 67.13), (-22.0, 63.3), (-30.8, 60.0), (-30.8, 69.55), (-5.6, 60.0),
              (-5.6, 69.55)]),
    15: (104, [(4.9, 52.37), (4.48, 51.92), (6.57, 53.22), (5.69, 50.85), (5.38763889, 52.15616056)]),
    16: (105, [(174.76, -36.85), (174.78, -41.29), (172.64, -43.53), (168.35, -46.41)]),
    17: (108, [(-0.1276, 51.507), (-3.19, 55.95), (-3.18, 51.48), (-5.7, 50.07), (-1.15, 60.15),
               (1.3, 52.63), (-6.3, 58.2)]),
    18: (120, [(51.53, 25.29), (51.2, 24.8), (51.0, 26.1), (50.8, 25.0)]),
    19: (124, [(18.07, 59.33), (11.97, 57.71), (13.0, 55.6), (20.22, 67.86)]),
    20: (132, [(18.07, 59.33), (11.97, 57.71), (13.0, 55.6), (20.22, 67.86)]),
    21: (23, [(28.05, -26.2), (18.42, -33.92), (31.03, -29.86), (28.19, -25.75), (25.6, -33.96)]),
    22: (133, [(7.44, 46.95), (8.54, 47.37), (6.14, 46.2), (8.95, 46.0), (9.37, 47.42),
               (7.59, 47.56), (7.43958333, 46.95240555)]),
    23: (51, [(121.56, 25.03), (120.3, 22.63), (121.6, 23.98)]),
    25: (0, [(1.0, 45.0), (-2.0, 10.0), (0.5, 0.0)]),
    26: (148, [(116.4, 39.9), (121.47, 31.23), (104.07, 30.67), (87.6, 43.8)]),
}

# UTM and MGRS: both hemispheres, zone and band edges, the Norway and Svalbard zones,
# the last latitudes before the poles' caps and the antimeridian.
UTM_POINTS = [
    (0.0, 51.5), (-0.0000001, 51.5), (5.9999999, 45.0), (6.0, 45.0), (6.0000001, -45.0),
    (3.0, 0.0), (3.0, -0.0000001), (-77.0, 8.0), (-77.0, 7.9999999), (151.2, -33.87),
    (-58.4, -34.6), (18.4, -33.9), (139.7, 35.7), (-122.4, 37.8),
    (5.0, 60.0), (2.9999, 60.0), (11.9999, 56.0), (12.0, 63.9),
    (20.0, 78.0), (8.9999, 78.0), (9.0, 78.0), (41.9, 74.0), (42.0, 74.0), (32.9999, 80.0),
    (0.0, 83.999), (-45.0, 83.9), (100.0, -79.9), (-170.0, -79.99),
    (179.9999, 10.0), (-179.9999, 10.0), (180.0, -20.0), (177.5, -60.0), (-177.5, 71.0),
]

USGN_POINTS = [(-77.04, 38.9), (-104.99, 39.74), (-122.33, 47.6), (-80.19, 25.76),
               (-149.9, 61.2), (-157.86, 21.31), (-96.0, 30.0)]

UTM_WITH_DATUM = (33, [(2.35, 48.85), (-3.7, 40.4), (12.5, 41.9), (10.75, 59.91)])


def select_meridian_zone(lon, zones):
    for i, (_, _, meridian) in enumerate(zones):
        if meridian - 3 < lon < meridian + 3:
            return i
    return None


def grid_rows():
    rows = []

    def add(grid, datum, lon, lat, zone, text, e, n):
        rows.append(['grid', grid, datum, lon, lat, 0.0, zone, text, e, n, '', ''])

    # UTM from GeographicLib (exact Transverse Mercator).
    utm = geoconvert('-u', UTM_POINTS)
    for (lon, lat), line in zip(UTM_POINTS, utm):
        zone_hemi, e, n = line.split()
        zone = int(zone_hemi[:-1])
        add(1, 0, lon, lat, zone - 1, f'{zone}{band_letter(lat)}', float(e), float(n))

    # UTM in another selected datum: PROJ, the datum's shift then UTM on its ellipsoid.
    datum, points = UTM_WITH_DATUM
    for lon, lat in points:
        zone = int((lon + 180) // 6) + 1
        (e, n, _), = cct(helmert_ours(datum) + f'+step +proj=utm +zone={zone} {ellps(datum)}',
                         [(lon, lat, 0.0)])
        add(1, datum, lon, lat, zone - 1, f'{zone}{band_letter(lat)}', e, n + (1e7 if lat < 0 else 0))

    # MGRS from GeographicLib (truncated to the metre); USGN the same in NAD83.
    def mgrs(grid, datum, points):
        geo = points
        if datum:
            geo = [(lo, la) for lo, la, _ in cct(helmert_ours(datum), [(lo, la, 0.0) for lo, la in points])]
        for (lon, lat), line in zip(points, geoconvert('-m', geo)):
            m = re.match(r'(\d+)([A-Z])([A-Z]{2})(\d{5})(\d{5})$', line.strip())
            assert m, line
            zone = int(m.group(1))
            add(grid, datum, lon, lat, zone - 1, f'{zone}{m.group(2)}{m.group(3)}',
                float(m.group(4)), float(m.group(5)))

    mgrs(14, 0, [p for p in UTM_POINTS if -80 <= p[1] < 84])
    mgrs(24, 97, USGN_POINTS)

    # The national grids: PROJ's projections on the grid's datum.
    for grid, (datum, points) in sorted(POINTS.items()):
        for lon, lat in points:
            geo = (lon, lat, 0.0)
            if grid in (3, 26, 10):
                zones = CHINA if grid != 10 else [
                    (str(46 + i), tm(0, 93 + 6 * i, 0.9996, 500000, 0), 93 + 6 * i) for i in range(9)]
                (dlon, dlat, _), = cct(helmert_ours(datum) or '+step +proj=noop', [geo])
                z = select_meridian_zone(dlon, zones)
                assert z is not None, (grid, lon, lat)
                (e, n, _), = cct(helmert_ours(datum) + '+step ' + zones[z][1] + ' ' + ellps(datum), [geo])
                if grid == 10 and dlat < 0:
                    n += 1e7
                add(grid, datum, lon, lat, z, zones[z][0], e, n)
            elif grid in (6, 11):
                zones = FRENCH if grid == 6 else INDONESIA_LCO
                for z, zdef in enumerate(zones):
                    (e, n, _), = cct(helmert_ours(datum) + '+step ' + zdef[1] + ' ' + ellps(datum), [geo])
                    emax, nmax = (1000000, 10000000) if grid == 6 else (zdef[2], zdef[3])
                    if 0 <= math.trunc(e) <= emax and 0 <= math.trunc(n) <= nmax:
                        add(grid, datum, lon, lat, z, zdef[0], e, n)
                        break
                else:
                    raise AssertionError((grid, lon, lat))
            elif grid == 9:
                (dlon, dlat, _), = cct(helmert_ours(datum), [geo])
                z = indian_zone(dlat, dlon)
                (e, n, _), = cct(helmert_ours(datum) + '+step ' + INDIAN[z][1] + ' ' + ellps(datum), [geo])
                add(grid, datum, lon, lat, z, INDIAN[z][0], e, n)
            elif grid == 7:
                (dlon, dlat, _), = cct(helmert_ours(datum), [geo])
                z = int((dlon - 4.5) / 3)
                (e, n, _), = cct(helmert_ours(datum) + '+step ' +
                                 tm(0, 6 + 3 * z, 1, 2500000 + 1000000 * z, 0) + ' ' + ellps(datum), [geo])
                add(grid, datum, lon, lat, z, str(2 + z), e, n)
            elif grid == 21:
                zones = [(str(34 + i), tm(0, 21 + 6 * i, 0.9996, 500000, 10000000), 21 + 6 * i) for i in range(3)]
                (dlon, _, _), = cct(helmert_ours(datum), [geo])
                z = select_meridian_zone(dlon, zones)
                (e, n, _), = cct(helmert_ours(datum) + '+step ' + zones[z][1] + ' ' + ellps(datum), [geo])
                add(grid, datum, lon, lat, z, zones[z][0], e, n + 1e7)
            else:
                proj, text = {
                    2: ('+proj=omerc +lat_0=4 +lonc=115 +alpha=53.315820472 +gamma=53.315820472 '
                        '+k_0=0.99984 +no_uoff', ''),
                    4: (lcc(57.5175539305556, 24, 1, 500000, 6375000, 59.333333333333336, 58), ''),
                    5: (tm(0, 27, 1, 3500000, 0), ''),
                    8: (tm(47.14439372, 19.0485718, 0.99993, 200000, 650000), ''),
                    12: (tm(53.5, -8, 1.000035, 200000, 250000), None),
                    13: (lcc(65, -19, 1, 500000, 500000, 64.25, 65.75), ''),
                    15: ('+proj=stere +lat_0=52.15616056 +lon_0=5.38763889 +k_0=0.999908 '
                         '+x_0=155000 +y_0=463000', ''),
                    16: (tm(0, 173, 0.9996, 1600000, 0), ''),
                    17: (tm(49, -2, 0.9996012717, 400000, -100000), None),
                    18: (tm(24.45, 51.21666667, 0.9999, 300000, 200000), ''),
                    19: (tm(0, 15.80827778, 1, 1500000, 0), '90'),
                    20: (tm(0, 15, 0.9996, 500000, 0), '-Ref99'),
                    # The rigorous Swiss projection; the grid uses its polynomial form.
                    22: ('+proj=somerc +lat_0=46.95240555 +lon_0=7.43958333 +k_0=1 '
                         '+x_0=600000 +y_0=200000', ''),
                    23: (tm(0, 121, 0.9999, 250000, 0), ''),
                    25: (tm(0, 0, 0.9996, 500000, 0), ' '),
                }[grid]
                (e, n, _), = cct(helmert_ours(datum) + '+step ' + proj + ' ' + ellps(datum), [geo])
                if grid == 12:
                    letter, e, n = irish_square(e, n)
                    text = 'I' + letter
                elif grid == 17:
                    text, e, n = osgb_squares(e, n)
                elif grid == 16:
                    n += 1e7
                add(grid, datum, lon, lat, 0, text, e, n)
    return rows


# The grids whose record is a published national grid on a datum equal to WGS 84: their
# rows must be what PROJ gives for that grid by its EPSG code (grid: code, northing first).
NATIONAL_CRS = {4: ('EPSG:3301', True), 13: ('EPSG:3057', False)}


def check_national(rows):
    for grid, (code, northing_first) in sorted(NATIONAL_CRS.items()):
        mine = [r for r in rows if r[1] == grid]
        text = ''.join(f'{num(r[3])} {num(r[4])}\n' for r in mine)
        res = subprocess.run(['cs2cs', '-d', '4', 'OGC:CRS84', code], input=text,
                             capture_output=True, text=True, check=True)
        for r, line in zip(mine, res.stdout.splitlines(), strict=True):
            a, b = (float(v) for v in line.split()[:2])
            e, n = (b, a) if northing_first else (a, b)
            assert abs(e - r[8]) < 0.001 and abs(n - r[9]) < 0.001, (code, r, e, n)


# The single-zone national grids whose zone is their EPSG area of use: every point of
# theirs must lie in that area's bounding box, in the grid's datum.
AREA_OF_USE = {4: 'EPSG:3301', 8: 'EPSG:23700', 13: 'EPSG:3057'}


def check_areas(rows):
    db = sqlite3.connect(PROJ_DB)
    for grid, code in sorted(AREA_OF_USE.items()):
        s, n, w, e = db.execute("""select ex.south_lat, ex.north_lat, ex.west_lon, ex.east_lon
            from usage u join extent ex on ex.auth_name = u.extent_auth_name
            and ex.code = u.extent_code where u.object_table_name = 'projected_crs'
            and u.object_auth_name = ? and u.object_code = ?""", code.split(':')).fetchone()
        mine = [r for r in rows if r[1] == grid]
        assert mine, code
        pipeline = helmert_ours(mine[0][2]) or '+step +proj=noop'
        for r, (lon, lat, _) in zip(mine, cct(pipeline, [(r[3], r[4], 0.0) for r in mine])):
            assert s <= lat <= n and w <= lon <= e, (code, r)


# --- datums ---

def extent_centre(db, auth, code):
    r = db.execute("""select ex.south_lat, ex.north_lat, ex.west_lon, ex.east_lon from usage u
                      join extent ex on ex.auth_name = u.extent_auth_name and ex.code = u.extent_code
                      where u.object_table_name = 'helmert_transformation'
                      and u.object_auth_name = ? and u.object_code = ?""", (auth, code)).fetchone()
    s, n, w, e = r
    if e < w:
        e += 360.0
    lon = (w + e) / 2.0
    if lon > 180.0:
        lon -= 360.0
    return lon, (s + n) / 2.0


ARC_SECOND = math.pi / (180.0 * 3600.0)


def published(db, auth, code):
    """The transformation's parameters, rotations in arc-seconds and scale in ppm (the
    units of the table and of PROJ's helmert step), whatever units proj.db stores them in
    (EPSG gives some in microradians or centesimal seconds)."""
    row = db.execute("""select h.name, h.method_code, h.tx, h.ty, h.tz, h.rx, h.ry, h.rz,
                               h.scale_difference, r.conv_factor, s.conv_factor
                        from helmert_transformation_table h
                        left join unit_of_measure r on r.auth_name = h.rotation_uom_auth_name
                             and r.code = h.rotation_uom_code
                        left join unit_of_measure s on s.auth_name = h.scale_difference_uom_auth_name
                             and s.code = h.scale_difference_uom_code
                        where h.auth_name = ? and h.code = ?""", (auth, code)).fetchone()
    name, method, tx, ty, tz, rx, ry, rz, ds, to_rad, to_unity = row
    if rx is not None:
        rx, ry, rz = (v * to_rad / ARC_SECOND for v in (rx, ry, rz))
        ds = ds * to_unity / 1e-6
    return name, method, tx, ty, tz, rx, ry, rz, ds


def helmert_published(row, translation_only):
    name, method, tx, ty, tz, rx, ry, rz, ds = row
    text = f'+proj=helmert +x={tx!r} +y={ty!r} +z={tz!r}'
    if not translation_only and str(method) in ('9606', '9607'):
        convention = 'position_vector' if str(method) == '9606' else 'coordinate_frame'
        text += f' +rx={rx!r} +ry={ry!r} +rz={rz!r} +s={ds!r} +convention={convention}'
    return text


def source_ellps(db, auth, code):
    """The ellipsoid of the transformation's source datum, as PROJ parameters."""
    a, rf, b = db.execute("""select e.semi_major_axis, e.inv_flattening, e.semi_minor_axis
        from helmert_transformation_table h join geodetic_crs c on c.auth_name = h.source_crs_auth_name
        and c.code = h.source_crs_code join geodetic_datum d on d.auth_name = c.datum_auth_name
        and d.code = c.datum_code join ellipsoid e on e.auth_name = d.ellipsoid_auth_name
        and e.code = d.ellipsoid_code where h.auth_name = ? and h.code = ?""", (auth, code)).fetchone()
    rf = rf if rf else a / (a - b)
    return f'+a={a!r} +rf={rf!r}'


def published_backwards(db, number, auth, code, onto=None):
    """The published shift, taken backwards (it carries the datum into WGS 84), onto the
    record's ellipsoid unless told otherwise."""
    step = helmert_published(published(db, auth, code), number == 147)
    return (f'+step +proj=cart +ellps=WGS84 +step +inv {step} '
            f'+step +inv +proj=cart {onto or ellps(number)}')


# The records that are the EPSG datum named beside them, its negated parameters (EPSG's
# rotations converted to arc-seconds) on its own ellipsoid.
EPSG_DATUMS = (1, 12, 13, 41, 52, 58, 65, 104, 120, 124, 133)

OTHER_PLACES = {0: (10.0, 50.0), 76: (120.0, -2.0), 97: (-98.0, 39.0), 148: (110.0, 35.0),
                151: (-60.0, -30.0)}


def datum_rows():
    db = sqlite3.connect(PROJ_DB)
    rows = []
    for r in csv.DictReader(open(os.path.join(HERE, 'datum_sources.csv'))):
        number = int(r['datum'])
        source = r['transformation']
        if source != '-':
            auth, code = source.split(':')
            lon, lat = extent_centre(db, auth, code)
        else:
            lon, lat = OTHER_PLACES[number]
        point = (round(lon, 4), round(lat, 4), 100.0)
        if r['values'] == 'shift':
            pipeline = published_backwards(db, number, auth, code)
        else:
            pipeline = helmert_ours(number) or '+step +proj=noop'
        (dlon, dlat, dh), = cct(pipeline, [point])
        rows.append(['datum', number, '', point[0], point[1], point[2], '', '', dlon, dlat, dh,
                     f'{r["values"]} {source}'])
        if number in EPSG_DATUMS:
            own = source_ellps(db, auth, code)
            (dlon, dlat, dh), = cct(published_backwards(db, number, auth, code, own), [point])
            rows.append(['epsg', number, '', point[0], point[1], point[2], '', '', dlon, dlat, dh,
                         source])
    return rows


def compare_given():
    """The given rows and the EPSG datums against the EPSG transformation named beside them."""
    db = sqlite3.connect(PROJ_DB)
    for r in csv.DictReader(open(os.path.join(HERE, 'datum_sources.csv'))):
        number = int(r['datum'])
        if (r['values'] != 'fixed' and number not in EPSG_DATUMS) or r['transformation'] == '-':
            continue
        auth, code = r['transformation'].split(':')
        lon, lat = extent_centre(db, auth, code)
        row = published(db, auth, code)
        ours = cct(helmert_ours(number), [(lon, lat, 0.0)])[0]
        theirs = cct(f'+step +proj=cart +ellps=WGS84 +step +inv {helmert_published(row, False)} '
                     f'+step +inv +proj=cart {source_ellps(db, auth, code)}', [(lon, lat, 0.0)])[0]
        # Both positions are on (nearly) the same datum; the horizontal offset on the sphere:
        dn = (ours[1] - theirs[1]) * 111320.0
        de = (ours[0] - theirs[0]) * 111320.0 * math.cos(math.radians(lat))
        print(f'{number:3d} {row[0]:32s} at {lat:7.3f} {lon:8.3f}: '
              f'{math.hypot(de, dn):9.2f} m apart, heights {ours[2] - theirs[2]:8.2f} m')


def proj_rows():
    """Kinds and variants that no built-in grid reaches, against PROJ directly."""
    wgs = '+ellps=WGS84'
    cases = [
        # kind, variant, lat0, lon0, k0, p1, lon1, p2, lon2, azimuth, proj, points
        (0, -1, 0, 177, 0.9996, 0, 0, 0, 0, 0, tm(0, 177, 0.9996, 0, 0),
         [(-179.0, 30.0), (179.0, -45.0), (-178.5, 84.09), (177.0, -80.09)]),
        (3, -1, 30, -96, 1, 0, 0, 0, 0, 0, '+proj=poly +lat_0=30 +lon_0=-96',
         [(-90.0, 35.0), (-100.0, 45.0), (-96.0, 20.0), (-85.0, 0.0), (-110.0, -10.0)]),
        (4, 0, 0, 0, 0.994, 0, 0, 0, 0, 0, '+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994',
         [(10.0, 89.9), (-45.0, 85.0), (135.0, 60.0), (0.0, 90.0), (-179.0, 84.5)]),
        (4, 1, 0, 0, 0.994, 0, 0, 0, 0, 0, '+proj=stere +lat_0=-90 +lon_0=0 +k_0=0.994',
         [(10.0, -89.9), (60.0, -75.0), (-120.0, -80.5)]),
        (4, 2, -1, 30, 0.994, 0, 0, 0, 0, 0, '+proj=stere +lat_0=-90 +lon_0=30 +k_0=0.994',
         [(40.0, -70.0)]),
        (4, 4, 0, 10, 1, 0, 0, 0, 0, 0, '+proj=stere +lat_0=0 +lon_0=10 +k_0=1',
         [(20.0, 10.0), (-20.0, -20.0), (10.0, 0.0)]),
        (2, 0, -3, 120, 0.9999, 0, 0, 0, 0, 30, '+proj=omerc +lat_0=-3 +lonc=120 +alpha=30 '
         '+gamma=30 +k_0=0.9999 +no_uoff', [(121.0, -2.0), (118.0, -6.0)]),
        (2, 1, 4, 0, 0.99984, 2, 110, 6, 118, 0, '+proj=omerc +lat_0=4 +lat_1=2 +lon_1=110 '
         '+lat_2=6 +lon_2=118 +k_0=0.99984 +no_uoff', [(114.0, 4.0), (111.0, 1.5), (117.5, 6.5)]),
    ]
    a, f = ELLIPSOIDS[22]
    rows = []
    for kind, variant, lat0, lon0, k0, p1, lon1, p2, lon2, az, proj, points in cases:
        if kind == 2 and variant != 0:
            # PROJ centres the two-point form's u on the central line at lat_0 (no +no_uoff
            # there); that centre goes first, at (0, 0), and the tests compare the
            # other points relative to it.
            (clon, clat, _), = cct('+step +inv ' + proj + ' ' + wgs, [(0.0, 0.0, 0.0)])
            points = [(clon, clat)] + points
        res = cct('+step ' + proj + ' ' + wgs, [(lo, la, 0.0) for lo, la in points])
        params = ' '.join(repr(float(v)) for v in (kind, variant, a, f, k0, lat0, lon0, p1, lon1, p2, lon2, az))
        for (lon, lat), (x, y, _) in zip(points, res):
            rows.append(['proj', kind, variant, lon, lat, 0.0, '', '', x, y, '', params])
    return rows


def fmt(v):
    if isinstance(v, float):
        return repr(v)
    return str(v)


def main():
    if '--compare' in sys.argv:
        compare_given()
        return
    grids = grid_rows()
    check_national(grids)
    check_areas(grids)
    rows = grids + datum_rows() + proj_rows()
    with open(OUT, 'w', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['kind', 'id', 'sub', 'lon', 'lat', 'height', 'zone', 'zonetext', 'x', 'y', 'z',
                    'extra'])
        for r in rows:
            w.writerow([fmt(v) for v in r])
    print(f'{len(rows)} rows written to {OUT}')


if __name__ == '__main__':
    main()
