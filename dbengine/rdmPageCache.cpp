#include "rdmPageCache.h"

#include "rdmPort.h"

#include "EngLittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kMinPages = 5;
constexpr int16_t kGroupsGrowth = 3;
constexpr int32_t kPageHeader = 4;
constexpr int32_t kPageZeroBytes = 12;
constexpr uint32_t kMaxNextFree = 0x1000000;   // slots are 24-bit: 1 .. 0xFFFFFF
// Memory for the inflated pages a task keeps of its compacted files, beyond its cache pages.
constexpr uint32_t kKeptBytes = 64u << 20;
constexpr int32_t kKeptFirstCapacity = 64;

int32_t Fail(RdmTaskData& task, int32_t code)
{
    return rdmTasks::Record(code, &task);
}

bool IsCompacted(const RdmFileEntry& file)
{
    return (file.flags & kRdmFileCompacted) != 0;
}

// ---- Hash and file lists ----------------------------------------------------------------

RdmCachePage*& BucketOf(RdmTaskData& task, int16_t file, int32_t page)
{
    const uint32_t key = static_cast<uint32_t>(file) + static_cast<uint32_t>(page);
    return task.cache.buckets[key % static_cast<uint32_t>(task.cache.bucketCount)];
}

void LinkPage(RdmTaskData& task, RdmCachePage* p)
{
    RdmCachePage*& head = BucketOf(task, p->file, p->page);
    p->hashPrev = nullptr;
    p->hashNext = head;
    if (head != nullptr) {
        head->hashPrev = p;
    }
    head = p;
    RdmCachePage*& first = task.pageZero[p->file].firstPage;
    p->filePrev = nullptr;
    p->fileNext = first;
    if (first != nullptr) {
        first->filePrev = p;
    }
    first = p;
}

// Takes a page out of its bucket and its file's list and marks it free.
int32_t UnlinkPage(RdmTaskData& task, RdmCachePage* p)
{
    if (p->hashPrev != nullptr) {
        p->hashPrev->hashNext = p->hashNext;
    } else {
        BucketOf(task, p->file, p->page) = p->hashNext;
    }
    if (p->hashNext != nullptr) {
        p->hashNext->hashPrev = p->hashPrev;
    }
    if (p->filePrev != nullptr) {
        p->filePrev->fileNext = p->fileNext;
    } else {
        task.pageZero[p->file].firstPage = p->fileNext;
    }
    if (p->fileNext != nullptr) {
        p->fileNext->filePrev = p->filePrev;
    }
    p->hashPrev = p->hashNext = p->filePrev = p->fileNext = nullptr;
    p->file = -1;
    if (task.lastRecordPage == p) {
        task.lastRecordPage = nullptr;
    }
    RdmCacheGroup& group = task.cache.groups[p->group];
    if (group.pages <= 0) {
        return kRdmBadGroupCount;
    }
    --group.pages;
    return kRdmOkay;
}

RdmCachePage* Lookup(const RdmTaskData& task, int16_t file, int32_t page)
{
    if (task.cache.buckets == nullptr) {
        return nullptr;
    }
    const uint32_t key = static_cast<uint32_t>(file) + static_cast<uint32_t>(page);
    for (RdmCachePage* p = task.cache.buckets[key % static_cast<uint32_t>(task.cache.bucketCount)]; p != nullptr;
         p = p->hashNext) {
        if (p->file == file && p->page == page) {
            return p;
        }
    }
    return nullptr;
}

void Rehash(RdmTaskData& task)
{
    std::fill_n(task.cache.buckets, task.cache.bucketCount, nullptr);
    for (int16_t i = 0; i < task.cache.pageCount; ++i) {
        RdmCachePage* p = &task.cache.pages[i];
        if (p->file < 0) {
            continue;
        }
        RdmCachePage*& head = BucketOf(task, p->file, p->page);
        p->hashPrev = nullptr;
        p->hashNext = head;
        if (head != nullptr) {
            head->hashPrev = p;
        }
        head = p;
    }
}

