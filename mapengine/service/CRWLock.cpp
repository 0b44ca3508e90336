#include "CRWLock.h"

#include "CEngLockHold.h"
#include "EngServices.h"

#include <new>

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
    m_table = new (std::nothrow) Reader[kInitialReaders];
    if (m_table == nullptr) {
        return false;
    }
    m_capacity = kInitialReaders;
    for (uint32_t i = 0; i < m_capacity; ++i) {
        m_table[i] = Reader{std::thread::id(), 0};
    }
    m_noReaders = cvnHost::CreateEvent(u"", true, true);
    return static_cast<bool>(m_noReaders);
}

CRWLock::~CRWLock()
{
    delete[] m_table;
}

CRWLock::Reader* CRWLock::Find(std::thread::id thread)
{
    for (uint32_t i = 0; i < m_capacity; ++i) {
        if (m_table[i].thread == thread) {
            return &m_table[i];
        }
    }
    return nullptr;
}

bool CRWLock::AddRef(std::thread::id thread)
{
    if (Reader* own = Find(thread)) {
        ++own->count;
        return true;
    }
    if (Reader* free = Find(std::thread::id())) {
        *free = Reader{thread, 1};
        return true;
    }
    auto* grown = new (std::nothrow) Reader[m_capacity + kReaderGrowth];
    if (grown == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < m_capacity + kReaderGrowth; ++i) {
        grown[i] = i < m_capacity ? m_table[i] : Reader{std::thread::id(), 0};
    }
    grown[m_capacity] = Reader{thread, 1};
    delete[] m_table;
    m_table = grown;
    m_capacity += kReaderGrowth;
    return true;
}

int CRWLock::AcquireRead()
{
    const std::thread::id self = std::this_thread::get_id();
    {
        CEngLockHold state(&m_state);
        if (Reader* own = Find(self)) {
            // Re-entry never touches the gate: a waiting writer does not hold this reader back.
            ++own->count;
            ++m_readers;
            return 1;
        }
    }
    CEngLockHold gate(&m_gate);
    CEngLockHold state(&m_state);
    if (!AddRef(self)) {
        return 0;
    }
    if (++m_readers == 1) {
        m_noReaders->Reset();
    }
    return 1;
}

void CRWLock::ReleaseRead()
{
    const std::thread::id self = std::this_thread::get_id();
    CEngLockHold state(&m_state);
    --m_readers;
    Reader* own = Find(self);
    if (own != nullptr && own->count != 0 && --own->count == 0) {
        own->thread = std::thread::id();
    }
    if (m_readers == 0) {
        m_noReaders->Set();
    }
}

unsigned CRWLock::AcquireWrite()
{
    m_gate.Enter();
    m_writeDepth.fetch_add(1, std::memory_order_release);
    cvnHost::Waitable* const objects[] = {m_noReaders.Get()};
    return cvnHost::WaitAny(objects, cvnHost::kWaitForever);
}

void CRWLock::ReleaseWrite()
{
    m_writeDepth.fetch_sub(1, std::memory_order_release);
    m_gate.Leave();
}

int32_t CRWLock::ReaderCount()
{
    CEngLockHold state(&m_state);
    return m_readers;
}

uint32_t CRWLock::TableCapacity()
{
    CEngLockHold state(&m_state);
    return m_capacity;
}

int CRWLock::EntryOf(std::thread::id thread)
{
    CEngLockHold state(&m_state);
    const Reader* own = thread != std::thread::id() ? Find(thread) : nullptr;
    return own != nullptr ? static_cast<int>(own - m_table) : -1;
}

bool CRWLock::NoReadersSignalled()
{
    cvnHost::Waitable* const objects[] = {m_noReaders.Get()};
    return cvnHost::WaitAny(objects, 0) == 0;
}
