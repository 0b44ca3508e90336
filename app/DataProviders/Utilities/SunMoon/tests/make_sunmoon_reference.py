#!/usr/bin/python3
"""Writes data/SunMoonReference.inc, the values the sun and moon tests compare with, so that
the tests need no tool at run time. Only for regenerating that file: neither PyEphem nor
GeographicLib is part of the build or of scripts/packages.txt.

- PyEphem (Debian package python3-ephem; pressure 0, use_center=True): rise and set of the sun
  (horizon -0:50), of civil and nautical twilight (-6, -12) and of the topocentric moon
  (-0:49) for random places within 60 degrees of latitude over 2025 and 2026, as day fractions
  after 00:00 UT of the date, every event from half a day before to half a day after the date;
  the azimuth and elevation of the sun and of the topocentric moon and the moon's phase at a
  random time of the date; the
  midnight sun and the polar night at both solstices.
- GeodSolve (Debian package geographiclib-tools) on the sphere of radius 6366707.02 m
  (GeodSolve -i -e 6366707.02 0): distances of random pairs under 1 km.

Usage: ./make_sunmoon_reference.py   (run from any folder; it overwrites the file)
"""
import math
import os
import random
import subprocess

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'data', 'SunMoonReference.inc')
SAMPLES = 300
PAIRS = 60
WINDOW = 0.5  # days either side of the date
BODIES = [('sun', '-0:50'), ('civil', '-6'), ('nautical', '-12'), ('moon', '-0:49')]
MAX_EVENTS = 3


def observer(lon, lat):
    o = ephem.Observer()
    o.lon = repr(lon)
    o.lat = repr(lat)
    o.pressure = 0
    o.elevation = 0
    return o


def events(o, body, horizon, d0):
    """Rises and sets from d0 - WINDOW to d0 + 1 + WINDOW as fractions after d0."""
    o.horizon = horizon
    found = []
    for search in (o.next_rising, o.next_setting):
        times = []
        t = ephem.Date(d0 - WINDOW)
        while True:
            try:
                e = search(body, start=t, use_center=True)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                break
            if e >= d0 + 1 + WINDOW:
                break
            times.append(e - d0)
            t = ephem.Date(e + ephem.minute)
        assert len(times) <= MAX_EVENTS
        found.append(times)
    return found


def waxing(moon, sun):
    w = (ephem.Ecliptic(moon).lon - ephem.Ecliptic(sun).lon) % (2 * math.pi)
    return w < math.pi


def event_list(times):
    padded = times + [0.0] * (MAX_EVENTS - len(times))
    return '{%d, {%s}}' % (len(times), ', '.join('%.6f' % t for t in padded))


def sample_rows(rng):
    rows = []
    first = ephem.Date('2025/01/01')
    for _ in range(SAMPLES):
        lat = round(rng.uniform(-60.0, 60.0), 4)
        lon = round(rng.uniform(-180.0, 180.0), 4)
        d0 = ephem.Date(first + rng.randrange(730))
        y, m, d, _, _, _ = d0.tuple()
        second_of_day = rng.randrange(86400)
        hh, mm, ss = second_of_day // 3600, second_of_day // 60 % 60, second_of_day % 60
        o = observer(lon, lat)
        lists = []
        for name, horizon in BODIES:
            body = ephem.Moon() if name == 'moon' else ephem.Sun()
            lists += events(o, body, horizon, d0)
        o.horizon = '0'
        o.date = ephem.Date(d0 + second_of_day / 86400.0)
        sun, moon = ephem.Sun(o), ephem.Moon(o)
        up = waxing(moon, sun)
        phase = 180.0 * moon.moon_phase
        if not up:
            phase = 360.0 - phase
        rows.append('    {%r, %r, %d, %d, %d, %d, %d, %d, %.4f, %.4f, %.4f, %.4f, %.4f, %d,\n     {%s}},' % (
            lon, lat, y, m, d, hh, mm, ss, math.degrees(sun.az), math.degrees(sun.alt), math.degrees(moon.az),
            math.degrees(moon.alt), phase, 1 if up else 0, ', '.join(event_list(t) for t in lists)))
    return rows


def polar_rows(rng):
    rows = []
    for date in ('2025/06/21', '2025/12/21', '2026/06/21', '2026/12/21'):
        for lat in (70.0, 75.0, 80.0, 85.0, -70.0, -75.0, -80.0, -85.0):
            lon = round(rng.uniform(-180.0, 180.0), 4)
            o = observer(lon, lat)
            o.horizon = '-0:50'
            o.date = ephem.Date(date)
            try:
                o.next_rising(ephem.Sun(), use_center=True)
                continue  # not polar that day
            except ephem.AlwaysUpError:
                up = 1
            except ephem.NeverUpError:
                up = 0
            y, m, d, _, _, _ = ephem.Date(date).tuple()
            rows.append('    {%r, %r, %d, %d, %d, %d},' % (lon, lat, y, m, d, up))
    return rows


def distance_rows(rng):
    rows = []
    for i in range(PAIRS):
        lat1 = rng.uniform(-80.0, 80.0)
        lon1 = 179.995 if i % 10 == 0 else rng.uniform(-180.0, 180.0)  # some across 180 degrees
        metres = rng.uniform(1.0, 1000.0)
        bearing = rng.uniform(0.0, 2 * math.pi)
        lat2 = lat1 + math.degrees(metres * math.cos(bearing) / 6366707.02)
        lon2 = lon1 + math.degrees(metres * math.sin(bearing) / 6366707.02 / math.cos(math.radians(lat1)))
        if lon2 > 180.0:
            lon2 -= 360.0
        line = '%.9f %.9f %.9f %.9f\n' % (lat1, lon1, lat2, lon2)
        out = subprocess.run(['GeodSolve', '-i', '-e', '6366707.02', '0', '-p', '9'], input=line,
                             capture_output=True, text=True, check=True).stdout.split()
        rows.append('    {%.9f, %.9f, %.9f, %.9f, %s},' % (lat1, lon1, lat2, lon2, out[2]))
    return rows


def main():
    rng = random.Random(20250111)
    lines = ['// Generated by make_sunmoon_reference.py from PyEphem %s and GeographicLib GeodSolve.' % ephem.__version__,
             '// Do not edit.',
             '// {lon, lat (degrees), year, month, day, hour, minute, second, sun azimuth and elevation,',
             '//  topocentric moon azimuth and elevation, moon phase (degrees), waxing,',
             '//  {rises, sets of the sun, civil twilight, nautical twilight, moon: {count, day fractions}}}',
             'const ReferenceDay kReferenceDays[] = {']
    lines += sample_rows(rng)
    lines += ['};', '', '// {lon, lat, year, month, day, sun up all day (else down all day)}',
              'const PolarDay kPolarDays[] = {']
    lines += polar_rows(rng)
    lines += ['};', '', '// {lat1, lon1, lat2, lon2 (degrees), metres}', 'const ReferenceDistance kReferenceDistances[] = {']
    lines += distance_rows(rng)
    lines += ['};']
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w', encoding='ascii') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
