// The block layer under every structure of the store: the open UGDS.BIN, its BAT in memory,
// a cache of whole blocks, the chain operations and the write-back queue with its thread.
// Callers hold the engine lock; the block file lock guards file access, the BAT and cache
// loading; the queue lock the queue slots and the first-change time. Order: engine, block
// file, queue. The thread takes the block file lock, then the queue lock, never the engine's.
#pragma once

#include "UgdsApi.h"
#include "UgdsFormat.h"
#include "cvnHostWait.h"
#include "cvnOSAbstraction.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The error words of the engine; the write-back thread records its failures there too.
struct UgdsStatus {
    std::atomic<int> lastError{UGDS_ERR_NOT_INITIALISED};
    std::atomic<int> details{0};
    void Set(int error, int detail)
    {
        lastError = error;
        details = detail;
    }
};

// When the thread looks and how long after the last session it writes. Tests shorten both.
struct UgdsWriteBackTiming {
    static constexpr uint32_t kWakeMs = 1000;
    static constexpr uint32_t kDelayMs = 30000;
    uint32_t wakeMs = kWakeMs;
    uint32_t delayMs = kDelayMs;
};
// Process-wide; read by every write-back thread at each wake-up.
void UgdsSetWriteBackTiming(UgdsWriteBackTiming timing);
UgdsWriteBackTiming UgdsGetWriteBackTiming();

// Creates the folders of a file path that do not exist yet; false when one cannot be made.
bool UgdsEnsureFolderOf(const std::u16string& path);

// Scoped hold of a critical section.
class UgdsLock {
public:
    explicit UgdsLock(cvnOSCriticalSection_t& cs) : cs_(cs) { cvnOS_EnterCS(&cs_); }
    ~UgdsLock() { cvnOS_LeaveCS(&cs_); }
    UgdsLock(const UgdsLock&) = delete;
    UgdsLock& operator=(const UgdsLock&) = delete;

private:
    cvnOSCriticalSection_t& cs_;
};

class UgdsBlockFile {
public:
    static constexpr uint32_t kQueueSlots = 105;
    static constexpr uint32_t kSlotHeader = 0;
    static constexpr uint32_t kSlotAddHeader = 1;
    static constexpr uint32_t kSlotBat = 2;
    static constexpr uint32_t kMaxCacheSlots = 256;
    static constexpr uint32_t kMinCacheSlots = 8;
    static constexpr int kThreadPriority = 5;  // the lowest below normal
    static constexpr uint32_t kThreadStack = 0x10000;

    explicit UgdsBlockFile(UgdsStatus& status);
    ~UgdsBlockFile();
    UgdsBlockFile(const UgdsBlockFile&) = delete;
    UgdsBlockFile& operator=(const UgdsBlockFile&) = delete;

    // Created suspended, then resumed; false (last error 21) when it could not be made.
    bool StartWriteBackThread();
    // Closes (flushing) and stops the thread cooperatively.
    void Destroy();
    bool ThreadRunning() const { return threadRunning_.load(); }
    int ThreadPriority() const { return threadPriority_; }

    void SetCacheSlots(uint32_t requested);
    uint32_t CacheSlots() const { return cacheSlots_; }
    void SetStorageFullCallback(void* user, UgdsStorageFullCallback callback);

    // File (block file format).
    int CreateEmptyBinFile(const std::u16string& path, const UgdsInitParams_t& params, const uint8_t* addHeader,
                           uint32_t addHeaderSize);
    int LoadDatabase(const std::u16string& path, const UgdsInitParams_t* params, uint8_t* addHeader,
                     uint32_t addHeaderSize);
    // Flushes (unless told not to), then closes and frees the BAT and the cache.
    void CloseDatabase(bool flush = true);
    bool IsOpen() const { return (runtime_ & kOpen) != 0; }
    // Forget everything queued or dirty, for a rebuild that throws the file away.
    void DiscardPending();

    // Blocks.
    uint8_t* BlockGet(uint32_t block);
    uint8_t* BlockGetAt(uint64_t position);
    uint8_t* BlockGetByOffsetF(uint32_t first, uint32_t offset);
    int BlockPut(uint8_t* buffer, bool endUse);
    int BlockRelease(uint8_t* buffer);

    // Chains.
    uint32_t BlockAlloc();
    int32_t FragmentedDataWrite(uint32_t first, uint32_t length, uint32_t endTag);
    uint32_t ChainFree(uint32_t first);
    int ChainRead(void* buffer, uint32_t count, uint32_t first);
    int ChainReadO(void* buffer, uint32_t count, uint32_t first, uint32_t offset);
    int WriteBinPart(const void* buffer, uint32_t count, uint32_t first);
    int WriteRaw(const void* buffer, uint32_t count, uint32_t offset);

