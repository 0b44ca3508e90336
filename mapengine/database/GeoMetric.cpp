#include "GeoMetric.h"

#include "EngMemory.h"

#include <cmath>
#include <cstdlib>

// cos^2 of each whole degree, to 10 significant digits.
const double GeoCos2Table[91] = {
    1, 0.9996954135, 0.9987820251, 0.9972609477, 0.9951340344, 0.9924038765,
    0.9890738004, 0.9851478631, 0.980630848, 0.9755282581, 0.9698463104, 0.9635919273,
    0.9567727288, 0.9493970231, 0.9414737964, 0.9330127019, 0.9240240481, 0.9145187863,
    0.9045084972, 0.8940053768, 0.8830222216, 0.8715724127, 0.8596699002, 0.8473291852,
    0.8345653032, 0.8213938048, 0.8078307377, 0.7938926261, 0.7795964517, 0.7649596321,
    0.75, 0.7347357814, 0.7191855734, 0.7033683215, 0.6873032967, 0.6710100717,
    0.6545084972, 0.6378186779, 0.6209609478, 0.6039558454, 0.5868240888, 0.5695865505,
    0.5522642316, 0.5348782369, 0.5174497484, 0.5, 0.4825502516, 0.4651217631,
    0.4477357684, 0.4304134495, 0.4131759112, 0.3960441546, 0.3790390522, 0.3621813221,
    0.3454915028, 0.3289899283, 0.3126967033, 0.2966316785, 0.2808144266, 0.2652642186,
    0.25, 0.2350403679, 0.2204035483, 0.2061073739, 0.1921692623, 0.1786061952,
    0.1654346968, 0.1526708148, 0.1403300998, 0.1284275873, 0.1169777784, 0.1059946232,
    0.09549150281, 0.08548121372, 0.07597595192, 0.06698729811, 0.05852620357, 0.05060297685,
    0.04322727118, 0.03640807272, 0.03015368961, 0.02447174185, 0.01936915203, 0.01485213686,
    0.01092619963, 0.007596123494, 0.004865965629, 0.002739052316, 0.00121797487, 0.0003045864905,
    0.0,
};

// cos of each whole degree, to 14 decimal places.
const double GeoCosTable[91] = {
    1.00000000000000, 0.99984769515639, 0.99939082701910, 0.99862953475457, 0.99756405025982,
    0.99619469809175, 0.99452189536827, 0.99254615164132, 0.99026806874157, 0.98768834059514,
    0.98480775301221, 0.98162718344766, 0.97814760073381, 0.97437006478524, 0.97029572627600,
    0.96592582628907, 0.96126169593832, 0.95630475596304, 0.95105651629515, 0.94551857559932,
    0.93969262078591, 0.93358042649720, 0.92718385456679, 0.92050485345244, 0.91354545764260,
    0.90630778703665, 0.89879404629917, 0.89100652418837, 0.88294759285893, 0.87461970713940,
    0.86602540378444, 0.85716730070211, 0.84804809615643, 0.83867056794542, 0.82903757255504,
    0.81915204428899, 0.80901699437495, 0.79863551004729, 0.78801075360672, 0.77714596145697,
    0.76604444311898, 0.75470958022277, 0.74314482547739, 0.73135370161917, 0.71933980033865,
    0.70710678118655, 0.69465837045900, 0.68199836006250, 0.66913060635886, 0.65605902899051,
    0.64278760968654, 0.62932039104984, 0.61566147532566, 0.60181502315205, 0.58778525229247,
    0.57357643635105, 0.55919290347075, 0.54463903501503, 0.52991926423320, 0.51503807491005,
    0.50000000000000, 0.48480962024634, 0.46947156278589, 0.45399049973955, 0.43837114678908,
    0.42261826174070, 0.40673664307580, 0.39073112848927, 0.37460659341591, 0.35836794954530,
    0.34202014332567, 0.32556815445716, 0.30901699437495, 0.29237170472274, 0.27563735581700,
    0.25881904510252, 0.24192189559967, 0.22495105434386, 0.20791169081776, 0.19080899537654,
    0.17364817766693, 0.15643446504023, 0.13917310096007, 0.12186934340515, 0.10452846326765,
    0.08715574274766, 0.06975647374413, 0.05233595624294, 0.03489949670250, 0.01745240643728,
    0.0,
};

namespace {

constexpr double kTiny = 1e-6;
constexpr double kTinySquared = 1e-12;
// About one metre in degrees: a shorter polyline has no meaningful fraction.
constexpr double kShortPolyline = 9e-6;

double Metric(double k, GeoPoint a, GeoPoint b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return k * dx * dx + dy * dy;
}

GeoPoint Convert(const CCoordSystem& cs, GeoMapPoint p) { return cs.ToDegrees(p); }

// Latitude rounded half away from zero, folded.
int RoundedRow(double latitude) { return GeoFoldLatitude(static_cast<int>(std::round(latitude))); }

uint32_t ToMetres(double degrees) { return static_cast<uint32_t>(degrees * kGeoMetresPerDegree + 0.5); }

}  // namespace

