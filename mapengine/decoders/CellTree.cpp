#include "CellTree.h"

#include "CCoordSystem.h"
#include "CLayerCache.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kLeafBit = 0x80000000u;
constexpr uint32_t kLeafWords = 4;
constexpr uint32_t kInnerWords = 7;

CMapBox EntryBox(const uint32_t* words)
{
    return {static_cast<int32_t>(words[0]), static_cast<int32_t>(words[1]), static_cast<int32_t>(words[2]),
            static_cast<int32_t>(words[3])};
}

bool Meets(const CMapBox& a, const CMapBox& b)
{
    return a.minX <= b.maxX && a.maxX >= b.minX && a.maxY >= b.minY && a.minY <= b.maxY;
}

void FreeIndex(CTreePages::BoxIndex* index);

}  // namespace

// ---- Pages ----------------------------------------------------------------------------

uint32_t CTreePage::GetSize()
{
    return loadResult != 0 ? 4 * words : 0;
}

int CTreePage::Load(void* argument)
{
    Unload(0);
    if (words == 0) {
        return 1;
    }
    auto* buffer = static_cast<uint32_t*>(EngPoolAlloc(static_cast<size_t>(words) * 4, 0));
    if (buffer == nullptr) {
        return 0;
    }
    const auto bytes = static_cast<int32_t>(words * 4);
    // Streams are one thread's at a time; loads of other pages may run on other threads.
    const auto* source = static_cast<const CTreePageSource*>(argument);
    EngLockAcquire(source->lock);
    const int32_t done = EngFileReadAt(source->stream, 0, static_cast<int32_t>(offset), bytes, buffer);
    EngLockRelease(source->lock);
    // A short read would leave words the nodes then trust.
    if (done != bytes) {
        EngPoolFree(buffer);
        return 0;
    }
    data = buffer;
    return 1;
}

void CTreePage::Unload(int)
{
    EngPoolFree(data);
    data = nullptr;
}

CTreePages* CTreePages::Create(CLayerCacheEntry* owner, CEngineStream* stream, CLayerCache* cache,
                               CLayerLockPool* lockPool, int cacheLock)
{
    if (stream == nullptr || cache == nullptr || EngFileMap(stream) == 0) {
        return nullptr;
    }
    const int32_t fileSize = EngFileSeek(stream, 2, 0);
    uint32_t count = 0;
    if (fileSize < 4 || EngFileReadExact(stream, 0, 0, 4, &count) != 4) {
        return nullptr;
    }
    const auto size = static_cast<uint32_t>(fileSize);
    if (count > (size - 4) / 4) {
        return nullptr;
    }
    auto* starts = static_cast<uint32_t*>(EngPoolAlloc(static_cast<size_t>(count) * 4 + 4, 0));
    if (starts == nullptr) {
        return nullptr;
    }
    if (count > 0 && EngFileReadExact(stream, 0, 4, static_cast<int32_t>(count * 4), starts) != static_cast<int32_t>(count * 4)) {
        EngPoolFree(starts);
        return nullptr;
    }
    const uint32_t tableEnd = 4 + 4 * count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t next = i + 1 < count ? starts[i + 1] : size;
        if (starts[i] < tableEnd || starts[i] > next || next > size) {
            EngPoolFree(starts);
            return nullptr;
        }
    }
    const int streamLock = EngLockCreate();
    void* record = streamLock >= 0 ? EngPoolAlloc(sizeof(CTreePages), 1) : nullptr;
    auto* pageMemory = EngPoolAlloc(sizeof(CTreePage) * (count > 0 ? count : 1), 0);
    auto* ranges = static_cast<Range*>(EngPoolAlloc(sizeof(Range) * (count > 0 ? count : 1), 0));
    if (record == nullptr || pageMemory == nullptr || ranges == nullptr) {
        EngPoolFree(record);
        EngPoolFree(pageMemory);
        EngPoolFree(ranges);
        EngPoolFree(starts);
        EngLockDestroy(streamLock);
        return nullptr;
    }
    auto* pages = new (record) CTreePages();
    pages->m_source = {stream, streamLock};
    pages->m_pages = static_cast<CTreePage*>(pageMemory);
    pages->m_ranges = ranges;
    pages->m_count = count;
    pages->m_cache = cache;
    pages->m_owner = owner;
    pages->m_lockPool = lockPool;
    pages->m_cacheLock = cacheLock;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t end = i + 1 < count ? starts[i + 1] : size;
        auto* page = new (&pages->m_pages[i]) CTreePage();
        page->offset = starts[i];
        page->words = (end - starts[i]) / 4;
        ranges[i] = {starts[i], end};
    }
    EngPoolFree(starts);
    return pages;
}

