// The map engine's elevation service of one session: the "topo3d.ini" levels of the open maps,
// the elevation view window and tile front end behind them, and the contour builder. It
// chooses levels for views, lists and describes levels, plans and applies cache sizes (the
// caches are released while suspended and reloaded on resume), gives contour values in metres
// or feet and answers heights at points and along paths.
#pragma once

#include "CContourBuilder.h"
#include "CGridProjection.h"
#include "CElevationConfig.h"
#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "IElevationView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIniFile;
class CProjection;
struct IntRect;

struct CElevationCacheParams {
    int32_t gridSlots = 0;
    int32_t decodedSlots = 0;
    int32_t indexSlots = 0;
    int32_t memoryKB = 0;   // 0: derived from the window
    int32_t windowWidth = 0;   // cells
    int32_t windowHeight = 0;
    int32_t meshColumns = 0;
    int32_t meshRows = 0;
    int32_t shaded = 0;
    int32_t shadeExtra = 0;
    int32_t meshCentres = 0;
    int32_t estimate = 0;   // bytes
};

struct CElevationLevelEntry {
    double scale = 0.0;
    int16_t stepMetres = 0;
    int16_t stepFeet = 0;
    int16_t mark = 0;
};

struct CElevationLevelDesc {
    double maxScale = 0.0;
    double minScale = 0.0;
    std::vector<CElevationLevelEntry> entries;
    int32_t labelMode = 0;
    int32_t realCentre = 0;
    int32_t step = 0;            // mesh spacing
    int32_t contourMetres = 0;   // contour interval, whole metres
    int32_t contourFlag = 0;     // interval taken from the scale entries
    int32_t usageKind = 0;       // read only
};

// A level that serves a box and its cell size in degrees.
struct CElevationCandidate {
    int32_t level = 0;
    double cellSize = 0.0;
};

// A grid of heights for a box, as RequestGrid read it. The heights and shades are the
// contour builder's and stay valid until its next grid.
struct CElevationGridRequest {
    int32_t columns = 0;
    int32_t rows = 0;
    double originX = 0.0;   // the cell box's origin and its origin plus both edge vectors, degrees
    double farX = 0.0;
    double originY = 0.0;
    double farY = 0.0;
    const int32_t* heights = nullptr;   // 20.12 stored units
    const uint8_t* shades = nullptr;
    int16_t step = 0;         // the chosen step exponent
    int16_t resolution = 0;   // the level's tile size in cells
    int16_t levelIndex = -1;
};

// Chooses the level and step exponent of a grid among the candidates (finest first).
class IElevationLevelChooser {
public:
    virtual ~IElevationLevelChooser() = default;
    virtual int Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
                       int16_t* step) = 0;
};

class CElevationData {
public:
    static constexpr double kNoHeight = -10000.0;
    static constexpr uint32_t kWorkBufferSize = 20480;
    static constexpr int16_t kDefaultContourMark = 100;

    // The levels of the map sets' "topo3d.ini" files (fallback: the base configuration when
    // the base map has none; it stays the caller's). Null only when memory runs out; data
    // whose configuration gave no level, or whose view did not open, is not loaded.
    static CElevationData* Load(const ElevationMapSet* mapSets, uint32_t count, CIniFile* fallback,
                                const char* path);
    // Closes the view and the levels and frees the data; null does nothing.
    static void Close(CElevationData* data);

    CElevationData(const CElevationData&) = delete;
    CElevationData& operator=(const CElevationData&) = delete;

    int IsLoaded() const { return m_loaded; }
    int IsSuspended() const { return m_levels != nullptr && m_levels->state >= 2; }

    // ---- Levels ----
    uint16_t GetLevelCount() const;   // 0xFFFF without data
    int SelectLevel(int32_t index);   // 1 when a different level became current
    int32_t GetCurrentLevelIndex() const;
    int32_t GetCurrentKind() const;
    int GetLevelInfo(int32_t index, CElevationLevelDesc* info) const;
    int SetLevelInfo(int32_t index, const CElevationLevelDesc& info);
    int SetStepForAllLevels(int32_t value);
    // Levels of kind 2 or 3 over the box, by increasing cell size (equal sizes in level order).
    // A box past the longitude or latitude limits is wrapped round the date line and clamped
    // at the poles.
    int ListLevelsForBox(const ElevationGeoBox& box, std::vector<CElevationCandidate>& list) const;
    // The view's width in degrees over its width in pixels is the view's resolution.
    void SetViewExtent(double widthDegrees, int32_t widthPixels);
    int ChooseLevelForView(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
                           int16_t* step);

