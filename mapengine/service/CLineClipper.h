// Cuts point sequences and polygons of map features to the visible part of a view before they
// are drawn or hit-tested. Point sequences and lines are cut segment by segment with outcodes
// and may break into several parts; polygons and areas are cut against the four sides of the
// box and stay one closed ring. Input in map units is projected first (or, in offset mode,
// shifted by the view centre, cut and then projected).
//
// Results live in five work areas (16000 points, 8192 part entries): one set shared by all
// clippers of the engine, taken from the engine's block arena, unless a clipper has its own.
// A clipper that uses the shared set owns it from its first clip until Release, so results of
// two views never interleave; meanwhile every clip of another clipper fails. Taking and giving
// back the shared set and every clip run under engine lock 9. Results stay valid until the
// clipper's next clip or its Release.
#pragma once

#include <cstdint>

#include "CClipShape.h"
#include "CProjection.h"

class CLineClipper {
public:
    static constexpr uint32_t kMaxPoints = 16000;
    static constexpr uint32_t kMaxPartEntries = 8192;   // part starts and the closing entry

    // Clipping modes.
    static constexpr int kModeView = 0;      // cut in pixels; map-unit input projected first
    static constexpr int kModeOffset = 1;    // cut in map units about the view centre, then project
    static constexpr int kModeInvalid = 2;   // every cut of map-unit input fails
    static constexpr int kModeCopy = 3;      // map-unit input only projected, never cut

    struct LineResult {
        const ScreenPoint* points = nullptr;
        uint32_t count = 0;
        const uint16_t* partStarts = nullptr;   // partCount + 1 entries, the last = count
        uint32_t partCount = 0;
    };
    struct PolygonResult {
        const ScreenPoint* points = nullptr;
        uint32_t count = 0;   // ring points; the closing point follows them
        const uint8_t* flags = nullptr;
        const uint16_t* partStarts = nullptr;
        uint32_t partCount = 0;
    };

    // ownWorkAreas: the clipper keeps private work areas and never waits for the shared set.
    explicit CLineClipper(bool ownWorkAreas = false);
    // Frees own areas; a clipper that owns the shared set gives it up.
    virtual ~CLineClipper();
    CLineClipper(const CLineClipper&) = delete;
    CLineClipper& operator=(const CLineClipper&) = delete;

    // For input in pixels: the view box and the (borrowed) projection.
    void Init(const IntRect& viewBox, const CProjection* projection);
    // The view rectangle, the map-unit grid (map unit = (coordinate - origin) / step) and the
    // projection; the map clip box encloses the rectangle's map box.
    void Setup(const IntRect& viewRect, const GridDefinition& mapUnits, const CProjection* projection);
    // The map clip box as given (minX, minY, maxX, maxY); the view box encloses its projection.
    void SetupRotated(const int32_t mapBox[4], const GridDefinition& mapUnits, const CProjection* projection);

    // 1 when a result is available: LineResult() for points and lines, PolygonResult() for
    // polygons and areas; 0 otherwise. ClipPoints and ClipPolygon take map units, ClipLine and
    // ClipArea pixels. An uncomputed box of the shape is computed here.
    int ClipPoints(CClipShape& shape);
    int ClipPolygon(CClipShape& shape);
    int ClipLine(CClipShape& shape);
    int ClipArea(CClipShape& shape);

    const LineResult& GetLineResult() const { return m_line; }
    const PolygonResult& GetPolygonResult() const { return m_polygon; }
    int GetResult() const { return m_result; }

    // 1 when this clipper has own areas or now owns the shared set; 0 when another owns it.
    int TryAcquire();
    // Gives up the shared set: 1 (also with own areas or when nobody owned it), 0 when another
    // clipper owns it.
    int Release();
    // 1 when all five work areas are there.
    int HasWorkAreas() const;
    // Engine shutdown: frees the shared set (the owner, if any, loses it).
    static void FreeSharedWorkAreas();
    // Whether the last clip of any clipper failed for want of room.
    static bool Overflowed();

    int mode = kModeView;
    // 1: map-unit input goes through the map-unit grid and the projection's affine step; 0:
    // through the projection's map-unit step.
    bool projectedInput = false;

    bool IsSetUp() const { return m_setUp; }
    const int32_t* ViewClipBox() const { return m_viewBox; }
    const int32_t* MapClipBox() const { return m_mapBox; }
    ScreenPoint Offset() const { return m_offset; }

private:
    struct WorkAreas {
        ScreenPoint* pointsA = nullptr;
        ScreenPoint* pointsB = nullptr;
        uint16_t* parts = nullptr;
        uint8_t* flagsA = nullptr;
        uint8_t* flagsB = nullptr;
        bool Complete() const { return pointsA && pointsB && parts && flagsA && flagsB; }
    };
    enum class Input { Points, Polygon, Line, Area };

    int Enter();
    int Prepare();
    int Run(CClipShape& shape, Input input);
    void ComputeOffset();
    // Map-unit points to pixels: count points from in to out; 0 without a usable projection.
    int Project(const ScreenPoint* in, uint32_t count, ScreenPoint* out) const;
    int PointsIntoB(const CClipShape& shape, bool mapUnits);
    int CopyLine(const CClipShape& shape, bool mapUnits);
    int CopyPolygon(const CClipShape& shape, bool mapUnits);
    int CutLine(const CClipShape& shape, bool mapUnits);
    int CutPolygon(const CClipShape& shape, bool mapUnits);
    int MapBack(ScreenPoint* points, uint32_t count) const;
    const int32_t* CutBox() const { return mode == kModeOffset ? m_offsetMapBox : m_viewBox; }

    int m_inputKind = 0;   // 1 map units, 0 pixels
    const CProjection* m_projection = nullptr;
    int32_t m_viewBox[4] = {0, 0, 0, 0};
    ScreenPoint m_offset{0, 0};
    int32_t m_mapBox[4] = {0, 0, 0, 0};
    int32_t m_offsetMapBox[4] = {0, 0, 0, 0};
    GridDefinition m_mapUnits{1.0, 1.0, 0.0, 0.0};
    LineResult m_line;
    PolygonResult m_polygon;
    int m_result = 0;
    WorkAreas m_areas;
    bool m_ownAreas = false;
    bool m_setUp = false;
};
