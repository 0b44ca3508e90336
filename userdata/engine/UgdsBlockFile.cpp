#include "UgdsBlockFile.h"

#include "UgdsTrace.h"
#include "cvnHost.h"
#include "cvnHostFileHook.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <new>

using namespace UgdsFormat;

static_assert(std::endian::native == std::endian::little, "the BAT and chains are stored as in memory");

namespace {

constexpr uint32_t kNoPosition = 0xFFFFFFFF;

std::mutex timingMutex;
UgdsWriteBackTiming timing;

bool IsChainEnd(uint32_t link)
{
    return link == kBatEnd || IsChainTag(link) || (link & kChainEndBit) != 0;
}

uint32_t SystemError()
{
    return cvnOS_GetLastError();
}

}  // namespace

void UgdsSetWriteBackTiming(UgdsWriteBackTiming value)
{
    std::lock_guard lock(timingMutex);
    timing = value;
}

UgdsWriteBackTiming UgdsGetWriteBackTiming()
{
    std::lock_guard lock(timingMutex);
    return timing;
}

UgdsBlockFile::UgdsBlockFile(UgdsStatus& status) : status_(status)
{
    cvnOS_InitCS(&fileLock_);
    cvnOS_InitCS(&queueLock_);
    wake_ = cvnHost::CreateEvent(u"", false, false);
    flushed_ = cvnHost::CreateEvent(u"", false, false);
}

UgdsBlockFile::~UgdsBlockFile()
{
    Destroy();
    cvnOS_DeleteCS(&queueLock_);
    cvnOS_DeleteCS(&fileLock_);
}

bool UgdsBlockFile::StartWriteBackThread()
{
    if (thread_)
        return true;
    stop_ = false;
    thread_ = cvnOS_CreateThread(kThreadStack, &UgdsBlockFile::ThreadProc, this, kThreadPriority, 0);
    if (!thread_ || !wake_ || !flushed_) {
        UGDS_Trace("Can't create WriteBack thread.\n");
        Fail(UGDS_ERR_THREAD, static_cast<int>(SystemError()));
        return false;
    }
    threadPriority_ = kThreadPriority;
    threadRunning_ = true;  // set before it runs, so that a flush asked at once is not lost
    cvnOS_ResumeThread(thread_);
    return true;
}

void UgdsBlockFile::Destroy()
{
    CloseDatabase(true);
    if (thread_) {
        stop_ = true;
        wake_->Set();
        cvnOS_JoinThread(thread_, CVN_INFINITE);
        cvnOS_CloseThread(thread_);
        thread_ = nullptr;
        threadRunning_ = false;
    }
}

uint32_t UgdsBlockFile::ThreadProc(void* self)
{
    static_cast<UgdsBlockFile*>(self)->ThreadLoop();
    return 0;
}

void UgdsBlockFile::ThreadLoop()
{
    while (!stop_) {
        const UgdsWriteBackTiming now = UgdsGetWriteBackTiming();
        cvnHost::Waitable* objects[] = {wake_.Get()};
        cvnHost::WaitAny(objects, now.wakeMs);
        if (stop_)
            break;
        bool due = false;
        {
            UgdsLock queue(queueLock_);
            // Unsigned difference: correct across the wrap of the tick count.
            due = flushRequested_ || (firstChange_ != 0 && cvnHost::TickCount() - firstChange_ > now.delayMs);
        }
        if (due)
            Flush();
    }
    threadRunning_ = false;
    // A FlushNow that raced with the stop must not wait for ever.
    flushed_->Set();
}

bool UgdsBlockFile::WriteQueueSlot(const QueueSlot& slot)
{
    if (slot.position <= 0)
        return WriteRaw(slot.buffer, slot.length, static_cast<uint32_t>(~slot.position)) == 1;
    return WriteBinPart(slot.buffer, slot.length, static_cast<uint32_t>(slot.position)) == 1;
}

void UgdsBlockFile::Flush()
{
    UgdsLock file(fileLock_);
    {
        UgdsLock queue(queueLock_);
        const bool waiting = firstChange_ != 0 || flushRequested_;
        // A session that started meanwhile reset the time: its buffers may be changing.
        if (!waiting || (runtime_ & kSession) || !IsOpen()) {
            // Answered all the same: a FlushNow asked inside a session waits for nothing.
            flushRequested_ = false;
            ++flushes_;
            flushed_->Set();
            return;
        }
    }
    bool allWritten = true;
    std::vector<bool> failed(slots_.size(), false);
    for (;;) {
        UgdsLock queue(queueLock_);
        bool wrote = false;
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            if (slot.puts == 0 || slot.block == 0 || failed[i])
                continue;
            wrote = true;
            if (WriteRaw(slot.buffer, header_.blockSize, slot.block * header_.blockSize) == 1) {
                slot.puts = 0;
            } else {
                failed[i] = true;
                allWritten = false;
            }
        }
        if (!wrote) {
            for (int s = kQueueSlots - 1; s >= 0; --s) {
                if (queue_[s].length == 0)
                    continue;
                if (!WriteQueueSlot(queue_[s]))
                    allWritten = false;
                queue_[s] = {};
                wrote = true;
                break;
            }
        }
        if (!wrote || (firstChange_ == 0 && !flushRequested_))
            break;
    }
    // Barrier: the header may say "clean" only once everything above is on the medium.
    if (allWritten && !cvnOS_FlushFile(file_)) {
        UGDS_Trace("WriteBack: Unable to flush file. LastErr: %d\n", static_cast<int>(SystemError()));
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        allWritten = false;
    }
    if (allWritten && (header_.flags & kFlagModified)) {
        header_.flags &= ~kFlagModified;
        uint8_t raw[kHeaderSize];
        header_.Write(raw);
        if (WriteRaw(raw, kHeaderSize, 0) != 1 || !cvnOS_FlushFile(file_)) {
            // The mark may or may not have reached the medium; keep it set here so the next
            // session writes it again.
            header_.flags |= kFlagModified;
            Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        }
    }
    UgdsLock queue(queueLock_);
    firstChange_ = 0;
    flushRequested_ = false;
    ++flushes_;
    flushed_->Set();
}