int GeoFoldLatitude(int degrees)
{
    int i = std::abs(degrees % 180);
    if (i > 90)
        i = 180 - i;
    return i;
}

double GeoLatitudeFactor(double latitude)
{
    const double a = std::fabs(latitude);
    const double whole = std::floor(a);
    const double f = a - whole;
    const int d = static_cast<int>(std::fmod(whole, 180.0));
    const int i0 = GeoFoldLatitude(d);
    const int i1 = GeoFoldLatitude((d + 1) % 180);
    return GeoCos2Table[i0] + (GeoCos2Table[i1] - GeoCos2Table[i0]) * f;
}

void GeoSetLatitudeFactor(CCoordSystem& cs, GeoPoint p) { cs.k = GeoLatitudeFactor(p.y); }

double GeomDistancePointToSegment(const CCoordSystem& cs, GeoPoint p, GeoPoint a, GeoPoint b)
{
    const double k = cs.k;
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (std::fabs(dx) < kTiny && std::fabs(dy) < kTiny)
        return std::fabs(Metric(k, a, p));
    const double l2 = k * dx * dx + dy * dy;
    const double d = Metric(k, b, p);
    if (l2 < kTinySquared)
        return std::fabs(d);
    const double dot = (b.y - p.y) * dy + (b.x - p.x) * k * dx;
    if (dot > 0)
        return std::fabs(d);
    if (-dot > l2)
        return std::fabs(d + 2 * dot + l2);
    return std::fabs(d - dot * dot / l2);
}

double GeomDistancePointToSegmentMap(const CCoordSystem& cs, GeoPoint p, GeoMapPoint a, GeoMapPoint b)
{
    return GeomDistancePointToSegment(cs, p, Convert(cs, a), Convert(cs, b));
}

int GeoFootPoint(const CCoordSystem& cs, GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint& out)
{
    const double k = cs.k;
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (std::fabs(dx) < kTiny && std::fabs(dy) < kTiny) {
        out = a;
        return 1;
    }
    const double l2 = k * dx * dx + dy * dy;
    double t = 0.5;
    if (l2 > kTinySquared) {
        t = -((b.x - p.x) * k * dx + (b.y - p.y) * dy) / l2;
        if (t < 0) {
            out = b;
            return 0;
        }
        if (t > 1) {
            out = a;
            return 1;
        }
    }
    out = {(1 - t) * b.x + t * a.x, (1 - t) * b.y + t * a.y};
    return t > 0.5 ? 1 : 0;
}

int GeoFootPointMap(const CCoordSystem& cs, GeoPoint p, GeoMapPoint a, GeoMapPoint b, GeoPoint& out)
{
    return GeoFootPoint(cs, p, Convert(cs, a), Convert(cs, b), out);
}

int GeoNearestOnPolylineAny(const CCoordSystem& cs, const GeoPolylineDesc& desc, GeoNearestResult& out)
{
    const auto* map = static_cast<const GeoMapPoint*>(desc.points);
    const auto* deg = static_cast<const GeoPoint*>(desc.points);
    auto at = [&](uint32_t i) { return desc.inMapUnits ? Convert(cs, map[i]) : deg[i]; };
    if (desc.count == 0)
        return 0;
    if (desc.count == 1) {
        out.point = at(0);
        out.distance = Metric(cs.k, desc.p, out.point);
        out.segment = 0;
        out.vertex = 0;
        return 1;
    }
    uint32_t best = 0;
    double bestDistance = GeomDistancePointToSegment(cs, desc.p, at(0), at(1));
    for (uint32_t i = 1; i + 1 < desc.count; ++i) {
        const double d = GeomDistancePointToSegment(cs, desc.p, at(i), at(i + 1));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    const int nearA = GeoFootPoint(cs, desc.p, at(best), at(best + 1), out.point);
    out.distance = bestDistance;
    out.segment = best;
    out.vertex = nearA ? best : best + 1;
    return nearA;
}

GeoPoint GeoNearestOnPolyline(GeoPoint& out, const CCoordSystem& cs, const GeoMapPoint* points, uint32_t count,
                              GeoPoint p, uint32_t* segment, double* distance)
{
    GeoNearestResult result{{p.x, p.y}, 0.0, 0, 0};
    GeoNearestOnPolylineAny(cs, {points, 1, count, p}, result);
    out = result.point;
    if (segment != nullptr)
        *segment = result.segment;
    if (distance != nullptr)
        *distance = result.distance;
    return out;
}

GeoPoint GeoNearestOnPolylineAt(GeoPoint& out, CCoordSystem& cs, const GeoMapPoint* points, uint32_t count,
                                GeoMapPoint p, uint32_t* segment)
{
    const GeoPoint pd = Convert(cs, p);
    GeoSetLatitudeFactor(cs, pd);
    return GeoNearestOnPolyline(out, cs, points, count, pd, segment, nullptr);
}

double GeoPolylineFraction(CCoordSystem& cs, const GeoMapPoint* points, uint32_t count, uint32_t segment, GeoPoint p)
{
    if (count < 2 || segment >= count - 1)
        return -1.0;
    double total = 0.0;
    double partial = 0.0;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const GeoPoint a = Convert(cs, points[i]);
        const GeoPoint b = Convert(cs, points[i + 1]);
        GeoSetLatitudeFactor(cs, a);
        if (i == segment)
            partial = total + std::sqrt(Metric(cs.k, p, a));
        total += std::sqrt(Metric(cs.k, a, b));
    }
    if (total < kShortPolyline)
        return 0.5;
    const double t = partial / total;
    if (t < 0)
        return 0.0;
    if (t > 1)
        return 1.0;
    return t;
}

