#!/bin/sh
# The leg lengths of the track statistics distance test on the platform's sphere (radius
# 6366707.02 m) and their sum. Debian: geographiclib-tools.
# Legs: latitude1 longitude1 latitude2 longitude2 (degrees).
total=0
for leg in "46.5 7.25 46.8 7.25" "46.8 7.25 46.8 7.6" "46.8 7.6 46.4 7.9"; do
    d=$(echo "$leg" | GeodSolve -i -e 6366707.02 0 -p 6 | awk '{print $3}')
    echo "$leg -> $d"
    total=$(echo "$total + $d" | bc -l)
done
echo "sum $total"
