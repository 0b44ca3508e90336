// Steps and origins of the map database's integer grid, per axis, in map units.
#pragma once

struct GridDefinition {
    double xStep;
    double yStep;
    double xOrigin;
    double yOrigin;
};
