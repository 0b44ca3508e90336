#include "cvnCIpcSharedMemory.h"

#include "cvnHost.h"
#include "cvnIpcSupport.h"

namespace {

constexpr uint32_t kLockStepMs = 20;  // how often a stoppable lock wait looks at its stop flag

}  // namespace

cvnCIpcSharedMemory::cvnCIpcSharedMemory(std::u16string key)
    : m_key(std::move(key)), m_mutex(cvnHost::NamedMutex::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_LOCK)))
{
}

cvnCIpcSharedMemory::~cvnCIpcSharedMemory() = default;

bool cvnCIpcSharedMemory::Attach()
{
    if (!m_segment)
        m_segment = cvnHost::SharedSegment::Open(m_key, cvnCIpcSegmentView::kSize);
    return m_segment != nullptr;
}

bool cvnCIpcSharedMemory::Create()
{
    if (m_segment)
        return true;
    bool created = false;
    m_segment = cvnHost::SharedSegment::OpenOrCreate(m_key, cvnCIpcSegmentView::kSize, &created);
    if (m_segment && created)
        View().Clear();  // the host gives zeroes already; the creator clears as the contract says
    return m_segment != nullptr;
}

void cvnCIpcSharedMemory::Detach()
{
    m_segment.reset();
}

cvnCIpcSegmentView cvnCIpcSharedMemory::View() const
{
    return cvnCIpcSegmentView(static_cast<uint8_t*>(m_segment->Data()));
}

cvnHost::LockResult cvnCIpcSharedMemory::TakeLock(uint32_t timeoutMs)
{
    if (!m_mutex)
        return cvnHost::LockResult::Failed;
    const cvnHost::LockResult result = m_mutex->Lock(timeoutMs);
    if (result == cvnHost::LockResult::Abandoned)
        cvnHost::DebugOutput(u"WAIT_ABANDONED\r\n");
    return result;
}

bool cvnCIpcSharedMemory::Lock(uint32_t timeoutMs)
{
    const cvnHost::LockResult result = TakeLock(timeoutMs);
    return result == cvnHost::LockResult::Acquired || result == cvnHost::LockResult::Abandoned;
}

bool cvnCIpcSharedMemory::LockUnless(const cvnCIpcStop* stop)
{
    if (!stop)
        return Lock(0xFFFFFFFFu);
    do {
        const cvnHost::LockResult result = TakeLock(kLockStepMs);
        if (result == cvnHost::LockResult::Acquired || result == cvnHost::LockResult::Abandoned)
            return true;
        if (result == cvnHost::LockResult::Failed)
            return false;
    } while (!stop->Stopped());
    return false;
}

void cvnCIpcSharedMemory::Unlock()
{
    if (m_mutex)
        m_mutex->Unlock();
}
