// The layer doubles' container services over the test grid, with each cell's record bytes
// given by the test (a cell not given holds no records): for tests whose features the engine's
// own decoders read.
#pragma once

#include "LayerQueryDoubles.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cvnLayerQueryTesting {

struct RecordBytesContainers final : CellTableContainers {
    RecordBytesContainers() : CellTableContainers(0, kGrid * kGrid - 1) {}
    CMapBox CellBlockRect(uint32_t cell) const override { return CellBox(cell); }
    std::vector<std::vector<uint8_t>> CellBytes(uint32_t cell) const override
    {
        const auto found = cells.find(cell);
        return found != cells.end() ? found->second : std::vector<std::vector<uint8_t>>{};
    }
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> cells;
};

}  // namespace cvnLayerQueryTesting