// ---- Kept inflated pages -----------------------------------------------------------------
// Pages of a compacted file are kept inflated, up to the task's bound, so that a page that
// left the cache comes back by a copy: inflating costs far more than reading a plain page.

uint32_t KeptBucket(const RdmKeptPages& kept, int16_t file, int32_t page)
{
    uint32_t h = static_cast<uint32_t>(page) * 0x9E3779B1u ^ static_cast<uint32_t>(file) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & (kept.bucketCount - 1);
}

void RebuildKeptBuckets(RdmKeptPages& kept)
{
    std::fill_n(kept.buckets, kept.bucketCount, -1);
    for (int32_t i = 0; i < kept.count; ++i) {
        RdmKeptPage& e = kept.entries[i];
        e.next = -1;
        if (e.file < 0) {
            continue;
        }
        int32_t& head = kept.buckets[KeptBucket(kept, e.file, e.page)];
        e.next = head;
        head = i;
    }
}

RdmKeptPage* FindKept(RdmTaskData& task, int16_t file, int32_t page)
{
    RdmKeptPages& kept = task.cache.kept;
    if (kept.count == 0) {
        return nullptr;
    }
    for (int32_t i = kept.buckets[KeptBucket(kept, file, page)]; i >= 0; i = kept.entries[i].next) {
        RdmKeptPage& e = kept.entries[i];
        if (e.file == file && e.page == page) {
            return &e;
        }
    }
    return nullptr;
}

// Room for one more entry within the bound; false when memory runs out (nothing changes).
bool GrowKept(RdmKeptPages& kept)
{
    const int32_t capacity = std::min(kept.limit, std::max(kKeptFirstCapacity, 2 * kept.capacity));
    auto* entries = static_cast<RdmKeptPage*>(rdmAlloc(sizeof(RdmKeptPage) * static_cast<size_t>(capacity), 0,
                                                       kRdmAllocPlain, nullptr));
    uint32_t bucketCount = std::max<uint32_t>(kept.bucketCount, 1);
    while (bucketCount < static_cast<uint32_t>(capacity)) {
        bucketCount *= 2;
    }
    int32_t* buckets = kept.buckets;
    if (bucketCount != kept.bucketCount) {
        buckets = static_cast<int32_t*>(rdmAlloc(sizeof(int32_t) * bucketCount, 0, kRdmAllocPlain, nullptr));
    }
    if (entries == nullptr || buckets == nullptr) {
        rdmFree(entries);
        if (buckets != kept.buckets) {
            rdmFree(buckets);
        }
        return false;
    }
    if (kept.count > 0) {
        std::memcpy(entries, kept.entries, sizeof(RdmKeptPage) * static_cast<size_t>(kept.count));
    }
    rdmFree(kept.entries);
    kept.entries = entries;
    kept.capacity = capacity;
    if (buckets != kept.buckets) {
        rdmFree(kept.buckets);
        kept.buckets = buckets;
        kept.bucketCount = bucketCount;
        RebuildKeptBuckets(kept);
    }
    return true;
}

void UnlinkKept(RdmKeptPages& kept, int32_t index)
{
    RdmKeptPage& e = kept.entries[index];
    int32_t* link = &kept.buckets[KeptBucket(kept, e.file, e.page)];
    while (*link != index) {
        link = &kept.entries[*link].next;
    }
    *link = e.next;
    e.next = -1;
    e.file = -1;
}