bool UgdsBlockFile::FlushNow()
{
    if (!threadRunning_)
        return false;
    uint32_t target;
    {
        UgdsLock queue(queueLock_);
        flushRequested_ = true;
        target = flushes_ + 1;
    }
    wake_->Set();
    for (;;) {
        {
            UgdsLock queue(queueLock_);
            if (flushes_ >= target && !flushRequested_)
                return true;
        }
        if (!threadRunning_)
            return false;
        cvnHost::Waitable* objects[] = {flushed_.Get()};
        cvnHost::WaitAny(objects, 100);
    }
}

void UgdsBlockFile::ScheduleWriteBack()
{
    UgdsLock queue(queueLock_);
    const uint32_t tick = cvnHost::TickCount();
    firstChange_ = tick == 0 ? 1 : tick;
}

void UgdsBlockFile::SetCacheSlots(uint32_t requested)
{
    if (requested >= 1 && requested < kMinCacheSlots)
        cacheSlots_ = kMinCacheSlots;
    else if (requested >= kMinCacheSlots && requested <= kMaxCacheSlots)
        cacheSlots_ = requested;
    else
        cacheSlots_ = kMaxCacheSlots;
}

void UgdsBlockFile::SetStorageFullCallback(void* user, UgdsStorageFullCallback callback)
{
    user_ = user;
    storageFull_ = callback;
}

bool UgdsBlockFile::SeekTo(uint64_t offset)
{
    if (offset > 0x7FFFFFFF)
        return false;
    if (offset == position_)
        return true;
    if (cvnOS_SeekFile(file_, static_cast<int32_t>(offset), 0) == offset) {
        position_ = offset;
        return true;
    }
    position_ = kUnknown;
    return false;
}

void UgdsBlockFile::Unknown()
{
    position_ = kUnknown;
    length_ = kUnknown;
}

bool UgdsBlockFile::ReadHere(void* buffer, uint32_t count)
{
    const bool whole = cvnOS_ReadFile(file_, buffer, count) == static_cast<int32_t>(count);
    if (whole && position_ != kUnknown)
        position_ += count;
    else
        position_ = kUnknown;
    return whole;
}

bool UgdsBlockFile::WriteHere(const void* buffer, uint32_t count)
{
    // Whether it succeeds or not, the range written may no longer hold the fill bytes.
    if (position_ == kUnknown) {
        fillFirst_ = fillEnd_ = 0;
    } else if (count > 0 && fillFirst_ < fillEnd_) {
        const uint64_t size = header_.blockSize;
        const uint64_t first = position_ / size;
        const uint64_t end = (position_ + count + size - 1) / size;
        if (first < fillEnd_ && end > fillFirst_) {
            // Keep the blocks above the write, where the file grows, else those below.
            if (end < fillEnd_)
                fillFirst_ = static_cast<uint32_t>(end);
            else
                fillEnd_ = static_cast<uint32_t>(std::max<uint64_t>(first, fillFirst_));
        }
    }
    const bool whole = cvnOS_WriteFile(file_, buffer, count) == static_cast<int32_t>(count);
    if (whole && position_ != kUnknown) {
        position_ += count;
        if (length_ != kUnknown)
            length_ = std::max(length_, position_);
    } else {
        Unknown();
    }
    return whole;
}

// ---- File -------------------------------------------------------------------------------

// Creates the folders of a file path that do not exist yet.
bool UgdsEnsureFolderOf(const std::u16string& path)
{
    const size_t last = path.find_last_of(u"/\\");
    if (last == std::u16string::npos || last == 0)
        return true;
    for (size_t at = path.find_first_of(u"/\\", 1); at != std::u16string::npos && at <= last;
         at = path.find_first_of(u"/\\", at + 1)) {
        const std::u16string folder = path.substr(0, at);
        cvnOSFileInfo_t info;
        if (cvnOS_GetFileInfo(folder.c_str(), &info))
            continue;
        if (!cvnOS_CreateDirectory(folder.c_str()))
            return false;
    }
    return true;
}

