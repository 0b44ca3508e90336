#include "CRWLock.h"

#include "CEngLockHold.h"
#include "EngServices.h"

#include <bit>
#include <new>

namespace {

// The calling thread's token and its entry in one lock: exact while serial names that lock,
// since only the thread itself takes and frees its entry.
struct ReadHint {
    uint64_t serial;
    int index;   // -1: the thread holds no read of that lock
    uint64_t token;
};

// Initial-exec: this library is linked into programs only, and reads are its hot path.
[[gnu::tls_model("initial-exec")]] constinit thread_local ReadHint t_hint{0, -1, 0};
std::atomic<uint64_t> g_serials{0};

static_assert(sizeof(std::thread::id) == sizeof(uint64_t));

}  // namespace

IRWLock* CRWLock::Create()
{
    auto* lock = new (std::nothrow) CRWLock;
    if (lock != nullptr && !lock->Init()) {
        delete lock;
        return nullptr;
    }
    return lock;
}

void CRWLock::Install()
{
    EngSetRWLockMaker(&CRWLock::Create);
}

bool CRWLock::Init()
{
    Reader* first = new (std::nothrow) Reader[kInitialReaders];
    if (first == nullptr) {
        return false;
    }
    m_blocks[0].store(first, std::memory_order_relaxed);
    m_capacity.store(kInitialReaders, std::memory_order_release);
    m_serial = g_serials.fetch_add(1, std::memory_order_relaxed) + 1;
    return true;
}

CRWLock::~CRWLock()
{
    for (std::atomic<Reader*>& block : m_blocks) {
        delete[] block.load(std::memory_order_relaxed);
    }
}

// The id's bits; no running thread has the default id, whose bits are 0.
uint64_t CRWLock::Token(std::thread::id thread)
{
    return std::bit_cast<uint64_t>(thread);
}

inline CRWLock::Reader& CRWLock::At(uint32_t index) const
{
    if (index < kInitialReaders) {
        return m_blocks[0].load(std::memory_order_relaxed)[index];
    }
    const uint32_t rest = index - kInitialReaders;
    return m_blocks[1 + rest / kReaderGrowth].load(std::memory_order_acquire)[rest % kReaderGrowth];
}

