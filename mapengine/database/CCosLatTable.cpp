// The cosine-of-latitude table of the routing configuration and the distances measured
// through it (the table and the configuration are the core's, CCosLatTable.h and
// CRoutingConfig.h; the routines are here, beside the tables they use).
#include "CCosLatTable.h"

#include "CRoutingConfig.h"
#include "GeoFixedMetric.h"
#include "GeoTypes.h"

#include <cmath>
#include <cstdlib>

namespace {

// Decimetres per degree of latitude for the table's unit length.
constexpr double kDecimetresPerDegree = 1111200.0;
// The origin row search starts farther than any latitude.
constexpr double kNoDistance = 1000.0;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// Differences times decimetres per unit times 4096 can pass 64 bits at coarse scales.
__extension__ typedef __int128 Int128;

int64_t Clamp(Int128 v)
{
    if (v > Int128(INT64_MAX))
        return INT64_MAX;
    if (v < Int128(INT64_MIN) + 1)
        return INT64_MIN + 1;
    return static_cast<int64_t>(v);
}

uint32_t SaturatedSquare(uint64_t v)
{
    const uint64_t s = v * v;
    return s >= CCosLatTable::kFailed ? CCosLatTable::kFailed - 1 : static_cast<uint32_t>(s);
}

}  // namespace

void CCosLatTable::Reset()
{
    rows.clear();
    rows.shrink_to_fit();
    originRow = 0;
    unitsPerRow = 1;
    decimetresPerUnit = 0;
    ready = 0;
}

int CCosLatTable::Build(const CCoordScale& coordScale)
{
    Reset();
    scale = coordScale;
    const double sy = scale.scale[1];
    if (!(sy > 0.0) || !std::isfinite(sy))
        return 0;
    decimetresPerUnit = static_cast<int32_t>(sy * kDecimetresPerDegree + 0.5);
    int64_t u = static_cast<int64_t>(1.0 / sy);
    if (u * sy < 1.0)
        ++u;
    if (u <= 0 || u > 0x7FFFFFFF)
        return 0;
    unitsPerRow = static_cast<int32_t>(u);
    const double step = u * sy;
    const double capacityValue = 180.0 / step + 0.5;
    if (capacityValue < 0 || capacityValue > 65535.0)
        return 0;
    const uint32_t capacity = static_cast<uint32_t>(capacityValue) + 1;
    rows.reserve(capacity);
    double nearest = kNoDistance;
    for (double lat = 90.0;; lat -= step) {
        if (lat < -90.0) {
            // Every distance divides by the origin row's value: a table whose origin is a pole
            // would divide by zero.
            if (rows[originRow] == 0) {
                Reset();
                return 0;
            }
            ready = 1;
            return 1;
        }
        const int d = static_cast<int>(std::fabs(lat) + 0.5);
        if (d > 90 || rows.size() >= capacity) {
            Reset();
            return 0;
        }
        const double distance = std::fabs(lat - scale.origin[1]);
        if (distance < nearest) {
            nearest = distance;
            originRow = static_cast<uint32_t>(rows.size());
        }
        rows.push_back(static_cast<uint16_t>(GeoSinTable[90 - d] >> 4));
    }
}

int CRoutingConfig::SetCoordScale(const CCoordScale& scale)
{
    coordScale = scale;
    return cosLat.Build(scale);
}

int CRoutingConfig::CosLatDistance(const CCosLatTable& table, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                                   uint32_t* metres, uint32_t* bearing)
{
    if (!table.ready || table.rows.empty())
        return 0;
    const int64_t q = ((int64_t(ay) + by) / 2) / table.unitsPerRow;
    int64_t row = int64_t(table.originRow) - q;
    if (row < 0)
        row = 0;
    if (row > int64_t(table.rows.size()) - 1)
        row = int64_t(table.rows.size()) - 1;
    const int64_t cm = table.rows[static_cast<size_t>(row)];
    const int64_t co = table.rows[table.originRow];
    const int64_t dm = table.decimetresPerUnit;
    uint64_t length = 0;
    uint32_t dir = 0;
    if (ax == bx) {
        length = static_cast<uint64_t>(Clamp(Int128(dm) * Abs64(int64_t(ay) - by)));
        dir = int64_t(ay) - by <= 0 ? 180 : 0;
    } else if (ay == by) {
        length = static_cast<uint64_t>(Clamp(Int128(dm) * Abs64(int64_t(bx) - ax) * cm / co));
        dir = int64_t(bx) - ax <= 0 ? 270 : 90;
    } else {
        const int64_t h = Clamp(Int128(int64_t(bx) - ax) * dm * 4096 / co);
        uint32_t l = 0;
        GeoVectorPolar(h, Clamp(Int128(int64_t(ay) - by) * dm), static_cast<int32_t>(cm), &l, &dir);
        length = l;
    }
    if (metres != nullptr) {
        const uint64_t m = length / 10 + (length % 10 >= 5 ? 1 : 0);
        *metres = m > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(m);
    }
    if (bearing != nullptr)
        *bearing = dir;
    return 1;
}

uint32_t CCosLatTable::SegmentDistance(GeoMapPoint a, GeoMapPoint b, GeoMapPoint p) const
{
    uint32_t la = 0;
    uint32_t lb = 0;
    uint32_t lr = 0;
    if (!CRoutingConfig::CosLatDistance(*this, a.x, a.y, b.x, b.y, &la, nullptr) ||
        !CRoutingConfig::CosLatDistance(*this, p.x, p.y, a.x, a.y, &lb, nullptr) ||
        !CRoutingConfig::CosLatDistance(*this, p.x, p.y, b.x, b.y, &lr, nullptr))
        return kFailed;
    const int64_t a2 = int64_t(la) * la;
    const int64_t b2 = int64_t(lb) * lb;
    const int64_t r2 = int64_t(lr) * lr;
    if (la == 0)
        return SaturatedSquare(lb);
    const int64_t c = b2 - r2 - a2;
    if (c >= 0)
        return SaturatedSquare(lr);
    if (-c >= 2 * a2)
        return SaturatedSquare(lb);
    // r^2 - c^2 / (4 a^2), with c^2 / a^2 formed so that c^2 never overflows.
    uint64_t absC = static_cast<uint64_t>(-c);
    uint64_t quarter = 0;
    if (absC < 0xFFFF) {
        quarter = (absC * absC / static_cast<uint64_t>(a2)) / 4;
    } else if (absC < 131070) {
        const uint64_t half = absC / 2;
        quarter = half * half / static_cast<uint64_t>(a2);
    } else {
        int halvings = 0;
        while (absC >= 131070) {
            absC /= 2;
            ++halvings;
        }
        const uint64_t half = absC / 2;
        quarter = (half * half / static_cast<uint64_t>(a2)) << (2 * halvings);
    }
    const int64_t d = r2 - static_cast<int64_t>(quarter);
    if (d <= 0)
        return 0;
    return d >= int64_t(kFailed) ? kFailed - 1 : static_cast<uint32_t>(d);
}

uint32_t CCosLatTable::PolylineDistance(const GeoMapPoint* points, uint32_t count, GeoMapPoint p) const
{
    if (!ready || count == 0 || points == nullptr)
        return kFailed;
    if (count == 1) {
        uint32_t m = 0;
        if (!CRoutingConfig::CosLatDistance(*this, p.x, p.y, points[0].x, points[0].y, &m, nullptr))
            return kFailed;
        return SaturatedSquare(m);
    }
    uint32_t best = kFailed;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const uint32_t d = SegmentDistance(points[i], points[i + 1], p);
        if (d < best)
            best = d;
    }
    return best;
}
