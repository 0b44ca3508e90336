#!/bin/sh
# Reference eastings and northings of the user grid test point (46.5 N, 8.0 E, WGS 84) in the
# projections the user grid offers, computed with PROJ's cs2cs (Debian package proj-bin). The
# values are copied into UserGridDatumScreensTest.cpp; run this again after changing a case.
#
# The user datum: the settings hold the ellipsoid as differences from WGS 84 (Delta A = WGS 84's
# axis minus the datum's, in metres; Delta F = WGS 84's flattening minus the datum's, times
# 10^4) and the shift from the datum to WGS 84 as +towgs84 gives it: Delta X/Y/Z are +towgs84's
# dx, dy, dz with the same sign (the formatter turns them into its datum table's opposite
# convention). The rotations and the scale go through the same sign turn; the reference case
# leaves them 0, so their sign is not checked against PROJ here.
set -eu
point="8.0 46.5"
ellps="+ellps=WGS84 +towgs84=0,0,0"
run() {
    name=$1
    shift
    printf '%s ' "$name"
    echo "$point" | cs2cs -f %.3f +proj=longlat +datum=WGS84 +to "$@" | awk '{print $1, $2}'
}
run tmerc +proj=tmerc +lat_0=0 +lon_0=9 +k_0=0.9996 +x_0=500000 +y_0=0 $ellps
run lcc2 +proj=lcc +lat_0=46 +lon_0=7.5 +lat_1=45 +lat_2=48 +x_0=600000 +y_0=200000 $ellps
run lcc1 +proj=lcc +lat_0=46.8 +lon_0=7.5 +lat_1=46.8 +k_0=0.9999 +x_0=600000 +y_0=200000 $ellps
# The grid measures from the natural origin (PROJ's +no_uoff); the second line is the one used.
run omerc_azimuth +proj=omerc +lat_0=46 +lonc=7.5 +alpha=30 +k=1 +x_0=600000 +y_0=200000 $ellps
run omerc_azimuth_no_uoff +proj=omerc +no_uoff +lat_0=46 +lonc=7.5 +alpha=30 +k=1 +x_0=600000 +y_0=200000 $ellps
# PROJ 9.1 ignores +no_uoff in the two-point form, so it gives no reference for that case.
run omerc_points +proj=omerc +lat_0=46 +lat_1=45 +lon_1=6.5 +lat_2=48 +lon_2=9 +k=1 +x_0=600000 +y_0=200000 $ellps
run omerc_points_no_uoff +proj=omerc +no_uoff +lat_0=46 +lat_1=45 +lon_1=6.5 +lat_2=48 +lon_2=9 +k=1 +x_0=600000 +y_0=200000 $ellps
run poly +proj=poly +lat_0=46 +lon_0=7.5 +x_0=600000 +y_0=200000 $ellps
run stere_north +proj=stere +lat_0=90 +lon_0=7.5 +k_0=0.994 +x_0=2000000 +y_0=6000000 $ellps
run stere_oblique +proj=stere +lat_0=46 +lon_0=7.5 +k_0=0.9999 +x_0=600000 +y_0=200000 $ellps
run sterea +proj=sterea +lat_0=46 +lon_0=7.5 +k_0=0.9999 +x_0=600000 +y_0=200000 $ellps
run stere_equatorial +proj=stere +lat_0=0 +lon_0=7.5 +k_0=1 +x_0=600000 +y_0=0 $ellps
# The user datum: International 1924 shifted by (87, 98, 121) m to WGS 84, in UTM zone 32.
# Settings: Delta A = 6378137 - 6378388 = -251, Delta F = (1/298.257223563 - 1/297) * 10^4 =
# -0.14192702, Delta X/Y/Z = 87, 98, 121, rotations and scale 0.
run user_datum_utm32 +proj=utm +zone=32 +a=6378388 +rf=297 +towgs84=87,98,121
