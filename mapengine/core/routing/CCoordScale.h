// Coordinate scale record of the routing maps: degrees = map units * scale + origin per axis.
#pragma once

struct CCoordScale {
    double scale[2] = {0.0, 0.0};      // x, y
    double origin[2] = {0.0, 0.0};     // x, y

    bool operator==(const CCoordScale&) const = default;
};
