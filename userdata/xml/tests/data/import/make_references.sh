#!/bin/sh
# Makes the peer inputs of the import tests and gpsbabel's and GDAL's reading of them. Run once
# (gpsbabel and gdal-bin); the tests read the stored files and need neither tool.
set -e
cd "$(dirname "$0")"
cat > points.csv <<'CSV'
No,Latitude,Longitude,Name,Description,Altitude,Date,Time
1,51.500000,7.250000,A & B,first <one>,100,2008/01/01,12:00:00
2,-33.912345,-70.123456,Peak,,,2010/06/15,06:30:15
3,0.000001,179.999999,Cöln,"with, comma",30.48,2008/01/01,00:00:00
4,47.000000,-122.500000,Tom's "hut",x > y,-12.5,2020/02/29,23:59:59
CSV
gpsbabel -i unicsv -f points.csv -o ozi -F ozi.wpt
gpsbabel -i unicsv -f points.csv -x transform,trk=wpt,del -t -o ozi -F ozi.plt
gpsbabel -i unicsv -f points.csv -x transform,rte=wpt,del -r -o ozi -F ozi.rte
gpsbabel -i ozi -f ozi.wpt -o unicsv -F ozi.wpt.csv
gpsbabel -t -i ozi -f ozi.plt -o unicsv -F ozi.plt.csv
gpsbabel -r -i ozi -f ozi.rte -o unicsv -F ozi.rte.csv
rm points.csv

# KML (a gx:Track and a LineString of the same points, three placemarks) and LOC.
cat > track.csv <<'CSV'
No,Latitude,Longitude,Name,Description,Altitude,Date,Time
1,51.500000,7.250000,A & B,first <one>,100.5,2008/01/01,12:00:00.500
2,51.510000,7.260000,Peak,top,250,2008/01/01,12:10:00
3,51.520000,7.270000,Tom's "hut",x > y,-12.5,2008/01/01,12:20:30
CSV
gpsbabel -i unicsv -f track.csv -x transform,trk=wpt -o kml,track=1,points=0 -F track.kml
gpsbabel -i unicsv -f track.csv -x transform,rte=wpt,del -o kml,lines=1,points=0 -F lines.kml
gpsbabel -i kml -f track.kml -o unicsv -F track.kml.csv
gpsbabel -t -i kml -f track.kml -o unicsv -F track.kml.trk.csv
gpsbabel -t -i kml -f lines.kml -o unicsv -F lines.kml.csv
ogr2ogr -f CSV /vsistdout/ track.kml -lco GEOMETRY=AS_WKT > track.kml.ogr.csv
cat > caches.csv <<'CSV'
No,Latitude,Longitude,Name,Description,Date,Time,Symbol
1,51.500000,7.250000,A&B,Cache <one> & more,2008/01/01,12:00:00,Geocache
2,-33.912345,-70.123456,GC12345,Plain,2010/06/15,06:30:15,Waypoint
CSV
gpsbabel -i unicsv -f caches.csv -o geo -F geo.loc
gpsbabel -i geo -f geo.loc -o unicsv -F geo.loc.csv
rm track.csv caches.csv
# The snippet holds the time of the run; it is not read.
sed -i 's|<snippet>Created .*</snippet>|<snippet/>|' track.kml lines.kml
