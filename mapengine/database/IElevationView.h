// What the elevation heights and contours use of the elevation tile code (tile reader, tile
// caches and decoder, sampling window): one view object per elevation data, made by the
// factory that the tile code installs at start-up. Without a factory no level set opens.
#pragma once

#include "CGridProjection.h"

#include <cstdint>

class CElevationLevels;

// A mesh grid of nodes (and quad centres after them) filled by the window sampler.
struct ElevationGrid {
    int32_t* heights = nullptr;   // 20.12 stored units; kElevationNoHeight without data
    uint8_t* shades = nullptr;    // null unless shaded relief is on
    int32_t nx = 0;
    int32_t ny = 0;
    int32_t count = 0;
    int mayHoldNoData = 0;
};

class IElevationView {
public:
    // FetchTile's results.
    static constexpr int kNoLevel = 0;
    static constexpr int kTileAbsent = 1;
    static constexpr int kTileAvailable = 2;

    virtual ~IElevationView() = default;

    // Opens the tile reader over the levels and allocates its buffers; 1 or 0.
    virtual int OpenReader(CElevationLevels& levels) = 0;
    // Modes 1 drop cached tiles, 2 also free the reader's buffers and the shade table, 3 also
    // the cache slots.
    virtual void CloseReader(int mode) = 0;
    // Allocates the cache slots as the levels' state asks (one slot each when the flag is set
    // and the state is not 0); 1 or 0.
    virtual int LoadCaches(int flag) = 0;
    // No window, decimation 1.
    virtual void ResetWindow() = 0;
    // The reader's tile size becomes the current level's; 0 without a current level.
    virtual int SelectCurrentLevel() = 0;
    // One cell of the current level: sample x unit factor, or kElevationNoSample.
    virtual int32_t ReadCell(int32_t column, int32_t row) = 0;
    // A tile of the current level: its T x T samples (row 0 south), not yet multiplied by the
    // unit factor. With scratch a cache miss does not evict the map view's tiles. decoded is set
    // when the tile was decoded rather than found in a cache.
    virtual int FetchTile(int32_t column, int32_t row, bool scratch, const int16_t** samples, bool* decoded) = 0;

    // Window: the decimation step and window size for a cell box; building a window for a
    // parallelogram (loading its tiles); scrolling the current one; sampling a grid from it.
    virtual int ChooseWindow(const CellBox& box, int32_t* step, int32_t* columns, int32_t* rows) = 0;
    virtual int BuildWindow(const CellParallelogram& area, int32_t step, int32_t columns, int32_t rows) = 0;
    virtual int ScrollWindow(const CellParallelogram& area) = 0;
    virtual int32_t WindowStep() const = 0;
    virtual int SampleGrid(const CellParallelogram& area, ElevationGrid& grid, int realCentre, int shading) = 0;
    virtual int WindowMayHoldNoData() const = 0;
};

using ElevationViewFactory = IElevationView* (*)();
// Null uninstalls.
void EngSetElevationViewFactory(ElevationViewFactory factory);
IElevationView* EngCreateElevationView();
ElevationViewFactory EngGetElevationViewFactory();

// The record the level set and the contour builder share; the owner of both keeps it.
struct ElevationViewHolder {
    IElevationView* view = nullptr;
    CElevationLevels* levels = nullptr;
};
