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
    EngPoolFree(m_stack);
    m_stack = nullptr;
    m_capacity = 0;
    m_top = -1;
}

bool CTreeQuery::OpenNode(uint32_t offset, CTreeStackItem* item, uint32_t base, uint32_t end)
{
    Close(item);
    CTreePage* page = m_tree->Acquire(offset);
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
    m_stack = static_cast<CTreeStackItem*>(EngPoolAlloc(sizeof(CTreeStackItem) * header.levels, 0));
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
    if (m_top < 0) {
        return false;
    }
    const CTreeStackItem& item = m_stack[m_top];
    return item.current + 1 < static_cast<int64_t>(item.count);
}

bool CTreeQuery::NextResult()
{
    while (m_top >= 0) {
        CTreeStackItem* item = &m_stack[m_top];
        ++item->current;
        if (static_cast<uint32_t>(item->current) >= item->count) {
            Close(item);
            --m_top;
            continue;
        }
        const auto index = static_cast<uint32_t>(item->current);
        const uint32_t* entry = item->entries + index * (item->leaf ? kLeafWords : kInnerWords);
        const CMapBox entryBox = EntryBox(entry);
        if (!Passes(entryBox, item->leaf != 0)) {
            continue;
        }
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