int UgdsBlockFile::CreateEmptyBinFile(const std::u16string& path, const UgdsInitParams_t& params,
                                      const uint8_t* addHeader, uint32_t addHeaderSize)
{
    UGDS_Trace("CreateEmptyBinFile started.\n");
    CloseDatabase(false);
    // A rebuild may find the folder gone since start-up.
    if (!UgdsEnsureFolderOf(path)) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return 0;
    }
    if (params.blockSize < 256 || params.batEntries == 0 || params.batEntries % params.blockSize != 0) {
        Fail(UGDS_ERR_WRONG_DATA, static_cast<int>(params.blockSize));
        return 0;
    }
    cvnHANDLE file = cvnOS_CreateFile(path.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
    if (file == CVN_INVALID_HANDLE_VALUE) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        UGDS_Trace("IO error: %i.\n", static_cast<int>(SystemError()));
        return 0;
    }
    FileHeader h;
    h.clientWord0 = params.clientWord0;
    h.clientWord1 = params.clientWord1;
    h.blockSize = params.blockSize;
    h.headerBlocks = (addHeaderSize + params.blockSize - 1) / params.blockSize;
    h.batEntries = params.batEntries;
    const uint32_t batBlocks = (params.batEntries / params.blockSize) * 4;
    h.totalBlocks = h.headerBlocks + batBlocks;
    h.flags = 0;
    const uint64_t bytes = static_cast<uint64_t>(h.totalBlocks) * h.blockSize;
    std::vector<uint8_t> image;
    try {
        image.resize(bytes);
    } catch (const std::bad_alloc&) {
        Fail(UGDS_ERR_MEMORY, static_cast<int>(bytes));
        UGDS_Trace("Error:  Can't allocate 0x%08X bytes.\n", static_cast<unsigned>(bytes));
        cvnOS_CloseFile(file);
        return 0;
    }
    const uint32_t headerBytes = h.headerBlocks * h.blockSize;
    for (uint32_t i = 0; i + 4 <= headerBytes; i += 4)
        std::memcpy(&image[i], kGapPattern, 4);
    uint8_t raw[kHeaderSize];
    h.Write(raw);
    std::memcpy(image.data(), raw, kHeaderSize);
    std::memcpy(image.data() + kAddHeaderOffset, addHeader, std::min(addHeaderSize, headerBytes - kAddHeaderOffset));
    UgdsBytes bat(image.data() + headerBytes, static_cast<size_t>(batBlocks) * h.blockSize);
    for (uint32_t n = 0; n < h.batEntries; ++n)
        bat.PutU32(static_cast<size_t>(n) * 4, n < h.totalBlocks ? kBatReserved : kBatFree);
    const int32_t written = cvnOS_WriteFile(file, image.data(), static_cast<uint32_t>(bytes));
    // The new file and its folder entry must be on the medium before anything refers to it.
    const bool durable = written == static_cast<int32_t>(bytes) && cvnOS_FlushFile(file) &&
                         cvnHost::FlushFolderOf(path);
    if (!durable) {
        const uint32_t err = SystemError();
        UGDS_Trace("Empty file create error: %i.\n", static_cast<int>(err));
        Fail(UGDS_ERR_IO, static_cast<int>(err));
        cvnOS_CloseFile(file);
        return 0;
    }
    cvnOS_CloseFile(file);
    UGDS_Trace("CreateEmptyBinFile Done. try to load....\n");
    return LoadDatabase(path, &params, const_cast<uint8_t*>(addHeader), addHeaderSize);
}

