// The coverage path of an area outlined by a route: parallel sweep lines a fixed step apart,
// walked as a zig-zag across the whole area, written into another route. Plane geometry with
// longitude as x and latitude as y, in degrees.
#pragma once

#include "RouteInterfaces.h"

#include <QVector>

namespace Routes {

struct CoverageVector {
    double x = 0.0;
    double y = 0.0;
};

// As an edge: origin to origin + direction. As a sweep line: unbounded both ways.
struct CoverageLine {
    CoverageVector origin;
    CoverageVector direction;
};

double VectorLength(const CoverageVector& v);
void NormalizeVector(CoverageVector& v);
double DotProduct(const CoverageVector& a, const CoverageVector& b);
double CrossProduct(const CoverageVector& a, const CoverageVector& b);
CoverageVector AddVectors(const CoverageVector& a, const CoverageVector& b);
CoverageVector SubtractVectors(const CoverageVector& a, const CoverageVector& b);
CoverageVector ScaleVector(const CoverageVector& v, double factor);
CoverageLine MakeEdge(const CoverageVector& start, const CoverageVector& end);
bool LineCrossesEdge(const CoverageLine& line, const CoverageLine& edge);
// False when the line does not cross the edge or the point cannot be computed.
bool IntersectLineEdge(const CoverageLine& line, const CoverageLine& edge, CoverageVector& at);

// A zero direction sweeps along the first edge. The path holds at most maxPoints points. False,
// with no path, for a step of zero or one that is not a finite number.
bool BuildCoveragePath(const QVector<CoverageVector>& polygon, QVector<CoverageVector>& path, double step,
                       CoverageVector direction, int maxPoints);
// Replaces the target's points by the path (as many as the target takes). False, the target
// untouched, for a refused step.
bool ApplyCoveragePath(const QVector<CoverageVector>& polygon, IRouteData& target, double step,
                       CoverageVector direction);
// The source's points as the polygon.
bool FillCoverageRoute(IRouteData& source, IRouteData& target, double step, CoverageVector direction);

// The suffix of a coverage route's name.
inline constexpr char kCoverageNameSuffix[] = "_cover";

}  // namespace Routes