void CTreePages::Destroy(CTreePages* pages)
{
    if (pages == nullptr) {
        return;
    }
    // All out of the cache first: the first page is the LRU parent of the others.
    for (uint32_t i = pages->m_count; i-- > 0;) {
        CLayerShared::Unlink(pages->m_cache, &pages->m_pages[i]);
    }
    for (uint32_t i = 0; i < pages->m_count; ++i) {
        pages->m_pages[i].~CTreePage();
    }
    EngPoolFree(pages->m_pages);
    EngPoolFree(pages->m_ranges);
    FreeIndex(pages->m_index.load());
    EngLockDestroy(pages->m_source.lock);
    pages->~CTreePages();
    EngPoolFree(pages);
}

int CTreePages::FindGroup(uint32_t fileOffset) const
{
    uint32_t low = 0;
    uint32_t high = m_count;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (fileOffset < m_ranges[mid].start) {
            high = mid;
        } else if (fileOffset >= m_ranges[mid].end) {
            low = mid + 1;
        } else {
            return static_cast<int>(mid);
        }
    }
    return -1;
}

CTreePage* CTreePages::Acquire(uint32_t fileOffset)
{
    const int index = FindGroup(fileOffset);
    if (index < 0) {
        return nullptr;
    }
    CTreePage* page = &m_pages[index];
    CLayerCacheLockHold hold(m_cacheLock);
    page->AddRef();
    if (page->loadResult != 0) {
        CLayerCache::TouchLRU(m_cache, page);
        return page;
    }
    int loaded = CLayerCache::RunUnlocked(page, &m_source, m_lockPool, m_cacheLock);
    // A wait that began before the other caller took the page's key returns early.
    while (loaded == 0 && page->busy != 0) {
        loaded = CLayerCache::RunUnlocked(page, &m_source, m_lockPool, m_cacheLock);
    }
    if (loaded != 0 && page->Cache() == nullptr) {
        CTreePage* first = &m_pages[0];
        CLayerCacheEntry* parent = first != page && first->loadResult != 0 ? first : m_owner;
        CLayerCache::InsertLRU(m_cache, page, parent);
        return page;
    }
    if (page->loadResult != 0) {
        // Another caller loaded it while this one waited.
        CLayerCache::TouchLRU(m_cache, page);
        return page;
    }
    page->ReleaseRef();
    return nullptr;
}

void CTreePages::Drop(CTreePage* page)
{
    if (page != nullptr) {
        page->ReleaseRef();
    }
}

// ---- In-memory index for box queries --------------------------------------------------

struct CTreePages::BoxIndex {
    struct Node {
        CMapBox box;
        uint32_t first;   // children: nodes, or for a leaf positions in `order`
        uint32_t count;
        uint32_t leaf;
    };
    CTreeHeader header{};
    uint32_t cells = 0;
    CMapBox* boxes = nullptr;    // grouped by position, leaf after leaf
    uint32_t* order = nullptr;   // the cell (less the first) of each of those boxes
    Node* nodes = nullptr;
    uint32_t nodeCount = 0;
    uint32_t root = 0;
};

namespace {

constexpr uint32_t kIndexFanout = 16;

void FreeIndex(CTreePages::BoxIndex* index)
{
    if (index == nullptr) {
        return;
    }
    EngPoolFree(index->boxes);
    EngPoolFree(index->order);
    EngPoolFree(index->nodes);
    index->~BoxIndex();
    EngPoolFree(index);
}

bool Holds(const CMapBox& outer, const CMapBox& inner)
{
    return outer.minX <= inner.minX && outer.minY <= inner.minY && inner.maxX <= outer.maxX &&
           inner.maxY <= outer.maxY;
}

// Reads the tree as CheckTree does and takes every cell's box; also that each inner box
// holds the boxes below it, so that a cell the file's traversal reaches is exactly one whose
// box meets the rectangle.
struct IndexRead {
    CTreePages* tree;
    uint32_t levels;
    uint64_t budget;
    uint32_t firstCell;
    CMapBox* boxes;

