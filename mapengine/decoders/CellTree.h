// R-tree over the boxes of a layer's cells, kept in its own file and read in pages that are
// elements of the layer cache. Answers which cells meet a rectangle, which lie in a distance
// band around a point (ring by ring for nearest-first walks) and the box of one cell.
//
// File: page count P, P ascending page starts, then the nodes (4-byte aligned, never across a
// page end). Node: header word (bit 31 leaf, bits 0-30 entry count), then entries: leaf 16
// bytes (the box of cell base + index), inner 28 bytes (subtree box, child offset, first cell,
// end cell). Boxes are compared as signed map units. The file is outside input: a damaged
// page, node or offset, or a tree deeper than the layer's level count, ends the query.
#pragma once

#include "CCachedContainerEntry.h"
#include "GeoTypes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

struct CEngineStream;
class CCoordSystem;
class CLayerCache;
class CLayerLockPool;
class CLayerShared;

// What a page loads from: the tree stream and the lock that keeps its reads one at a time.
struct CTreePageSource {
    CEngineStream* stream = nullptr;
    int lock = -1;
};

class CTreePage final : public CCachedContainerEntry {
public:
    ~CTreePage() override { Unload(0); }
    // Bytes of the page's words while loaded, else 0.
    uint32_t GetSize() override;
    // Reads the page whole from its source (the argument); a short read fails.
    int Load(void* argument) override;
    void Unload(int flag) override;

    uint32_t* data = nullptr;
    uint32_t offset = 0;   // in the file
    uint32_t words = 0;
};

struct CTreeHeader;

class CTreePages {
public:
    // Trees of at most this many cells get, on their first box query, the cells' boxes in
    // memory with a tree of their own grouped by position: the file's tree groups cells by
    // number, which box queries prune poorly.
    static constexpr uint32_t kIndexCells = 1u << 18;
    struct BoxIndex;

    // Reads the page table; null on a failed read, a table that does not fit the file or
    // starts that are not ascending inside it, or no memory. The owner is the LRU parent of
    // the pages; the stream stays the caller's.
    static CTreePages* Create(CLayerCacheEntry* owner, CEngineStream* stream, CLayerCache* cache,
                              CLayerLockPool* lockPool, int cacheLock);
    // Takes the loaded pages out of the cache, then frees them.
    static void Destroy(CTreePages* pages);

    // Index of the page holding the file offset, -1 when none does.
    int FindGroup(uint32_t fileOffset) const;
    // The page holding the offset, loaded and referenced, or null.
    CTreePage* Acquire(uint32_t fileOffset);
    // Whether the offset lies in that page of this tree (the range FindGroup would give).
    bool Holds(const CTreePage* page, uint32_t fileOffset) const
    {
        if (page < m_pages || page >= m_pages + m_count)
            return false;
        const Range& r = m_ranges[page - m_pages];
        return fileOffset >= r.start && fileOffset < r.end;
    }
    static void Drop(CTreePage* page);

    // The in-memory index for box queries under that header: made on the first call when the
    // tree reads whole and sound (each inner box holding its children's), else null for good.
    const BoxIndex* IndexFor(const CTreeHeader& header);

    uint32_t PageCount() const { return m_count; }
    CTreePage* Page(uint32_t index) const { return index < m_count ? &m_pages[index] : nullptr; }

private:
    struct Range {
        uint32_t start;
        uint32_t end;
    };
    BoxIndex* MakeIndex(const CTreeHeader& header);
    CTreePage* m_pages = nullptr;
    Range* m_ranges = nullptr;
    uint32_t m_count = 0;
    CLayerCache* m_cache = nullptr;
    CLayerCacheEntry* m_owner = nullptr;
    CLayerLockPool* m_lockPool = nullptr;
    int m_cacheLock = -1;
    CTreePageSource m_source;
    std::mutex m_indexLock;
    std::atomic<BoxIndex*> m_index{nullptr};
    std::atomic<bool> m_indexTried{false};   // set once, under m_indexLock
};

// What the layer header says of its tree.
struct CTreeHeader {
    // The deepest tree a layer's header allows: enough for any tree over 32-bit cell numbers
    // whose nodes hold two entries or more.
    static constexpr uint32_t kMaxLevels = 32;

    CMapBox extent{};
    uint32_t levels = 0;   // the deepest a traversal may go
    uint32_t rootOffset = 0;
    uint32_t firstCell = 0;
    uint32_t lastCell = 0;   // the root covers first .. last inclusive
};

// The tree header of a tree-indexed layer: its box as the extent, its first and last cell,
// kMaxLevels, and the root at the start of the tree's first page (the page every other page
// hangs under in the cache). False when the layer has no cells or the tree no pages.
bool TreeHeaderOf(const CLayerShared* layer, const CTreePages* tree, CTreeHeader* out);

