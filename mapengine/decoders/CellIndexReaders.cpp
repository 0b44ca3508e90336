#include "CellIndexReaders.h"

#include "CLayerCache.h"
#include "CLayerShared.h"
#include "CellGrid.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kEntryBytes = 12;
constexpr uint32_t kWideEntryBytes = 16;
constexpr uint32_t kSlotBytes = 8;

uint32_t Word(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// One read of the whole run under the reader's lock; the stream is mapped for the read when
// it was not, and closed again.
bool ReadRun(const CCellGroupSource& source, uint32_t offset, uint32_t bytes, void* buffer)
{
    if (source.stream == nullptr || offset > 0x7FFFFFFFu || bytes > 0x7FFFFFFFu - offset) {
        return false;
    }
    EngLockAcquire(source.lock);
    const bool wasOpen = source.stream->kind != 0;
    bool ok = wasOpen || EngFileMap(source.stream) != 0;
    if (ok) {
        ok = EngFileReadExact(source.stream, 0, static_cast<int32_t>(offset), static_cast<int32_t>(bytes), buffer) ==
             static_cast<int32_t>(bytes);
        if (!wasOpen) {
            EngFileClose(source.stream);
        }
    }
    EngLockRelease(source.lock);
    return ok;
}

// Maps the stream for the reader's construction and closes it on the way out.
class IndexFileHold {
public:
    explicit IndexFileHold(CEngineStream* stream) : m_stream(stream), m_open(stream != nullptr && EngFileMap(stream))
    {
    }
    ~IndexFileHold()
    {
        if (m_open) {
            EngFileClose(m_stream);
        }
    }
    IndexFileHold(const IndexFileHold&) = delete;
    IndexFileHold& operator=(const IndexFileHold&) = delete;
    bool IsOpen() const { return m_open; }
    // The file size, -1 when unknown.
    int64_t Size() const
    {
        const int32_t size = m_open ? EngFileSeek(m_stream, 2, 0) : -1;
        return size < 0 ? -1 : size;
    }

private:
    CEngineStream* m_stream;
    bool m_open;
};

}  // namespace

// ---- Groups of types 0 and 1 ------------------------------------------------------------

uint32_t CCellEntryGroup::GetSize()
{
    if (loadResult == 0) {
        return 0;
    }
    const uint32_t slotBytes = wide ? 12 : 8;
    return dense ? slotBytes * (endCell - firstCell) : (wide ? kWideEntryBytes : kEntryBytes) * entryCount;
}

int CCellEntryGroup::Load(void* argument)
{
    Unload(0);
    const auto* source = static_cast<const CCellGroupSource*>(argument);
    const uint32_t entryWords = wide ? 4 : 3;
    const uint32_t bytes = entryCount * entryWords * 4;
    auto* raw = static_cast<uint32_t*>(EngPoolAlloc(bytes > 0 ? bytes : 4, 0));
    if (raw == nullptr) {
        return 0;
    }
    if (bytes > 0 && !ReadRun(*source, fileOffset, bytes, raw)) {
        EngPoolFree(raw);
        return 0;
    }
    for (uint32_t i = 0; i < entryCount * entryWords; ++i) {
        raw[i] = Word(reinterpret_cast<const uint8_t*>(&raw[i]));
    }
    if (dense == 0) {
        data = raw;
        return 1;
    }
    const uint32_t slotWords = entryWords - 1;
    const uint32_t covered = endCell - firstCell;
    auto* table = static_cast<uint32_t*>(EngPoolAlloc(static_cast<size_t>(covered) * slotWords * 4 + 4, 1));
    if (table == nullptr) {
        EngPoolFree(raw);
        return 0;
    }
    for (uint32_t i = 0; i < entryCount; ++i) {
        const uint32_t* entry = raw + i * entryWords;
        // Sorted entries all lie in the group; others have no slot to go to.
        if (entry[0] < firstCell || entry[0] >= endCell) {
            continue;
        }
        std::copy(entry + 1, entry + entryWords, table + static_cast<size_t>(entry[0] - firstCell) * slotWords);
    }
    EngPoolFree(raw);
    data = table;
    return 1;
}

