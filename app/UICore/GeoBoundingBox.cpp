#include "GeoBoundingBox.h"

#include <algorithm>
#include <utility>

GeoBoundingBox::GeoBoundingBox(double westEdge, double northEdge, double eastEdge, double southEdge)
    : west(westEdge), north(northEdge), east(eastEdge), south(southEdge)
{
    Normalize();
}

void GeoBoundingBox::Reset() { west = north = east = south = DBL_MAX; }

void GeoBoundingBox::Extend(double latitude, double longitude)
{
    if (IsEmpty()) {
        west = east = longitude;
        north = south = latitude;
        return;
    }
    west = std::min(west, longitude);
    east = std::max(east, longitude);
    north = std::max(north, latitude);
    south = std::min(south, latitude);
}

bool GeoBoundingBox::Intersects(const GeoBoundingBox& other) const
{
    return !(west > other.east || east < other.west || north < other.south || south > other.north);
}

void GeoBoundingBox::Normalize()
{
    if (north < south)
        std::swap(north, south);
    if (west > east)
        std::swap(west, east);
}
