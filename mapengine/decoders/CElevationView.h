// The elevation view: decoded tiles assembled into one window of height samples over the
// footprint of a view, at a step of one or more level cells per sample, and sampled at any
// point (bilinear or cubic B-spline, with or without the shade byte of shaded relief). A
// small move re-uses the window as a ring buffer and decodes only the strips that came into
// view. It is the elevation tile code behind IElevationView; EngInstallElevationView makes
// the level sets use it.
#pragma once

#include "CElevationTile.h"
#include "IElevationView.h"

#include <cstdint>
#include <memory>

class CShadeTable;

// The cubic B-spline kernel ((t + 2)^3+ - 4 (t + 1)^3+ + 6 t^3+ - 4 (t - 1)^3+ + (t - 2)^3+) / 6,
// zero outside [-2, 2].
double BSpline3(double t);

struct CElevationWindow {
    int16_t* grid = nullptr;   // capacity samples, then one tile key per cache slot
    int32_t capacity = 0;
    uint8_t* shade = nullptr;   // shaded windows: one byte per sample, 0 = not computed
    CElevationTile tile;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // level cells
    int32_t width = 0, height = 0;             // samples
    int32_t step = 1;                          // cells per sample
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t* keys = nullptr;
    int32_t ringX = 0, ringY = 0;
    bool checkNoData = true;
    bool ring = false;
    bool shaded = false;

    // Index of window sample (c, r) in grid and shade.
    int32_t At(int32_t c, int32_t r) const
    {
        if (!ring) {
            return r * width + c;
        }
        return ((r + ringY) % height) * width + (c + ringX) % width;
    }
};

class CElevationView final : public IElevationView {
public:
    static constexpr int32_t kNoDataSample = -16192;
    static constexpr int32_t kNoDataHeight = static_cast<int32_t>(0xFC0C0000u);
    static constexpr int32_t kMinCapacity = 100;
    static constexpr int32_t kMargin = 7;        // samples added to each axis of a footprint
    static constexpr int32_t kScrollAhead = 3;   // samples moved beyond what a scroll needs

    CElevationView();
    ~CElevationView() override;

    // The reader: window buffers from the level set's allocator, then the tile front end.
    int Open(CElevationLevels& levels);
    void Close(int mode);

    int SelectCurrentLevelOfView();
    void ComputeWindow(const CellBox& cells, int32_t* step, int32_t* width, int32_t* height) const;
    int SelectLevelForBox(const CellParallelogram& box);
    int ScrollToBox(const CellParallelogram& box);
    int Fill();
    int CopyTile(int32_t tx, int32_t ty);
    int32_t CellHeight(int32_t cx, int32_t cy);
    int32_t Interpolate(int32_t x, int32_t y, bool highPrecision, bool cubic) const;
    void InterpolateShaded(int32_t x, int32_t y, bool highPrecision, bool cubic, int32_t* height, uint8_t* shade) const;
    // Fills grid.nx x grid.ny samples (and the quad centres after them) from the window.
    int SampleMesh(const CellParallelogram& box, ElevationGrid& grid, bool withCentres, bool cubic);

    // IElevationView.
    int OpenReader(CElevationLevels& levels) override { return Open(levels); }
    void CloseReader(int mode) override { Close(mode); }
    int LoadCaches(int flag) override;
    void ResetWindow() override;
    int SelectCurrentLevel() override { return SelectCurrentLevelOfView(); }
    int32_t ReadCell(int32_t column, int32_t row) override { return CellHeight(column, row); }
    int FetchTile(int32_t column, int32_t row, bool scratch, const int16_t** samples, bool* decoded) override;
    int ChooseWindow(const CellBox& box, int32_t* step, int32_t* columns, int32_t* rows) override;
    int BuildWindow(const CellParallelogram& area, int32_t step, int32_t columns, int32_t rows) override;
    int ScrollWindow(const CellParallelogram& area) override { return ScrollToBox(area); }
    int32_t WindowStep() const override { return window.step; }
    int SampleGrid(const CellParallelogram& area, ElevationGrid& grid, int realCentre, int shading) override;
    int WindowMayHoldNoData() const override { return sampledNoData ? 1 : 0; }

    CElevationWindow window;
    int32_t fillX0 = 0, fillY0 = 0, fillX1 = 0, fillY1 = 0;
    bool clean = true;
    BlxLayout layout{};
    std::unique_ptr<CShadeTable> shader;
    CElevationLevels* levels = nullptr;
    bool sampledNoData = false;

private:
    void ClearWindow();
    void PlaceCentred(const CellBox& cells, int32_t step, int32_t width, int32_t height);
    int32_t SampleAt(int32_t c, int32_t r) const { return window.grid[window.At(c, r)]; }
};

// Makes every elevation level set use CElevationView.
void EngInstallElevationView();