void CCellEntryGroup::Unload(int)
{
    EngPoolFree(data);
    data = nullptr;
}

bool CCellEntryGroup::Find(uint32_t cellNumber, CCellLocation* out) const
{
    if (data == nullptr || cellNumber < firstCell || cellNumber >= endCell) {
        return false;
    }
    const uint32_t entryWords = wide ? 4 : 3;
    const uint32_t* found = nullptr;
    if (dense != 0) {
        const uint32_t* slot = data + static_cast<size_t>(cellNumber - firstCell) * (entryWords - 1);
        if (slot[1] == 0) {
            return false;
        }
        *out = {slot[0], slot[1], wide ? slot[2] : 0};
        return true;
    }
    uint32_t low = 0;
    uint32_t high = entryCount;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        const uint32_t* entry = data + static_cast<size_t>(mid) * entryWords;
        if (entry[0] < cellNumber) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (low < entryCount && data[static_cast<size_t>(low) * entryWords] == cellNumber) {
        found = data + static_cast<size_t>(low) * entryWords;
    }
    if (found == nullptr) {
        return false;
    }
    *out = {found[1], found[2], wide ? found[3] : 0};
    return true;
}

// ---- Groups of type 2 -------------------------------------------------------------------

uint32_t CCellSlotGroup::GetSize()
{
    return kSlotBytes * (endCell - firstCell);
}

int CCellSlotGroup::Load(void* argument)
{
    Unload(0);
    const auto* source = static_cast<const CCellGroupSource*>(argument);
    const uint32_t bytes = (endCell - firstCell) * kSlotBytes;
    auto* table = static_cast<uint32_t*>(EngPoolAlloc(bytes > 0 ? bytes : 4, 0));
    if (table == nullptr) {
        return 0;
    }
    if (bytes > 0 && !ReadRun(*source, fileOffset, bytes, table)) {
        EngPoolFree(table);
        return 0;
    }
    for (uint32_t i = 0; i < bytes / 4; ++i) {
        table[i] = Word(reinterpret_cast<const uint8_t*>(&table[i]));
    }
    slots = table;
    return 1;
}

void CCellSlotGroup::Unload(int)
{
    EngPoolFree(slots);
    slots = nullptr;
}

bool CCellSlotGroup::Find(uint32_t cellNumber, CCellLocation* out) const
{
    if (slots == nullptr || cellNumber < firstCell || cellNumber >= endCell) {
        return false;
    }
    // An empty slot is an answer too: the cell has no block.
    const uint32_t* slot = slots + static_cast<size_t>(cellNumber - firstCell) * 2;
    *out = {slot[0], slot[1], 0};
    return true;
}

// ---- Container --------------------------------------------------------------------------

template <class Group>
bool CLayerCellGroups<Group>::Create(uint32_t count, CLayerCellReader* reader, CLayerCache* cache,
                                     CLayerLockPool* lockPool, int cacheLock)
{
    Destroy();
    m_lock = EngLockCreate();
    void* groups = m_lock >= 0 ? EngPoolAlloc(sizeof(Group) * (count > 0 ? count : 1), 0) : nullptr;
    void* ranges = groups != nullptr ? EngPoolAlloc(sizeof(Range) * (count > 0 ? count : 1), 1) : nullptr;
    if (ranges == nullptr) {
        EngPoolFree(groups);
        EngLockDestroy(m_lock);
        m_lock = -1;
        return false;
    }
    m_groups = static_cast<Group*>(groups);
    for (uint32_t i = 0; i < count; ++i) {
        new (&m_groups[i]) Group();
    }
    m_ranges = static_cast<Range*>(ranges);
    m_count = count;
    m_reader = reader;
    m_cache = cache;
    m_lockPool = lockPool;
    m_cacheLock = cacheLock;
    return true;
}

