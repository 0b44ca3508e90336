// Thin readers of the decoded tiles the road network keeps per routing layer, each through
// the map database's tile loader of its record kind: the speed-limit tiles (kind 21), a list
// of 16-bit words (an end code and a speed byte each).
#pragma once

#include "CRoadRecordDecoders.h"
#include "CTileLoader.h"

#include <cstdint>

class CSpeedLimitTileAccess {
public:
    CSpeedLimitTileAccess(CLayerData* layerData, IRoadRecordAccess* access)
        : m_loader(layerData, CSpeedLimitRecordDecoder::kKind, access)
    {
    }

    // The tile at a doubled position of the routing layer's speed-limit layer; false without
    // one (the loader keeps a failed request, so asking again fails at once).
    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer);
    // 0 before a tile loaded.
    uint16_t GetWordCount() const;
    // The two bytes of word k (unchecked, below GetWordCount).
    const uint8_t* GetWord(uint32_t k) const;

private:
    const CSpeedLimitRecordDecoder* Tile() const;

    CTileLoader m_loader;
    bool m_loaded = false;
};
