// A bump arena over a caller's range, behind the engine's allocator interface: blocks are
// taken one after the other and never given back one by one; only the last block can grow or
// shrink. The route search makes one per search and drops it whole.
#pragma once

#include "IEngAllocator.h"

#include <cstdint>

class CEngArena final : public IEngAllocator {
public:
    CEngArena(void* begin, void* end);

    // Null when the block would pass the end; the top then stays where it was.
    void* Alloc(uint32_t size) override;
    // Resizes the last block in place; null for any other block (it would run into memory a
    // later block owns) or when the new size would pass the end.
    void* Realloc(void* block, uint32_t size) override;
    // Releases nothing: 1 for a block inside the range, else 0.
    int Free(void* block) override;
    uint32_t GetUsed() override { return static_cast<uint32_t>(m_top - m_begin); }
    uint32_t GetCapacity() override { return static_cast<uint32_t>(m_end - m_begin); }
    // Moves the end out to begin + limit when that is further; the caller owns the memory up
    // to there.
    CEngArena* Extend(uint32_t limit) override;

private:
    uint8_t* m_begin;
    uint8_t* m_end;
    uint8_t* m_last;
    uint8_t* m_top;
    bool m_hasLast = false;   // a block was handed out; m_last is its start
};
