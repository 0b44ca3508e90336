#include "cvnLDPWorker.h"

#include "bvErrorLog.h"
#include "cvnBCLDP.h"
#include "cvnCLockGuard.h"
#include "cvnZephraManager.h"

namespace {
constexpr const char* kSource = "bvBCLDP\\Private\\cvnLDPThread";
}

cvnLDPWorker::cvnLDPWorker(cvnBCLDP& owner)
    : cvnCEventGroupThread(kStackBytes, &owner, CVN_THREAD_PRIORITY_NORMAL, kGroup, kEvents), m_owner(owner)
{
}

cvnLDPWorker::~cvnLDPWorker()
{
    Stop();
    Close();
}

void cvnLDPWorker::Close()
{
    if (m_dbHandle != nullptr) {
        cvnZephraManager::ReleaseDbHandle(m_dbHandle);
        m_dbHandle = nullptr;
    }
}

void cvnLDPWorker::Run()
{
    if (cvnZephraManager::ObtainDbHandle(m_dbHandle) != 0 || m_dbHandle == nullptr) {
        m_dbHandle = nullptr;
        bvErrorLog_Write(kSource, __LINE__, "LDP FAILED TO GET DB HANDLE");
    }
    for (;;) {
        int index = -1;
        const int waited = Wait(index, kWaitMs);
        if (waited == kWaitStopped) {
            break;
        }
        if (waited == static_cast<int>(CVN_WAIT_TIMEOUT)) {
            continue;
        }
        cvnCLockGuard guard(m_owner.LdpLock());
        if (waited != 0) {
            continue;
        }
        if (m_rebind.exchange(false, std::memory_order_acq_rel)) {
            Close();
            cvnZephraManager::ObtainDbHandle(m_dbHandle);
        }
        if (index == cvnBCLDP::kWorkerStop) {
            Close();
            break;
        }
        if (index == cvnBCLDP::kWorkerSentences) {
            m_sentenceWakeups.fetch_add(1, std::memory_order_acq_rel);
            m_owner.ProcessSentences();
        }
        // The route, simulation, playback and maneuver events come with their parts.
    }
    Close();
}
