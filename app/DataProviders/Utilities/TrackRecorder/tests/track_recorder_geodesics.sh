#!/bin/sh
# Writes track_recorder_geodesics.inc: the points 9 m and 10 m due north of an origin, as
# GeographicLib solves the direct problem on the sphere of radius 6366707.02 m that the
# geodesy uses. The points share the origin's longitude, and the origin lies where the store's
# truncation of latitudes keeps the 10 m step at least 10 m (9.994 m from 45 degrees, 10.003 m
# from here) and the 9 m step below 10 m. Run by hand when the
# cases change; the test reads the stored file (Debian: geographiclib-tools).
set -eu
cd "$(dirname "$0")"
out=track_recorder_geodesics.inc
sphere="-e 6366707.02 0 -p 9"
echo "// Written by track_recorder_geodesics.sh; do not edit." > "$out"
echo "constexpr double kOriginLatitude = 45.00002;" >> "$out"
echo "constexpr double kOriginLongitude = 8.0;" >> "$out"
for metres in 9 10; do
    echo "45.00002 8 0 $metres" | GeodSolve $sphere | {
        read -r lat2 lon2 azi2
        printf 'constexpr double kNorth%sLatitude = %s;\nconstexpr double kNorth%sLongitude = %s;\n' \
            "$metres" "$lat2" "$metres" "$lon2" >> "$out"
    }
done
