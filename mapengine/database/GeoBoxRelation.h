// How a view box stands to another box or to a polygon: whether they meet, whether the view
// box lies inside, whether its centre does. Boxes are closed (a shared edge meets); polygon
// containment follows the half-open ring rule of the ring tests.
#pragma once

#include <cstdint>

#include "GeoTypes.h"

struct BoxRelation {
    int overlap = 0;
    int inside = 0;   // the first box inside the second, or inside the polygon
    int centre = 0;   // the first box's centre inside
};

// A against B; without overlap all three are 0.
BoxRelation GeoBoxRelation(const CGeoBox& a, const CGeoBox& b);
// The box against a polygon whose box relation gave overlap (0: all three are 0). A box that
// meets an edge (the closing edge included; one point makes one degenerate edge) overlaps and
// is not inside; one that meets none lies wholly inside or wholly outside, as its centre does.
BoxRelation GeoPolygonBoxRelation(int overlap, const CGeoBox& box, const GeoPoint* polygon, uint16_t count);