// Reads every node once: each must lie inside its page, its children's cell ranges must follow
// one another without gaps across its own, and each leaf must hold one box per cell of its
// range, so that every cell of the header has exactly one box. The nodes read are bounded by
// the words of the file and the depth by the header's levels. False at the first fault.
bool CheckTree(CTreePages* tree, const CTreeHeader& header);

struct CTreeStackItem {
    CTreePage* page = nullptr;
    const uint32_t* entries = nullptr;
    uint32_t count = 0;
    uint8_t leaf = 0;
    uint32_t base = 0;
    uint32_t end = 0;
    int32_t current = -1;
};

// The traversal; band distances are the metric's comparable values (squared degrees of the
// coordinate system's flat metric).
class CTreeQuery {
public:
    CTreeQuery(CTreePages* tree, CCoordSystem* metric) : m_tree(tree), m_metric(metric) {}
    ~CTreeQuery() { FreeStack(); }
    CTreeQuery(const CTreeQuery&) = delete;
    CTreeQuery& operator=(const CTreeQuery&) = delete;

    bool QueryAll(const CTreeHeader& header);
    bool QueryBox(const CMapBox& rect, const CTreeHeader& header);
    // Needs a metric.
    bool QueryBand(GeoMapPoint point, double inner, double outer, const CTreeHeader& header);
    bool NextResult();
    bool HasCurrent() const;
    // Drops every page reference of the stack and frees it.
    void FreeStack();

    uint32_t cell = 0xFFFFFFFFu;
    CMapBox box{};

private:
    enum class Mode { Rect, Band };
    bool Start(const CTreeHeader& header);
    bool OpenNode(uint32_t offset, CTreeStackItem* item, uint32_t base, uint32_t end);
    bool Passes(const CMapBox& entry, bool leaf);
    void Close(CTreeStackItem* item);

    // The page holding the offset: one a stack item already holds (a new reference, without
    // the cache), else from the cache.
    CTreePage* PageFor(uint32_t offset, const CTreeStackItem* item);

    CTreePages* m_tree;
    CCoordSystem* m_metric;
    // Stacks up to the usual depth live here: no allocation per query (and no stores either
    // until a traversal opens them).
    CTreeStackItem* Inline() { return std::launder(reinterpret_cast<CTreeStackItem*>(m_inline)); }
    alignas(CTreeStackItem) unsigned char m_inline[sizeof(CTreeStackItem) * CTreeHeader::kMaxLevels];
    CTreeStackItem* m_stack = nullptr;
    // A box query answered from the tree's in-memory index: its cells, in ascending order.
    bool Collect(const CTreePages::BoxIndex* index);
    static constexpr uint32_t kInlineHits = 64;
    const CTreePages::BoxIndex* m_index = nullptr;
    uint32_t m_inlineHits[kInlineHits];
    uint32_t* m_hits = m_inlineHits;
    uint32_t m_hitCapacity = kInlineHits;
    uint32_t m_hitCount = 0;
    uint32_t m_hitNext = 0;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;   // items that may hold a page
    int32_t m_top = -1;
    Mode m_mode = Mode::Rect;
    CMapBox m_rect{};
    GeoMapPoint m_point{};
    double m_inner = 0.0;
    double m_outer = 0.0;
};

// The box of a cell, descending from the root; false for numbers the tree does not hold and
// for damaged nodes on the way.
bool FindCellBox(CTreePages* tree, uint32_t cellNumber, const CTreeHeader& header, CMapBox* out);

class CTreeBoxIterator {
public:
    CTreeBoxIterator(CTreePages* tree) : m_query(tree, nullptr) {}
    bool Begin(const CMapBox& rect, const CTreeHeader& header);
    bool Next();
    // Makes a saved result the current one again.
    void RestoreFirst(uint32_t savedCell, const CMapBox& savedBox);

    CMapBox rect{};
    uint32_t cell = 0xFFFFFFFFu;
    CMapBox box{};

private:
    bool Take(bool found);
    CTreeQuery m_query;
};

// Cells in rings of growing distance around a point: first the cells whose boxes hold it,
// then bands 5000 m wide up to the maximum distance. With the pause flag the walk stops after
// the first band until Continue.
class CTreeNearIterator {
public:
    static constexpr uint32_t kRingWidth = 5000;

    CTreeNearIterator(CTreePages* tree, CCoordSystem* metric) : m_query(tree, metric), m_metric(metric) {}
    bool Next();
    // maxDistance in metres, -1 for the farthest corner of the layer's extent.
    bool Begin(int32_t x, int32_t y, int64_t maxDistance, const CTreeHeader& header, bool pause);
    bool Continue();

    uint32_t cell = 0xFFFFFFFFu;
    CMapBox box{};
    uint32_t ring = 0;   // 0 for the cells holding the point

private:
    bool Run(bool found);
    bool StepRing();

    CTreeQuery m_query;
    CCoordSystem* m_metric;
    CTreeHeader m_header{};
    GeoMapPoint m_point{};
    uint32_t m_max = 0;
    uint32_t m_outer = 0;
    bool m_pause = false;
    bool m_paused = false;
    bool m_done = true;
};
