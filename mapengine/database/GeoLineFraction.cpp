#include "GeoLineFraction.h"

#include "GeoMetric.h"

#include <cmath>

namespace {

// The length of one map unit in metres, as the layer's scales give it.
constexpr double kMetresPerScaleUnit = 55555.5555555;

GeoPoint Vertex(const CCoordSystem& cs, const GeoMapPoint* points, int index)
{
    return cs.ToDegrees(points[index]);
}

GeoPoint Between(GeoPoint a, GeoPoint b, double u)
{
    return {(1.0 - u) * a.x + u * b.x, (1.0 - u) * a.y + u * b.y};
}

// The latitude factor is recomputed only when the start differs from the last one.
class SegmentLength {
public:
    explicit SegmentLength(CCoordSystem& cs) : m_cs(cs) {}
    double operator()(GeoPoint a, GeoPoint b)
    {
        if (!m_known || a.x != m_last.x || a.y != m_last.y) {
            GeoSetLatitudeFactor(m_cs, a);
            m_last = a;
            m_known = true;
        }
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        return std::sqrt(m_cs.k * dx * dx + dy * dy);
    }

private:
    CCoordSystem& m_cs;
    GeoPoint m_last{0.0, 0.0};
    bool m_known = false;
};

}  // namespace

int GeoPointAtFraction(CCoordSystem& cs, const GeoMapPoint* points, uint16_t count, double fraction, int16_t first,
                       int16_t last, bool keepAway, GeoLineFraction* out)
{
    if (points == nullptr || count == 0 || out == nullptr || cs.scale == nullptr) {
        return 0;
    }
    const int from = first == -1 ? 0 : first;
    const int to = last == -1 ? count - 1 : last;
    if (from < 0 || to < from || to >= count) {
        return 0;
    }
    int offset = 0;
    if (fraction <= 0.0 || from == to) {
        out->point = Vertex(cs, points, from);
        out->start = out->point;
        out->end = from == to ? out->point : Vertex(cs, points, from + 1);
    } else if (fraction >= 1.0) {
        out->point = Vertex(cs, points, to);
        out->end = out->point;
        out->start = Vertex(cs, points, to - 1);
        offset = to - from - 1;
    } else {
        SegmentLength length(cs);
        double total = 0.0;
        for (int i = from; i < to; ++i) {
            total += length(Vertex(cs, points, i), Vertex(cs, points, i + 1));
        }
        const double target = fraction * total;
        double sum = 0.0;
        double len = 0.0;
        for (offset = 0; from + offset < to; ++offset) {
            len = length(Vertex(cs, points, from + offset), Vertex(cs, points, from + offset + 1));
            sum += len;
            if (sum >= target) {
                break;
            }
        }
        // Rounding may leave the sum a hair below the target: the point is then the end.
        if (from + offset >= to) {
            offset = to - from - 1;
        }
        out->start = Vertex(cs, points, from + offset);
        out->end = Vertex(cs, points, from + offset + 1);
        // A segment of no length (a repeated vertex) holds the point at its start.
        const double u = len > 0.0 ? (target - (sum - len)) / len : 0.0;
        out->point = Between(out->start, out->end, u);
    }
    out->segment = static_cast<int16_t>(from + offset);
    if (keepAway && count > 1) {
        GeoPoint moved{};
        if (GeoKeepAwayFromVertices(cs, points, count, out->point, out->segment, &moved)) {
            out->point = moved;
        }
    }
    return 1;
}

int GeoKeepAwayFromVertices(CCoordSystem& cs, const GeoMapPoint* points, uint16_t count, GeoPoint p,
                            int32_t segment, GeoPoint* out)
{
    if (points == nullptr || out == nullptr || cs.scale == nullptr) {
        return 0;
    }
    *out = p;
    if (count < 2) {
        return 1;
    }
    if (segment < 0 || segment >= count - 1) {
        return 0;
    }
    const GeoPoint a = Vertex(cs, points, segment);
    const GeoPoint b = Vertex(cs, points, segment + 1);
    const auto unit = static_cast<uint32_t>((cs.scale->scale[0] + cs.scale->scale[1]) * kMetresPerScaleUnit);
    const uint32_t h = GeoDistanceMeters(cs, points[segment], points[segment + 1]);
    if (2.0 * unit >= h) {
        *out = Between(a, b, 0.5);
        return 1;
    }
    const uint32_t da = GeoDistanceMetersDeg(p, a);
    const uint32_t db = GeoDistanceMetersDeg(p, b);
    if (da >= unit && db >= unit) {
        return 1;
    }
    const GeoPoint nearEnd = da < unit ? a : b;
    const GeoPoint farEnd = da < unit ? b : a;
    *out = Between(nearEnd, farEnd, static_cast<double>(unit) / h);
    return 1;
}
