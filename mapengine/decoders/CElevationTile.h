// The per-level-set tile front end: four small least-recently-used caches (decoded grids,
// shade bytes, index entries, Huffman-decoded streams) over the level files, the read and
// decode of a tile of the current level, and the running mean of decode times that level
// selection reads. All buffers are allocated at set-up; decoding allocates nothing.
#pragma once

#include "BlxDecoder.h"

#include <cstdint>

class CElevationLevels;

struct CTileSlot {
    int32_t key = -1;
    int16_t next = 0;   // head's next is the least recently used slot
    int16_t prev = 0;
    int16_t level = -1;
    uint32_t empty = 1;
};

class CTileCache {
public:
    // Links count slots (already assigned) into one ring and takes count * slotSize bytes
    // from the level set's allocator; false when that fails.
    bool Init(CElevationLevels& levels);
    // 1 on a hit, 0 on a miss (the slot then belongs to the key; its empty flag is the
    // caller's). current points to the slot's data either way.
    int Lookup(int32_t key, int16_t level, bool reuseFirst);
    void Release(CElevationLevels& levels);
    CTileSlot& CurrentSlot() { return slots[CurrentIndex()]; }
    int32_t CurrentIndex() const;

    CTileSlot* slots = nullptr;
    uint16_t count = 0;
    uint8_t* data = nullptr;
    uint32_t slotSize = 0;
    uint16_t head = 0;
    int32_t lastKey = -1;
    int16_t lastLevel = -1;
    uint8_t* current = nullptr;
};

class CElevationTile {
public:
    // Decode's results.
    static constexpr int kNoLevel = 0;   // no current level, or the caches are suspended
    static constexpr int kNoData = 1;    // absent, unreadable or undecodable
    static constexpr int kDecoded = 2;
    // Close's modes.
    static constexpr int kShrink = 1;
    static constexpr int kSuspend = 2;
    static constexpr int kCloseForGood = 3;

    CElevationTile() = default;
    ~CElevationTile() { Close(kCloseForGood); }
    CElevationTile(const CElevationTile&) = delete;
    CElevationTile& operator=(const CElevationTile&) = delete;

    int Setup(CElevationLevels& levels, BlxLayout& layout);
    // 1, or 0 when a buffer cannot be allocated.
    int Load(CElevationLevels& levels, BlxLayout& layout, bool force);
    // Tile (x, y) of the current level. gridOut (and shadeOut when asked for and shading is
    // on) point into the caches; with reuseFirst a miss takes slot 0 instead of evicting.
    int Decode(int32_t x, int32_t y, int16_t** gridOut, BlxLayout& layout, uint8_t** shadeOut, bool reuseFirst);
    void Close(int mode);
    // Grid slots plus decoded-stream slots.
    uint32_t KeySlotCount() const { return static_cast<uint32_t>(gridCache.count) + decodedCache.count; }
    // For each grid slot its key when it holds the current level, else -1; then the same for
    // each decoded-stream slot unless the key is already listed. KeySlotCount entries.
    void CollectKeys(int32_t* keys) const;

    static int32_t Key(int32_t x, int32_t y) { return x + (y << 16); }

    uint8_t* raw = nullptr;   // stored bytes, then the coefficient buffer
    uint32_t rawSize = 0;
    CTileCache decodedCache;
    CTileCache gridCache;
    CTileCache shadeCache;
    CTileCache indexCache;
    CTileSlot* slotStore = nullptr;
    uint32_t slotStoreCount = 0;
    CElevationLevels* levels = nullptr;

private:
    bool Shaded() const;
    // The decode proper (steps past the grid cache); true when the grid slot now holds the tile.
    bool DecodeInto(int32_t x, int32_t y, int32_t key, int16_t level, int16_t* grid, BlxLayout& layout,
                    bool reuseFirst);
};