    bool Node(uint32_t offset, uint32_t base, uint32_t end, uint32_t depth, const CMapBox* bound)
    {
        if (depth >= levels || budget == 0 || base >= end) {
            return false;
        }
        --budget;
        CTreePage* page = tree->Acquire(offset);
        if (page == nullptr) {
            return false;
        }
        const bool ok = Entries(page, offset, base, end, depth, bound);
        CTreePages::Drop(page);
        return ok;
    }

    bool Entries(const CTreePage* page, uint32_t offset, uint32_t base, uint32_t end, uint32_t depth,
                 const CMapBox* bound)
    {
        const uint32_t at = (offset - page->offset) / 4;
        if (page->data == nullptr || at >= page->words) {
            return false;
        }
        const uint32_t word = page->data[at];
        const uint32_t count = word & ~kLeafBit;
        const uint32_t room = page->words - at - 1;
        const uint32_t* entries = page->data + at + 1;
        if ((word & kLeafBit) != 0) {
            if (count > room / kLeafWords || count != end - base) {
                return false;
            }
            for (uint32_t i = 0; i < count; ++i) {
                const CMapBox box = EntryBox(entries + i * kLeafWords);
                if (bound != nullptr && !Holds(*bound, box)) {
                    return false;
                }
                boxes[base + i - firstCell] = box;
            }
            return true;
        }
        if (count == 0 || count > room / kInnerWords) {
            return false;
        }
        uint32_t next = base;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t* entry = entries + i * kInnerWords;
            const CMapBox box = EntryBox(entry);
            if (entry[5] != next || entry[6] > end || (bound != nullptr && !Holds(*bound, box)) ||
                !Node(entry[4], entry[5], entry[6], depth + 1, &box)) {
                return false;
            }
            next = entry[6];
        }
        return next == end;
    }
};