double GeoPolylineResample(const GeoPoint* points, uint32_t count, GeoPoint* out, uint32_t n)
{
    if (n <= 1 || count <= 1 || points == nullptr || out == nullptr)
        return -1.0;
    auto* lengths = static_cast<double*>(EngPoolAlloc(count * sizeof(double), 0));
    if (lengths == nullptr)
        return -1.0;
    double total = 0.0;
    for (uint32_t i = 1; i < count; ++i) {
        const double k = GeoCos2Table[RoundedRow(points[i - 1].y)];
        lengths[i] = std::sqrt(Metric(k, points[i], points[i - 1]));
        total += lengths[i];
    }
    if (total == 0.0) {
        for (uint32_t j = 0; j < n; ++j)
            out[j] = points[0];
        EngPoolFree(lengths);
        return 0.0;
    }
    const double step = total / (n - 1);
    out[0] = points[0];
    uint32_t written = 1;
    double carry = 0.0;
    for (uint32_t i = 1; i < count && written < n - 1; ++i) {
        const double length = lengths[i];
        double used = 0.0;   // of this segment, up to the last placed point
        while (written < n - 1 && carry + (length - used) >= step) {
            used += step - carry;
            const double t = length > 0.0 ? used / length : 1.0;
            out[written++] = {points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                              points[i - 1].y + (points[i].y - points[i - 1].y) * t};
            carry = 0.0;
        }
        carry += length - used;
    }
    // Rounding may leave the last interior points unplaced: they take the end point.
    while (written < n)
        out[written++] = points[count - 1];
    out[n - 1] = points[count - 1];
    EngPoolFree(lengths);
    return total;
}

double GeoDistanceSquared(CCoordSystem& cs, GeoMapPoint a, GeoMapPoint b)
{
    const GeoPoint ad = Convert(cs, a);
    const GeoPoint bd = Convert(cs, b);
    GeoSetLatitudeFactor(cs, {(ad.x + bd.x) / 2, (ad.y + bd.y) / 2});
    return Metric(cs.k, ad, bd);
}

uint32_t GeoDistanceMeters(CCoordSystem& cs, GeoMapPoint a, GeoMapPoint b)
{
    return ToMetres(std::sqrt(GeoDistanceSquared(cs, a, b)));
}

uint32_t GeoDistanceMetersDeg(GeoPoint a, GeoPoint b)
{
    const double k = GeoLatitudeFactor((a.y + b.y) / 2);
    return ToMetres(std::sqrt(Metric(k, a, b)));
}

double GeoSquareScaled(uint32_t metres)
{
    const double d = metres * kGeoDegreesPerMetre;
    return d * d;
}

uint32_t GeoDxMeters(const CCoordSystem& cs, GeoMapPoint a, int32_t bx)
{
    const GeoPoint ad = Convert(cs, a);
    const double bxd = bx * cs.scale->scale[0] + cs.scale->origin[0];
    const double c = GeoCosTable[RoundedRow(ad.y)];
    return static_cast<uint32_t>(std::fabs(bxd - ad.x) * c * kGeoMetresPerDegree + 0.5);
}

uint32_t GeoDyMeters(const CCoordSystem& cs, int32_t y1, int32_t y2)
{
    const double s = cs.scale->scale[1];
    const double o = cs.scale->origin[1];
    return ToMetres(std::fabs((y2 * s + o) - (y1 * s + o)));
}

int32_t GeoScaleLength(const CCoordSystem& cs, uint32_t metres)
{
    return static_cast<int32_t>(metres / (cs.scale->scale[1] * kGeoScaleMetresPerDegree));
}
