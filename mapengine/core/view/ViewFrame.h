// What a screen rectangle shows: three map points, the top-left, top-right and
// bottom-left corners of the view. The map session keeps views in this form.
#pragma once

#include "MapPoint.h"

struct ViewFrame {
    MapPoint topLeft;
    MapPoint topRight;
    MapPoint bottomLeft;

    double TopEdgeSquared() const;
    double LeftEdgeSquared() const;

    // Moves each point to centre + (point - centre) * factor; the centre is the midpoint
    // of the top-right and bottom-left points.
    void ScaleAboutCentre(double factor);

    // Lengthens the top or the left edge so that the frame gets the reference's aspect,
    // keeping its centre; the frame only grows. A frame or reference with an edge of
    // length 0 has no aspect and leaves the frame unchanged.
    void MatchAspect(const ViewFrame& reference);
};
