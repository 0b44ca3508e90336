#include "GeoFixedMetric.h"

#include "CRoutingConfig.h"
#include "GeoMetric.h"

#include <cmath>
#include <cstdlib>
#include <limits>

const int32_t GeoSinTable[91] = {
    0, 1143, 2287, 3429, 4571, 5711, 6850, 7986, 9120, 10252,
    11380, 12504, 13625, 14742, 15854, 16961, 18064, 19160, 20251, 21336,
    22414, 23486, 24550, 25606, 26655, 27696, 28729, 29752, 30767, 31772,
    32768, 33753, 34728, 35693, 36647, 37589, 38521, 39440, 40347, 41243,
    42125, 42995, 43852, 44695, 45525, 46340, 47142, 47929, 48702, 49460,
    50203, 50931, 51643, 52339, 53019, 53683, 54331, 54963, 55577, 56175,
    56755, 57319, 57864, 58393, 58903, 59395, 59870, 60326, 60763, 61183,
    61583, 61965, 62328, 62672, 62997, 63302, 63589, 63856, 64103, 64331,
    64540, 64729, 64898, 65047, 65176, 65286, 65376, 65446, 65496, 65526,
    65536,
};

const double GeoSinDoubleTable[91] = {
    0, 0.017452406437283512, 0.034899496702500969, 0.052335956242943835,
    0.069756473744125302, 0.087155742747658166, 0.10452846326765347, 0.12186934340514748,
    0.13917310096006544, 0.15643446504023087, 0.17364817766693033, 0.1908089953765448,
    0.20791169081775934, 0.224951054343865, 0.24192189559966773, 0.25881904510252074,
    0.27563735581699916, 0.29237170472273677, 0.3090169943749474, 0.3255681544571567,
    0.34202014332566871, 0.35836794954530027, 0.37460659341591201, 0.39073112848927377,
    0.40673664307580021, 0.42261826174069944, 0.4383711467890774, 0.45399049973954675,
    0.46947156278589081, 0.48480962024633706, 0.5, 0.51503807491005416,
    0.5299192642332049, 0.54463903501502708, 0.5591929034707469, 0.57357643635104605,
    0.58778525229247314, 0.60181502315204827, 0.61566147532565829, 0.62932039104983739,
    0.64278760968653925, 0.65605902899050728, 0.66913060635885824, 0.68199836006249848,
    0.69465837045899725, 0.70710678118654746, 0.71933980033865108, 0.73135370161917046,
    0.74314482547739424, 0.75470958022277201, 0.76604444311897801, 0.7771459614569709,
    0.78801075360672201, 0.79863551004729283, 0.80901699437494745, 0.8191520442889918,
    0.82903757255504174, 0.83867056794542405, 0.84804809615642596, 0.85716730070211233,
    0.8660254037844386, 0.87461970713939574, 0.88294759285892688, 0.89100652418836779,
    0.89879404629916704, 0.90630778703664994, 0.91354545764260087, 0.92050485345244037,
    0.92718385456678742, 0.93358042649720174, 0.93969262078590832, 0.94551857559931674,
    0.95105651629515353, 0.95630475596303544, 0.96126169593831889, 0.96592582628906831,
    0.97029572627599647, 0.97437006478523525, 0.97814760073380558, 0.98162718344766398,
    0.98480775301220802, 0.98768834059513777, 0.99026806874157036, 0.99254615164132198,
    0.99452189536827329, 0.99619469809174555, 0.9975640502598242, 0.99862953475457383,
    0.99939082701909576, 0.99984769515639127, 1.0,
};

const int8_t GeoAtanTable[130] = {
    0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7,
    7, 8, 8, 8, 9, 9, 10, 10, 11, 11, 11, 12, 12, 13, 13, 14,
    14, 14, 15, 15, 16, 16, 17, 17, 17, 18, 18, 19, 19, 19, 20, 20,
    21, 21, 21, 22, 22, 22, 23, 23, 24, 24, 24, 25, 25, 25, 26, 26,
    27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31, 31, 32,
    32, 32, 33, 33, 33, 34, 34, 34, 35, 35, 35, 35, 36, 36, 36, 37,
    37, 37, 37, 38, 38, 38, 39, 39, 39, 39, 40, 40, 40, 40, 41, 41,
    41, 41, 42, 42, 42, 42, 43, 43, 43, 43, 44, 44, 44, 44, 45, 45,
    45, 0,
};