    // Write-back. A position <= 0 is the raw offset ~position, a positive one a chain.
    int QueueWriteBack(uint32_t slot, const void* buffer, uint32_t length, int64_t position, bool writeNow,
                       bool flushAfter);
    // A queued write of old moves to now (null drops it), for a buffer about to be freed.
    void ReplaceQueuedBuffer(uint32_t slot, const void* old, const void* now);
    void BlockSessionStart();
    int BlockSessionEnd();
    bool SessionOpen() const { return (runtime_ & kSession) != 0; }
    // Writes changes without a session (while the file is being created).
    void SetBeingCreated(bool on);
    // The modification mark on disk, written and synced at once when it was clear.
    bool MarkModified();
    // Lets the thread write everything now and waits for it. False when it did not run.
    bool FlushNow();
    // The thread will write what is pending at its next wake-up (as after a session).
    void ScheduleWriteBack();

    const UgdsFormat::FileHeader& Header() const { return header_; }
    uint32_t BlockSize() const { return header_.blockSize; }
    uint32_t TotalBlocks() const { return header_.totalBlocks; }
    uint32_t BatEntry(uint32_t block) const { return block < bat_.size() ? bat_[block] : UgdsFormat::kBatFree; }
    void SetBatEntryForTest(uint32_t block, uint32_t value)
    {
        bat_.at(block) = value;
        walk_ = {};
    }
    bool BatChanged() const { return (runtime_ & kBatChanged) != 0; }

    struct Slot {
        uint32_t block = 0;
        int32_t loadClock = 0;
        uint32_t hits = 0;
        uint32_t uses = 0;
        uint32_t puts = 0;
        uint8_t* buffer = nullptr;
    };
    // The slot a block not in the cache is loaded into at `clock`: of the slots not in use, the
    // clean one with the lowest score (hits * 65536 / age, the first of equal ones), else the
    // dirty one so found, which is poured off first; -1 when every slot is in use.
    struct SlotChoice {
        int slot = -1;
        bool dirty = false;
    };
    static SlotChoice ChooseSlot(const Slot* slots, size_t count, int32_t clock);

private:
    enum : uint32_t { kOpen = 1, kBatChanged = 2, kSession = 4, kCreating = 8 };

    struct IndexPair {
        uint32_t block;
        uint32_t slot;
    };
    struct QueueSlot {
        const void* buffer = nullptr;
        uint32_t length = 0;
        int64_t position = 0;
    };

    static uint32_t ThreadProc(void* self);
    void ThreadLoop();
    void Flush();
    bool WriteQueueSlot(const QueueSlot& slot);
    uint8_t* BlockGetByNumber(uint32_t block);
    bool BlockPourOff(Slot& slot);
    bool GrowFile();
    bool SeekTo(uint64_t offset);
    // Reads and writes at the file's position, keeping position_, length_ and the fill run.
    bool ReadHere(void* buffer, uint32_t count);
    bool WriteHere(const void* buffer, uint32_t count);
    void Unknown();
    int SlotOf(const uint8_t* buffer) const;
    void Fail(int error, int details) { status_.Set(error, details); }
    void CloseHandle();

    UgdsStatus& status_;
    cvnOSCriticalSection_t fileLock_;
    cvnOSCriticalSection_t queueLock_;
    cvnHANDLE file_ = CVN_INVALID_HANDLE_VALUE;
    std::u16string path_;
    UgdsFormat::FileHeader header_;
    std::vector<uint32_t> bat_;
    // The last walk along a chain (hops links from first reach block): a later offset on the
    // same chain goes on from there instead of from its start. Every change of bat_ drops it.
    struct ChainWalk {
        uint32_t first = 0;
        uint32_t hops = 0;
        uint32_t block = 0;
    };
    ChainWalk walk_;
    uint32_t freeHint_ = 1;
    std::vector<uint8_t> fill_;
    // What this handle knows of its file, so that it neither seeks where it stands nor reads
    // back the fill bytes of a block it grew and has not written since. kUnknown after a
    // failure or a short transfer: the next access asks the file again.
    static constexpr uint64_t kUnknown = UINT64_MAX;
    uint64_t position_ = kUnknown;
    uint64_t length_ = kUnknown;
    uint32_t fillFirst_ = 0;  // blocks [fillFirst_, fillEnd_) hold only fill bytes on disk
    uint32_t fillEnd_ = 0;
    uint32_t runtime_ = 0;

    uint32_t cacheSlots_ = kMaxCacheSlots;
    std::vector<uint8_t> cacheMemory_;
    std::vector<Slot> slots_;
    std::vector<IndexPair> index_;
    int32_t clock_ = 0;

    void* user_ = nullptr;
    UgdsStorageFullCallback storageFull_ = nullptr;

    QueueSlot queue_[kQueueSlots];
    uint32_t firstChange_ = 0;   // tick of the last session end, 0 = nothing waiting
    bool flushRequested_ = false;
    uint32_t flushes_ = 0;       // completed flushes, for FlushNow's wait

    cvnHANDLE thread_ = nullptr;
    cvnHost::Ref<cvnHost::Event> wake_;     // wakes the thread early (stop, flush now)
    cvnHost::Ref<cvnHost::Event> flushed_;  // a flush ended
    std::atomic<bool> stop_{false};
    std::atomic<bool> threadRunning_{false};
    int threadPriority_ = 0;
};
