// Finds the layer of a (map, cell number) pair: per map, the layers' cell numbers sorted, built
// on first lookup once every layer of the maps' ranges is set up.
#pragma once

#include <cstdint>
#include <vector>

class CLayerShared;

class CLayerCellIndex {
public:
    struct Range {
        uint16_t firstLayer;
        uint16_t lastLayer;
    };

    // The maps' layer ranges from the start-up; 0 when a range is reversed or passes the layers.
    int SetRanges(const Range* ranges, uint32_t mapCount, uint32_t layerCount);
    // 1 when built (or built before); 0 while a layer of a range is not set up.
    int Build(const CLayerShared* records);
    // Layer index, or -1.
    int Find(uint32_t mapIndex, uint32_t cellNumber, const CLayerShared* records);
    // The map whose range holds the layer, 0xFFFF when none.
    uint32_t MapOfLayer(uint32_t layerIndex) const;
    void Free();

    uint32_t MapCount() const { return static_cast<uint32_t>(m_maps.size()); }
    bool IsBuilt() const { return m_built; }

private:
    struct Pair {
        uint16_t cellNumber;
        uint16_t layerIndex;
    };
    struct Map {
        std::vector<Pair> pairs;
        Range range;
    };
    std::vector<Map> m_maps;
    bool m_built = false;
};
