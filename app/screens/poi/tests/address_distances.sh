#!/bin/sh
# Writes the reference distances of AddressSearchEngineTest: GeodSolve's inverse problem on the
# project's sphere (radius 6366707.02 m, flattening 0) for city pairs at least 0.2 degree
# apart. Run once; the output stands in AddressDistances.inc.
# Each pair: reference longitude latitude, city longitude latitude (degrees).
set -e
command -v GeodSolve >/dev/null || { echo "GeodSolve (geographiclib-tools) is needed" >&2; exit 1; }
echo "// Written by address_distances.sh: GeodSolve -i -e 6366707.02 0 -p 6; do not edit."
while read -r lon1 lat1 lon2 lat2; do
  [ -z "$lon1" ] && continue
  s12=$(echo "$lat1 $lon1 $lat2 $lon2" | GeodSolve -i -e 6366707.02 0 -p 6 | awk '{print $3}')
  echo "{$lon1, $lat1, $lon2, $lat2, $s12},"
done <<PAIRS
10.0 60.0 10.0 60.5
10.0 60.0 10.5 60.0
2.35 48.85 -0.12 51.5
13.4 52.5 16.37 48.2
-74.0 40.7 -118.25 34.05
139.7 35.7 151.2 -33.87
-0.5 -0.5 0.5 0.5
-43.2 -22.9 -58.4 -34.6
179.8 10.0 -179.8 10.3
24.9 60.2 30.3 59.9
PAIRS
