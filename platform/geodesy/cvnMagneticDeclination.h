// Magnetic declination (true north to magnetic north, positive east) from the World
// Magnetic Model 2005: degree and order 12, epoch 2005.0, linear secular variation.
#pragma once

// Declination in degrees, in (-180, 180], at a position on the WGS-84 ellipsoid (height 0,
// degrees) and a decimal year (years before 2005.0 are taken as 2005.0). 0 within 0.1
// degree of either pole. Single precision throughout, as on the device.
// The north component is rotated from the geocentric into the geodetic frame, as the
// model defines it; left geocentric it would be off by tenths of a degree at mid
// latitudes and by degrees where the horizontal field is weak.
// The last result is kept and returned again for any position within ten arc-minutes in
// latitude and in longitude at a year within ten minutes. That record is process-wide and
// unlocked: call from one thread at a time.
float cvnMagneticDeclination(float latitude, float longitude, float year);
