#include "CPointThinner.h"

#include <cstdlib>

#include "CProjection.h"
#include "EngScaleToInt.h"
#include "IntRect.h"

namespace {

int32_t Saturate(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

int64_t Distance(int32_t a, int32_t b)
{
    return std::llabs(int64_t{a} - int64_t{b});
}

// Extent per target unit; 0 when the target extent holds no unit.
int32_t PerUnit(int32_t low, int32_t high, int32_t unitLow, int32_t unitHigh)
{
    const int64_t units = int64_t{unitHigh} - int64_t{unitLow} + 1;
    if (units == 0) {
        return 0;
    }
    return Saturate((int64_t{high} - int64_t{low}) / units);
}

}   // namespace

void CPointThinner::SetTolerance(int32_t dx, int32_t dy)
{
    m_dx = dx;
    m_dy = dy;
    m_wideDx = Saturate(int64_t{dx} * kWideFactor);
    m_wideDy = Saturate(int64_t{dy} * kWideFactor);
}

void CPointThinner::SetToleranceFromView(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                         const CProjection& projection, const GridDefinition& target)
{
    if (target.xStep == 0.0 || target.yStep == 0.0) {
        SetTolerance(0, 0);
        return;
    }
    const MapBox geo = projection.ScreenRectToMapBox(IntRect{x0, y0, x1, y1});
    const int32_t gx0 = EngScaleToInt(target.xOrigin, target.xStep, geo.minX);
    const int32_t gx1 = EngScaleToInt(target.xOrigin, target.xStep, geo.maxX);
    const int32_t gy0 = EngScaleToInt(target.yOrigin, target.yStep, geo.minY);
    const int32_t gy1 = EngScaleToInt(target.yOrigin, target.yStep, geo.maxY);
    SetTolerance(PerUnit(x0, x1, gx0, gx1), PerUnit(y0, y1, gy0, gy1));
}

int CPointThinner::ThinPolyline(ThinPointList& list) const
{
    if (list.count == 0 || list.points == nullptr) {
        return 1;
    }
    uint16_t kept = 1;
    for (uint16_t i = 1; i < list.count; ++i) {
        const GridPoint& last = list.points[kept - 1];
        const GridPoint p = list.points[i];
        if (Distance(p.x, last.x) >= m_dx || Distance(p.y, last.y) >= m_dy) {
            list.points[kept++] = p;
        }
    }
    list.count = kept;
    return 1;
}

int CPointThinner::ThinRun(ThinShapeData& shape, int start, int count, int destination) const
{
    if (count <= 0) {
        return 0;
    }
    GridPoint* points = shape.points;
    uint8_t* flags = shape.flags;
    points[destination] = points[start];
    flags[destination] = flags[start];
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        const int candidate = start + i;
        const int reference = destination + kept - 1;
        const GridPoint c = points[candidate];
        const uint8_t flag = flags[candidate];
        // The run's last point always stays, and the point after it is not read.
        bool drop = i != count - 1 && flags[reference] != 0 && flag != 0 && flags[candidate + 1] != 0;
        if (drop) {
            const GridPoint& r = points[reference];
            const GridPoint& n = points[candidate + 1];
            drop = Distance(r.x, c.x) < m_dx && Distance(r.y, c.y) < m_dy && Distance(n.x, c.x) < m_wideDx &&
                   Distance(n.y, c.y) < m_wideDy;
        }
        if (!drop) {
            points[destination + kept] = c;
            flags[destination + kept] = flag;
            ++kept;
        }
    }
    return kept;
}

int CPointThinner::ThinShape(ThinShapeData& shape) const
{
    const int parts = shape.partCount;
    if (parts == 0) {
        return 1;
    }
    if (shape.points == nullptr || shape.flags == nullptr || shape.partStarts == nullptr) {
        return 0;
    }
    // The starts come with the data: they must rise and, with the points after the last
    // part, stay inside the shape's points.
    const int trailing = parts >= 3 ? parts - 2 : 0;
    for (int i = 0; i < parts; ++i) {
        if (shape.partStarts[i] > shape.partStarts[i + 1]) {
            return 0;
        }
    }
    const int end = shape.partStarts[parts];
    if (end + trailing > shape.pointCount) {
        return 0;
    }

    int removed = 0;
    for (int i = 0; i < parts; ++i) {
        const int oldStart = shape.partStarts[i];
        const int oldEnd = shape.partStarts[i + 1];
        const int newStart = oldStart - removed;
        int written = oldEnd > oldStart ? ThinRun(shape, oldStart, oldEnd - oldStart - 1, newStart) : 0;
        if (parts > 1 && oldEnd > oldStart) {
            shape.points[newStart + written] = shape.points[newStart];
            shape.flags[newStart + written] = 0;
            ++written;
        }
        shape.partStarts[i] = static_cast<uint16_t>(newStart);
        removed += (oldEnd - oldStart) - written;
    }
    const int newEnd = end - removed;
    shape.partStarts[parts] = static_cast<uint16_t>(newEnd);
    for (int k = 0; k < trailing; ++k) {
        shape.points[newEnd + k] = shape.points[end + k];
        shape.flags[newEnd + k] = 0;
    }
    shape.pointCount = static_cast<uint16_t>(shape.pointCount - removed);
    return 1;
}