CMapBox Cover(const CMapBox& a, const CMapBox& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

int64_t CentreX(const CMapBox& b)
{
    return static_cast<int64_t>(b.minX) + b.maxX;
}

int64_t CentreY(const CMapBox& b)
{
    return static_cast<int64_t>(b.minY) + b.maxY;
}

// Orders items by sort-tile-recursive tiling for groups of 16: slices by centre x, each
// slice by centre y.
template <typename Box>
void Tile(uint32_t* items, uint32_t n, Box box)
{
    const uint32_t groups = (n + kIndexFanout - 1) / kIndexFanout;
    uint32_t slices = 1;
    while (static_cast<uint64_t>(slices) * slices < groups) {
        ++slices;
    }
    std::sort(items, items + n, [&box](uint32_t a, uint32_t b) {
        const int64_t ca = CentreX(box(a));
        const int64_t cb = CentreX(box(b));
        return ca != cb ? ca < cb : a < b;
    });
    const uint64_t perSlice = static_cast<uint64_t>(slices) * kIndexFanout;
    for (uint64_t start = 0; start < n; start += perSlice) {
        const auto end = static_cast<uint32_t>(std::min<uint64_t>(n, start + perSlice));
        std::sort(items + start, items + end, [&box](uint32_t a, uint32_t b) {
            const int64_t ca = CentreY(box(a));
            const int64_t cb = CentreY(box(b));
            return ca != cb ? ca < cb : a < b;
        });
    }
}

// Leaves of up to 16 cells tiled by position, then each level's nodes tiled into parents.
bool BuildNodes(CTreePages::BoxIndex* index, const CMapBox* byCell)
{
    using Node = CTreePages::BoxIndex::Node;
    const uint32_t n = index->cells;
    uint32_t* order = index->order;
    for (uint32_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    Tile(order, n, [byCell](uint32_t i) -> const CMapBox& { return byCell[i]; });
    for (uint32_t i = 0; i < n; ++i) {
        index->boxes[i] = byCell[order[i]];
    }
    const uint32_t leaves = (n + kIndexFanout - 1) / kIndexFanout;
    uint64_t total = 0;
    for (uint64_t level = leaves;; level = (level + kIndexFanout - 1) / kIndexFanout) {
        total += level;
        if (level <= 1) {
            break;
        }
    }
    auto* nodes = static_cast<Node*>(EngPoolAlloc(sizeof(Node) * total, 0));
    auto* items = static_cast<uint32_t*>(EngPoolAlloc(sizeof(uint32_t) * leaves, 0));
    auto* level = static_cast<Node*>(EngPoolAlloc(sizeof(Node) * leaves, 0));
    if (nodes == nullptr || items == nullptr || level == nullptr) {
        EngPoolFree(nodes);
        EngPoolFree(items);
        EngPoolFree(level);
        return false;
    }
    index->nodes = nodes;
    uint32_t count = 0;
    for (uint32_t start = 0; start < n; start += kIndexFanout) {
        const uint32_t size = std::min(kIndexFanout, n - start);
        CMapBox box = index->boxes[start];
        for (uint32_t i = 1; i < size; ++i) {
            box = Cover(box, index->boxes[start + i]);
        }
        nodes[count++] = {box, start, size, 1};
    }
    uint32_t levelStart = 0;
    while (count - levelStart > 1) {
        // Tile this level's nodes in place; their parents then take runs of 16.
        const uint32_t m = count - levelStart;
        for (uint32_t i = 0; i < m; ++i) {
            items[i] = i;
        }
        Node* const these = nodes + levelStart;
        Tile(items, m, [these](uint32_t i) -> const CMapBox& { return these[i].box; });
        for (uint32_t i = 0; i < m; ++i) {
            level[i] = these[items[i]];
        }
        std::memcpy(these, level, sizeof(Node) * m);
        const uint32_t levelEnd = count;
        for (uint32_t start = levelStart; start < levelEnd; start += kIndexFanout) {
            const uint32_t size = std::min(kIndexFanout, levelEnd - start);
            CMapBox box = nodes[start].box;
            for (uint32_t i = 1; i < size; ++i) {
                box = Cover(box, nodes[start + i].box);
            }
            nodes[count++] = {box, start, size, 0};
        }
        levelStart = levelEnd;
    }
    EngPoolFree(items);
    EngPoolFree(level);
    index->nodeCount = count;
    index->root = count - 1;
    return true;
}

bool SameHeader(const CTreeHeader& a, const CTreeHeader& b)
{
    return a.levels == b.levels && a.rootOffset == b.rootOffset && a.firstCell == b.firstCell &&
           a.lastCell == b.lastCell;
}

}  // namespace

const CTreePages::BoxIndex* CTreePages::IndexFor(const CTreeHeader& header)
{
    BoxIndex* index = m_index.load(std::memory_order_acquire);
    if (index == nullptr && !m_indexTried.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(m_indexLock);
        index = m_index.load(std::memory_order_acquire);
        if (index == nullptr && !m_indexTried.load(std::memory_order_relaxed)) {
            index = MakeIndex(header);
            m_index.store(index, std::memory_order_release);
            m_indexTried.store(true, std::memory_order_release);
        }
    }
    return index != nullptr && SameHeader(index->header, header) ? index : nullptr;
}

CTreePages::BoxIndex* CTreePages::MakeIndex(const CTreeHeader& header)
{
    if (header.lastCell == 0xFFFFFFFFu || header.lastCell < header.firstCell ||
        header.lastCell - header.firstCell >= kIndexCells) {
        return nullptr;
    }
    void* memory = EngPoolAlloc(sizeof(BoxIndex), 0);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* index = new (memory) BoxIndex();
    index->header = header;
    index->cells = header.lastCell - header.firstCell + 1;
    index->boxes = static_cast<CMapBox*>(EngPoolAlloc(sizeof(CMapBox) * index->cells, 0));
    index->order = static_cast<uint32_t*>(EngPoolAlloc(sizeof(uint32_t) * index->cells, 0));
    auto* byCell = static_cast<CMapBox*>(EngPoolAlloc(sizeof(CMapBox) * index->cells, 0));
    uint64_t words = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        words += m_pages[i].words;
    }
    IndexRead read{this, header.levels, words, header.firstCell, byCell};
    const bool ok = index->boxes != nullptr && index->order != nullptr && byCell != nullptr &&
                    read.Node(header.rootOffset, header.firstCell, header.lastCell + 1, 0, nullptr) &&
                    BuildNodes(index, byCell);
    EngPoolFree(byCell);
    if (!ok) {
        FreeIndex(index);
        return nullptr;
    }
    return index;
}

