#!/bin/sh
# Prints the reference values the elevation-profile tests keep: sphere distances of the track
# fixture's legs (GeodSolve on the 6366707.02 m sphere) and gpsbabel's point speeds of the clean
# GPX track. Needs Debian's geographiclib-tools and gpsbabel; run by hand, not by the tests.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '47.000000 8.000000 47.001000 8.000500\n47.001000 8.000500 47.002500 8.001500\n47.010000 8.010000 47.011000 8.012000\n47.011000 8.012000 47.011500 8.014000\n' |
  GeodSolve -i -e 6366707.02 0 -p 4 | awk '{print $3}'
cat > "$dir/t.gpx" <<'GPX'
<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
<trk><trkseg>
<trkpt lat="47.000000" lon="8.000000"><ele>400</ele><time>2024-05-01T10:00:00Z</time></trkpt>
<trkpt lat="47.001000" lon="8.000500"><ele>410</ele><time>2024-05-01T10:01:00Z</time></trkpt>
<trkpt lat="47.002500" lon="8.001500"><ele>405</ele><time>2024-05-01T10:02:10Z</time></trkpt>
<trkpt lat="47.004000" lon="8.003000"><ele>415</ele><time>2024-05-01T10:03:00Z</time></trkpt>
<trkpt lat="47.004500" lon="8.005000"><ele>420</ele><time>2024-05-01T10:04:40Z</time></trkpt>
</trkseg></trk></gpx>
GPX
gpsbabel -i gpx -f "$dir/t.gpx" -x track,speed -o gpx,gpxver=1.0 -F "$dir/out.gpx"
grep -o '<speed>[^<]*' "$dir/out.gpx" | sed 's/<speed>//'
# The zone offsets either side of a daylight-saving change (the tide and current tests' lookups).
zdump -v -c 2024,2025 Europe/Berlin | sed -n 3,4p
