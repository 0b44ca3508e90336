#!/bin/sh
# Writes destination_lines.txt: great circles on the sphere of radius 6366707.02 m as PROJ's
# geod gives them (proj-bin), one vertex per 200 km, for the destination line tests to compare
# against. The tests read the file and never run geod.
#
# Each line: "line <name> <vertex count>", then the vertices as "<longitude> <latitude>"
# (geod's +n_S counts the intervals between them).
set -eu
cd "$(dirname "$0")"
SPHERE="+R=6366707.02"
OUT=destination_lines.txt

# The point reached from lat lon along azimuth over metres: "lat lon".
direct() {
    echo "$1 $2 $3 $4" | geod $SPHERE -f %.10f | awk '{ print $1, $2 }'
}

# Name, start latitude and longitude, end latitude and longitude.
line() {
    metres=$(echo "$2 $3 $4 $5" | geod $SPHERE -I -f %.10f | awk '{ print $3 }')
    n=$(awk -v d="$metres" 'BEGIN { print int(d * 5e-06 + 2.0) }')
    echo "line $1 $n"
    if [ "$n" -le 2 ]; then
        echo "$3 $2"
        echo "$5 $4"
    else
        geod $SPHERE -f %.10f +lat_1="$2" +lon_1="$3" +lat_2="$4" +lon_2="$5" +n_S=$((n - 1)) | awk '{ print $2, $1 }'
    fi
}

{
    set -- $(direct 47 8 60 150000)
    line short 47 8 "$1" "$2"
    set -- $(direct 47 8 75 1000000.5)
    line thousand 47 8 "$1" "$2"
    line ocean 40.7128 -74.006 51.5074 -0.1278
} >"$OUT"
