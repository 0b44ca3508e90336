// A point (or vector) in map units; for geographic maps x is longitude, y latitude, in degrees.
#pragma once

struct MapPoint {
    double x;
    double y;
};
