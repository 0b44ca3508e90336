#!/bin/sh
# Writes quick_info_distances.txt: distances and forward azimuths on the sphere of radius
# 6366707.02 m as PROJ's geod gives them (proj-bin), for the quick information's tests to
# compare against. The tests read the file and never run geod.
#
# Each line: "<from latitude> <from longitude> <to latitude> <to longitude> <azimuth> <metres>",
# all positions on whole micro-degrees. Every pair lies more than 0.2 degree apart, where the
# receiver measures on the sphere rather than on its flat short-range form.
set -eu
cd "$(dirname "$0")"
SPHERE="+R=6366707.02"
OUT=quick_info_distances.txt

pair() {
    echo "$1 $2 $3 $4" | geod $SPHERE -I +units=m -f %.6f |
        awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" '{ az = $1; if (az < 0) az += 360; printf "%s %s %s %s %.6f %.6f\n", a, b, c, d, az, $3 }'
}

{
    pair 47.000000 8.000000 47.500000 8.500000
    pair 47.000000 8.000000 46.000000 7.750000
    pair 47.371234 8.541694 48.856613 2.352222
    pair -33.868820 151.209296 -36.848461 174.763336
    pair 10.000000 179.900000 10.300000 -179.800000
    pair 0.000000 0.000000 0.000000 90.000000
} >"$OUT"