bool CTreeQuery::Collect(const CTreePages::BoxIndex* index)
{
    const CMapBox q = m_rect;
    // One sign test for the four sides, without a branch each: most tests fail, and
    // unpredictably.
    auto meets = [&q](const CMapBox& b) {
        return ((static_cast<int64_t>(q.maxX) - b.minX) | (static_cast<int64_t>(b.maxX) - q.minX) |
                (static_cast<int64_t>(b.maxY) - q.minY) | (static_cast<int64_t>(q.maxY) - b.minY)) >= 0;
    };
    const CTreePages::BoxIndex::Node* const nodes = index->nodes;
    const CMapBox* const boxes = index->boxes;
    uint32_t* hits = m_hits;
    uint32_t found = 0;
    // Depth first. The index is at most five levels deep and a node has at most 16 children:
    // the stack never holds more than 16 per level.
    uint32_t stack[kIndexFanout * 16];
    uint32_t top = 0;
    stack[0] = index->root;
    top += meets(nodes[index->root].box) ? 1 : 0;
    while (top > 0) {
        const CTreePages::BoxIndex::Node& node = nodes[stack[--top]];
        const uint32_t first = node.first;
        const uint32_t count = node.count;
        if (node.leaf != 0) {
            if (found + kIndexFanout > m_hitCapacity) {
                const uint32_t grown = m_hitCapacity * 2;
                auto* more = static_cast<uint32_t*>(EngPoolAlloc(sizeof(uint32_t) * grown, 0));
                if (more == nullptr) {
                    return false;
                }
                std::memcpy(more, hits, sizeof(uint32_t) * found);
                if (m_hits != m_inlineHits) {
                    EngPoolFree(m_hits);
                }
                m_hits = hits = more;
                m_hitCapacity = grown;
            }
            for (uint32_t i = 0; i < count; ++i) {
                hits[found] = first + i;
                found += meets(boxes[first + i]) ? 1 : 0;
            }
            continue;
        }
        for (uint32_t i = count; i-- > 0;) {
            stack[top] = first + i;
            top += meets(nodes[first + i].box) ? 1 : 0;
        }
    }
    // The file's traversal gives the cells in ascending order.
    const uint32_t* order = index->order;
    std::sort(hits, hits + found, [order](uint32_t a, uint32_t b) { return order[a] < order[b]; });
    m_hitCount = found;
    m_hitNext = 0;
    m_index = index;
    return true;
}

// ---- Traversal ------------------------------------------------------------------------

void CTreeQuery::Close(CTreeStackItem* item)
{
    CTreePages::Drop(item->page);
    *item = CTreeStackItem{};
}

void CTreeQuery::FreeStack()
{
    for (uint32_t i = 0; i < m_capacity; ++i) {
        Close(&m_stack[i]);
    }
    if (m_stack != Inline()) {
        EngPoolFree(m_stack);
    }
    if (m_hits != m_inlineHits) {
        EngPoolFree(m_hits);
    }
    m_hits = m_inlineHits;
    m_hitCapacity = kInlineHits;
    m_hitCount = 0;
    m_hitNext = 0;
    m_index = nullptr;
    m_stack = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_top = -1;
}

CTreePage* CTreeQuery::PageFor(uint32_t offset, const CTreeStackItem* item)
{
    // Nodes are mostly in the page of their parent or of the sibling read before them; a page
    // held by the stack cannot leave the cache, so another reference needs no cache lock.
    for (uint32_t i = m_used; i-- > 0;) {
        const CTreeStackItem& held = m_stack[i];
        if (&held != item && held.page != nullptr && m_tree->Holds(held.page, offset)) {
            held.page->AddRef();
            return held.page;
        }
    }
    return m_tree->Acquire(offset);
}

bool CTreeQuery::OpenNode(uint32_t offset, CTreeStackItem* item, uint32_t base, uint32_t end)
{
    CTreePage* page = nullptr;
    if (item->page != nullptr && m_tree->Holds(item->page, offset)) {
        // The item keeps its own reference.
        page = item->page;
        item->page = nullptr;
    }
    Close(item);
    if (page == nullptr) {
        page = PageFor(offset, item);
    }
    if (page == nullptr) {
        return false;
    }
    item->page = page;
    const uint32_t at = (offset - page->offset) / 4;
    if (page->data == nullptr || at >= page->words) {
        Close(item);
        return false;
    }
    const uint32_t header = page->data[at];
    const uint32_t count = header & ~kLeafBit;
    const bool leaf = (header & kLeafBit) != 0;
    const uint32_t room = page->words - at - 1;
    // The entries must lie in the page and a leaf's cells in the range its parent gave it.
    if (count > room / (leaf ? kLeafWords : kInnerWords) || end < base || (leaf && count > end - base)) {
        Close(item);
        return false;
    }
    item->entries = page->data + at + 1;
    item->count = count;
    m_used = std::max(m_used, static_cast<uint32_t>(item - m_stack) + 1);
    item->leaf = leaf ? 1 : 0;
    item->base = base;
    item->end = end;
    item->current = -1;
    return true;
}

