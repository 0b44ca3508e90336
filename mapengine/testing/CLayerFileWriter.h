// Builds layer files for tests: the 88-byte "MHGO" header in either layout followed by cell
// data, the 92-byte start-up cache record, and the record index of version 0 and 1 layers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cvnMapTesting {

// Layout A: flags bit 7; layout B otherwise. FromFlags picks by the flags byte.
enum class LayerHeaderLayout { FromFlags, A, B };

struct LayerHeader {
    std::string magic = "MHGO";   // the first four bytes, NUL-padded or cut to four
    uint8_t unused = 0;
    uint8_t revision = 0;
    uint8_t version = 0;
    uint8_t flags = 0;
    uint16_t cellNumber = 0;
    std::array<float, 4> bounds{};   // x minimum, x maximum, y minimum, y maximum
    uint16_t layerValue = 0;
    uint32_t packingWord = 1;
    double xScale = 1.0;
    double yScale = 1.0;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    std::array<int32_t, 4> box{};    // x minimum, y minimum, x maximum, y maximum
    uint8_t recordKind = 0;
    uint32_t workSize = 0;
    uint32_t firstParameter = 0;
    uint32_t secondParameter = 0;
    LayerHeaderLayout layout = LayerHeaderLayout::FromFlags;
};

class CLayerFileWriter {
public:
    static constexpr size_t kHeaderSize = 88;
    static constexpr size_t kCacheRecordSize = 92;

    static std::string BuildHeader(const LayerHeader& header);
    // The header followed by the cell data.
    static std::string BuildLayerFile(const LayerHeader& header, const std::string& cells);
    // The header and the record count, as the fast start-up cache holds a layer.
    static std::string BuildCacheRecord(const LayerHeader& header, uint32_t recordCount);
    // Version 0 index: records of 12 bytes, or 16 when wide, filled with their number.
    static std::string BuildIndexV0(uint32_t records, bool wide);
    // Version 1 index: the count word, count 32-bit entries, then 8-byte records.
    static std::string BuildIndexV1(uint32_t count, uint32_t records);
};

}  // namespace cvnMapTesting
