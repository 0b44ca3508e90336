#!/bin/sh
# Writes road_compass_geodesics.inc: distance (m) and forward azimuth (degrees, GeographicLib's
# -180..180) from each origin to its point, as GeographicLib solves the inverse problem on the
# sphere of radius 6366707.02 m that the geodesy uses, and a point 1 degree east of north of
# its origin (direct problem). Run by hand when the cases change; the test reads the stored
# file, so the build does not need GeodSolve (Debian: geographiclib-tools).
set -eu
cd "$(dirname "$0")"
out=road_compass_geodesics.inc
sphere="-e 6366707.02 0 -p 9"
row() {
    echo "$1 $2 $3 $4" | GeodSolve $sphere -i | {
        read -r azi1 azi2 s12
        printf '    {%s, %s, %s, %s, %s, %s, %s, %s},\n' "$1" "$2" "$3" "$4" "$s12" "$azi1" "$5" "$6" >> "$out"
    }
}
echo "// Written by road_compass_geodesics.sh; do not edit." > "$out"
echo "const GeodesicCase kGeodesics[] = {" >> "$out"
# origin latitude, origin longitude, point latitude, point longitude, then the tolerances of
# distance (m) and azimuth (degrees). Pairs 0.2 degree apart or more are solved on the sphere;
# closer pairs by the flat form, which misses the convergence of the meridians.
row 46.5 7.25 47.3769 8.5417 0.001 1e-7
row 51.4779 -0.0015 40.7128 -74.006 0.001 1e-7
row -33.8688 151.2093 -36.8485 174.7633 0.001 1e-7
row 10.0 179.5 11.0 -179.5 0.001 1e-7
row 0.0 0.0 -5.0 -0.5 0.001 1e-7
row 60.0 25.0 59.0 24.0 0.001 1e-7
row 46.5 7.25 46.55 7.3 1.0 0.05
echo "};" >> "$out"
echo "46.5 7.25 1 50000" | GeodSolve $sphere | {
    read -r lat2 lon2 azi2
    printf 'const GeodesicCase kNorthByEast = {46.5, 7.25, %s, %s, 50000, 1, 0.001, 1e-7};\n' "$lat2" "$lon2" >> "$out"
}
