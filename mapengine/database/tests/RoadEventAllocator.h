// An engine allocator over malloc for the road-event tests: counts live blocks and can be told
// to refuse allocations after a number of them.
#pragma once

#include "IEngAllocator.h"

#include <atomic>
#include <cstdlib>

class CCountingAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        if (allowance == 0) {
            return nullptr;
        }
        if (allowance > 0) {
            --allowance;
        }
        ++live;
        return std::malloc(size);
    }
    void* Realloc(void*, uint32_t) override { return nullptr; }
    int Free(void* block) override
    {
        if (block != nullptr) {
            --live;
            std::free(block);
        }
        return 1;
    }
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

    std::atomic<int> live{0};
    // Allocations still served; -1 serves all.
    int allowance = -1;
};
