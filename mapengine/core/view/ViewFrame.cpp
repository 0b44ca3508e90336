#include "ViewFrame.h"

#include <cmath>
#include <initializer_list>

namespace {

double SquaredDistance(const MapPoint& p, const MapPoint& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return dx * dx + dy * dy;
}

MapPoint CentreOf(const ViewFrame& frame)
{
    return {(frame.topRight.x + frame.bottomLeft.x) / 2.0, (frame.topRight.y + frame.bottomLeft.y) / 2.0};
}

} // namespace

double ViewFrame::TopEdgeSquared() const
{
    return SquaredDistance(topLeft, topRight);
}

double ViewFrame::LeftEdgeSquared() const
{
    return SquaredDistance(topLeft, bottomLeft);
}

void ViewFrame::ScaleAboutCentre(double factor)
{
    const MapPoint c = CentreOf(*this);
    for (MapPoint* p : {&topLeft, &topRight, &bottomLeft}) {
        p->x = c.x + (p->x - c.x) * factor;
        p->y = c.y + (p->y - c.y) * factor;
    }
}

void ViewFrame::MatchAspect(const ViewFrame& reference)
{
    const double e = TopEdgeSquared();
    const double f = LeftEdgeSquared();
    const double g = reference.TopEdgeSquared();
    const double h = reference.LeftEdgeSquared();
    // The edge ratios divide by every one of these; a degenerate frame would turn
    // into infinite or NaN points.
    if (!(e > 0.0 && f > 0.0 && g > 0.0 && h > 0.0))
        return;

    const MapPoint oldCentre = CentreOf(*this);
    if (g * f > h * e) {
        const double k = std::sqrt((g / h) * f / e);
        topRight.x = topLeft.x + (topRight.x - topLeft.x) * k;
        topRight.y = topLeft.y + (topRight.y - topLeft.y) * k;
    } else {
        const double k = std::sqrt((h / g) * e / f);
        bottomLeft.x = topLeft.x + (bottomLeft.x - topLeft.x) * k;
        bottomLeft.y = topLeft.y + (bottomLeft.y - topLeft.y) * k;
    }
    const MapPoint newCentre = CentreOf(*this);
    const double dx = oldCentre.x - newCentre.x;
    const double dy = oldCentre.y - newCentre.y;
    for (MapPoint* p : {&topLeft, &topRight, &bottomLeft}) {
        p->x += dx;
        p->y += dy;
    }
}
