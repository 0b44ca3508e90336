// zlib's allocator over a layer data's inflate work area: taken for one inflate at a time, the
// engine pool when the area is taken, missing or too small. Compressed cell blocks and the
// block reader of the decoders share it.
#pragma once

#include "CBlockInflate.h"
#include "EngMemory.h"
#include "MapDatabaseServices.h"

#include <zlib.h>

#include <cstdint>

// zlib's allocator over a work area, or the engine pool when the area is not ours.
struct InflateMemory {
    CInflateWorkArea* area = nullptr;   // held for this inflate, or null

    explicit InflateMemory(CLayerData* layerData)
    {
        CInflateWorkArea* candidate = layerData != nullptr ? layerData->inflateArea : nullptr;
        if (candidate != nullptr && !candidate->taken.exchange(true, std::memory_order_acquire)) {
            area = candidate;
            area->used = 0;
        }
    }
    ~InflateMemory()
    {
        if (area != nullptr) {
            area->taken.store(false, std::memory_order_release);
        }
    }
    InflateMemory(const InflateMemory&) = delete;
    InflateMemory& operator=(const InflateMemory&) = delete;

    bool InArea(const void* p) const
    {
        return area != nullptr && p >= area->memory && p < area->memory + area->size;
    }

    static voidpf Alloc(voidpf opaque, uInt items, uInt size)
    {
        auto* self = static_cast<InflateMemory*>(opaque);
        const uint64_t bytes = static_cast<uint64_t>(items) * size;
        if (bytes == 0 || bytes > CBlockInflate::kBlockLimit) {
            return Z_NULL;
        }
        if (CInflateWorkArea* a = self->area) {
            const uint64_t start = (static_cast<uint64_t>(a->used) + 15) & ~uint64_t(15);
            if (start + bytes <= a->size) {
                a->used = static_cast<uint32_t>(start + bytes);
                return a->memory + start;
            }
        }
        return EngPoolAlloc(static_cast<size_t>(bytes), 0);
    }
    static void Free(voidpf opaque, voidpf address)
    {
        // Area memory is given back all at once when the inflate ends.
        if (!static_cast<InflateMemory*>(opaque)->InArea(address)) {
            EngPoolFree(address);
        }
    }
};
