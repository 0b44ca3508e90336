#!/bin/sh
# Writes track_replay_geodesics.inc: distance (m) and forward azimuth (degrees, GeographicLib's
# -180..180) between the replayed points, as GeographicLib solves the inverse problem on the
# sphere of radius 6366707.02 m that the geodesy uses. The points are whole micro-degrees, as
# the replay measures its bearings between them. Run by hand when the cases change; the test
# reads the stored file (Debian: geographiclib-tools).
set -eu
cd "$(dirname "$0")"
out=track_replay_geodesics.inc
sphere="-e 6366707.02 0 -p 9"
row() {
    echo "$1 $2 $3 $4" | GeodSolve $sphere -i | {
        read -r azi1 azi2 s12
        printf '    {%s, %s, %s, %s, %s, %s, %s},\n' "$1" "$2" "$3" "$4" "$s12" "$azi1" "$5" >> "$out"
    }
}
echo "// Written by track_replay_geodesics.sh; do not edit." > "$out"
echo "const Geodesic kLegs[] = {" >> "$out"
# from latitude, longitude, to latitude, longitude, then the azimuth tolerance (degrees): legs
# 0.2 degree apart or more are solved on the sphere, closer ones by the flat form, which misses
# the convergence of the meridians.
row 46.5 7.25 46.9 7.6 1e-6
row 46.9 7.6 46.9003 7.6004 0.01
row 46.9003 7.6004 46.2 7.1 1e-6
row 46.2 7.1 46.199 7.098 0.01
echo "};" >> "$out"
echo "// A route leg for the walking pace." >> "$out"
echo "const Geodesic kRouteLegs[] = {" >> "$out"
row 47.0 8.0 47.0006 8.0003 0.01
row 47.0006 8.0003 47.0006 8.0011 0.01
echo "};" >> "$out"