// Keeps a copy of an inflated page; keeping is best effort, a page that finds no memory is
// only not kept.
void Keep(RdmTaskData& task, int16_t file, int32_t page, const uint8_t* image, uint32_t pageSize)
{
    RdmKeptPages& kept = task.cache.kept;
    if (kept.limit <= 0 || pageSize > task.cache.bufferSize) {
        return;
    }
    int32_t index = -1;
    if (kept.count < kept.limit) {
        if (kept.count == kept.capacity && !GrowKept(kept)) {
            return;
        }
        auto* buffer = static_cast<uint8_t*>(rdmAlloc(task.cache.bufferSize, 0, kRdmAllocPlain, nullptr));
        if (buffer == nullptr) {
            return;
        }
        index = kept.count++;
        kept.entries[index] = RdmKeptPage{-1, 0, 0, -1, buffer};
    } else {
        // The clock: a referenced entry loses its flag, the first one without it is taken.
        for (int32_t look = 0; look < 2 * kept.count; ++look) {
            if (kept.clock < 0 || kept.clock >= kept.count) {
                kept.clock = 0;
            }
            RdmKeptPage& e = kept.entries[kept.clock];
            const int32_t at = kept.clock;
            kept.clock = (kept.clock + 1) % kept.count;
            if (e.file >= 0 && e.referenced != 0) {
                e.referenced = 0;
                continue;
            }
            index = at;
            break;
        }
        if (index < 0) {
            return;
        }
        if (kept.entries[index].file >= 0) {
            UnlinkKept(kept, index);
        }
    }
    RdmKeptPage& e = kept.entries[index];
    std::memcpy(e.buffer, image, pageSize);
    e.file = file;
    e.page = page;
    e.referenced = 1;
    int32_t& head = kept.buckets[KeptBucket(kept, file, page)];
    e.next = head;
    head = index;
}

// Closing a database: its files' pages are forgotten, later files move down by count.
void ReleaseKept(RdmKeptPages& kept, int16_t firstFile, int16_t count)
{
    if (kept.count == 0) {
        return;
    }
    for (int32_t i = 0; i < kept.count; ++i) {
        RdmKeptPage& e = kept.entries[i];
        if (e.file >= firstFile + count) {
            e.file = static_cast<int16_t>(e.file - count);
        } else if (e.file >= firstFile) {
            e.file = -1;
            e.referenced = 0;
        }
    }
    RebuildKeptBuckets(kept);
}

void FreeKept(RdmKeptPages& kept)
{
    for (int32_t i = 0; i < kept.count; ++i) {
        rdmFree(kept.entries[i].buffer);
    }
    rdmFree(kept.entries);
    rdmFree(kept.buckets);
    kept = RdmKeptPages{};
}

// ---- Files ---------------------------------------------------------------------------------

int32_t OpenFile(RdmTaskData& task, int16_t f)
{
    RdmFileHandle& handle = task.handles[f];
    if (handle.state == 'o' && rdmPort::IsOpen(handle.handle)) {
        return kRdmOkay;
    }
    const int mode = task.openState == 1 ? rdmPort::kOpenShared : rdmPort::kOpenExclusive;
    EngFileHandle opened = rdmPort::OpenById(task.files[f].fileId, mode);
    if (!rdmPort::IsOpen(opened)) {
        Fail(task, kRdmFileInUse);
        Fail(task, kRdmFileOpen);
        return task.status;
    }
    const int32_t size = rdmPort::Size(opened);
    if (size < 0) {
        rdmPort::Close(opened);
        return Fail(task, kRdmReadFailed);
    }
    handle.handle = opened;
    handle.state = 'o';
    handle.size = size;
    ++task.openFiles;
    return kRdmOkay;
}

void CloseFile(RdmTaskData& task, int16_t f)
{
    RdmFileHandle& handle = task.handles[f];
    if (rdmPort::IsOpen(handle.handle)) {
        rdmPort::Close(handle.handle);
        --task.openFiles;
    }
    handle.handle = EngFileHandle{0, 0};
    handle.state = 'c';
    handle.size = 0;
}

// Pages of a compacted file (its index file has one slot per page).
uint32_t CompactedPages(const RdmTaskData& task, int16_t f)
{
    const RdmFileEntry& file = task.files[f];
    const uint32_t nextFree = task.pageZero[f].nextFree;
    if (file.type == 'k') {
        return nextFree - 1;
    }
    return (nextFree - 1) / static_cast<uint32_t>(file.slotsPerPage) + 1;
}

