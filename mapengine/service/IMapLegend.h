// The map configuration's legend as a feature handle reads it: the entry of a symbol class in a
// layer. The legend outlives every view.
#pragma once

#include <cstdint>
#include <vector>

struct MapLegendEntry {
    static constexpr int kWordCount = 9;
    int32_t words[kWordCount] = {};
    // Both of the entry's length.
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
};

class IMapLegend {
public:
    virtual ~IMapLegend() = default;
    // 0 with the entry in out, -1 when the layer's legend has no entry of the class.
    virtual int GetEntry(MapLegendEntry* out, int32_t classNumber, int32_t layer) const = 0;
};