namespace {

// Segments shorter than this on both axes measure to their end B.
constexpr int64_t kShortSegment = 10;
// Both components are reduced below this before the table lookup.
constexpr int64_t kPolarLimit = 0x1FFFFF;
constexpr int32_t kUnitFactor = 4096;
constexpr float kFloatZero = 1e-28f;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

__extension__ typedef __int128 Int128;

uint64_t Clamp64(Int128 v)
{
    if (v < 0)
        return 0;
    return v > Int128(UINT64_MAX) ? UINT64_MAX : static_cast<uint64_t>(v);
}

uint32_t Quadrant(bool negX, bool negY, uint32_t a)
{
    if (negX && negY)
        return 180 + a;
    if (negX)
        return a == 0 ? 0 : 360 - a;
    if (negY)
        return 180 - a;
    return a;
}

const CRoutingSettings* Settings()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? &config->settings : nullptr;
}

}  // namespace

uint64_t GeoSegmentDistanceFixed(GeoMapPoint p, GeoMapPoint a, GeoMapPoint b, int32_t f)
{
    // Squares and the dot product of 33-bit differences pass 64 bits: they are formed in 128.
    const int64_t bx = (int64_t(f) * (int64_t(b.x) - p.x)) >> 12;
    const int64_t by = int64_t(b.y) - p.y;
    const Int128 db = Int128(bx) * bx + Int128(by) * by;
    if (db == 0)
        return 0;
    if (Abs64(int64_t(b.y) - a.y) < kShortSegment && Abs64(int64_t(b.x) - a.x) < kShortSegment)
        return Clamp64(db);
    const int64_t sx = (int64_t(f) * (int64_t(a.x) - b.x)) >> 12;
    const int64_t sy = int64_t(a.y) - b.y;
    const Int128 l2 = Int128(sx) * sx + Int128(sy) * sy;
    if (l2 == 0)
        return Clamp64(db);
    const Int128 dot = Int128(by) * sy + Int128(bx) * sx;
    if (dot > 0)
        return Clamp64(db);
    const Int128 negDot = -dot;
    if (negDot > l2)
        return Clamp64(db + l2 - 2 * negDot);
    if (negDot <= 0xFFFFFFFF)
        return Clamp64(db - (negDot * negDot) / l2);
    const double d = double(db) - double(negDot) * double(negDot) / double(l2);
    return d > 0 ? Clamp64(Int128(d)) : 0;
}

double GeoNearestOnPolylineFast(const CCoordSystem& cs, const GeoMapPoint* points, uint32_t count, GeoMapPoint p,
                                uint32_t* segment, GeoPoint* nearest, const CCoordScale& scale)
{
    if (count == 0 || points == nullptr)
        return std::numeric_limits<double>::max();
    const GeoPoint pd = CCoordSystem::ToDegrees(scale, p);
    auto metric = [&](GeoPoint q) {
        const double dx = pd.x - q.x;
        const double dy = pd.y - q.y;
        return cs.k * dx * dx + dy * dy;
    };
    if (count <= 1) {
        const GeoPoint q = CCoordSystem::ToDegrees(scale, points[0]);
        if (segment != nullptr)
            *segment = 0;
        if (nearest != nullptr)
            *nearest = q;
        return metric(q);
    }
    const double lat = std::fabs(pd.y);
    const double whole = std::floor(lat);
    const int d = static_cast<int>(std::fmod(whole, 180.0));
    const double c0 = GeoCosTable[GeoFoldLatitude(d)];
    const double c = c0 + (GeoCosTable[GeoFoldLatitude((d + 1) % 180)] - c0) * (lat - whole);
    const int32_t f = static_cast<int32_t>(c * (scale.scale[0] / scale.scale[1]) * kUnitFactor + 0.5);
    uint32_t best = 0;
    uint64_t bestDistance = GeoSegmentDistanceFixed(p, points[0], points[1], f);
    for (uint32_t i = 1; i + 1 < count; ++i) {
        const uint64_t dist = GeoSegmentDistanceFixed(p, points[i], points[i + 1], f);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = i;
        }
    }
    const CCoordSystem withScale(cs.k, &scale);
    GeoPoint foot{};
    GeoFootPointMap(withScale, pd, points[best], points[best + 1], foot);
    if (segment != nullptr)
        *segment = best;
    if (nearest != nullptr)
        *nearest = foot;
    return metric(foot);
}

