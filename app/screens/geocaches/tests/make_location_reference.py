#!/usr/bin/python3
"""Prints the table of GeocacheSubScreensTest.cpp's location case (kLocationReference): where a
geocache lies in UTM, from GeographicLib's `GeoConvert -u -p 0` (geographiclib-tools), and in
the British National Grid, from PROJ's `cs2cs EPSG:4326 EPSG:27700` (proj-bin), in metres.
Points outside Britain get no grid values (-1). Run once with /usr/bin/python3 and paste the
output into the test.
"""
import subprocess

POINTS = [(51.5, -0.1), (55.9533, -3.1883), (-33.8568, 151.2153)]


def run(args, text):
    return subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout.split()


def main():
    for lat, lon in POINTS:
        zone, easting, northing = run(['GeoConvert', '-u', '-p', '0'], '%.10f %.10f\n' % (lat, lon))
        band = run(['GeoConvert', '-m', '-p', '0'], '%.10f %.10f\n' % (lat, lon))[0][:len(zone)]
        e, n = -1, -1
        if 49 < lat < 61 and -9 < lon < 2:
            x, y = run(['cs2cs', '-f', '%.3f', 'EPSG:4326', 'EPSG:27700'], '%.10f %.10f\n' % (lat, lon))[:2]
            e, n = round(float(x)), round(float(y))
        print('    {%s, %s, "%s", %s, %s, %d, %d},' % (lat, lon, band, easting, northing, e, n))


if __name__ == '__main__':
    main()
