// The transform between map coordinates and screen pixels of one map view: a plane affine
// matrix held in both directions, its derived measures, box operations, view manipulation
// and an integer-only fast path for the map database's grid coordinates.
//
// Projecting operations of a projection that is not valid (singular matrix, failed setup)
// return zeros and 0. Not thread-safe: the owner uses it from one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AffineMatrix.h"
#include "ExactScreenPoint.h"
#include "FixedGridStep.h"
#include "GridDefinition.h"
#include "GridPoint.h"
#include "IntRect.h"
#include "MapBox.h"
#include "MapPoint.h"
#include "ScreenPoint.h"
#include "ViewFrame.h"

class CProjection {
public:
    // SetMatrix's "which".
    static constexpr int kForward = 0;
    static constexpr int kInverse = 1;
    // SetupFromScale's modes.
    static constexpr int kPixelsPerUnit = 0;
    static constexpr int kUnitsPerPixel = 1;

    // Identity, valid.
    CProjection();
    CProjection(const CProjection&) = default;
    CProjection& operator=(const CProjection&) = default;
    void CopyFrom(const CProjection& source);
    CProjection& Assign(const CProjection& source);

    // ---- Matrix -------------------------------------------------------------------
    // Each returns the valid flag.
    int SetMatrix(const AffineMatrix& matrix, int which);
    int UpdateInverse();
    int UpdateForward();

    const AffineMatrix& Forward() const { return m_forward; }
    const AffineMatrix& Inverse() const { return m_inverse; }
    int IsValid() const { return m_valid; }
    // 0 when the forward matrix is diagonal with non-negative terms.
    int HasRotation() const { return m_rotated; }
    // 1 when the matrix rotates by a multiple of 90 degrees only.
    int IsAxisAligned() const { return m_axisAligned; }
    // |cos|, |sin|, 2|sin||cos|, cos^2 - sin^2 of the first column's angle; 0 when axis aligned.
    double RotationCos() const { return m_rotCos; }
    double RotationSin() const { return m_rotSin; }
    double RotationSin2() const { return m_rotSin2; }
    double RotationCos2() const { return m_rotCos2; }
    // Pixels per map unit of a uniform scale.
    double DeviceFactor() const { return m_deviceFactor; }
    double XScale() const { return m_xScale; }
    double YScale() const { return m_yScale; }
    double MeanScale() const { return m_meanScale; }

    // The owner's unit factors; they only scale the scale measures. Call UpdateScale after.
    void SetUnitFactors(double xFactor, double yFactor, double commonFactor);

    // ---- Setups (each returns the valid flag) -------------------------------------------
    int SetupFromScale(ScreenPoint screen, MapPoint map, double scale, int mode);
    // Rotation and uniform scale taking map1 to screen1 and map2 to screen2.
    int SetupFromTwoPoints(ScreenPoint screen1, ScreenPoint screen2, MapPoint map1, MapPoint map2);
    // The affine transform taking each map point exactly to its screen point.
    int Setup(const ScreenPoint screen[3], const MapPoint map[3]);
    // By count: 1 scale 1.0, 2 and 3 as above, 4 or more a least-squares fit; 0 does nothing.
    int SetupFromPoints(const ScreenPoint* screen, const MapPoint* map, std::size_t count);

    // ---- Projection ---------------------------------------------------------------------
    ScreenPoint ApplyAffine(MapPoint map) const;
    ExactScreenPoint ProjectExact(MapPoint map) const;
    MapPoint Unproject(ScreenPoint screen) const;
    MapPoint UnprojectExact(ExactScreenPoint screen) const;
    int MapToScreenPoints(const MapPoint* map, std::size_t count, ScreenPoint* out) const;
    int ScreenToMapPoints(const ScreenPoint* screen, std::size_t count, MapPoint* out) const;

    // ---- Boxes --------------------------------------------------------------------------
    IntRect ProjectBox(const MapBox& box) const;
    // The exact corners' enclosing box in screen coordinates (minX, maxX, minY, maxY).
    MapBox MapBoxToScreenBox(const MapBox& box) const;
    MapBox ScreenRectToMapBox(const IntRect& rect) const;
    // outer encloses the whole view, inner is the largest map box inside a rotated view
    // (equal to outer when axis aligned). Any output may be null. Returns the valid flag.
    int ScreenRectToMapBoxes(const IntRect& rect, MapBox* outer, MapBox* inner, int* axisAligned) const;
    // Stores the view's rectangle and the map box it shows; the fast path takes its centre
    // from there at its next rebuild.
    void SetBounds(const IntRect& rect);
    // Stores a map box and the rectangle that shows it as they are, for a caller that knows
    // both; nothing at all when both equal the stored values, else the fast path is rebuilt
    // about the new centre.
    void SetView(const MapBox& box, const IntRect& rect);
    const IntRect& ScreenRect() const { return m_screenRect; }
    const MapBox& VisibleBox() const { return m_visibleBox; }
    // The map points of the rectangle's top-left, top-right and bottom-left corners.
    void ViewBoxToGeoBox(const IntRect& rect, ViewFrame* frame) const;

