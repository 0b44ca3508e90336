#!/bin/sh
# Writes sun_events.inc: for each place (longitude, latitude in degrees) and UTC time, the
# minutes to the next sunrise and sunset as PyEphem computes them (the sun's centre 50' below the
# horizon, no atmosphere: the usual -0.833 degrees), and the difference allowed. Run by hand when
# the cases change; the test reads the stored file, so the build does not need PyEphem
# (python3-ephem).
set -eu
cd "$(dirname "$0")"
"${PYTHON:-python3}" - > sun_events.inc <<'PY'
import ephem

cases = [
    # longitude, latitude, year, month, day, hour, minute (UTC)[, minutes allowed]
    (13.40, 52.52, 2026, 3, 20, 4, 0),
    (13.40, 52.52, 2026, 6, 21, 22, 30),
    (13.40, 52.52, 2026, 12, 21, 12, 0),
    (-74.01, 40.71, 2026, 3, 20, 10, 0),
    (-74.01, 40.71, 2026, 7, 4, 23, 30),
    (-74.01, 40.71, 2026, 11, 1, 3, 15),
    (-118.24, 34.05, 2026, 1, 15, 20, 0),
    (-118.24, 34.05, 2026, 9, 10, 1, 0),
    (151.21, -33.87, 2026, 6, 21, 2, 0),
    (151.21, -33.87, 2026, 12, 1, 18, 45),
    (0.0, 0.0, 2026, 4, 1, 12, 0),
    (-43.17, -22.91, 2026, 10, 5, 8, 0),
    (139.69, 35.69, 2026, 8, 15, 21, 0),
    # Far north and west, where the sunrise moves by minutes from one day to the next: the
    # calculator pairs the events of the neighbouring UTC day there, within 4 minutes.
    (-149.90, 61.22, 2026, 3, 25, 12, 0, 4),
    (-149.90, 61.22, 2026, 9, 20, 23, 0, 4),
    (-21.94, 64.15, 2026, 4, 10, 3, 0, 4),
]
for case in cases:
    lon, lat, y, m, d, h, mi = case[:7]
    allowed = case[7] if len(case) > 7 else 2
    place = ephem.Observer()
    place.lon, place.lat, place.elevation = str(lon), str(lat), 0
    place.pressure, place.horizon = 0, '-0:50'
    place.date = ephem.Date((y, m, d, h, mi, 0))
    sun = ephem.Sun()
    rise = (place.next_rising(sun, use_center=True) - place.date) * 1440.0
    set_ = (place.next_setting(sun, use_center=True) - place.date) * 1440.0
    print("{%.2f, %.2f, %d, %d, %d, %d, %d, %.1f, %.1f, %d}," % (lon, lat, y, m, d, h, mi, rise, set_, allowed))
PY