int UgdsBlockFile::LoadDatabase(const std::u16string& path, const UgdsInitParams_t* params, uint8_t* addHeader,
                                uint32_t addHeaderSize)
{
    if (IsOpen())
        CloseDatabase(true);
    UgdsLock lock(fileLock_);
    file_ = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE);
    if (file_ == CVN_INVALID_HANDLE_VALUE) {
        UGDS_Trace("Can't open file.\n");
        return 0;
    }
    path_ = path;
    Unknown();
    fillFirst_ = fillEnd_ = 0;
    uint8_t raw[kHeaderSize] = {};
    const int32_t got = cvnOS_ReadFile(file_, raw, kHeaderSize);
    if (got >= 0)
        position_ = static_cast<uint64_t>(got);  // a new handle stands at 0
    if (got < 0) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        UGDS_Trace("Can't read or data from file: %i.\n", static_cast<int>(SystemError()));
        CloseHandle();
        return 0;
    }
    const FileHeader h = FileHeader::Read(raw);
    uint32_t fileSize = 0;
    cvnOS_GetFileSize(file_, &fileSize);
    const uint64_t expected = static_cast<uint64_t>(h.totalBlocks) * h.blockSize;
    bool ok = got == static_cast<int32_t>(kHeaderSize) && h.signatureOk && h.version == kVersion &&
              h.build == kBuild && h.headerSize == kHeaderSize && (h.flags & kFlagsRejected) == 0 &&
              h.blockSize >= 256 && expected == fileSize && h.totalBlocks <= h.batEntries &&
              h.headerBlocks < h.totalBlocks;
    if (ok && params)
        ok = h.blockSize == params->blockSize && h.batEntries == params->batEntries &&
             h.clientWord0 == params->clientWord0 && h.clientWord1 == params->clientWord1;
    if (!ok) {
        Fail(UGDS_ERR_WRONG_DATA, 0);
        UGDS_Trace("WRONG file-header data (signature, headersize etc).\n");
        CloseHandle();
        return 0;
    }
    header_ = h;
    length_ = fileSize;
    walk_ = {};
    try {
        fill_.assign(h.blockSize, kFillByte);
        bat_.assign(h.totalBlocks, 0);
    } catch (const std::bad_alloc&) {
        Fail(UGDS_ERR_MEMORY2, static_cast<int>(h.totalBlocks * 4));
        UGDS_Trace("Memory allocation error (0x%08X bytes) - exit;\n", h.totalBlocks * 4);
        CloseHandle();
        return 0;
    }
    const uint32_t batBytes = h.totalBlocks * 4;
    if (!SeekTo(static_cast<uint64_t>(h.headerBlocks) * h.blockSize) || !ReadHere(bat_.data(), batBytes)) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        UGDS_Trace("Can't read data from file: %i.\n", static_cast<int>(SystemError()));
        CloseHandle();
        return 0;
    }
    try {
        cacheMemory_.assign(static_cast<size_t>(cacheSlots_) * h.blockSize, 0);
        slots_.assign(cacheSlots_, Slot{});
        index_.resize(cacheSlots_);
    } catch (const std::bad_alloc&) {
        Fail(UGDS_ERR_MEMORY2, static_cast<int>(cacheSlots_ * h.blockSize));
        UGDS_Trace("Can't new[] DiskCache: %i.\n", static_cast<int>(cacheSlots_ * h.blockSize));
        CloseHandle();
        return 0;
    }
    for (uint32_t i = 0; i < cacheSlots_; ++i) {
        slots_[i].buffer = cacheMemory_.data() + static_cast<size_t>(i) * h.blockSize;
        index_[i] = {0, i};
    }
    clock_ = static_cast<int32_t>(cacheSlots_);
    freeHint_ = 1;
    if (addHeader) {
        if (static_cast<uint64_t>(h.headerBlocks) * h.blockSize < static_cast<uint64_t>(addHeaderSize) + kHeaderSize) {
            Fail(UGDS_ERR_INCONSISTENT, 0);
            UGDS_Trace("Try to read additional header more, than it was created!");
            CloseHandle();
            return 0;
        }
        if (!SeekTo(kAddHeaderOffset)) {
            Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
            UGDS_Trace("Unable to seek to AdditionalHeader (pos = 0x%08X bytes). LastErr: %d\n", kAddHeaderOffset,
                       static_cast<int>(SystemError()));
            CloseHandle();
            return 0;
        }
        if (!ReadHere(addHeader, addHeaderSize)) {
            Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
            UGDS_Trace("Unable to read 0x%08X bytes). LastErr: %d\n", addHeaderSize, static_cast<int>(SystemError()));
            CloseHandle();
            return 0;
        }
    }
    runtime_ = kOpen;
    return 1;
}

void UgdsBlockFile::CloseHandle()
{
    if (file_ != CVN_INVALID_HANDLE_VALUE)
        cvnOS_CloseFile(file_);
    file_ = CVN_INVALID_HANDLE_VALUE;
    Unknown();
    fillFirst_ = fillEnd_ = 0;
    runtime_ &= ~kOpen;
    bat_.clear();
    walk_ = {};
    fill_.clear();
    slots_.clear();
    index_.clear();
    cacheMemory_.clear();
}

void UgdsBlockFile::CloseDatabase(bool flush)
{
    if (!IsOpen())
        return;
    if (flush)
        FlushNow();  // without the file lock, which the thread needs
    UgdsLock lock(fileLock_);
    {
        UgdsLock queue(queueLock_);
        firstChange_ = 0;
        for (QueueSlot& slot : queue_)
            slot = {};
    }
    CloseHandle();
    runtime_ = 0;
}

void UgdsBlockFile::DiscardPending()
{
    UgdsLock lock(fileLock_);
    UgdsLock queue(queueLock_);
    firstChange_ = 0;
    for (QueueSlot& slot : queue_)
        slot = {};
    for (Slot& slot : slots_)
        slot.puts = 0;
}

// ---- Blocks -----------------------------------------------------------------------------

int UgdsBlockFile::SlotOf(const uint8_t* buffer) const
{
    if (slots_.empty() || buffer < cacheMemory_.data() || buffer >= cacheMemory_.data() + cacheMemory_.size())
        return -1;
    return static_cast<int>((buffer - cacheMemory_.data()) / header_.blockSize);
}

uint8_t* UgdsBlockFile::BlockGet(uint32_t block)
{
    if (!IsOpen())
        return nullptr;
    if (clock_ == INT32_MAX) {
        clock_ = static_cast<int32_t>(slots_.size());
        for (Slot& slot : slots_) {
            slot.loadClock = 0;
            slot.hits = 0;
        }
    } else {
        ++clock_;
    }
    const auto it = std::lower_bound(index_.begin(), index_.end(), block,
                                     [](const IndexPair& pair, uint32_t b) { return pair.block < b; });
    if (block != 0 && it != index_.end() && it->block == block) {
        Slot& slot = slots_[it->slot];
        ++slot.uses;
        ++slot.hits;
        return slot.buffer;
    }
    return BlockGetByNumber(block);
}

