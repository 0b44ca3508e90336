#!/bin/sh
# The destinations of the waypoint projection test on the platform's sphere (radius 6366707.02 m),
# to whole micro-degrees as the projection rounds them. Debian: geographiclib-tools.
# Input: start latitude, start longitude, bearing (after reduction), distance in metres.
for case in "46.5 7.25 90 1000" "46.5 7.25 -40 2500" "-33.9 151.2 180 1000"; do
    echo "$case" | GeodSolve -e 6366707.02 0 -p 9 | {
        read -r lat lon azi
        printf '%s -> %.6f %.6f\n' "$case" "$lat" "$lon"
    }
done
