#!/usr/bin/env bash
# Prints the expected table of CMapConfigFrameTest's built-in projection test: the longitude
# and latitude of a few pixels through the three built-in control points, as GDAL's
# first-order polynomial (an exact affine transform through three points) gives them.
# The tests do not need GDAL; run this again only when the points or the pixels change:
#
#     apt-get install -y gdal-bin
#     mapengine/config/tests/reference/make_transform_expected.sh
set -euo pipefail
pixels=(
  "0 0" "27 27" "522 27" "27 523" "100 200" "274.5 275.25" "522 523" "-13 640" "240 320"
)
for pixel in "${pixels[@]}"; do
  read -r lon lat < <(echo "$pixel" | gdaltransform -output_xy -order 1 \
    -gcp 27 27 -180.008423 -84.467216 \
    -gcp 522 27 180.008423 -84.467216 \
    -gcp 27 523 -180.008423 275.549629)
  read -r x y <<< "$pixel"
  echo "        {$x, $y, $lon, $lat},"
done