UgdsBlockFile::SlotChoice UgdsBlockFile::ChooseSlot(const Slot* slots, size_t count, int32_t clock)
{
    // A slot scores lower than the best so far when hits * 65536 / age < best, that is when
    // hits * 65536 < best * age (in 128 bits): only a new best is divided out.
    int clean = -1, dirty = -1;
    uint64_t cleanScore = 0, dirtyScore = 0;
    for (size_t i = 0; i < count; ++i) {
        const Slot& slot = slots[i];
        if (slot.uses != 0)
            continue;
        const uint32_t age = std::max<uint32_t>(1, static_cast<uint32_t>(clock - slot.loadClock));
        const uint64_t weight = static_cast<uint64_t>(slot.hits) << 16;
        int& best = slot.puts == 0 ? clean : dirty;
        uint64_t& bestScore = slot.puts == 0 ? cleanScore : dirtyScore;
        if (best >= 0 && static_cast<unsigned __int128>(bestScore) * age <= weight)
            continue;
        best = static_cast<int>(i);
        bestScore = weight / age;
        // No clean slot scores lower, and a clean one is taken before any dirty one.
        if (slot.puts == 0 && bestScore == 0)
            break;
    }
    if (clean >= 0)
        return {clean, false};
    return {dirty, dirty >= 0};
}

uint8_t* UgdsBlockFile::BlockGetByNumber(uint32_t block)
{
    UgdsLock lock(fileLock_);
    if (block == 0 || block >= header_.totalBlocks) {
        UGDS_Trace("BlockGetByNum: 0x%08X  (Max available: 0x%08X).", block, header_.totalBlocks);
        Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
        return nullptr;
    }
    const SlotChoice choice = ChooseSlot(slots_.data(), slots_.size(), clock_);
    const int chosen = choice.slot;
    if (choice.dirty && !BlockPourOff(slots_[chosen])) {
        UGDS_Trace("BlockGetByNumber: Can't pour off block #%i", static_cast<int>(slots_[chosen].block));
        return nullptr;
    }
    if (chosen < 0) {
        UGDS_Trace("BlockGetByNumber: No free slots for read new one block.\n");
        Fail(UGDS_ERR_INCONSISTENT, 0);
        return nullptr;
    }
    Slot& slot = slots_[chosen];
    const uint64_t offset = static_cast<uint64_t>(block) * header_.blockSize;
    // Grown by this handle and not written since: the file holds the fill bytes there.
    const bool fresh = block >= fillFirst_ && block < fillEnd_;
    if (fresh) {
        std::memcpy(slot.buffer, fill_.data(), header_.blockSize);
    } else if (!SeekTo(offset)) {
        UGDS_Trace("BlockGetByNumber:  Unable to seek position: 0x%08X. LastError: %d\n", static_cast<unsigned>(offset),
                   static_cast<int>(SystemError()));
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return nullptr;
    }
    if (!fresh && !ReadHere(slot.buffer, header_.blockSize)) {
        UGDS_Trace("BlockGetByNumber:  Unable to read 0x%08X bytes). LastErr: %d\n", header_.blockSize,
                   static_cast<int>(SystemError()));
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        // The slot's old block is gone from its buffer: make it empty.
        const uint32_t old = slot.block;
        slot = Slot{0, 0, 0, 0, 0, slot.buffer};
        auto at = std::find_if(index_.begin(), index_.end(),
                               [&](const IndexPair& p) { return p.slot == static_cast<uint32_t>(chosen); });
        if (old != 0 && at != index_.end()) {
            const IndexPair moved = *at;
            index_.erase(at);
            index_.insert(index_.begin(), {0, moved.slot});
        }
        return nullptr;
    }
    // Move the slot's pair from its old block number to the sorted place of the new one.
    auto at = std::find_if(index_.begin(), index_.end(),
                           [&](const IndexPair& p) { return p.slot == static_cast<uint32_t>(chosen); });
    index_.erase(at);
    const auto place = std::lower_bound(index_.begin(), index_.end(), block,
                                        [](const IndexPair& pair, uint32_t b) { return pair.block < b; });
    index_.insert(place, {block, static_cast<uint32_t>(chosen)});
    slot.block = block;
    slot.loadClock = clock_;
    slot.hits = 1;
    slot.uses = 1;
    slot.puts = 0;
    return slot.buffer;
}

bool UgdsBlockFile::BlockPourOff(Slot& slot)
{
    if (slot.puts == 0) {
        UGDS_Trace("BlockPourOff: try to flush non-putted block, (0x%08X).\n", slot.block);
        Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(slot.block));
        return false;
    }
    if (WriteRaw(slot.buffer, header_.blockSize, slot.block * header_.blockSize) != 1)
        return false;
    slot.puts = 0;
    return true;
}

uint8_t* UgdsBlockFile::BlockGetAt(uint64_t position)
{
    if (!IsOpen())
        return nullptr;
    uint8_t* buffer = BlockGet(static_cast<uint32_t>(position / header_.blockSize));
    return buffer ? buffer + position % header_.blockSize : nullptr;
}