int GeoVectorPolar(int64_t dx, int64_t dy, int32_t c, uint32_t* length, uint32_t* bearing)
{
    uint32_t len = 0;
    uint32_t dir = 0;
    if (dx == 0) {
        dir = dy >= 0 ? 0 : 180;
        len = static_cast<uint32_t>(Abs64(dy));
    } else if (dy == 0 && c == kUnitFactor) {
        len = static_cast<uint32_t>(Abs64(dx));
        dir = dx > 0 ? 90 : 270;
    } else {
        int64_t ax = Abs64(dx);
        int64_t ay = Abs64(dy);
        int shift = 0;
        while (ax > kPolarLimit || ay > kPolarLimit) {
            ax >>= 4;
            ay >>= 4;
            shift += 4;
        }
        const int64_t x = int64_t(c) * ax;
        const int64_t y = ay * kUnitFactor;
        uint32_t a = 0;
        uint64_t l = 0;
        if (x < y) {
            const int64_t i = (x + 16 * ay) / (32 * ay);
            a = static_cast<uint32_t>(GeoAtanTable[i]);
            l = static_cast<uint64_t>(y / (GeoSinTable[90 - a] >> 4));
        } else {
            // Below 128 the divisor x / 128 is 0; then y is 0 too (y is a multiple of 4096).
            const int64_t i = x / 128 != 0 ? (y + x / 256) / (x / 128) : 0;
            const int t = GeoAtanTable[i];
            a = static_cast<uint32_t>(90 - t);
            l = static_cast<uint64_t>(x / (GeoSinTable[90 - t] >> 4));
        }
        dir = Quadrant(dx < 0, dy < 0, a);
        len = (shift >= 32 || l > (uint64_t(0xFFFFFFFFu) >> shift)) ? 0xFFFFFFFFu : static_cast<uint32_t>(l << shift);
    }
    if (length != nullptr)
        *length = len;
    if (bearing != nullptr)
        *bearing = dir;
    return 1;
}

int GeoVectorPolarF(float dx, float dy, float c, float* length, uint32_t* bearing)
{
    float len = 0;
    uint32_t dir = 0;
    if (std::fabs(dx) < kFloatZero) {
        dir = dy >= 0 ? 0 : 180;
        len = std::fabs(dy);
    } else if (std::fabs(dy) < kFloatZero) {
        dir = dx > 0 ? 90 : 270;
        len = std::fabs(dx) * c;
    } else {
        const float x = std::fabs(dx) * c;
        const float y = std::fabs(dy);
        uint32_t a = 0;
        if (x < y) {
            const int i = static_cast<int>(128 * x / y);
            a = static_cast<uint32_t>(GeoAtanTable[i]);
            len = static_cast<float>(y / GeoSinDoubleTable[90 - a]);
        } else {
            const int i = static_cast<int>(128 * y / x);
            const int t = GeoAtanTable[i];
            a = static_cast<uint32_t>(90 - t);
            len = static_cast<float>(x / GeoSinDoubleTable[90 - t]);
        }
        dir = Quadrant(dx < 0, dy < 0, a);
    }
    if (length != nullptr)
        *length = len;
    if (bearing != nullptr)
        *bearing = dir;
    return 1;
}

int32_t GeoCosFactor4096(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b)
{
    const int64_t m = (int64_t(a.y) + b.y) / 2;
    const double lat = std::fabs(m * scale.scale[1] + scale.origin[1]);
    int d = lat < 90.0 ? static_cast<int>(lat + 0.5) : 90;   // a latitude beyond the pole is the pole
    return GeoSinTable[90 - d] >> 4;
}