// ---- Pages ---------------------------------------------------------------------------------

int32_t GetPage(RdmTaskData& task, int16_t f, int32_t n, int16_t g, RdmCachePage** out);

// The two words of index slot n of index file x.
int32_t ReadIndexSlot(RdmTaskData& task, int16_t x, uint32_t n, int32_t* position, uint32_t* length)
{
    uint32_t nextFree = task.pageZero[x].nextFree;
    if (nextFree == 0) {
        const int32_t status = rdmCache::ReadPageZero(task, x);
        if (status != kRdmOkay) {
            return status;
        }
        nextFree = task.pageZero[x].nextFree;
    }
    if (n == 0 || n >= nextFree) {
        return Fail(task, kRdmSystem);
    }
    const RdmFileEntry& index = task.files[x];
    const uint32_t spp = static_cast<uint32_t>(index.slotsPerPage);
    RdmCachePage* page = nullptr;
    const int32_t status = GetPage(task, x, static_cast<int32_t>((n - 1) / spp + 1), task.recordGroup, &page);
    if (status != kRdmOkay) {
        return status;
    }
    const uint8_t* slot = page->buffer + kPageHeader + index.slotSize * ((n - 1) % spp);
    *position = static_cast<int32_t>(EngLe32(slot));
    *length = EngLe32(slot + 4);
    return kRdmOkay;
}

int32_t ReadCompactedPage(RdmTaskData& task, int16_t f, int32_t n, RdmCachePage* p)
{
    const RdmFileEntry& file = task.files[f];
    const uint32_t pageSize = static_cast<uint32_t>(file.pageSize);
    if (RdmKeptPage* kept = FindKept(task, f, n)) {
        std::memcpy(p->buffer, kept->buffer, pageSize);
        kept->referenced = 1;
        return kRdmOkay;
    }
    const int16_t x = static_cast<int16_t>(f + 1);
    int32_t word0 = 0;
    uint32_t word1 = 0;
    int32_t status = ReadIndexSlot(task, x, static_cast<uint32_t>(n), &word0, &word1);
    if (status != kRdmOkay) {
        return status;
    }
    if (word0 == 0) {
        if ((task.options & kRdmOptMissingPageFails) != 0) {
            return Fail(task, kRdmReadOnly);
        }
        if ((file.flags & kRdmFileNextPosition) != 0) {
            return Fail(task, kRdmMissingPage);
        }
        std::memset(p->buffer, 0, pageSize);
        return kRdmOkay;
    }
    const bool stored = word0 < 0;
    const int64_t position = stored ? ~int64_t{word0} : int64_t{word0};
    const int64_t fileSize = task.handles[f].size;
    int64_t length = word1;
    if ((file.flags & kRdmFileNextPosition) != 0) {
        if (static_cast<uint32_t>(n) < CompactedPages(task, f)) {
            int32_t next = 0;
            uint32_t unused = 0;
            status = ReadIndexSlot(task, x, static_cast<uint32_t>(n) + 1, &next, &unused);
            if (status != kRdmOkay) {
                return status;
            }
            length = (next < 0 ? ~int64_t{next} : int64_t{next}) - position;
        } else {
            length = fileSize - position;
        }
    }
    if (length <= 0 || length > 2 * int64_t{pageSize} || position + length > fileSize) {
        return Fail(task, kRdmSystem);
    }
    if (stored) {
        // Stored bytes go straight into the page: never more than a page, the rest zeroed.
        if (length > pageSize) {
            return Fail(task, kRdmSystem);
        }
        if (rdmPort::ReadAt(task.handles[f].handle, static_cast<int32_t>(position), p->buffer,
                            static_cast<int32_t>(length)) != length) {
            return Fail(task, kRdmReadFailed);
        }
        std::memset(p->buffer + length, 0, pageSize - static_cast<uint32_t>(length));
        return kRdmOkay;
    }
    if ((file.flags & kRdmFileFormat16) != 0) {
        return Fail(task, kRdmSystem);
    }
    if (task.cache.compressed == nullptr) {
        return Fail(task, kRdmInvalidPointer);
    }
    if (rdmPort::ReadAt(task.handles[f].handle, static_cast<int32_t>(position), task.cache.compressed,
                        static_cast<int32_t>(length)) != length) {
        return Fail(task, kRdmReadFailed);
    }
    status = rdmPort::Inflate(rdmPort::kFormatDeflate, task.cache.compressed, static_cast<uint32_t>(length), p->buffer,
                              pageSize, task.workArea);
    if (status != kRdmOkay) {
        return Fail(task, status);
    }
    ++task.cache.inflations;
    Keep(task, f, n, p->buffer, pageSize);
    return kRdmOkay;
}

