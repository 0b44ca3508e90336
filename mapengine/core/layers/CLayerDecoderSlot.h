// One decoder of a cell (kind 0, 1 or 2), built on first request and kept as long as the cell.
#pragma once

#include "CLayerCacheEntry.h"

class CLayerCell;
class CLayerDecoder;

class CLayerDecoderSlot : public CLayerCacheEntry {
public:
    uint32_t GetSize() override;
    // Destroys the decoder and clears the slot.
    void Release() override;

    CLayerDecoder* decoder = nullptr;
    CLayerCell* cell = nullptr;
    bool tried = false;
};
