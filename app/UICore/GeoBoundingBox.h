// A geographic box in degrees: west (least longitude), north (greatest latitude), east
// (greatest longitude), south (least latitude). Empty while its north is the largest double.
#pragma once

#include <cfloat>

struct GeoBoundingBox {
    // Empty.
    GeoBoundingBox() = default;
    // The four edges, normalised.
    GeoBoundingBox(double west, double north, double east, double south);

    void Reset();
    bool IsEmpty() const { return north == DBL_MAX; }
    // An empty box becomes the point; otherwise each edge moves out to the point.
    void Extend(double latitude, double longitude);
    // Touching boxes intersect. An empty box meets no finite box, but two empty boxes meet.
    bool Intersects(const GeoBoundingBox& other) const;
    // North above south and west of east.
    void Normalize();

    double west = DBL_MAX;
    double north = DBL_MAX;
    double east = DBL_MAX;
    double south = DBL_MAX;
};