template <class Group>
void CLayerCellGroups<Group>::Destroy()
{
    if (m_groups == nullptr) {
        return;
    }
    // All out of the cache first: the cache must not reach a freed group.
    for (uint32_t i = 0; i < m_count; ++i) {
        CLayerShared::Unlink(m_cache, &m_groups[i]);
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        m_groups[i].~Group();
    }
    EngPoolFree(m_groups);
    EngPoolFree(m_ranges);
    EngLockDestroy(m_lock);
    m_groups = nullptr;
    m_ranges = nullptr;
    m_count = 0;
    m_lock = -1;
}

template <class Group>
Group* CLayerCellGroups<Group>::FindGroup(uint32_t cellNumber) const
{
    if (m_count == 1) {
        return cellNumber >= m_ranges[0].first && cellNumber < m_ranges[0].end ? &m_groups[0] : nullptr;
    }
    // The last range starting at or before the number; empty ranges before it share its start.
    uint32_t low = 0;
    uint32_t high = m_count;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (m_ranges[mid].first <= cellNumber) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (low == 0 || cellNumber >= m_ranges[low - 1].end) {
        return nullptr;
    }
    return &m_groups[low - 1];
}

template <class Group>
Group* CLayerCellGroups<Group>::Acquire(uint32_t cellNumber, CEngineStream* stream)
{
    Group* group = FindGroup(cellNumber);
    if (group == nullptr || m_cache == nullptr) {
        return nullptr;
    }
    CCellGroupSource source{stream, m_lock};
    CLayerCacheLockHold hold(m_cacheLock);
    group->AddRef();
    if (group->loadResult != 0) {
        CLayerCache::TouchLRU(m_cache, group);
        return group;
    }
    int loaded = CLayerCache::RunUnlocked(group, &source, m_lockPool, m_cacheLock);
    // A wait that began before the other caller took the group's key returns early.
    while (loaded == 0 && group->busy != 0) {
        loaded = CLayerCache::RunUnlocked(group, &source, m_lockPool, m_cacheLock);
    }
    if (loaded != 0 && group->Cache() == nullptr) {
        CLayerCache::InsertLRU(m_cache, group, m_reader != nullptr ? m_reader->owner : nullptr);
        return group;
    }
    if (group->loadResult != 0) {
        CLayerCache::TouchLRU(m_cache, group);
        return group;
    }
    group->ReleaseRef();
    return nullptr;
}

template <class Group>
void CLayerCellGroups<Group>::Drop(Group* group)
{
    if (group != nullptr) {
        group->ReleaseRef();
    }
}

template class CLayerCellGroups<CCellEntryGroup>;
template class CLayerCellGroups<CCellSlotGroup>;

// ---- Readers ----------------------------------------------------------------------------

void* CEntryIndexReader::operator new(size_t size) noexcept
{
    return EngPoolAlloc(size, 1);
}

void CEntryIndexReader::operator delete(void* block) noexcept
{
    EngPoolFree(block);
}

void* CSlotIndexReader::operator new(size_t size) noexcept
{
    return EngPoolAlloc(size, 1);
}

void CSlotIndexReader::operator delete(void* block) noexcept
{
    EngPoolFree(block);
}

CEntryIndexReader::CEntryIndexReader(uint32_t first, uint32_t last, CEngineStream* stream, CLayerCache* cache,
                                     CLayerLockPool* lockPool, int cacheLock, bool wide)
    : firstCell(first), lastCell(last), m_wide(wide)
{
    failed = Build(stream, cache, lockPool, cacheLock) ? 0 : 1;
    if (failed != 0) {
        m_groups.Destroy();
        entryCount = 0;
    }
}

