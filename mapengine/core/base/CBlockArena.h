// First-fit manager of a fixed area with a table of at most 50 blocks.
//
// Short-lived item buffers start here and move to allocator memory when they grow, so small
// temporary arrays never touch the allocators. The engine's arena (Engine()) is shared by the
// threads that enter the engine; each operation runs under the arena's own lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnOSAbstraction.h"

class CBlockArena {
public:
    static constexpr size_t kMaxBlocks = 50;
    // Block sizes are rounded to the host's allocation alignment so items holding pointers or
    // doubles stay aligned.
    static constexpr size_t kGranule = 16;
    // The static area the engine's start-up hands to Engine().
    static constexpr size_t kEngineAreaBytes = 304388;

    struct Block {
        uint8_t* address;
        size_t size;  // bytes
        int inUse;    // 0 or 1
    };

    CBlockArena();
    ~CBlockArena();
    CBlockArena(const CBlockArena&) = delete;
    CBlockArena& operator=(const CBlockArena&) = delete;

    // The process's arena, used by CItemBuffer.
    static CBlockArena& Engine();
    // Sets Engine() over its static area with one free block covering all of it.
    static void SetupEngineArea();

    // Covers [base, base + size) with one free block, forgetting earlier blocks. A null base
    // or a size of 0 leaves the arena not set up. base should be kGranule-aligned.
    void Setup(void* base, size_t size);

    // A block of at least size bytes, or null: not set up, size 0, no free block large
    // enough, or the table is full and the block would need splitting.
    void* Alloc(size_t size);
    // 1 when address was an allocated block (it becomes free), else 0.
    int Free(const void* address);
    // Merges runs of free blocks.
    void Compact();
    // Bytes of the largest free block after compaction.
    size_t LargestFree();

    // Entries in the block table.
    size_t BlockCount() const;
    // Counts the calls of Setup: a holder of a long-lived block sees that its block is gone.
    uint32_t Generation() const;

private:
    void CompactLocked();

    mutable cvnOSCriticalSection_t m_lock{};
    uint8_t* m_base = nullptr;
    size_t m_size = 0;
    Block m_blocks[kMaxBlocks] = {};
    size_t m_count = 0;
    uint32_t m_generation = 0;
};

// The engine's static work area that Engine() manages, and its size (304388 bytes).
void* EngGetWorkArea(size_t* size);