float GeoCosFactor(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b)
{
    return static_cast<float>(GeoCosFactor4096(scale, a, b)) / kUnitFactor;
}

uint32_t GeoBearingDeg(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b)
{
    if (a.x == b.x)
        return a.y < b.y ? 180 : 0;
    if (a.y == b.y)
        return b.x <= a.x ? 270 : 90;
    const GeoPoint ad = CCoordSystem::ToDegrees(scale, a);
    const GeoPoint bd = CCoordSystem::ToDegrees(scale, b);
    uint32_t bearing = 0;
    GeoVectorPolarF(static_cast<float>(bd.x - ad.x), static_cast<float>(ad.y - bd.y), GeoCosFactor(scale, a, b),
                    nullptr, &bearing);
    return bearing;
}

uint32_t GeoBearingUnits(GeoMapPoint a, GeoMapPoint b)
{
    if (a.x == b.x)
        return a.y < b.y ? 180 : 0;
    if (a.y == b.y)
        return b.x <= a.x ? 270 : 90;
    uint32_t bearing = 0;
    GeoVectorPolarF(static_cast<float>(int64_t(b.x) - a.x), static_cast<float>(int64_t(a.y) - b.y), 1.0f, nullptr,
                    &bearing);
    return bearing;
}

int64_t GeoCostDistance(GeoMapPoint a, GeoMapPoint b)
{
    const CRoutingSettings* s = Settings();
    if (s == nullptr || !s->tableValid || s->step == 0 || s->cosLatTable.empty())
        return 0;
    const int64_t size = static_cast<int64_t>(s->cosLatTable.size());
    int64_t row = s->originIndex - ((int64_t(a.y) + b.y) / 2) / s->step;
    if (row < 0)
        row = 0;
    if (row > size - 1)
        row = size - 1;
    int64_t cost = Abs64(int64_t(b.x) - a.x) * s->cosLatTable[static_cast<size_t>(row)] +
                   Abs64(int64_t(b.y) - a.y) * s->multiplier;
    if (s->costInMillisec)
        cost = 2 * cost / 5;
    return cost;
}

int GeoIsDiagonal(GeoMapPoint a, GeoMapPoint b)
{
    const int64_t dx = Abs64(int64_t(b.x) - a.x);
    const int64_t dy = Abs64(int64_t(b.y) - a.y);
    return (5 * dy >= 2 * dx && 5 * dx >= 2 * dy) ? 1 : 0;
}

int64_t GeoCostDistance23(GeoMapPoint a, GeoMapPoint b)
{
    const int64_t cost = GeoCostDistance(a, b);
    const CRoutingSettings* s = Settings();
    if (s != nullptr && s->strLenCalcType != 0 && !GeoIsDiagonal(a, b))
        return cost;
    return cost * 2 / 3;
}

uint32_t GeoTravelTime(uint32_t category, uint32_t& value)
{
    const CRoutingSettings* s = Settings();
    if (s == nullptr || category >= s->categoryCount || category >= kRoutingMaxCategories || s->speeds[category] <= 0) {
        value = kGeoNoTravel;
        return value;
    }
    const uint64_t t = uint64_t(value) * 100 / static_cast<uint64_t>(s->speeds[category]);
    value = t >= kGeoNoTravel ? kGeoNoTravel - 1 : static_cast<uint32_t>(t);
    return value;
}

void GeoSetEndFlags(GeoMapPoint& point, int kind)
{
    point.x = (kind & 2) != 0 ? (point.x | 1) : (point.x & ~1);
    point.y = (kind & 1) != 0 ? (point.y | 1) : (point.y & ~1);
}

int GeoSameOrNotBothRoutable(uint32_t layerSet, uint32_t otherLayerSet)
{
    if (layerSet == otherLayerSet)
        return 1;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    auto detailed = [config](uint32_t i) {
        return config != nullptr && i < config->records.size() &&
               config->records[i].mapType == CMapRoutingRecord::kDetail;
    };
    return detailed(layerSet) && detailed(otherLayerSet) ? 0 : 1;
}
