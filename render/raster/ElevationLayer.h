// Elevation tint and hill shading from one elevation tile of the visible area: the tint colours
// each pixel by its elevation through a palette built from the symbol set's ramp, the shading
// darkens the pixels already drawn. Values are pre-scaled at load so that drawing is shifts,
// additions and one lookup or multiplication per pixel.
#pragma once

#include "RasterResampling.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

    // Palette entry k for the elevation 32 k - 6080; false and no palette without points.
    bool BuildPalette(const ElevationRampPoint* points, size_t count);
    // Converts the tile into the two grids, reusing their memory from frame to frame. False
    // for a damaged tile (fewer than 2 columns or rows, short arrays, a scale of 0 or less, an
    // exponent past the value precision): nothing is drawn then.
    bool Load(const ElevationTile& tile);
    bool DrawTint(const ElevationTarget& target) const;
    bool DrawShade(const ElevationTarget& target) const;

    bool Loaded() const { return m_loaded; }
    uint16_t PaletteEntry(int32_t k) const { return m_palette[static_cast<size_t>(k)]; }
    // The shade grid's capacity, so a test can see that frames reuse it.
    size_t ShadeCapacity() const { return m_shade.capacity(); }

private:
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
};