bool CEntryIndexReader::Build(CEngineStream* stream, CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock)
{
    IndexFileHold file(stream);
    const int64_t size = file.Size();
    if (size < 0) {
        return false;
    }
    const uint32_t entryBytes = m_wide ? kWideEntryBytes : kEntryBytes;
    entryCount = static_cast<uint32_t>(size / entryBytes);
    const uint32_t groups = (entryCount + CCellEntryGroup::kGroupEntries - 1) / CCellEntryGroup::kGroupEntries;
    if (!m_groups.Create(groups, this, cache, lockPool, cacheLock)) {
        return false;
    }
    if (groups == 0) {
        return true;
    }
    // The last group ends after the layer's last cell, which a cell number must not pass.
    if (lastCell == kNoCell) {
        return false;
    }
    auto* ranges = m_groups.Ranges();
    uint32_t start = firstCell;
    for (uint32_t g = 0; g < groups; ++g) {
        CCellEntryGroup* group = m_groups.At(g);
        const uint32_t firstEntry = g * CCellEntryGroup::kGroupEntries;
        group->entryCount = std::min(CCellEntryGroup::kGroupEntries, entryCount - firstEntry);
        group->fileOffset = firstEntry * entryBytes;
        group->wide = m_wide ? 1 : 0;
        uint32_t end = lastCell + 1;
        uint32_t nextStart = 0;
        if (g + 1 < groups) {
            // The group's last entry and the next group's first.
            uint8_t pair[2 * kWideEntryBytes];
            const uint32_t at = (firstEntry + group->entryCount - 1) * entryBytes;
            if (EngFileReadExact(stream, 0, static_cast<int32_t>(at), static_cast<int32_t>(2 * entryBytes), pair) !=
                static_cast<int32_t>(2 * entryBytes)) {
                return false;
            }
            const uint32_t lastEntry = Word(pair);
            nextStart = Word(pair + entryBytes);
            if (lastEntry == kNoCell) {
                return false;
            }
            end = lastEntry + 1;
        }
        // Ranges must follow one another for the search over them.
        if (end <= start || (g > 0 && start < ranges[g - 1].end)) {
            return false;
        }
        group->firstCell = start;
        group->endCell = end;
        const uint64_t covered = end - start;
        group->dense = static_cast<uint64_t>(entryBytes) * group->entryCount >= (m_wide ? 12 : 8) * covered ? 1 : 0;
        ranges[g] = {start, end};
        start = nextStart;
    }
    return true;
}

int CEntryIndexReader::GetEntry(uint32_t cellNumber, CCellLocation* out, CEngineStream* indexStream)
{
    if (failed != 0 || out == nullptr) {
        return 0;
    }
    CCellEntryGroup* group = m_groups.Acquire(cellNumber, indexStream);
    if (group == nullptr) {
        return 0;
    }
    const bool found = group->Find(cellNumber, out);
    CLayerCellGroups<CCellEntryGroup>::Drop(group);
    return found ? 1 : 0;
}

CSlotIndexReader::CSlotIndexReader(uint32_t first, uint32_t last, CEngineStream* stream, CLayerCache* cache,
                                   CLayerLockPool* lockPool, int cacheLock)
    : firstCell(first), lastCell(last)
{
    failed = Build(stream, cache, lockPool, cacheLock) ? 0 : 1;
    if (failed != 0) {
        m_groups.Destroy();
    }
}

