// Compass points of the eight direction sectors, for screens that show where an object lies.
#pragma once

#include <QString>

// The sector of a bearing in degrees: 0 north (337.5 up to 22.5), then clockwise to 7 north-west.
// A negative bearing is taken once around; what is still negative, or 360 and above, is north.
int DirectionSector(double bearing);

// The translated compass point of a sector ("N" ... "NW"); empty outside 0..7.
QString TranslatedText(int sector);
