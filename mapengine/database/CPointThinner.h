// Removes vertices of lines and areas that fall within one output unit of their neighbours,
// in place, from a plain point list or from a multi-part shape with per-point flags.
#pragma once

#include <cstdint>

#include "GridDefinition.h"
#include "GridPoint.h"

class CProjection;

struct ThinPointList {
    GridPoint* points;
    uint16_t count;
};

// Parts start at partStarts[0 .. partCount - 1]; partStarts[partCount] is the end of the
// last part. A non-zero flag marks a point that may be removed. Shapes of three or more
// parts carry partCount - 2 further points after the last part.
struct ThinShapeData {
    GridPoint* points;
    uint8_t* flags;
    uint16_t* partStarts;
    uint16_t partCount;
    uint16_t pointCount;
};

class CPointThinner {
public:
    // The wide tolerance, against the point after a candidate, is this many times the
    // tolerance.
    static constexpr int32_t kWideFactor = 4;

    void SetTolerance(int32_t dx, int32_t dy);
    // The tolerance is the box's extent per unit of the target grid over the geographic box
    // the projection shows for it. A grid step of 0 or an empty target extent gives 0.
    void SetToleranceFromView(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const CProjection& projection,
                              const GridDefinition& target);

    int32_t Dx() const { return m_dx; }
    int32_t Dy() const { return m_dy; }
    int32_t WideDx() const { return m_wideDx; }
    int32_t WideDy() const { return m_wideDy; }

    // Keeps the first point and every point at least one tolerance away, in either axis,
    // from the last point kept. 1.
    int ThinPolyline(ThinPointList& list) const;
    // Thins points start .. start + count - 1 and writes the kept ones, with their flags, from
    // index destination on (destination <= start). The number kept.
    int ThinRun(ThinShapeData& shape, int start, int count, int destination) const;
    // Thins every part without its last point; rings of a multi-part shape are closed again
    // with a copy of their first point. 1, or 0 (nothing changed) when the part starts do not
    // fit the points.
    int ThinShape(ThinShapeData& shape) const;

private:
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    int32_t m_wideDx = 0;
    int32_t m_wideDy = 0;
};
