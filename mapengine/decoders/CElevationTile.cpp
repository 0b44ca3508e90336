#include "CElevationTile.h"

#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "IEngAllocator.h"

#include <cstring>

namespace {

constexpr uint32_t kIndexEntrySize = 8;

void* AllocFrom(CElevationLevels& levels, uint32_t size)
{
    IEngAllocator* allocator = levels.Allocator();
    return allocator != nullptr ? allocator->Alloc(size) : EngPoolAlloc(size, 0);
}

void FreeTo(CElevationLevels& levels, void* block)
{
    if (block == nullptr) {
        return;
    }
    if (IEngAllocator* allocator = levels.Allocator()) {
        allocator->Free(block);
    } else {
        EngPoolFree(block);
    }
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

// ---- CTileCache ----------------------------------------------------------------------------

bool CTileCache::Init(CElevationLevels& levels)
{
    Release(levels);
    for (int32_t i = 0; i < count; ++i) {
        slots[i] = CTileSlot{-1, static_cast<int16_t>((i + 1) % count), static_cast<int16_t>((i + count - 1) % count),
                             -1, 1};
    }
    head = 0;
    lastKey = -1;
    lastLevel = -1;
    current = nullptr;
    if (count == 0 || slotSize == 0) {
        return false;
    }
    data = static_cast<uint8_t*>(AllocFrom(levels, static_cast<uint32_t>(count) * slotSize));
    return data != nullptr;
}

void CTileCache::Release(CElevationLevels& levels)
{
    FreeTo(levels, data);
    data = nullptr;
    current = nullptr;
    lastKey = -1;
    lastLevel = -1;
}

int32_t CTileCache::CurrentIndex() const
{
    return current != nullptr && slotSize != 0 ? static_cast<int32_t>((current - data) / slotSize) : head;
}

int CTileCache::Lookup(int32_t key, int16_t level, bool reuseFirst)
{
    if (key == lastKey && level == lastLevel && current != nullptr) {
        return 1;
    }
    lastKey = key;
    lastLevel = level;
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i].key != key || slots[i].level != level) {
            continue;
        }
        if (i != head && i != slots[head].next) {
            // Unlink, then insert right after head so that it becomes the newest.
            slots[slots[i].prev].next = slots[i].next;
            slots[slots[i].next].prev = slots[i].prev;
            const int16_t after = slots[head].next;
            slots[i].prev = static_cast<int16_t>(head);
            slots[i].next = after;
            slots[head].next = static_cast<int16_t>(i);
            slots[after].prev = static_cast<int16_t>(i);
        }
        head = static_cast<uint16_t>(i);
        current = data + static_cast<size_t>(i) * slotSize;
        return 1;
    }
    const int32_t victim = reuseFirst ? 0 : slots[head].next;
    slots[victim].key = key;
    slots[victim].level = level;
    head = static_cast<uint16_t>(victim);
    current = data + static_cast<size_t>(victim) * slotSize;
    return 0;
}

// ---- CElevationTile ------------------------------------------------------------------------

bool CElevationTile::Shaded() const
{
    return levels != nullptr && levels->shadedRelief != 0;
}

int CElevationTile::Setup(CElevationLevels& set, BlxLayout& layout)
{
    BlxInitLayout(kBlxTileSide, kBlxTileSide, layout);
    Close(kCloseForGood);
    levels = &set;
    raw = nullptr;
    rawSize = set.maxDecodedTile;
    gridCache.slotSize = set.maxDecodedTile;
    decodedCache.slotSize = set.maxIntermediate + (set.maxIntermediate & 1u);
    indexCache.slotSize = kIndexEntrySize;
    shadeCache.slotSize = Shaded() ? set.maxDecodedTile / 2 : 0;
    set.state = 0;
    const uint32_t grid = static_cast<uint32_t>(set.memory[0]);
    const uint32_t decoded = static_cast<uint32_t>(set.memory[1]);
    const uint32_t index = static_cast<uint32_t>(set.memory[2]);
    slotStoreCount = grid + decoded + index + (Shaded() ? grid : 0);
    slotStore = static_cast<CTileSlot*>(EngPoolAlloc(sizeof(CTileSlot) * slotStoreCount, 1));
    if (slotStore == nullptr) {
        slotStoreCount = 0;
        return 0;
    }
    gridCache.slots = slotStore;
    decodedCache.slots = gridCache.slots + grid;
    indexCache.slots = decodedCache.slots + decoded;
    shadeCache.slots = Shaded() ? indexCache.slots + index : nullptr;
    return 1;
}

int CElevationTile::Load(CElevationLevels& set, BlxLayout& layout, bool force)
{
    levels = &set;
    if (set.state == 2) {
        return 1;
    }
    if ((set.state == -1 || force || slotStore == nullptr) && Setup(set, layout) == 0) {
        return 0;
    }
    const bool reduced = set.state != 0;
    gridCache.count = static_cast<uint16_t>(reduced ? 1 : set.memory[0]);
    decodedCache.count = static_cast<uint16_t>(reduced ? 1 : set.memory[1]);
    indexCache.count = static_cast<uint16_t>(reduced ? 1 : set.memory[2]);
    shadeCache.count = static_cast<uint16_t>(Shaded() ? gridCache.count : 0);
    if (!gridCache.Init(set) || (Shaded() && !shadeCache.Init(set)) || !decodedCache.Init(set)) {
        return 0;
    }
    if (raw == nullptr) {
        raw = static_cast<uint8_t*>(EngPoolAlloc(rawSize, 0));
        if (raw == nullptr) {
            return 0;
        }
    }
    return indexCache.Init(set) ? 1 : 0;
}

