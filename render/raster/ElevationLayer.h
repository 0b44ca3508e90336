// Elevation tint and hill shading from one elevation tile of the visible area: the tint colours
// each pixel by its elevation through a palette built from the symbol set's ramp, the shading
// darkens the pixels already drawn. Values are pre-scaled at load so that drawing is shifts,
// additions and one lookup or multiplication per pixel.
#pragma once

#include "RasterResampling.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CElevationAccess;
class CMapView;
class PainterSet;
class PerspectiveProjection;

// One point of the colour ramp: position in per cent of the range -6080 .. 6080.
struct ElevationRampPoint {
    float position = 0.0f;
    uint8_t red = 0, green = 0, blue = 0, unused = 0;
};

// A tile as the map service delivers it; outside input, checked by Load.
struct ElevationTile {
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t exponent = 0;  // c: cells of 2^c pixels
    int32_t scale = 0;     // b: raw values are in 1/b units
    const int32_t* elevations = nullptr;
    size_t elevationCount = 0;
    const uint8_t* shades = nullptr;
    size_t shadeCount = 0;
};

// Where and onto what a layer draws.
struct ElevationTarget {
    uint16_t* pixels = nullptr;  // RGB565, width x height
    int32_t width = 0;
    int32_t height = 0;
    RasterRect box;              // the area to draw, bitmap pixels
    int32_t originX = 0;         // bitmap position of the grid origin
    int32_t originY = 0;
    const PerspectiveProjection* projection = nullptr;  // the tilted view, or none
};

// One elevation tile level the map service offers for the area.
struct ElevationCandidate {
    uint16_t id = 0;
    double resolution = 0.0;
};

struct ElevationChoice {
    int32_t id = -1;
    int32_t level = -1;
};

// The tile and sub-sampling level for a layer of kind 0 .. 3 at r degrees per view pixel: false
// and (-1, -1) when no candidate is fine enough.
bool ChooseElevationLevel(int32_t kind, double degreesPerPixel, bool perspective,
                          const ElevationCandidate* candidates, size_t count, ElevationChoice& out);

class ElevationLayer {
public:
    static constexpr int32_t kPaletteSize = 380;
    // Larger tiles are refused; the service's tiles are a few hundred cells a side.
    static constexpr int64_t kMaxCells = int64_t{4096} * 4096;
    static constexpr int32_t kNoElevation = -4096000;
    // The map service plans its tile memory for the view; a plan past this is refused.
    static constexpr int64_t kMaxTileBufferBytes = int64_t{32} << 20;

    // Kind 0 .. 3 selects how fine a tile the layer asks for (see TileLevelChooser).
    explicit ElevationLayer(int32_t kind = 0);
    virtual ~ElevationLayer();
    ElevationLayer(const ElevationLayer&) = delete;
    ElevationLayer& operator=(const ElevationLayer&) = delete;

    // The link to the map service. Prepare remembers the painter set (canvas, tilted view),
    // takes the area to draw (the tilted view's ground, else the clip box) and loads. Load
    // opens the layer's elevation access on the view at first use (again for another view),
    // hands it tile memory once, asks for the grid of the area and converts it. The view must
    // outlive the layer or its next Release. False, and nothing drawn, without elevation
    // data, ramp, memory or a tile.
    bool Prepare(CMapView& view, const RasterRect& clipBox, PainterSet* painters);
    bool Load(CMapView& view);
    // Onto the painter set's canvas, the grid origin placed through the view's transform.
    bool DrawTint(CMapView& view) const;
    bool DrawShade(CMapView& view) const;
    // Drops the elevation access and its tile memory.
    void Release();

    int32_t Kind() const { return m_kind; }
    const RasterRect& TargetBox() const { return m_targetBox; }
    bool HasTileBuffer() const { return m_tileBuffer != nullptr; }

    // Palette entry k for the elevation 32 k - 6080; false and no palette without points.
    bool BuildPalette(const ElevationRampPoint* points, size_t count);
    // Converts the tile into the two grids, reusing their memory from frame to frame. False
    // for a damaged tile (fewer than 2 columns or rows, short arrays, a scale of 0 or less, an
    // exponent past the value precision): nothing is drawn then.
    bool Load(const ElevationTile& tile);
    bool DrawTint(const ElevationTarget& target) const;
    bool DrawShade(const ElevationTarget& target) const;

    bool Loaded() const { return m_loaded; }
    bool RampReady() const { return m_rampReady; }
    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }
    int32_t Exponent() const { return m_exponent; }
    uint16_t PaletteEntry(int32_t k) const { return m_palette[static_cast<size_t>(k)]; }
    // The shade grid's capacity, so a test can see that frames reuse it.
    size_t ShadeCapacity() const { return m_shade.capacity(); }

protected:
    // The view's own second elevation access; a test hands one over fixture data instead.
    virtual CElevationAccess* CreateAccess(CMapView& view);

private:
    bool TargetOn(CMapView& view, ElevationTarget& target) const;

    template <typename Pixel>
    void Walk(const ElevationTarget& target, const std::vector<int32_t>& grid, bool skipThin,
              Pixel pixel) const;

    std::vector<int32_t> m_elevation;
    std::vector<int32_t> m_shade;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_exponent = 0;
    bool m_loaded = false;
    bool m_rampReady = false;
    uint16_t m_palette[kPaletteSize] = {};

    int32_t m_kind = 0;
    PainterSet* m_painters = nullptr;
    RasterRect m_targetBox;
    double m_originX = 0.0;  // map units of the grid's first sample
    double m_originY = 0.0;
    // The access's elevation data takes its caches from the buffer: the access goes first.
    std::unique_ptr<uint8_t[]> m_tileBuffer;
    std::unique_ptr<CElevationAccess> m_access;
    const CMapView* m_accessView = nullptr;
};
