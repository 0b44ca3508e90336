#!/bin/sh
# Writes compass_thresholds.inc: each compass speed threshold (speed unit, position) in
# millimetres per second, truncated, as GNU units converts it ("hr": "h" is Planck's constant there). Run by hand when the
# thresholds change; the test reads the stored file, so the build does not need units.
set -eu
cd "$(dirname "$0")"
out=compass_thresholds.inc
: > "$out"
row() {
    mm=$(units -t "$3 $4" 'mm/s')
    printf '{%s, %s, %s},\n' "$1" "$2" "${mm%%.*}" >> "$out"
}
row 0 0 3.0 km/hr; row 0 1 4.0 km/hr; row 0 2 5.0 km/hr; row 0 3 6.0 km/hr
row 1 0 1.5 mph;  row 1 1 2.0 mph;  row 1 2 3.0 mph;  row 1 3 4.0 mph
row 2 0 1.5 knot; row 2 1 2.0 knot; row 2 2 3.0 knot; row 2 3 3.5 knot