int32_t ReadPlainPage(RdmTaskData& task, int16_t f, int32_t n, RdmCachePage* p)
{
    const RdmFileEntry& file = task.files[f];
    const int64_t pageSize = file.pageSize;
    const int64_t offset = pageSize * n;
    const int64_t fileSize = task.handles[f].size;
    if (offset >= fileSize) {
        return Fail(task, kRdmReadOnly);
    }
    const int64_t available = std::min(pageSize, fileSize - offset);
    if (rdmPort::ReadAt(task.handles[f].handle, static_cast<int32_t>(offset), p->buffer,
                        static_cast<int32_t>(available)) != available) {
        return Fail(task, kRdmReadFailed);
    }
    if (available < pageSize) {
        // A short last page: the rest reads as zeros; the shortfall is reported, the page used.
        std::memset(p->buffer + available, 0, static_cast<size_t>(pageSize - available));
        Fail(task, file.type == 'o' ? kRdmLogFile : kRdmReadFailed);
    }
    return kRdmOkay;
}

int32_t ChooseVictim(RdmTaskData& task, int16_t g, RdmCachePage** out)
{
    RdmPageCache& cache = task.cache;
    RdmCacheGroup& group = cache.groups[g];
    const int32_t count = cache.pageCount;
    for (int32_t look = 0; look < 2 * count; ++look) {
        if (group.clock < 0 || group.clock >= count) {
            group.clock = 0;
        }
        RdmCachePage* p = &cache.pages[group.clock];
        group.clock = static_cast<int16_t>((group.clock + 1) % count);
        if (p->hold != 0) {
            continue;
        }
        if (p->referenced != 0) {
            p->referenced = 0;
            continue;
        }
        *out = p;
        return kRdmOkay;
    }
    return Fail(task, kRdmPageFault);
}

