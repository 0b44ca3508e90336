#include "CLayerCellIndex.h"

#include "CLayerShared.h"

#include <algorithm>

int CLayerCellIndex::SetRanges(const Range* ranges, uint32_t mapCount, uint32_t layerCount)
{
    Free();
    for (uint32_t i = 0; i < mapCount; ++i) {
        if (ranges[i].firstLayer > ranges[i].lastLayer || ranges[i].lastLayer >= layerCount) {
            Free();
            return 0;
        }
    }
    m_maps.resize(mapCount);
    for (uint32_t i = 0; i < mapCount; ++i) {
        m_maps[i].range = ranges[i];
    }
    return 1;
}

int CLayerCellIndex::Build(const CLayerShared* records)
{
    if (m_built) {
        return 1;
    }
    if (records == nullptr) {
        return 0;
    }
    for (Map& map : m_maps) {
        map.pairs.clear();
        map.pairs.reserve(map.range.lastLayer - map.range.firstLayer + 1u);
        for (uint32_t layer = map.range.firstLayer; layer <= map.range.lastLayer; ++layer) {
            if (!records[layer].IsSetUp()) {
                return 0;
            }
            map.pairs.push_back(Pair{static_cast<uint16_t>(records[layer].cellNumber), static_cast<uint16_t>(layer)});
        }
        std::stable_sort(map.pairs.begin(), map.pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.cellNumber < b.cellNumber; });
    }
    m_built = true;
    return 1;
}

int CLayerCellIndex::Find(uint32_t mapIndex, uint32_t cellNumber, const CLayerShared* records)
{
    if (mapIndex >= m_maps.size() || cellNumber > 0xFFFF || !Build(records)) {
        return -1;
    }
    const std::vector<Pair>& pairs = m_maps[mapIndex].pairs;
    auto found = std::lower_bound(pairs.begin(), pairs.end(), cellNumber,
                                  [](const Pair& pair, uint32_t number) { return pair.cellNumber < number; });
    return found != pairs.end() && found->cellNumber == cellNumber ? found->layerIndex : -1;
}

uint32_t CLayerCellIndex::MapOfLayer(uint32_t layerIndex) const
{
    for (size_t i = 0; i < m_maps.size(); ++i) {
        if (layerIndex >= m_maps[i].range.firstLayer && layerIndex <= m_maps[i].range.lastLayer) {
            return static_cast<uint32_t>(i);
        }
    }
    return 0xFFFF;
}

void CLayerCellIndex::Free()
{
    m_maps.clear();
    m_built = false;
}
