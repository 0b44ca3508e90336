#!/usr/bin/env bash
# Writes scan_reference.inc: what find(1) lists of the scan fixture (scan_tree.inc) below the
# two map roots, to three folder levels below each and matching the map patterns without case,
# as device paths. Run from this folder after changing the fixture.
set -euo pipefail
cd "$(dirname "$0")"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
grep -o '"[^"]*"' scan_tree.inc | tr -d '"' | while read -r file; do
  mkdir -p "$root/$(dirname "$file")"
  : > "$root/$file"
done
{
  echo "// Written by scan_reference.sh from scan_tree.inc: find ROOT -maxdepth 4 -type f -iname ..."
  for top in HDD/Maps HDD/Media; do
    find "$root/$top" -maxdepth 4 -type f \( -iname '*.cvi' -o -iname '*.imi' -o -iname '*.tpo' \
      -o -iname '*.poi' -o -iname '*.lgt' -o -iname '*.rmp' -o -iname '*.kml' -o -iname '*.kmz' \)
  done | sed "s|^$root||" | LC_ALL=C sort | sed 's|/|\\\\|g; s|^\(.*\)$|"\1",|'
} > scan_reference.inc