bool CTreeQuery::Start(const CTreeHeader& header)
{
    FreeStack();
    if (m_tree == nullptr || header.levels == 0 || header.lastCell == 0xFFFFFFFFu || header.lastCell < header.firstCell) {
        return false;
    }
    m_stack = header.levels <= CTreeHeader::kMaxLevels
                  ? Inline()
                  : static_cast<CTreeStackItem*>(EngPoolAlloc(sizeof(CTreeStackItem) * header.levels, 0));
    if (m_stack == nullptr) {
        return false;
    }
    m_capacity = header.levels;
    for (uint32_t i = 0; i < m_capacity; ++i) {
        new (&m_stack[i]) CTreeStackItem();
    }
    if (!OpenNode(header.rootOffset, &m_stack[0], header.firstCell, header.lastCell + 1)) {
        FreeStack();
        return false;
    }
    m_top = 0;
    return NextResult();
}

bool CTreeQuery::QueryAll(const CTreeHeader& header)
{
    m_mode = Mode::Rect;
    m_rect = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    return Start(header);
}

bool CTreeQuery::QueryBox(const CMapBox& rect, const CTreeHeader& header)
{
    m_mode = Mode::Rect;
    m_rect = rect;
    FreeStack();
    const CTreePages::BoxIndex* index = m_tree != nullptr ? m_tree->IndexFor(header) : nullptr;
    if (index != nullptr && Collect(index)) {
        return NextResult();
    }
    return Start(header);
}

bool CTreeQuery::QueryBand(GeoMapPoint point, double inner, double outer, const CTreeHeader& header)
{
    if (m_metric == nullptr) {
        FreeStack();
        return false;
    }
    m_mode = Mode::Band;
    m_point = point;
    m_inner = inner;
    m_outer = outer;
    return Start(header);
}

bool CTreeQuery::Passes(const CMapBox& entry, bool leaf)
{
    if (m_mode == Mode::Rect) {
        return Meets(entry, m_rect);
    }
    const GeoMapPoint nearest{std::clamp(m_point.x, entry.minX, std::max(entry.minX, entry.maxX)),
                              std::clamp(m_point.y, entry.minY, std::max(entry.minY, entry.maxY))};
    const double v = GeoDistanceSquared(*m_metric, m_point, nearest);
    if (v > m_outer) {
        return false;
    }
    if (leaf) {
        return v > m_inner || m_inner == m_outer;
    }
    const int64_t dx0 = static_cast<int64_t>(m_point.x) - entry.minX;
    const int64_t dx1 = static_cast<int64_t>(entry.maxX) - m_point.x;
    const int64_t dy0 = static_cast<int64_t>(m_point.y) - entry.minY;
    const int64_t dy1 = static_cast<int64_t>(entry.maxY) - m_point.y;
    const GeoMapPoint farthest{dx0 > dx1 ? entry.minX : entry.maxX, dy0 > dy1 ? entry.minY : entry.maxY};
    const double f = GeoDistanceSquared(*m_metric, m_point, farthest);
    // A subtree shrunk to the point itself still holds cells of the first band.
    return f > m_inner || m_inner == m_outer;
}

bool CTreeQuery::HasCurrent() const
{
    if (m_index != nullptr) {
        return m_hitNext < m_hitCount;
    }
    if (m_top < 0) {
        return false;
    }
    const CTreeStackItem& item = m_stack[m_top];
    return item.current + 1 < static_cast<int64_t>(item.count);
}

