// A table of numbered header slots in the store's additional header: a bitmap of used slots,
// a high-water mark, the chain of blocks holding the header records and a
// configured slot limit. Tracks and routes keep one each, at their own offsets.
#pragma once

#include <cstdint>

class UGDS;

struct UgdsSlotTable {
    uint32_t highWaterOffset;
    uint32_t chainOffset;
    uint32_t bitmapOffset;
    uint32_t bitmapBytes;
    uint32_t slotLimitOffset;
    uint32_t headerBytes;

    uint32_t SlotLimit(UGDS& engine) const;
    uint32_t HighWater(UGDS& engine) const;
    bool SlotUsed(UGDS& engine, uint32_t slot) const;
    // The first free slot from 2 up, allocated; 0 when none is free (no error set) or the
    // table cannot grow.
    uint32_t AllocFirstFree(UGDS& engine, bool& noneFree) const;
    // Marks the slot used, growing the header chain when the slot lies past the blocks it
    // covers; 0 when the slot is outside the bitmap or the chain cannot grow.
    int Alloc(UGDS& engine, uint32_t slot) const;
    void Free(UGDS& engine, uint32_t slot) const;
};