void CElevationTile::Close(int mode)
{
    if (levels == nullptr) {
        return;
    }
    if (mode == kSuspend || mode == kCloseForGood) {
        EngPoolFree(raw);
        raw = nullptr;
    }
    gridCache.Release(*levels);
    decodedCache.Release(*levels);
    indexCache.Release(*levels);
    shadeCache.Release(*levels);
    if (mode == kCloseForGood) {
        EngPoolFree(slotStore);
        slotStore = nullptr;
        slotStoreCount = 0;
        gridCache.slots = decodedCache.slots = indexCache.slots = shadeCache.slots = nullptr;
        gridCache.count = decodedCache.count = indexCache.count = shadeCache.count = 0;
    }
}

void CElevationTile::CollectKeys(int32_t* keys) const
{
    const int16_t level = levels != nullptr ? static_cast<int16_t>(levels->current) : -1;
    for (int32_t i = 0; i < gridCache.count; ++i) {
        keys[i] = gridCache.slots[i].level == level ? gridCache.slots[i].key : -1;
    }
    for (int32_t i = 0; i < decodedCache.count; ++i) {
        const CTileSlot& slot = decodedCache.slots[i];
        int32_t key = slot.level == level ? slot.key : -1;
        for (int32_t j = 0; key != -1 && j < gridCache.count; ++j) {
            if (keys[j] == key) {
                key = -1;
            }
        }
        keys[gridCache.count + i] = key;
    }
}

int CElevationTile::Decode(int32_t x, int32_t y, int16_t** gridOut, BlxLayout& layout, uint8_t** shadeOut,
                           bool reuseFirst)
{
    *gridOut = nullptr;
    if (levels == nullptr || levels->current < 0 || levels->state == 2 || gridCache.data == nullptr) {
        return kNoLevel;
    }
    if (x < 0 || y < 0) {
        return kNoData;
    }
    const int32_t key = Key(x, y);
    const int16_t level = static_cast<int16_t>(levels->current);
    const bool gridHit = gridCache.Lookup(key, level, reuseFirst) != 0;
    CTileSlot& gridSlot = gridCache.CurrentSlot();
    *gridOut = reinterpret_cast<int16_t*>(gridCache.current);
    CTileSlot* shadeSlot = nullptr;
    if (Shaded() && shadeOut != nullptr && shadeCache.data != nullptr) {
        if (shadeCache.Lookup(key, level, reuseFirst) == 0) {
            std::memset(shadeCache.current, 0, shadeCache.slotSize);
        }
        shadeSlot = &shadeCache.CurrentSlot();
        *shadeOut = shadeCache.current;
    }
    if (gridHit) {
        return gridSlot.empty != 0 ? kNoData : kDecoded;
    }
    const bool ok = DecodeInto(x, y, key, level, *gridOut, layout, reuseFirst);
    gridSlot.empty = ok ? 0 : 1;
    if (shadeSlot != nullptr) {
        shadeSlot->empty = gridSlot.empty;
    }
    return ok ? kDecoded : kNoData;
}

bool CElevationTile::DecodeInto(int32_t x, int32_t y, int32_t key, int16_t level, int16_t* grid, BlxLayout& layout,
                                bool reuseFirst)
{
    CElevationLevel* current = levels->GetCurrent();
    if (current == nullptr) {
        return false;
    }
    CElevationFile* file = current->FindTile(x, y);
    if (file == nullptr) {
        return false;
    }
    // The index entry, cached by tile.
    if (indexCache.Lookup(key, level, false) == 0) {
        ElevationTileEntry read;
        const int found = file->ReadTileEntry(file->TileNumber(x, y), &read);
        uint8_t* e = indexCache.current;
        std::memcpy(e, &read.offset, 4);
        std::memcpy(e + 4, &read.intermediateLength, 2);
        std::memcpy(e + 6, &read.compressedLength, 2);
        indexCache.CurrentSlot().empty = found != 0 ? 0 : 1;
    }
    if (indexCache.CurrentSlot().empty != 0) {
        return false;
    }
    ElevationTileEntry entry;
    entry.offset = U32(indexCache.current);
    entry.intermediateLength = U16(indexCache.current + 4);
    entry.compressedLength = U16(indexCache.current + 6);
    if (entry.compressedLength == 0) {
        return false;
    }

    const int64_t start = EngTimeNow(0);
    bool ok = false;
    // A damaged entry may claim more than the buffers hold (stored lengths run to 65535);
    // such a tile is undecodable, not read past its buffers.
    const bool fits = entry.compressedLength <= rawSize && entry.intermediateLength <= decodedCache.slotSize &&
                      rawSize >= sizeof(int16_t) * kBlxTileSamples &&
                      gridCache.slotSize >= sizeof(int16_t) * kBlxTileSamples;
    if (fits && decodedCache.data != nullptr) {
        bool streamReady = decodedCache.Lookup(key, level, reuseFirst) != 0 && decodedCache.CurrentSlot().empty == 0;
        if (!streamReady) {
            uint32_t produced = 0;
            if (file->ReadTileData(entry, raw, rawSize) != 0) {
                produced = BlxHuffmanDecode(raw, entry.compressedLength, decodedCache.current, decodedCache.slotSize);
            }
            streamReady = produced != 0 && produced == entry.intermediateLength;
            decodedCache.CurrentSlot().empty = streamReady ? 0 : 1;
        }
        ok = streamReady && BlxDecodeTile(decodedCache.current, entry.intermediateLength, grid,
                                          reinterpret_cast<int16_t*>(raw), layout) != 0;
    }
    const int64_t end = EngTimeNow(0);
    const double milliseconds = EngTimeElapsed(static_cast<uint32_t>(start), static_cast<uint32_t>(end)) * 1000.0;
    CElevationProfile::RecordDecodeTime(*current, milliseconds);
    return ok;
}