    // ---- View manipulation --------------------------------------------------------------
    void ShiftScreen(int32_t dx, int32_t dy);
    void Offset(double dx, double dy);
    void Unoffset(double dx, double dy);
    // Scales about the screen origin; factors below 1e-15 in magnitude change nothing.
    void Zoom(double factor);
    // Sets the mean scale measure. Returns 0, changing nothing, when there is no current
    // scale to relate to (not valid, or a mean scale of 0); else the valid flag.
    int SetScale(double meanScale);
    void RotateAbout(ExactScreenPoint centre, double angleRadians);
    // Stretches the view by the cosine of its latitude (geographic maps), keeping the mean
    // scale and the centre. cosine (optional) receives the cosine used. Returns the valid flag.
    int ApplyLatitudeAspect(const IntRect& rect, double* cosine);
    int LatitudeCosAt(ScreenPoint screen, double* cosine) const;
    // The frame that shows box on rect, at the current scale times the smallest power of
    // step (when step is not 0) that makes it fit. The projection is not changed.
    // Returns 0 when not valid, for an empty rect and for a step that is not above 1.
    int FitBox(const IntRect& rect, const MapBox& box, ViewFrame* frame, double step = 0.0) const;

    // ---- Measures -----------------------------------------------------------------------
    void UpdateScale();
    double GetRotationDegrees() const;
    // Screen direction of a map direction (radians). Returns the valid flag.
    int ScreenAngle(double mapAngle, double* screenAngle) const;
    MapPoint ScreenDeltaToMap(ScreenPoint delta) const;
    ScreenPoint MapDeltaToScreen(MapPoint delta) const;
    MapPoint PixelsToMapLength(int32_t x, int32_t y) const;
    ScreenPoint MapLengthToPixels(double x, double y) const;

    // ---- Fixed-point grid path ----------------------------------------------------------
    // Stores the grid and the map's data extent and rebuilds the fast path; nothing at all
    // when both equal the stored values. Returns 0, storing nothing, for a grid whose
    // steps are not positive finite numbers.
    int SetGrid(const GridDefinition& grid, const MapBox& extent);
    void UpdateFastPath();
    void BuildFastPath();
    void SetFastPathEnabled(int enabled) { m_fastPathEnabled = enabled; }

    // The fitted fixed-point terms, as GridToScreenFast evaluates them.
    FixedGridStep FastStep() const;
    ScreenPoint GridToScreenFast(int32_t gx, int32_t gy) const;
    ScreenPoint GridToScreen(int32_t gx, int32_t gy) const;
    int GridToScreenPoints(const GridPoint* grid, std::size_t count, ScreenPoint* out) const;
    IntRect GridRectToScreenRect(const IntRect& grid) const;
    int CheckFastPathAt(ScreenPoint screen) const;
    int CheckFastPath() const;

    const GridDefinition& Grid() const { return m_grid; }
    const MapBox& DataExtent() const { return m_extent; }
    int GridDivisor() const { return m_gridDivisor; }
    int FastPathShift() const { return m_shift; }
    int IsPrecisionLow() const { return m_precisionLow; }
    int IsFastPathEnabled() const { return m_fastPathEnabled; }
    // Enabled, a shift, and precise enough.
    bool IsFastPathUsable() const { return m_fastPathEnabled != 0 && m_shift != 0 && m_precisionLow == 0; }
    GridPoint CentreGridPoint() const { return {m_centreGridX, m_centreGridY}; }
    ScreenPoint CentrePixel() const { return {m_centrePixelX, m_centrePixelY}; }

private:
    void AnalyseMatrix();

    // Rotation terms.
    double m_rotCos = 0.0;
    double m_rotSin = 0.0;
    double m_rotSin2 = 0.0;
    double m_rotCos2 = 0.0;
    int m_axisAligned = 1;
    // Unit factors.
    double m_xUnitFactor = 1.0;
    double m_yUnitFactor = 1.0;
    double m_unitFactor = 1.0;
    // Scale measures, map units per pixel after the unit factors.
    double m_xScale = 0.0;
    double m_yScale = 0.0;
    double m_meanScale = 0.0;
    AffineMatrix m_forward{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    AffineMatrix m_inverse{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    double m_deviceFactor = 0.0;
    int m_rotated = 0;
    int m_valid = 0;

    // Fixed-point grid path.
    int32_t m_centrePixelX = 0;
    int32_t m_centrePixelY = 0;
    // Exact grid terms: screen units per divided grid unit, and the grid origin's screen position.
    double m_ka = 0.0;
    double m_kb = 0.0;
    double m_kc = 0.0;
    double m_kd = 0.0;
    double m_gridOriginX = 0.0;
    double m_gridOriginY = 0.0;
    // Fixed coefficient magnitudes and signs: x from dx, y from dy, x from dy, y from dx.
    uint32_t m_fixXdx = 0;
    uint32_t m_fixYdy = 0;
    uint32_t m_fixXdy = 0;
    uint32_t m_fixYdx = 0;
    int m_signXdx = 1;
    int m_signYdy = 1;
    int m_signXdy = 1;
    int m_signYdx = 1;
    uint8_t m_shift = 0;
    double m_dividedStepX = 0.1;
    double m_dividedStepY = 0.1;
    double m_centreMapX = 0.0;
    double m_centreMapY = 0.0;
    GridDefinition m_grid{0.1, 0.1, 0.0, 0.0};
    int m_gridDivisor = 1;
    MapBox m_extent{0.0, 0.0, 0.0, 0.0};

    MapBox m_visibleBox{0.0, 0.0, 0.0, 0.0};
    IntRect m_screenRect{0, 0, 0, 0};

    int32_t m_centreGridX = 0;
    int32_t m_centreGridY = 0;
    int m_fastPathEnabled = 0;
    int m_precisionLow = 0;
};
