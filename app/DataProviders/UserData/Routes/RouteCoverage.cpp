#include "RouteCoverage.h"

#include "CoordinateConversions.h"
#include "UgdsRouteFormat.h"

#include <cmath>

namespace Routes {

namespace {

constexpr double kTiny = 1e-10;
constexpr double kDegreesPerMetre = 8.999280056879754e-06;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPoleLatitude = 89.9;

CoverageVector Unit(const CoverageVector& v)
{
    CoverageVector u = v;
    NormalizeVector(u);
    return u;
}

bool IsZero(const CoverageVector& v)
{
    return !(VectorLength(v) > 0.0);
}

}  // namespace

double VectorLength(const CoverageVector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void NormalizeVector(CoverageVector& v)
{
    const double length = VectorLength(v);
    v.x /= length;
    v.y /= length;
}

double DotProduct(const CoverageVector& a, const CoverageVector& b)
{
    return a.x * b.x + a.y * b.y;
}

double CrossProduct(const CoverageVector& a, const CoverageVector& b)
{
    return a.x * b.y - a.y * b.x;
}

CoverageVector AddVectors(const CoverageVector& a, const CoverageVector& b)
{
    return {a.x + b.x, a.y + b.y};
}

CoverageVector SubtractVectors(const CoverageVector& a, const CoverageVector& b)
{
    return {a.x - b.x, a.y - b.y};
}

CoverageVector ScaleVector(const CoverageVector& v, double factor)
{
    return {v.x * factor, v.y * factor};
}

CoverageLine MakeEdge(const CoverageVector& start, const CoverageVector& end)
{
    return {start, SubtractVectors(end, start)};
}

bool LineCrossesEdge(const CoverageLine& line, const CoverageLine& edge)
{
    const CoverageVector toStart = SubtractVectors(edge.origin, line.origin);
    const CoverageVector toEnd = SubtractVectors(AddVectors(edge.origin, edge.direction), line.origin);
    if (IsZero(toStart) || IsZero(toEnd) || IsZero(line.direction))
        return false;
    const CoverageVector q = Unit(toStart);
    const CoverageVector r = Unit(toEnd);
    const CoverageVector s = Unit(line.direction);
    const double c0 = DotProduct(q, r);
    const double c1 = DotProduct(s, q);
    const double c2 = DotProduct(s, r);
    return (c1 > c0 && c2 > c0) || (-c1 > c0 && -c2 > c0);
}

bool IntersectLineEdge(const CoverageLine& line, const CoverageLine& edge, CoverageVector& at)
{
    if (IsZero(edge.direction) || !LineCrossesEdge(line, edge))
        return false;
    const CoverageVector p = Unit(line.direction);
    const CoverageVector u = Unit(edge.direction);
    const CoverageVector w = SubtractVectors(line.origin, edge.origin);
    const CoverageVector normal{p.y, -p.x};
    const double d = std::fabs(CrossProduct(p, w));
    const double t = CrossProduct(p, u);
    double k = std::fabs(d / t);
    if (!(DotProduct(u, normal) * DotProduct(w, normal) > 0.0))
        k = -k;
    if (!std::isfinite(k))
        return false;
    at = AddVectors(edge.origin, ScaleVector(u, k));
    return true;
}

bool BuildCoveragePath(const QVector<CoverageVector>& polygon, QVector<CoverageVector>& path, double step,
                       CoverageVector direction, int maxPoints)
{
    path.clear();
    // A step of zero would never move the sweep. A negative one moves it away from the area:
    // the chains find no crossing and the path ends after the start vertex.
    if (step == 0.0 || !std::isfinite(step))
        return false;
    const int n = static_cast<int>(polygon.size());
    if (n <= 2 || maxPoints <= 0)
        return true;
    const auto at = [&](int index) { return polygon[((index % n) + n) % n]; };
    const auto wrap = [n](int index) { return ((index % n) + n) % n; };

    CoverageVector b = direction;
    bool fromFirstEdge = false;
    if (!(VectorLength(b) >= kTiny)) {
        b = SubtractVectors(polygon[1], polygon[0]);
        fromFirstEdge = true;
        if (!(VectorLength(b) >= kTiny)) {
            b = {0.0, 1.0};
            fromFirstEdge = false;
        }
    }
    NormalizeVector(b);
    const CoverageVector m{b.y, -b.x};
    int g = 0;
    for (int i = 1; i < n; ++i)
        if (DotProduct(polygon[i], m) < DotProduct(polygon[g], m))
            g = i;
    const double latitude = polygon[g].y;
    if (!(latitude <= kPoleLatitude && latitude >= -kPoleLatitude))
        return true;
    const double stepDegrees = step * kDegreesPerMetre;
    const CoverageVector v{b.y / std::cos(latitude * kRadiansPerDegree) * stepDegrees, -b.x * stepDegrees};
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        return true;

    CoverageLine sweep{polygon[g], b};
    CoverageLine forward, backward;
    int e = 0, d = 0;
    if (fromFirstEdge && g == 0) {
        // The first sweep runs along the first edge, just inside it.
        sweep.origin = AddVectors(sweep.origin, ScaleVector(v, 1e-6));
        forward = MakeEdge(at(1), at(2));
        e = wrap(2);
        backward = MakeEdge(at(0), at(n - 1));
        d = wrap(n - 1);
    } else {
        path.append(polygon[g]);
        sweep.origin = AddVectors(sweep.origin, v);
        forward = MakeEdge(at(g), at(g + 1));
        e = wrap(g + 1);
        backward = MakeEdge(at(g), at(g - 1));
        d = wrap(g - 1);
    }
    bool forwardFirst = true;
    while (path.size() < maxPoints) {
        CoverageVector ahead, behind;
        while (!IntersectLineEdge(sweep, forward, ahead)) {
            if (d == e)
                return true;
            forward = MakeEdge(at(e), at(e + 1));
            e = wrap(e + 1);
        }
        while (!IntersectLineEdge(sweep, backward, behind)) {
            if (e == d)
                return true;
            backward = MakeEdge(at(d), at(d - 1));
            d = wrap(d - 1);
        }
        path.append(forwardFirst ? ahead : behind);
        if (path.size() < maxPoints)
            path.append(forwardFirst ? behind : ahead);
        forwardFirst = !forwardFirst;
        sweep.origin = AddVectors(sweep.origin, v);
    }
    return true;
}

bool ApplyCoveragePath(const QVector<CoverageVector>& polygon, IRouteData& target, double step,
                       CoverageVector direction)
{
    QVector<CoverageVector> path;
    if (!BuildCoveragePath(polygon, path, step, direction, target.GetMaxPointCount()))
        return false;
    target.GetPoints();
    if (IRoutePointRecords* records = target.GetPointRecords())
        for (qsizetype i = records->GetRecords().size(); i-- > 0;)
            target.DeletePoint(static_cast<int>(i));
    for (const CoverageVector& point : path)
        if (!target.InsertPoint(target.CreatePoint(point.y, point.x, 0.0, QString()), -1))
            break;
    return true;
}

bool FillCoverageRoute(IRouteData& source, IRouteData& target, double step, CoverageVector direction)
{
    source.GetPoints();
    QVector<CoverageVector> polygon;
    if (IRoutePointRecords* records = source.GetPointRecords())
        for (const RoutePoint& record : records->GetRecords())
            polygon.append({record.lon * kDegreesPerRawLongitude - 180.0,
                            RawLatitudeToDegrees(UgdsStorePoint_t{record.lon, record.lat})});
    return ApplyCoveragePath(polygon, target, step, direction);
}

}  // namespace Routes