    // ---- View ----
    // The session's projection (degrees as map units); it must outlive its use here.
    void SetProjection(const CProjection* projection);
    // 0 when a level serves the pixel box at the scale (levels of kind 1 or 3 unless anyKind):
    // it becomes current with the box in its cells, the contour builder's mesh and clip set up.
    int PrepareForView(const IntRect& box, double scale, bool anyKind);
    int PrepareForScreen();
    int HasLevelForScale(const IntRect& box, double scale) const;
    // The current level's grid of heights over the pixel box at the view's mesh: its columns
    // and rows, the contour builder's heights (20.12) and the cells it covers. 1 or 0.
    int ReadGridForBox(const IntRect& box, int32_t size[2], const int32_t** heights, CellParallelogram* cells);
    // The current level's contours over the pixel box, each segment handed to the sink in
    // screen pixels with its contour number. 1 when the level covers the box and drew.
    int TraceContours(const IntRect& box, const ContourSink& sink);
    // The heights of the pixel box on the relief level the chooser (or ChooseLevelForView)
    // picks; the current level and its step are put back afterwards, also on failure. 1 or 0.
    int RequestGrid(const IntRect& box, int type, CElevationGridRequest* out, IElevationLevelChooser* chooser);
    // Covered and served by a level.
    int IsReady() const { return m_coverage && m_valid; }
    // 1 when the height (metres) at a point in the current level's cells is at least -10000 m.
    int HeightAtCell(CellPoint cell, double* height);
    const CellParallelogram& ViewCells() const { return m_cells; }
    // The current level's mesh step and tile size: 0 without data, -1 while no level serves the view.
    int32_t CurrentStep() const;
    int32_t CurrentResolution() const;
    // The current scale entry of the current level, 0 when it has none.
    int32_t GetContourEntryIndex() const;
    void SetViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The caller's buffer of count heights for the contour builder's grids (CContourBuilder::
    // SetWorkArea); null gives the grids back to the tile allocator.
    void SetWorkArea(int32_t* heights, uint32_t count);
    // The contour builder's two settings, outline mode and diagonal quad centres; the getters
    // report value == 1 and 0 for data that is not loaded, whose setters change nothing.
    void SetContourOutline(int value);
    int ContourOutline() const;
    void SetContourDiagonalCentre(int value);
    int ContourDiagonalCentre() const;
    // The kind of the level whose contours the builder draws; 0 while no level serves the view.
    int32_t ContourKind() const;
    // The level set's shading flag; 0 without a contour builder.
    int IsShading() const;
    int16_t ContourMark() const { return m_contourMark; }

    // ---- Contours ----
    static int IsMetric();
    // Stores the units (engine setting 7: 2 metric, 1 imperial) and returns the current level's
    // interval.
    int32_t SetMetric(bool metric);
    int32_t ContourValue(int32_t index) const;
    int32_t ContourInterval() const { return m_interval; }

    // ---- Cache planning ----
    int32_t EstimateMemory(const CElevationCacheParams& p) const;
    int32_t ProposeCacheParams(const int32_t box[4], int type, int mode, CElevationCacheParams* p, int32_t step) const;
    int32_t GetCacheParams(CElevationCacheParams* p) const;
    int ApplyCacheParams(const CElevationCacheParams& p, void* memory, uint32_t size);
    int SetShading(int on);
    int Resume(int force, int forceSetup);

    // ---- Heights ----
    double HeightAtPoint(const ElevationGeoPoint& point, int32_t level);
    int HeightsAtPoints(const ElevationGeoPoint* points, int32_t count, double* heights, int32_t level);
    // Whole metres (kElevationNoSample where there is none); CElevationProfile::kAllFound,
    // kSomeMissing or kNoneFound, 0 when no level answers.
    int ElevationsAtPoints(const ElevationGeoPoint* points, int32_t count, int16_t* heights, int32_t level);
    int32_t CountTilesOnPath(const ElevationGeoPoint* points, int32_t count, int32_t level, int32_t counts[2]);
    double LevelDecodeTime(int32_t level);
    double LevelTileKm(int32_t level) const;
    double LevelCellMetres(int32_t level) const;

    CElevationLevels* Levels() const { return m_levels.get(); }
    CElevationLevelSet& Access() { return m_access; }

private:
    CElevationData() = default;
    ~CElevationData();

    CElevationLevel* LevelAt(int32_t index) const;
    void Suspend();
    void RecomputeContours();
    void SetUpLevel(CElevationLevel& level, const IntRect& box);

    int m_loaded = 0;
    int m_coverage = 0;
    int m_valid = 0;
    const CProjection* m_projection = nullptr;
    ElevationViewTransform m_viewTransform;   // the current level's grid is attached to it
    CellParallelogram m_cells;
    int32_t m_viewWidth = 100;
    int32_t m_viewHeight = 100;
    double m_viewDegrees = 0.0;
    int32_t m_viewPixels = 0;
    int16_t m_chosenLevel = -1;
    int16_t m_chosenStep = -1;
    int32_t m_contourBase = 0;
    int32_t m_interval = 0;
    int16_t m_contourMark = 0;
    int m_contourMarkSet = 0;
    CElevationCacheParams m_params;   // window, mesh and flags of the last application
    std::unique_ptr<CElevationLevels> m_levels;
    ElevationViewHolder m_holder;
    CElevationLevelSet m_access;
    std::unique_ptr<CContourBuilder> m_contour;
    std::unique_ptr<uint8_t[]> m_workBuffer;
    std::vector<std::unique_ptr<ElevationScaleEntry[]>> m_ownedScales;   // entries grown by SetLevelInfo
};

// The engine start-up's elevation data over the maps of a configuration list (map 0 is the
// base map); null when no map's container holds a "topo3d.ini" or no level loaded.
class IMapConfigList;
CElevationData* EngLoadElevationData(IMapConfigList& maps);
void EngCloseElevationData(CElevationData* data);
