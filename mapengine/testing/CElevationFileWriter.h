// Elevation raster files for tests: the 102-byte header, the tile index of 8-byte entries and
// one block per present tile. A tile's data holds its T x T samples as plain little-endian
// 16-bit values, row 0 south, so a test decoder can copy them; its intermediate length is
// the same byte count.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct ElevationFileDesc {
    uint16_t version = 4;
    uint16_t tileSize = 16;
    uint16_t tileColumns = 1;
    uint16_t tileRows = 1;
    double x0 = 0.0;
    double y0 = 0.0;
    double dx = 1.0 / 16;
    double dy = 1.0 / 16;
    int16_t unitFactor = 1;
    // The stored sample of file cell (column, row), row 0 south; flat 0 when empty.
    std::function<int16_t(int32_t column, int32_t row)> sample;
    // Tile numbers (columns x row + column) written with no data.
    std::set<int32_t> missingTiles;
    // When set, a tile's stored bytes come from its samples (T x T, row-major) through this
    // encoder, which also gives the intermediate length; else the plain samples are stored.
    std::function<std::string(const std::vector<int16_t>& samples, uint16_t* intermediateLength)> encodeTile;
};

class CElevationFileWriter {
public:
    static constexpr uint32_t kHeaderSize = 102;
    static constexpr uint32_t kIndexOffset = 102;
    // Header field offsets, for tests that damage a file.
    static constexpr uint32_t kTileWidthAt = 0x0C;
    static constexpr uint32_t kTileHeightAt = 0x0E;
    static constexpr uint32_t kX0At = 0x14;
    static constexpr uint32_t kDxAt = 0x24;
    static constexpr uint32_t kDyAt = 0x2C;

    static std::string Build(const ElevationFileDesc& desc);

    static void PutU16(std::string& bytes, uint32_t offset, uint16_t value);
    static void PutU32(std::string& bytes, uint32_t offset, uint32_t value);
    static void PutF64(std::string& bytes, uint32_t offset, double value);
    // The offset of tile number n's index entry.
    static uint32_t EntryAt(uint32_t tileNumber) { return kIndexOffset + 8 * tileNumber; }
};

}  // namespace cvnMapTesting