int32_t GetPage(RdmTaskData& task, int16_t f, int32_t n, int16_t g, RdmCachePage** out)
{
    RdmPageCache& cache = task.cache;
    RdmCacheGroup& group = cache.groups[g];
    if (++group.lookups >= 0x80000000u) {
        group.lookups /= 2;
        group.hits /= 2;
    }
    RdmCachePage* last = task.lastRecordPage;
    if (last != nullptr && last->file == f && last->page == n) {
        ++group.hits;
        last->referenced = 1;
        *out = last;
        return kRdmOkay;
    }
    const RdmFileEntry& file = task.files[f];
    if (n < 0 || static_cast<uint32_t>(n) >= 0xFFFFFFFFu / static_cast<uint32_t>(file.pageSize)) {
        return Fail(task, kRdmFileTooLarge);
    }
    if (RdmCachePage* found = Lookup(task, f, n)) {
        ++group.hits;
        found->referenced = 1;
        task.lastRecordPage = found;
        *out = found;
        return kRdmOkay;
    }
    RdmCachePage* victim = nullptr;
    int32_t status = ChooseVictim(task, g, &victim);
    if (status != kRdmOkay) {
        return status;
    }
    if (victim->file >= 0 && (status = UnlinkPage(task, victim)) != kRdmOkay) {
        return Fail(task, status);
    }
    if (!cache.preallocated && (victim->buffer == nullptr || victim->bufferSize != file.pageSize)) {
        rdmFree(victim->buffer);
        victim->buffer = static_cast<uint8_t*>(rdmAlloc(static_cast<size_t>(file.pageSize), 0, kRdmAllocPlain, nullptr));
        victim->bufferSize = victim->buffer != nullptr ? file.pageSize : 0;
        if (victim->buffer == nullptr) {
            return Fail(task, kRdmNoMemory);
        }
    }
    victim->file = f;
    victim->page = n;
    victim->referenced = 1;
    // Held while it fills: reading a compacted page fetches its index page through the cache.
    ++victim->hold;
    status = IsCompacted(file) ? ReadCompactedPage(task, f, n, victim) : ReadPlainPage(task, f, n, victim);
    --victim->hold;
    if (status != kRdmOkay) {
        victim->file = -1;
        victim->referenced = 0;
        return status;
    }
    victim->group = g;
    LinkPage(task, victim);
    ++group.pages;
    task.lastRecordPage = victim;
    *out = victim;
    return kRdmOkay;
}