bool CTreeQuery::NextResult()
{
    if (m_index != nullptr) {
        if (m_hitNext < m_hitCount) {
            const uint32_t at = m_hits[m_hitNext++];
            cell = m_index->header.firstCell + m_index->order[at];
            box = m_index->boxes[at];
            return true;
        }
        FreeStack();
        cell = 0xFFFFFFFFu;
        return false;
    }
    while (m_top >= 0) {
        CTreeStackItem* item = &m_stack[m_top];
        const uint32_t stride = item->leaf ? kLeafWords : kInnerWords;
        auto index = static_cast<uint32_t>(item->current + 1);
        const uint32_t* entry = item->entries + static_cast<size_t>(index) * stride;
        if (m_mode == Mode::Rect) {
            const CMapBox q = m_rect;
            for (; index < item->count; ++index, entry += stride) {
                if (static_cast<int32_t>(entry[0]) <= q.maxX && static_cast<int32_t>(entry[2]) >= q.minX &&
                    static_cast<int32_t>(entry[3]) >= q.minY && static_cast<int32_t>(entry[1]) <= q.maxY) {
                    break;
                }
            }
        } else {
            for (; index < item->count && !Passes(EntryBox(entry), item->leaf != 0); ++index, entry += stride) {
            }
        }
        item->current = static_cast<int32_t>(index);
        if (index >= item->count) {
            // Popped; its page stays referenced until the slot opens another node (most
            // often the next sibling, in the same page) or the query ends.
            item->count = 0;
            --m_top;
            continue;
        }
        const CMapBox entryBox = EntryBox(entry);
        if (item->leaf) {
            cell = item->base + index;
            box = entryBox;
            return true;
        }
        const uint32_t first = entry[5];
        const uint32_t end = entry[6];
        // A child outside its parent's range, past the stack or not readable ends the query.
        if (first < item->base || end > item->end || static_cast<uint32_t>(m_top + 1) >= m_capacity ||
            !OpenNode(entry[4], &m_stack[m_top + 1], first, end)) {
            break;
        }
        ++m_top;
    }
    FreeStack();
    cell = 0xFFFFFFFFu;
    return false;
}

bool FindCellBox(CTreePages* tree, uint32_t cellNumber, const CTreeHeader& header, CMapBox* out)
{
    if (tree == nullptr || out == nullptr || header.lastCell == 0xFFFFFFFFu || cellNumber < header.firstCell ||
        cellNumber > header.lastCell) {
        return false;
    }
    uint32_t offset = header.rootOffset;
    uint32_t base = header.firstCell;
    uint32_t end = header.lastCell + 1;
    for (uint32_t depth = 0; depth < header.levels; ++depth) {
        CTreePage* page = tree->Acquire(offset);
        if (page == nullptr) {
            return false;
        }
        const uint32_t at = (offset - page->offset) / 4;
        bool found = false;
        if (page->data != nullptr && at < page->words) {
            const uint32_t word = page->data[at];
            const uint32_t count = word & ~kLeafBit;
            const uint32_t room = page->words - at - 1;
            const uint32_t* entries = page->data + at + 1;
            if ((word & kLeafBit) != 0) {
                const bool fits = count <= room / kLeafWords && count <= end - base;
                if (fits && cellNumber - base < count) {
                    *out = EntryBox(entries + (cellNumber - base) * kLeafWords);
                    CTreePages::Drop(page);
                    return true;
                }
                CTreePages::Drop(page);
                return false;
            }
            if (count <= room / kInnerWords) {
                // Entries are sorted by range: the last one starting at or before the number.
                uint32_t low = 0;
                uint32_t high = count;
                while (low < high) {
                    const uint32_t mid = low + (high - low) / 2;
                    if (entries[mid * kInnerWords + 5] <= cellNumber) {
                        low = mid + 1;
                    } else {
                        high = mid;
                    }
                }
                if (low > 0) {
                    const uint32_t* entry = entries + (low - 1) * kInnerWords;
                    if (cellNumber < entry[6] && entry[5] >= base && entry[6] <= end) {
                        offset = entry[4];
                        base = entry[5];
                        end = entry[6];
                        found = true;
                    }
                }
            }
        }
        CTreePages::Drop(page);
        if (!found) {
            return false;
        }
    }
    return false;
}

bool TreeHeaderOf(const CLayerShared* layer, const CTreePages* tree, CTreeHeader* out)
{
    if (layer == nullptr || tree == nullptr || out == nullptr || !layer->HasCells() || tree->PageCount() == 0) {
        return false;
    }
    *out = CTreeHeader{};
    out->extent = CMapBox{layer->box[0], layer->box[1], layer->box[2], layer->box[3]};
    out->levels = CTreeHeader::kMaxLevels;
    out->rootOffset = tree->Page(0)->offset;
    out->firstCell = layer->firstParameter;
    out->lastCell = layer->secondParameter;
    return true;
}

namespace {

struct TreeCheck {
    CTreePages* tree;
    uint32_t levels;
    uint64_t budget;   // nodes still to be read

    // The node at offset covers [base, end).
    bool Node(uint32_t offset, uint32_t base, uint32_t end, uint32_t depth)
    {
        if (depth >= levels || budget == 0 || base >= end) {
            return false;
        }
        --budget;
        CTreePage* page = tree->Acquire(offset);
        if (page == nullptr) {
            return false;
        }
        const bool ok = Entries(page, offset, base, end, depth);
        CTreePages::Drop(page);
        return ok;
    }

