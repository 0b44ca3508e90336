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
