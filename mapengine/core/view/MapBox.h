// A box in map units. Plain value, copied by value.
#pragma once

struct MapBox {
    double minX;
    double maxX;
    double minY;
    double maxY;
};