uint8_t* UgdsBlockFile::BlockGetByOffsetF(uint32_t first, uint32_t offset)
{
    uint32_t block = first;
    uint32_t hops = 0;
    // Lookups by ascending offset (identifier tables read in order) would walk the chain from
    // its start each time: go on from the last walk when it lies on the way.
    if (first != 0 && walk_.first == first && header_.blockSize != 0 && walk_.hops <= offset / header_.blockSize) {
        block = walk_.block;
        hops = walk_.hops;
        offset -= hops * header_.blockSize;
    }
    while (block != 0 && block < header_.totalBlocks && offset >= header_.blockSize) {
        block = bat_[block];
        offset -= header_.blockSize;
        ++hops;
    }
    if (block == 0 || block >= header_.totalBlocks) {
        UGDS_Trace("BlockGetByOffsetF: BAT error: wrong chain.");
        Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(first));
        return nullptr;
    }
    walk_ = {first, hops, block};
    uint8_t* buffer = BlockGet(block);
    return buffer ? buffer + offset : nullptr;
}

int UgdsBlockFile::BlockPut(uint8_t* buffer, bool endUse)
{
    if (!(runtime_ & (kSession | kCreating))) {
        UGDS_Trace("Write outside of Session?? (internal error of the store)\n");
        return 0;
    }
    const int index = SlotOf(buffer);
    if (index < 0 || buffer != slots_[index].buffer || slots_[index].block == 0) {
        UGDS_Trace("BlockPut: try to put wrong block (0x%08X).\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(buffer)));
        Fail(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    Slot& slot = slots_[index];
    ++slot.puts;
    if (endUse && slot.uses > 0)
        --slot.uses;
    return 1;
}

int UgdsBlockFile::BlockRelease(uint8_t* buffer)
{
    const int index = SlotOf(buffer);
    if (index < 0)
        return 0;
    Slot& slot = slots_[index];
    if (slot.uses > 0)
        --slot.uses;
    return 1;
}

// ---- Chains -----------------------------------------------------------------------------

bool UgdsBlockFile::GrowFile()
{
    if (header_.totalBlocks >= header_.batEntries) {
        Fail(UGDS_ERR_STORE_FULL, 0);
        return false;
    }
    // The length this handle knows is the file's: no other handle writes it.
    uint32_t end = kNoPosition;
    if (length_ != kUnknown && SeekTo(length_)) {
        end = static_cast<uint32_t>(length_);
    } else {
        end = cvnOS_SeekFile(file_, 0, 2);
        position_ = length_ = end == kNoPosition ? kUnknown : end;
    }
    if (end == kNoPosition) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        UGDS_Trace("GrowFile:  Can't seek to end of file; Last Error = %d.\n", static_cast<int>(SystemError()));
        return false;
    }
    const uint64_t needed = static_cast<uint64_t>(header_.totalBlocks + 1) * header_.blockSize;
    if (end < needed) {
        const uint32_t missing = static_cast<uint32_t>(needed - end);
        const uint32_t piece = std::min(missing, header_.blockSize);
        if (!WriteHere(fill_.data(), piece)) {
            const uint32_t err = SystemError();
            Fail(UGDS_ERR_IO, static_cast<int>(err));
            UGDS_Trace("GrowFile: block add error - exit, LastError %d;\n", static_cast<int>(err));
            // Leave the file as long as the header says.
            cvnOS_TruncateFile(file_, end);
            Unknown();
            fillFirst_ = fillEnd_ = 0;
            if (err == cvnHost::kErrorDiskFull) {
                UGDS_Trace("Call fnLowNANDCallBack.");
                if (storageFull_)
                    storageFull_(user_);
            }
            return false;
        }
        // The new block holds only fill bytes: until it is written, it need not be read back.
        const uint32_t block = header_.totalBlocks;
        if (end == static_cast<uint64_t>(block) * header_.blockSize && piece == header_.blockSize) {
            if (fillEnd_ != block || fillFirst_ == fillEnd_)
                fillFirst_ = block;
            fillEnd_ = block + 1;
        }
    }
    ++header_.totalBlocks;
    runtime_ |= kBatChanged;
    return true;
}

uint32_t UgdsBlockFile::BlockAlloc()
{
    walk_ = {};
    for (uint32_t n = std::max<uint32_t>(1, freeHint_); n < bat_.size(); ++n) {
        if (bat_[n] == kBatFree) {
            freeHint_ = n + 1;
            return n;
        }
    }
    freeHint_ = static_cast<uint32_t>(bat_.size());
    if (header_.totalBlocks >= header_.batEntries) {
        Fail(UGDS_ERR_STORE_FULL, 0);
        return 0;
    }
    try {
        bat_.push_back(kBatFree);
    } catch (const std::bad_alloc&) {
        Fail(UGDS_ERR_MEMORY2, static_cast<int>(bat_.size() * 4));
        return 0;
    }
    if (!GrowFile()) {
        bat_.pop_back();
        return 0;
    }
    freeHint_ = static_cast<uint32_t>(bat_.size());
    return static_cast<uint32_t>(bat_.size() - 1);
}

int32_t UgdsBlockFile::FragmentedDataWrite(uint32_t first, uint32_t length, uint32_t endTag)
{
    UgdsLock lock(fileLock_);
    walk_ = {};
    if (length == 0) {
        if (first == 0)
            return 0;
        return ChainFree(first) ? 0 : -1;
    }
    const uint32_t needed = (length + header_.blockSize - 1) / header_.blockSize;
    uint32_t result = first;
    uint32_t previous = 0;
    uint32_t current = first;  // 0: the walk needs a new block
    for (uint32_t i = 0; i < needed; ++i) {
        if (current == 0) {
            const uint32_t fresh = BlockAlloc();
            if (fresh == 0) {
                // A new chain that does not fit gives back what it took; nobody else knows it.
                if (first == 0 && result != 0)
                    ChainFree(result);
                Fail(UGDS_ERR_STORE_FULL, 0);
                return -1;
            }
            bat_[fresh] = endTag;
            if (previous)
                bat_[previous] = fresh;
            else
                result = fresh;
            current = fresh;
            runtime_ |= kBatChanged;
        }
        if (current >= header_.totalBlocks || bat_[current] == kBatFree || bat_[current] == kBatReserved) {
            UGDS_Trace("FragmentedDataWrite Error:  BAT chain points out of file!\n");
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(current));
            return -1;
        }
        previous = current;
        const uint32_t link = bat_[current];
        current = IsChainEnd(link) ? 0 : link;
    }
    if (current != 0) {
        // The old chain goes on past the last block needed: cut it there and free the rest.
        if (previous == 0) {
            UGDS_Trace("FragmentedDataWrite Error:  prevBlock == 0. (blockToWrite == %i).", static_cast<int>(current));
            Fail(UGDS_ERR_INCONSISTENT, 0);
            return -1;
        }
        bat_[previous] = endTag;
        if (!ChainFree(current))
            return -1;
    }
    runtime_ |= kBatChanged;
    return static_cast<int32_t>(result);
}

uint32_t UgdsBlockFile::ChainFree(uint32_t first)
{
    UgdsLock lock(fileLock_);
    walk_ = {};
    if (first == 0) {
        UGDS_Trace("Try to delete 0-th block.");
        return 0;
    }
    uint32_t freed = 0;
    uint32_t block = first;
    for (;;) {
        if (block >= header_.totalBlocks) {
            UGDS_Trace("BAT corrupted - Wrong chain found (cycled or wrong-finished)! (Begin: %08X, Error: %08X)", first,
                       block);
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
            return 0;
        }
        const auto it = std::lower_bound(index_.begin(), index_.end(), block,
                                         [](const IndexPair& pair, uint32_t b) { return pair.block < b; });
        if (it != index_.end() && it->block == block) {
            Slot& slot = slots_[it->slot];
            if (slot.uses > 0) {
                UGDS_Trace("Try to delete Used in cache block: %08X", block);
                Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
                return 0;
            }
            slot.puts = 0;
            slot.hits = 0;
        }
        const uint32_t link = bat_[block];
        if (link == kBatReserved || link == kBatFree || freed > header_.totalBlocks) {
            UGDS_Trace("BAT corrupted - Wrong chain found (cycled or wrong-finished)! (Begin: %08X, Error: %08X)", first,
                       block);
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
            return 0;
        }
        bat_[block] = kBatFree;
        freeHint_ = std::min(freeHint_, block);
        runtime_ |= kBatChanged;
        ++freed;
        if (IsChainEnd(link))
            return freed;
        block = link;
    }
}

int UgdsBlockFile::ChainRead(void* buffer, uint32_t count, uint32_t first)
{
    return ChainReadO(buffer, count, first, 0);
}

int UgdsBlockFile::ChainReadO(void* buffer, uint32_t count, uint32_t first, uint32_t offset)
{
    UgdsLock lock(fileLock_);
    if (count == 0)
        return 1;
    if (first == 0) {
        UGDS_Trace("ChainReadO:  Request read from 0-th block!  Error return.\n");
        Fail(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    uint32_t block = first;
    while (offset >= header_.blockSize) {
        const uint32_t link = block < bat_.size() ? bat_[block] : kBatEnd;
        if (IsChainEnd(link) || link >= header_.totalBlocks) {
            UGDS_Trace("ChainReadO:  Wrong BAT-chain.");
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
            return 0;
        }
        block = link;
        offset -= header_.blockSize;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t left = count;
    uint32_t steps = 0;
    for (;;) {
        if (block == 0 || block >= header_.totalBlocks || ++steps > header_.totalBlocks) {
            UGDS_Trace("ChainRead:  BAT chain ends before read required data!\n");
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
            return 0;
        }
        const uint32_t piece = std::min(left, header_.blockSize - offset);
        // A dirty cached block is newer than the file.
        const auto it = std::lower_bound(index_.begin(), index_.end(), block,
                                         [](const IndexPair& pair, uint32_t b) { return pair.block < b; });
        if (it != index_.end() && it->block == block) {
            std::memcpy(out, slots_[it->slot].buffer + offset, piece);
        } else {
            const uint64_t position = static_cast<uint64_t>(block) * header_.blockSize + offset;
            if (!SeekTo(position)) {
                UGDS_Trace("ChainRead:  Unable to seek position: 0x%08X. LastError: %d\n",
                           static_cast<unsigned>(position), static_cast<int>(SystemError()));
                Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
                return 0;
            }
            if (!ReadHere(out, piece)) {
                UGDS_Trace("ChainRead:  Unable to read 0x%08X bytes). LastErr: %d\n", piece,
                           static_cast<int>(SystemError()));
                Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
                return 0;
            }
        }
        out += piece;
        left -= piece;
        offset = 0;
        if (left == 0)
            return 1;
        const uint32_t link = bat_[block];
        block = IsChainEnd(link) ? 0 : link;
    }
}

int UgdsBlockFile::WriteBinPart(const void* buffer, uint32_t count, uint32_t first)
{
    UgdsLock lock(fileLock_);
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t left = count;
    uint32_t block = first;
    int result = 1;
    uint32_t steps = 0;
    while (left > 0) {
        if (block == 0 || block >= header_.totalBlocks || ++steps > header_.totalBlocks) {
            UGDS_Trace("Wrong BAT chain!! Start: %08X, Len: 08X, Left: %08X, There: %08X", first, left, block);
            Fail(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
            return 0;
        }
        const uint32_t piece = std::min(left, header_.blockSize);
        if (WriteRaw(in, piece, block * header_.blockSize) != 1)
            result = 0;
        // A freed block can stay cached with its old contents; reads prefer the cache.
        const auto it = std::lower_bound(index_.begin(), index_.end(), block,
                                         [](const IndexPair& pair, uint32_t b) { return pair.block < b; });
        if (it != index_.end() && it->block == block)
            std::memcpy(slots_[it->slot].buffer, in, piece);
        in += piece;
        left -= piece;
        const uint32_t link = bat_[block];
        block = IsChainEnd(link) ? 0 : link;
    }
    return result;
}

int UgdsBlockFile::WriteRaw(const void* buffer, uint32_t count, uint32_t offset)
{
    UgdsLock lock(fileLock_);
    if (!SeekTo(offset)) {
        UGDS_Trace("WriteBinPart:  Unable to seek position: 0x%08X. LastError: %d\n", offset,
                   static_cast<int>(SystemError()));
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return 0;
    }
    if (!WriteHere(buffer, count)) {
        UGDS_Trace("WriteBinPart:  Unable to write 0x%08X bytes). LastErr: %d\n", count,
                   static_cast<int>(SystemError()));
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return 0;
    }
    return 1;
}

// ---- Write-back queue and sessions --------------------------------------------------------

void UgdsBlockFile::ReplaceQueuedBuffer(uint32_t slot, const void* old, const void* now)
{
    if (slot >= kQueueSlots || old == nullptr)
        return;
    UgdsLock queue(queueLock_);
    if (queue_[slot].buffer != old)
        return;
    if (now != nullptr)
        queue_[slot].buffer = now;
    else
        queue_[slot] = {};
}

int UgdsBlockFile::QueueWriteBack(uint32_t slot, const void* buffer, uint32_t length, int64_t position, bool writeNow,
                                  bool flushAfter)
{
    if (slot >= kQueueSlots) {
        UGDS_Trace("Try to write out of WriteBack slots! %i", static_cast<int>(slot));
        return 0;
    }
    UgdsLock lock(fileLock_);
    if (slot == kSlotAddHeader)
        position = ~static_cast<int64_t>(kAddHeaderOffset);
    else if (slot == kSlotBat)
        position = ~(static_cast<int64_t>(header_.headerBlocks) * header_.blockSize);
    QueueSlot entry = length ? QueueSlot{buffer, length, position} : QueueSlot{};
    if (!writeNow && slot != kSlotHeader) {
        UgdsLock queue(queueLock_);
        queue_[slot] = entry;
        return 1;
    }
    {
        UgdsLock queue(queueLock_);
        queue_[slot] = {};
    }
    if (!length)
        return 1;
    if (!WriteQueueSlot(entry))
        return 0;
    if (flushAfter && !cvnOS_FlushFile(file_)) {
        Fail(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return 0;
    }
    return 1;
}

bool UgdsBlockFile::MarkModified()
{
    UgdsLock lock(fileLock_);
    if (header_.flags & kFlagModified)
        return true;
    header_.flags |= kFlagModified;
    uint8_t raw[kHeaderSize];
    header_.Write(raw);
    return QueueWriteBack(kSlotHeader, raw, kHeaderSize, ~0LL, true, true) == 1;
}

void UgdsBlockFile::BlockSessionStart()
{
    UgdsLock lock(fileLock_);
    {
        UgdsLock queue(queueLock_);
        firstChange_ = 0;
    }
    runtime_ |= kSession;
    if (IsOpen())
        MarkModified();
}

int UgdsBlockFile::BlockSessionEnd()
{
    UgdsLock lock(fileLock_);
    if (runtime_ & kBatChanged) {
        QueueWriteBack(kSlotBat, bat_.data(), header_.totalBlocks * 4, 0, false, false);
        runtime_ &= ~kBatChanged;
    }
    runtime_ &= ~kSession;
    ScheduleWriteBack();
    return 1;
}

void UgdsBlockFile::SetBeingCreated(bool on)
{
    UgdsLock lock(fileLock_);
    if (on)
        runtime_ |= kCreating;
    else
        runtime_ &= ~kCreating;
}