    bool Entries(const CTreePage* page, uint32_t offset, uint32_t base, uint32_t end, uint32_t depth)
    {
        const uint32_t at = (offset - page->offset) / 4;
        if (page->data == nullptr || at >= page->words) {
            return false;
        }
        const uint32_t word = page->data[at];
        const uint32_t count = word & ~kLeafBit;
        const uint32_t room = page->words - at - 1;
        if ((word & kLeafBit) != 0) {
            return count <= room / kLeafWords && count == end - base;
        }
        if (count == 0 || count > room / kInnerWords) {
            return false;
        }
        uint32_t next = base;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t* entry = page->data + at + 1 + i * kInnerWords;
            if (entry[5] != next || entry[6] > end || !Node(entry[4], entry[5], entry[6], depth + 1)) {
                return false;
            }
            next = entry[6];
        }
        return next == end;
    }
};

}  // namespace

bool CheckTree(CTreePages* tree, const CTreeHeader& header)
{
    if (tree == nullptr || header.lastCell == 0xFFFFFFFFu || header.lastCell < header.firstCell) {
        return false;
    }
    uint64_t words = 0;
    for (uint32_t i = 0; i < tree->PageCount(); ++i) {
        words += tree->Page(i)->words;
    }
    TreeCheck check{tree, header.levels, words};
    return check.Node(header.rootOffset, header.firstCell, header.lastCell + 1, 0);
}

// ---- Iterators ------------------------------------------------------------------------

bool CTreeBoxIterator::Take(bool found)
{
    cell = found ? m_query.cell : 0xFFFFFFFFu;
    box = found ? m_query.box : CMapBox{};
    return found;
}

bool CTreeBoxIterator::Begin(const CMapBox& rectangle, const CTreeHeader& header)
{
    rect = rectangle;
    return Take(m_query.QueryBox(rectangle, header));
}

bool CTreeBoxIterator::Next()
{
    return Take(m_query.NextResult());
}

void CTreeBoxIterator::RestoreFirst(uint32_t savedCell, const CMapBox& savedBox)
{
    cell = savedCell;
    box = savedBox;
}

bool CTreeNearIterator::Begin(int32_t x, int32_t y, int64_t maxDistance, const CTreeHeader& header, bool pause)
{
    m_header = header;
    m_point = {x, y};
    m_pause = pause;
    m_paused = false;
    m_done = m_metric == nullptr;
    ring = 0;
    if (m_done) {
        return false;
    }
    if (maxDistance < 0) {
        const CMapBox& e = header.extent;
        const GeoMapPoint corners[4] = {{e.minX, e.minY}, {e.maxX, e.minY}, {e.minX, e.maxY}, {e.maxX, e.maxY}};
        uint32_t largest = 0;
        for (const GeoMapPoint& corner : corners) {
            largest = std::max(largest, GeoDistanceMeters(*m_metric, m_point, corner));
        }
        m_max = largest;
    } else {
        m_max = static_cast<uint32_t>(std::min<int64_t>(maxDistance, UINT32_MAX));
    }
    m_outer = 0;
    return Run(m_query.QueryBand(m_point, 0.0, 0.0, header));
}

bool CTreeNearIterator::StepRing()
{
    if (m_outer >= m_max) {
        m_done = true;
        return false;
    }
    const uint32_t inner = m_outer;
    m_outer = m_max - m_outer > kRingWidth ? m_outer + kRingWidth : m_max;
    ++ring;
    return m_query.QueryBand(m_point, GeoSquareScaled(inner), GeoSquareScaled(m_outer), m_header);
}

bool CTreeNearIterator::Run(bool found)
{
    while (!found) {
        if (m_done) {
            cell = 0xFFFFFFFFu;
            return false;
        }
        if (m_pause && ring == 0 && !m_paused) {
            m_paused = true;
            cell = 0xFFFFFFFFu;
            return false;
        }
        if (m_paused && ring == 0) {
            return false;
        }
        found = StepRing();
    }
    cell = m_query.cell;
    box = m_query.box;
    return true;
}

bool CTreeNearIterator::Next()
{
    if (m_done || (m_paused && ring == 0)) {
        cell = 0xFFFFFFFFu;
        return false;
    }
    return Run(m_query.NextResult());
}

bool CTreeNearIterator::Continue()
{
    if (m_done || !m_paused || ring != 0) {
        return false;
    }
    m_pause = false;
    m_paused = false;
    return Run(StepRing());
}