bool IsPrime(int32_t n)
{
    if (n < 2) {
        return false;
    }
    if (n % 2 == 0) {
        return n == 2;
    }
    for (int32_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

template <typename T>
T* Zeroed(size_t count)
{
    return static_cast<T*>(rdmAlloc(count * sizeof(T), 0, kRdmAllocZeroed, nullptr));
}

}  // namespace

namespace rdmCache {

void CreateHeader(RdmTaskData& task, int16_t pages)
{
    task.cache = RdmPageCache{};
    task.cache.pageCount = pages;
}

void FreeHeader(RdmTaskData& task)
{
    Destroy(task);
}

bool HasPages(const RdmTaskData& task)
{
    return task.cache.pages != nullptr;
}

int32_t SetPages(RdmTaskData& task, int16_t pages)
{
    if (HasPages(task)) {
        return Fail(task, kRdmSetPages);
    }
    task.cache.pageCount = std::max(pages, kMinPages);
    return kRdmOkay;
}

int16_t BucketCountFor(int16_t pages)
{
    int32_t n = pages | 1;
    while (!IsPrime(n)) {
        n += 2;
    }
    return static_cast<int16_t>(n);
}

int32_t Create(RdmTaskData& task)
{
    RdmPageCache& cache = task.cache;
    task.lastRecordPage = nullptr;
    if (cache.groups == nullptr) {
        cache.groups = Zeroed<RdmCacheGroup>(kGroupsGrowth);
        if (cache.groups == nullptr) {
            return Fail(task, kRdmNoMemory);
        }
        cache.groupCapacity = kGroupsGrowth;
        cache.groupsInUse = 2;
        for (int16_t i = 0; i < kGroupsGrowth; ++i) {
            cache.groups[i].clock = i < 2 ? 0 : -1;
        }
        task.recordGroup = 0;
        task.keyGroup = 1;
    }
    if (cache.pages != nullptr) {
        return kRdmOkay;
    }
    cache.preallocated = (task.options & kRdmOptPreallocate) != 0;
    cache.bucketCount = BucketCountFor(cache.pageCount);
    cache.bufferSize = task.largestPageSize;
    cache.kept.limit = cache.bufferSize > 0 ? static_cast<int32_t>(kKeptBytes / cache.bufferSize) : 0;
    cache.buckets = Zeroed<RdmCachePage*>(static_cast<size_t>(cache.bucketCount));
    cache.pages = Zeroed<RdmCachePage>(static_cast<size_t>(cache.pageCount));
    cache.compressed = static_cast<uint8_t*>(rdmAlloc(2 * size_t{cache.bufferSize}, 0, kRdmAllocPlain, nullptr));
    task.pageZero = Zeroed<RdmPageZero>(static_cast<size_t>(std::max<int16_t>(task.counts[kRdmFiles], 1)));
    bool ready = cache.buckets != nullptr && cache.pages != nullptr && cache.compressed != nullptr &&
                 task.pageZero != nullptr;
    for (int16_t i = 0; ready && i < cache.pageCount; ++i) {
        RdmCachePage& p = cache.pages[i];
        p.file = -1;
        if (cache.preallocated) {
            p.buffer = static_cast<uint8_t*>(rdmAlloc(cache.bufferSize, 0, kRdmAllocPlain, nullptr));
            p.bufferSize = static_cast<int16_t>(cache.bufferSize);
            ready = p.buffer != nullptr;
        }
    }
    if (!ready) {
        Destroy(task);
        return Fail(task, kRdmNoMemory);
    }
    return kRdmOkay;
}

void Destroy(RdmTaskData& task)
{
    RdmPageCache& cache = task.cache;
    for (int16_t f = 0; task.handles != nullptr && f < task.counts[kRdmFiles]; ++f) {
        CloseFile(task, f);
    }
    if (cache.pages != nullptr) {
        for (int16_t i = 0; i < cache.pageCount; ++i) {
            rdmFree(cache.pages[i].buffer);
        }
    }
    rdmFree(cache.pages);
    rdmFree(cache.buckets);
    rdmFree(cache.groups);
    rdmFree(cache.compressed);
    FreeKept(cache.kept);
    rdmFree(task.pageZero);
    const int16_t pages = cache.pageCount;
    cache = RdmPageCache{};
    cache.pageCount = pages;
    task.pageZero = nullptr;
    task.lastRecordPage = nullptr;
    task.openFiles = 0;
}

void ReleaseDatabase(RdmTaskData& task, int16_t firstFile, int16_t count)
{
    const int16_t total = task.counts[kRdmFiles];
    if (task.pageZero != nullptr) {
        for (int16_t f = firstFile; f < firstFile + count; ++f) {
            while (RdmCachePage* p = task.pageZero[f].firstPage) {
                UnlinkPage(task, p);
                p->referenced = 0;
            }
        }
    }
    for (int16_t f = firstFile; task.handles != nullptr && f < firstFile + count; ++f) {
        CloseFile(task, f);
    }
    ReleaseKept(task.cache.kept, firstFile, count);
    if (task.pageZero == nullptr) {
        return;
    }
    std::memmove(&task.pageZero[firstFile], &task.pageZero[firstFile + count],
                 (total - firstFile - count) * sizeof(RdmPageZero));
    for (int16_t i = 0; i < task.cache.pageCount; ++i) {
        RdmCachePage& p = task.cache.pages[i];
        if (p.file >= firstFile + count) {
            p.file = static_cast<int16_t>(p.file - count);
        }
    }
    Rehash(task);
    task.lastRecordPage = nullptr;
}

int32_t ReadPageZero(RdmTaskData& task, int16_t f)
{
    int32_t status = OpenFile(task, f);
    if (status != kRdmOkay) {
        return status;
    }
    uint8_t bytes[kPageZeroBytes];
    if (rdmPort::ReadAt(task.handles[f].handle, 0, bytes, kPageZeroBytes) != kPageZeroBytes) {
        return Fail(task, kRdmReadFailed);
    }
    const RdmFileEntry& file = task.files[f];
    uint32_t nextFree = std::max<uint32_t>(EngLe32(bytes + 4), 1);
    if (nextFree > kMaxNextFree) {
        return Fail(task, kRdmSystem);
    }
    if (!IsCompacted(file) && file.slotsPerPage > 0) {
        // Slots of a plain file lie in the pages it has (a short last page counts).
        const int64_t pages = (int64_t{task.handles[f].size} + file.pageSize - 1) / file.pageSize - 1;
        if (nextFree - 1 > std::max<int64_t>(pages, 0) * file.slotsPerPage) {
            return Fail(task, kRdmSystem);
        }
    }
    task.pageZero[f].nextFree = nextFree;
    task.pageZero[f].firstPage = nullptr;
    if (IsCompacted(file) && task.pageZero[f + 1].nextFree == 0) {
        status = ReadPageZero(task, static_cast<int16_t>(f + 1));
    }
    return status;
}

uint32_t NextFree(RdmTaskData& task, int16_t f)
{
    if (task.pageZero[f].nextFree == 0 && ReadPageZero(task, f) != kRdmOkay) {
        return 0;
    }
    return task.pageZero[f].nextFree;
}

int32_t ValidAddress(RdmTaskData& task, rdmDba dba)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const uint32_t relative = dba >> 24;
    const uint32_t slot = dba & 0xFFFFFFu;
    if (relative >= static_cast<uint32_t>(db.fileCount) || slot == 0) {
        return Fail(task, kRdmInvalidAddress);
    }
    const int16_t f = static_cast<int16_t>(db.firstFile + relative);
    if (task.files[f].type != 'd') {
        return Fail(task, kRdmInvalidAddress);
    }
    const uint32_t nextFree = task.pageZero[f].nextFree;
    if (nextFree != 0 && slot >= nextFree) {
        return Fail(task, kRdmInvalidAddress);
    }
    return kRdmOkay;
}

int32_t Slot(RdmTaskData& task, rdmDba dba, uint8_t** slot, bool hold)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const uint32_t relative = dba >> 24;
    const uint32_t number = dba & 0xFFFFFFu;
    if (relative >= static_cast<uint32_t>(db.fileCount) || number == 0) {
        return Fail(task, kRdmInvalidAddress);
    }
    const int16_t f = static_cast<int16_t>(db.firstFile + relative);
    const uint32_t nextFree = NextFree(task, f);
    if (nextFree == 0) {
        return task.status < 0 ? task.status : Fail(task, kRdmReadFailed);
    }
    if (number >= nextFree) {
        return Fail(task, kRdmInvalidAddress);
    }
    const RdmFileEntry& file = task.files[f];
    if (file.type != 'd') {
        return Fail(task, kRdmInvalidAddress);
    }
    const uint32_t spp = static_cast<uint32_t>(file.slotsPerPage);
    RdmCachePage* page = nullptr;
    const int32_t status = GetPage(task, f, static_cast<int32_t>((number - 1) / spp + 1), task.recordGroup, &page);
    if (status != kRdmOkay) {
        return status;
    }
    page->referenced = 1;
    if (hold) {
        ++page->hold;
    }
    *slot = page->buffer + kPageHeader + file.slotSize * ((number - 1) % spp);
    return kRdmOkay;
}

int32_t ReleaseSlot(RdmTaskData& task, rdmDba dba, bool hold)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const uint32_t relative = dba >> 24;
    const uint32_t number = dba & 0xFFFFFFu;
    if (relative >= static_cast<uint32_t>(db.fileCount) || number == 0) {
        return Fail(task, kRdmInvalidAddress);
    }
    const int16_t f = static_cast<int16_t>(db.firstFile + relative);
    if (task.files[f].type != 'd') {
        return Fail(task, kRdmInvalidAddress);
    }
    const uint32_t spp = static_cast<uint32_t>(task.files[f].slotsPerPage);
    RdmCachePage* page = Lookup(task, f, static_cast<int32_t>((number - 1) / spp + 1));
    if (page == nullptr) {
        return Fail(task, kRdmPageFault);
    }
    if (hold) {
        if (page->hold <= 0) {
            return Fail(task, kRdmBadHoldCount);
        }
        --page->hold;
    }
    return kRdmOkay;
}

const RdmCachePage* Find(const RdmTaskData& task, int16_t file, int32_t page)
{
    return Lookup(task, file, page);
}

}  // namespace rdmCache
