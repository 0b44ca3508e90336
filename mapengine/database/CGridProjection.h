// The regular grid of one elevation level in geographic degrees, and the conversions between
// degrees, the level's cells and the screen of the current map view. Cell coordinates are
// 20.12 fixed point (cell (i, j) is the unit square at (i, j) x 4096); the integer cell of a
// value is the value shifted right by 12. Mesh projections are integer-only once a view is
// attached. Also the small cell-geometry helpers the level table, the heights and the contour
// builder share.
#pragma once

#include <cstdint>

class CProjection;

struct CellPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Inclusive edges.
struct CellBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// An origin and two edge vectors, all 20.12.
struct CellParallelogram {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ux = 0;
    int32_t uy = 0;
    int32_t vx = 0;
    int32_t vy = 0;
};

// The view's degrees-to-screen transform: screen = (a, b; c, d) x (point - (lon0, lat0)),
// point = (p, q; r, s) x screen + (lon0, lat0).
struct ElevationViewTransform {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double p = 0.0;
    double q = 0.0;
    double r = 0.0;
    double s = 0.0;
    double lon0 = 0.0;
    double lat0 = 0.0;

    // From a view projection whose map units are degrees.
    static ElevationViewTransform FromProjection(const CProjection& projection);
};

class CGridProjection {
public:
    static constexpr int32_t kCellOne = 4096;
    // Fixed-point mesh path: coefficients at or below this keep the sums within 32 bits.
    static constexpr int32_t kOverflowLimit = 32751;

    void SetGrid(double originX, double originY, double dx, double dy);
    // Derives the fixed-point coefficients and the reference cell; null does nothing. The
    // transform must outlive its attachment.
    void Attach(const ElevationViewTransform* view);
    void Detach() { m_view = nullptr; }
    const ElevationViewTransform* View() const { return m_view; }

    // Values beyond 32 bits are clamped to +-2147483647; conversions truncate toward zero.
    CellPoint GeoToCell(double lon, double lat) const;
    CellPoint GeoVectorToCell(double dlon, double dlat) const;
    // 0 without an attached view.
    int ScreenToCell(int32_t x, int32_t y, CellPoint* out) const;
    int BoxToCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellParallelogram* out) const;
    int CellToScreen(CellPoint cell, int32_t* x, int32_t* y) const;
    int CellVectorToScreen(int32_t vx, int32_t vy, int32_t* x, int32_t* y) const;
    // Origin longitude and latitude, u and v in degrees.
    void CellsToGeo(const CellParallelogram& cells, double out[6]) const;

    double OriginX() const { return m_originX; }
    double OriginY() const { return m_originY; }
    double CellWidth() const { return m_cellWidth1024 / 1024.0; }
    double CellHeight() const { return m_cellHeight1024 / 1024.0; }
    int32_t Limit() const { return m_limit; }

private:
    int32_t Project(int64_t dx, int64_t dy, bool xAxis) const;

    const ElevationViewTransform* m_view = nullptr;
    double m_cellWidth1024 = 0.0;
    double m_cellHeight1024 = 0.0;
    double m_cellWidthStep = 1.0;   // cell width / 4096
    double m_cellHeightStep = 1.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    int32_t m_a = 0;
    int32_t m_b = 0;
    int32_t m_c = 0;
    int32_t m_d = 0;
    int32_t m_refX = 0;
    int32_t m_refY = 0;
    int32_t m_limit = 0;
};

// Whole cells, rounded up.
int32_t EngCeilCells(int32_t value);
// Feet to metres in 20.12.
int32_t EngFeetToMetresFixed(int32_t feet);
// (|ux| + |vx|, |uy| + |vy|).
CellPoint EngParallelogramExtent(const CellParallelogram& cells);
bool EngCellBoxesOverlap(const CellBox& a, const CellBox& b);
// Whether a lies inside b, edges included.
bool EngCellBoxInside(const CellBox& a, const CellBox& b);
// The bounding box in whole cells, upper edges rounded up.
CellBox GeomBoxToCells(const CellParallelogram& cells);
// a / d with six more fraction bits when a is small enough; d must not be 0.
int32_t EngDivFine(int32_t a, int32_t d);
// A double truncated toward zero into 32 bits, clamped to +-2147483647; NaN gives 0.
int32_t EngTruncClamp(double value);
