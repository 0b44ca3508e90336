// Builds ".tlm" raster images: the 256-byte header, the tile table (12-byte entries: block
// offset, block size, a reserved word) at offset 256, the tile index (first column, first
// row, column count, row count, one record offset per row, 0 for an empty row) after it, the
// row records (item count, row, a reserved word, then 16-byte items: column, tile table entry,
// two reserved words, columns ascending), then the tiles' data blocks (a 32-bit length, then
// the data). Tile table entries follow the order of the description's tiles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct RasterTile {
    int32_t column = 0;
    int32_t row = 0;
    std::string data;
};

struct RasterImage {
    int32_t version = 1;
    int32_t value = 0;
    uint16_t pixelsX = 256;
    uint16_t pixelsY = 256;
    double tileWidth = 0.5;   // degrees
    double tileHeight = 0.5;
    double minX = 0.0;        // longitude
    double minY = 0.0;        // latitude
    double maxX = 0.0;
    double maxY = 0.0;
    std::vector<RasterTile> tiles;
    // Written in place of the real values, for damaged images.
    std::optional<uint32_t> tableCount;
    std::optional<uint32_t> indexOffset;
};

// Where the parts of a built image lie.
struct RasterImageLayout {
    uint32_t tableOffset = 0;
    uint32_t indexOffset = 0;
    std::vector<uint32_t> rowRecords;   // by index row, 0 for an empty row
    std::vector<uint32_t> blocks;       // by tile
};

class CRasterImageWriter {
public:
    static constexpr uint32_t kHeaderSize = 256;

    static std::string Build(const RasterImage& image, RasterImageLayout* layout = nullptr);
    static bool Write(const RasterImage& image, const std::string& hostPath);
    // Overwrites 32 little-endian bits at offset.
    static void Put32(std::string& bytes, size_t offset, uint32_t value);
};

}  // namespace cvnMapTesting