bool CSlotIndexReader::Build(CEngineStream* stream, CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock)
{
    IndexFileHold file(stream);
    const int64_t size = file.Size();
    uint8_t word[4];
    // One slot per cell number: numbers past level 15 name no cell and would only cost groups.
    if (size < 4 || lastCell >= CellCodeBase(kCellCodes) || EngFileReadExact(stream, 0, 0, 4, word) != 4) {
        return false;
    }
    // The boundary list is the file's: it must fit before the slots begin.
    const uint32_t d = Word(word);
    if (d == 0 || d > static_cast<uint64_t>(size) / 4) {
        return false;
    }
    const uint32_t boundaryCount = d - 1;
    auto* boundaries = static_cast<uint8_t*>(EngPoolAlloc(static_cast<size_t>(boundaryCount) * 4 + 4, 0));
    if (boundaries == nullptr) {
        return false;
    }
    if (boundaryCount > 0 && EngFileReadExact(stream, 0, 4, static_cast<int32_t>(boundaryCount * 4), boundaries) !=
                                 static_cast<int32_t>(boundaryCount * 4)) {
        EngPoolFree(boundaries);
        return false;
    }
    // Ranges from cell 1 to the last cell + 1, each cut into groups of equal size.
    const uint32_t end = lastCell + 1;
    auto rangeAt = [&](uint32_t i, uint32_t* first, uint32_t* rangeEnd) {
        *first = i == 0 ? 1 : Word(boundaries + 4 * (i - 1));
        *rangeEnd = i == boundaryCount ? end : Word(boundaries + 4 * i);
    };
    auto groupsOf = [](uint32_t length) {
        return length == 0 ? 1u : (length + CCellSlotGroup::kMaxSlots - 1) / CCellSlotGroup::kMaxSlots;
    };
    uint64_t groups = 0;
    for (uint32_t i = 0; i <= boundaryCount; ++i) {
        uint32_t first = 0;
        uint32_t rangeEnd = 0;
        rangeAt(i, &first, &rangeEnd);
        if (first < 1 || rangeEnd < first || rangeEnd > end) {
            EngPoolFree(boundaries);
            return false;
        }
        groups += groupsOf(rangeEnd - first);
    }
    if (groups > 0xFFFFFFFFu || !m_groups.Create(static_cast<uint32_t>(groups), this, cache, lockPool, cacheLock)) {
        EngPoolFree(boundaries);
        return false;
    }
    auto* ranges = m_groups.Ranges();
    uint32_t g = 0;
    for (uint32_t i = 0; i <= boundaryCount; ++i) {
        uint32_t first = 0;
        uint32_t rangeEnd = 0;
        rangeAt(i, &first, &rangeEnd);
        const uint32_t length = rangeEnd - first;
        const uint32_t parts = groupsOf(length);
        const uint32_t step = length == 0 ? 0 : (length + parts - 1) / parts;
        for (uint32_t p = 0; p < parts; ++p, ++g) {
            const uint32_t from = first + std::min(length, p * step);
            const uint32_t to = first + std::min(length, (p + 1) * step);
            CCellSlotGroup* group = m_groups.At(g);
            group->firstCell = from;
            group->endCell = to;
            // Slot k at 4 d + 8 (k - 1); a group past the 32-bit range never loads.
            const uint64_t offset = 4ull * d + 8ull * (from - 1);
            group->fileOffset = offset > 0x7FFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(offset);
            ranges[g] = {from, to};
        }
    }
    EngPoolFree(boundaries);
    return true;
}

int CSlotIndexReader::GetEntry(uint32_t cellNumber, CCellLocation* out, CEngineStream* indexStream)
{
    if (failed != 0 || out == nullptr) {
        return 0;
    }
    CCellSlotGroup* group = m_groups.Acquire(cellNumber, indexStream);
    if (group == nullptr) {
        return 0;
    }
    const bool found = group->Find(cellNumber, out);
    CLayerCellGroups<CCellSlotGroup>::Drop(group);
    return found ? 1 : 0;
}

CLayerCellReader* CreateLayerCellReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* indexStream,
                                        CLayerCache* cache, CLayerLockPool* lockPool, int cacheLock, int type)
{
    switch (type) {
    case 0:
    case 1:
        return new CEntryIndexReader(firstCell, lastCell, indexStream, cache, lockPool, cacheLock, type == 1);
    case 2:
        return new CSlotIndexReader(firstCell, lastCell, indexStream, cache, lockPool, cacheLock);
    default:
        return nullptr;
    }
}
