// Contour lines of the elevation data under the map view. A mesh of nodes, one every mesh
// spacing in screen units, is filled with heights through the level set; every mesh quad is
// split into four triangles around its centre and each triangle is sliced at every height
// step, each slice reported as a screen segment with its contour number. All per-node work is
// integer: heights 20.12, fractions 1/64, projection through the grid's fixed-point path.
#pragma once

#include "CGridProjection.h"
#include "IElevationView.h"

#include <cstdint>

class CElevationLevelSet;

struct ContourScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The consumer of the segments. A contour number of kOutlineMark marks an outline, not a contour.
struct ContourSink {
    void* user = nullptr;
    void (*segment)(void* user, ContourScreenPoint a, ContourScreenPoint b, int32_t contour) = nullptr;
};

struct ContourCallbacks {
    void* user = nullptr;
    int (*cancel)(void* user) = nullptr;   // nonzero stops the drawing
    void (*begin)(void* user, int, int) = nullptr;
};

class CContourBuilder {
public:
    static constexpr int32_t kOutlineMark = -16192;
    static constexpr int32_t kDefaultMeshSpacing = 10;
    static constexpr int32_t kDefaultStep = 409600;   // 100 m in 20.12
    static constexpr int32_t kIdentityStep = 0x40000;  // one cell per mesh step, 20.12 x 64
    // A mesh larger than this is refused rather than allocated.
    static constexpr int64_t kMaxNodes = 1 << 22;

    explicit CContourBuilder(ElevationViewHolder* holder);
    ~CContourBuilder();
    CContourBuilder(const CContourBuilder&) = delete;
    CContourBuilder& operator=(const CContourBuilder&) = delete;

    // Step vectors: cells per mesh step along screen x and screen y, 20.12 scaled by 64.
    void SetMesh(CellPoint stepX, CellPoint stepY, int32_t meshSpacing, int realCentre);
    void SetClip(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void SetCallbacks(const ContourCallbacks* callbacks);
    void SetOutlineMode(int value) { m_outline = value; }
    int OutlineMode() const { return m_outline; }
    void SetDiagonalCentre(int value) { m_diagonalCentre = value; }
    int DiagonalCentre() const { return m_diagonalCentre; }
    void SetShadingOption(int value) { m_shading = value; }
    // Contour base x unit factor, or kElevationNoHeight without a current level.
    int32_t SetHeightStep(int32_t step, CElevationLevelSet& set);
    uint32_t GetBufferBytes() const { return m_capacity * 4; }
    // A caller's buffer of count heights that grids use instead of the tile allocator while
    // they fit in it; it is never freed here and must live until it is replaced or cleared
    // (null). Shades still come from the allocator.
    void SetWorkArea(int32_t* heights, uint32_t count);
    void Release();

    int PrepareGrid(int32_t* nx, int32_t* ny, int marginKind, bool withCentres);
    int FillGrid(ElevationGrid& grid, bool noMargin, CElevationLevelSet& set);
    int ReadGrid(CellParallelogram& area, ElevationGrid& grid, CElevationLevelSet& set);
    int DrawContours(const CellParallelogram& area, bool drawAll, const ContourSink& sink, CElevationLevelSet& set);
    int32_t HeightAt(const CellPoint* cell, CElevationLevelSet& set);
    // Positions in cells, values in contour units (20.12, contours at multiples of 4096).
    void SliceTriangle(const CellPoint p[3], const int32_t z[3], const ContourSink& sink, bool* stop);

    int32_t Step() const { return m_step; }
    int32_t Base() const { return m_base; }
    const CellParallelogram& Mesh() const { return m_mesh; }

private:
    CElevationLevels* Levels() const;
    CGridProjection* Projection() const;
    bool Report(const ContourSink& sink, CellPoint a, CellPoint b, int32_t contour);
    bool Cancelled() const;

    ElevationViewHolder* m_holder;
    int32_t* m_heights = nullptr;   // m_work or the allocator's
    int32_t* m_work = nullptr;
    uint32_t m_workCount = 0;
    uint8_t* m_shades = nullptr;
    int32_t m_meshSpacing = kDefaultMeshSpacing;
    int32_t m_clip[4] = {0, 0, 0, 0};
    int32_t m_step = kDefaultStep;
    int32_t m_base = 0;
    CellParallelogram m_mesh;
    uint32_t m_capacity = 0;
    int m_outline = 0;
    int m_realCentre = 0;
    int m_diagonalCentre = 0;
    int m_shading = 0;
    int32_t m_unitFactor = 1;
    CellPoint m_stepX{kIdentityStep, 0};
    CellPoint m_stepY{0, kIdentityStep};
    ContourCallbacks m_callbacks;
};