int CRWLock::Find(uint64_t token) const
{
    if (token == 0) {
        return -1;
    }
    const uint32_t capacity = m_capacity.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < capacity; ++i) {
        if (At(i).owner.load(std::memory_order_relaxed) == token) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CRWLock::Take(uint64_t token)
{
    for (;;) {
        const uint32_t capacity = m_capacity.load(std::memory_order_acquire);
        for (uint32_t i = 0; i < capacity; ++i) {
            Reader& entry = At(i);
            uint64_t free = 0;
            if (entry.owner.load(std::memory_order_relaxed) == 0 &&
                entry.owner.compare_exchange_strong(free, token, std::memory_order_seq_cst)) {
                entry.count.store(1, std::memory_order_relaxed);
                return static_cast<int>(i);
            }
        }
        if (!Grow(capacity)) {
            return -1;
        }
    }
}

bool CRWLock::Grow(uint32_t seenCapacity)
{
    CEngLockHold growth(&m_growth);
    const uint32_t capacity = m_capacity.load(std::memory_order_relaxed);
    if (capacity != seenCapacity) {
        return true;   // another thread grew it meanwhile
    }
    const uint32_t block = 1 + (capacity - kInitialReaders) / kReaderGrowth;
    if (block >= kMaxBlocks) {
        return false;
    }
    Reader* added = new (std::nothrow) Reader[kReaderGrowth];
    if (added == nullptr) {
        return false;
    }
    m_blocks[block].store(added, std::memory_order_release);
    // Sequentially consistent: a writer that looks at the entries after a new one was taken
    // here sees the new capacity.
    m_capacity.store(capacity + kReaderGrowth, std::memory_order_seq_cst);
    return true;
}

inline void CRWLock::Give(Reader& entry)
{
    entry.count.store(0, std::memory_order_relaxed);
    // A plain store: a writer that looks too early for it finds it on its next look.
    entry.owner.store(0, std::memory_order_release);
    if (m_sleepers.load(std::memory_order_relaxed) != 0) {
        Wake();
    }
}

void CRWLock::Wake()
{
    { std::lock_guard<std::mutex> wake(m_wake); }
    m_freed.notify_all();
}

bool CRWLock::AnyReader() const
{
    const uint32_t capacity = m_capacity.load(std::memory_order_seq_cst);
    for (uint32_t i = 0; i < capacity; ++i) {
        if (At(i).owner.load(std::memory_order_seq_cst) != 0) {
            return true;
        }
    }
    return false;
}

int CRWLock::AcquireRead()
{
    ReadHint& hint = t_hint;
    if (hint.serial == m_serial) {
        if (hint.index >= 0) {
            // Re-entry never looks at writers: a waiting writer does not hold this reader back.
            std::atomic<int32_t>& count = At(static_cast<uint32_t>(hint.index)).count;
            count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            return 1;
        }
        // The first read with no writer about: the first free entry of the first block.
        if (m_writeDepth.load(std::memory_order_relaxed) == 0) {
            Reader* const first = m_blocks[0].load(std::memory_order_relaxed);
            for (uint32_t i = 0; i < kInitialReaders; ++i) {
                uint64_t free = 0;
                if (first[i].owner.load(std::memory_order_relaxed) == 0 &&
                    first[i].owner.compare_exchange_strong(free, hint.token, std::memory_order_seq_cst)) {
                    first[i].count.store(1, std::memory_order_relaxed);
                    if (m_writeDepth.load(std::memory_order_seq_cst) == 0) {
                        hint.index = static_cast<int>(i);
                        return 1;
                    }
                    Give(first[i]);
                    break;
                }
            }
        }
    }
    return AcquireReadSlow();
}

int CRWLock::AcquireReadSlow()
{
    ReadHint& hint = t_hint;
    if (hint.token == 0) {
        hint.token = Token(std::this_thread::get_id());
    }
    if (hint.serial != m_serial) {
        hint.serial = m_serial;
        hint.index = Find(hint.token);
    }
    if (hint.index >= 0) {
        std::atomic<int32_t>& count = At(static_cast<uint32_t>(hint.index)).count;
        count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return 1;
    }
    if (m_writeDepth.load(std::memory_order_relaxed) == 0) {
        const int taken = Take(hint.token);
        if (taken < 0) {
            return 0;
        }
        if (m_writeDepth.load(std::memory_order_seq_cst) == 0) {
            hint.index = taken;
            return 1;
        }
        // A writer came in between: queue behind it like every new reader.
        Give(At(static_cast<uint32_t>(taken)));
    }
    // The gate is held by writers only, so holding it no other writer is in; a writer that
    // reads inside its write passes its own gate.
    CEngLockHold gate(&m_gate);
    hint.index = Take(hint.token);
    return hint.index < 0 ? 0 : 1;
}

void CRWLock::ReleaseRead()
{
    ReadHint& hint = t_hint;
    if (hint.serial != m_serial) {
        ReleaseReadSlow();
        return;
    }
    if (hint.index < 0) {
        return;
    }
    Reader& entry = At(static_cast<uint32_t>(hint.index));
    const int32_t count = entry.count.load(std::memory_order_relaxed);
    if (count > 1) {
        entry.count.store(count - 1, std::memory_order_relaxed);
        return;
    }
    Give(entry);
    hint.index = -1;
}

void CRWLock::ReleaseReadSlow()
{
    ReadHint& hint = t_hint;
    if (hint.token == 0) {
        hint.token = Token(std::this_thread::get_id());
    }
    hint.serial = m_serial;
    hint.index = Find(hint.token);
    if (hint.index >= 0) {
        ReleaseRead();
    }
}

unsigned CRWLock::AcquireWrite()
{
    m_gate.Enter();
    m_writeDepth.fetch_add(1, std::memory_order_seq_cst);
    if (!AnyReader()) {
        return 0;
    }
    std::unique_lock<std::mutex> wake(m_wake);
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    // A reader that frees its entry while this looks may miss the sleeper and not wake it; the
    // bounded wait looks again.
    while (AnyReader()) {
        m_freed.wait_for(wake, kWriterLook);
    }
    m_sleepers.fetch_sub(1, std::memory_order_relaxed);
    return 0;
}

void CRWLock::ReleaseWrite()
{
    m_writeDepth.fetch_sub(1, std::memory_order_release);
    m_gate.Leave();
}

int32_t CRWLock::ReaderCount() const
{
    int32_t readers = 0;
    const uint32_t capacity = m_capacity.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < capacity; ++i) {
        const Reader& entry = At(i);
        if (entry.owner.load(std::memory_order_acquire) != 0) {
            readers += entry.count.load(std::memory_order_relaxed);
        }
    }
    return readers;
}

int CRWLock::EntryOf(std::thread::id thread) const
{
    return Find(Token(thread));
}
