// Readers of a layer's cell index file: where each cell's block lies. The index is never held
// whole: it is cut into groups, each an element of the layer cache that loads on first use and
// leaves when the cache needs the memory.
//
// Type 0: entries of 12 bytes (cell number, block offset, length word), type 1: of 16 bytes
// (with an extra word), both sorted by cell number, in groups of 2048 entries; a group whose
// entries take at least the bytes of one slot per covered cell is expanded into such a table
// when it loads. Type 2: the boundary count d, d - 1 ascending boundaries, then one 8-byte
// slot (offset, length word) per cell number 1 to the layer's last, in groups of at most 8192
// slots cut from the ranges between the boundaries.
//
// The file is outside input: entries out of order at a group boundary, boundaries out of
// order or outside the cells, or a boundary list past the file leave the reader failed; an
// entry outside its group's cells is never looked up; a group the file cannot hold whole
// does not load.
#pragma once

#include "CCachedContainerEntry.h"
#include "MapContainerServices.h"

#include <cstdint>

struct CEngineStream;
class CLayerCache;
class CLayerLockPool;

// What a group loads from: the caller's index stream and the reader's lock that keeps reads
// of one stream one at a time.
struct CCellGroupSource {
    CEngineStream* stream = nullptr;
    int lock = -1;
};

// A group of a type 0 or 1 index.
class CCellEntryGroup final : public CCachedContainerEntry {
public:
    static constexpr uint32_t kGroupEntries = 2048;

    ~CCellEntryGroup() override { Unload(0); }
    // Loaded: dense 8 or 12 bytes per covered cell, sparse 12 or 16 per entry; else 0.
    uint32_t GetSize() override;
    int Load(void* argument) override;
    void Unload(int flag) override;
    // The cell's entry in the loaded group.
    bool Find(uint32_t cellNumber, CCellLocation* out) const;

    uint32_t entryCount = 0;
    uint32_t fileOffset = 0;
    uint32_t firstCell = 0;
    uint32_t endCell = 0;   // exclusive
    uint32_t* data = nullptr;
    uint8_t dense = 0;
    uint8_t wide = 0;       // type 1
};

// A group of a type 2 index: the slots of cells first to end - 1.
class CCellSlotGroup final : public CCachedContainerEntry {
public:
    static constexpr uint32_t kMaxSlots = 8192;   // 64 KB a group

    ~CCellSlotGroup() override { Unload(0); }
    uint32_t GetSize() override;
    int Load(void* argument) override;
    void Unload(int flag) override;
    bool Find(uint32_t cellNumber, CCellLocation* out) const;

    uint32_t* slots = nullptr;
    uint32_t firstCell = 0;
    uint32_t endCell = 0;
    uint32_t fileOffset = 0;
};

// The groups of one reader with the cell range of each, for a binary search that does not
// touch the file.
template <class Group>
class CLayerCellGroups {
public:
    struct Range {
        uint32_t first;
        uint32_t end;
    };

    CLayerCellGroups() = default;
    ~CLayerCellGroups() { Destroy(); }
    CLayerCellGroups(const CLayerCellGroups&) = delete;
    CLayerCellGroups& operator=(const CLayerCellGroups&) = delete;

    // count groups, each default-made; false when memory runs out.
    bool Create(uint32_t count, CLayerCellReader* reader, CLayerCache* cache, CLayerLockPool* lockPool,
                int cacheLock);
    // Takes the loaded groups out of the cache, then frees them.
    void Destroy();

    // Memory counted for the reader: each group and its range, and the container.
    uint32_t GetSize() const { return GetElementsSize() + sizeof(*this); }
    uint32_t GetElementsSize() const { return m_count * static_cast<uint32_t>(sizeof(Group) + sizeof(Range)); }
    // The group whose range holds the cell, null when none does.
    Group* FindGroup(uint32_t cellNumber) const;
    // The same, loaded and referenced; null when none holds the cell or it does not load.
    Group* Acquire(uint32_t cellNumber, CEngineStream* stream);
    static void Drop(Group* group);

    uint32_t Count() const { return m_count; }
    Group* At(uint32_t index) const { return index < m_count ? &m_groups[index] : nullptr; }
    Range* Ranges() const { return m_ranges; }
    int Lock() const { return m_lock; }

private:
    Group* m_groups = nullptr;
    Range* m_ranges = nullptr;
    uint32_t m_count = 0;
    CLayerCellReader* m_reader = nullptr;   // its owner is the groups' LRU parent
    CLayerCache* m_cache = nullptr;
    CLayerLockPool* m_lockPool = nullptr;
    int m_cacheLock = -1;
    int m_lock = -1;                        // reads of the index stream
};

// Types 0 and 1.
class CEntryIndexReader final : public CLayerCellReader {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    CEntryIndexReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* stream, CLayerCache* cache,
                      CLayerLockPool* lockPool, int cacheLock, bool wide);
    int GetEntry(uint32_t cellNumber, CCellLocation* out, CEngineStream* indexStream) override;
    uint32_t GetSize() override { return m_groups.GetElementsSize() + sizeof(*this); }
    const CLayerCellGroups<CCellEntryGroup>& Groups() const { return m_groups; }

    uint32_t firstCell;
    uint32_t lastCell;
    uint32_t entryCount = 0;

private:
    bool Build(CEngineStream* stream, CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock);
    bool m_wide;
    CLayerCellGroups<CCellEntryGroup> m_groups;
};

// Type 2.
class CSlotIndexReader final : public CLayerCellReader {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    CSlotIndexReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* stream, CLayerCache* cache,
                     CLayerLockPool* lockPool, int cacheLock);
    int GetEntry(uint32_t cellNumber, CCellLocation* out, CEngineStream* indexStream) override;
    uint32_t GetSize() override { return m_groups.GetElementsSize() + sizeof(*this); }
    const CLayerCellGroups<CCellSlotGroup>& Groups() const { return m_groups; }

    uint32_t firstCell;
    uint32_t lastCell;

private:
    bool Build(CEngineStream* stream, CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock);
    CLayerCellGroups<CCellSlotGroup> m_groups;
};

// A reader of type 0, 1 or 2 from the engine pool; null for another type or no memory. The
// caller checks failed and deletes a failed reader.
CLayerCellReader* CreateLayerCellReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* indexStream,
                                        CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock, int type);
