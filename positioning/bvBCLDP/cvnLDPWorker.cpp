#include "cvnLDPWorker.h"

#include "bvErrorLog.h"
#include "cvnBCLDP.h"
#include "cvnCLockGuard.h"
#include "cvnZephraManager.h"

namespace {
constexpr const char* kSource = "bvBCLDP\\Private\\cvnLDPThread";
}

cvnLDPWorker::cvnLDPWorker(cvnBCLDP& owner)
    : cvnCEventGroupThread(kStackBytes, &owner, CVN_THREAD_PRIORITY_HIGHEST, kGroup, kEvents), m_owner(owner)
{
    m_timer = cvnCTimer::Create(kTimerPeriodMs, true, &OnTimer, reinterpret_cast<uintptr_t>(this));
}

cvnLDPWorker::~cvnLDPWorker()
{
    Stop();
    Close();
}

void cvnLDPWorker::OnTimer(uint32_t timerId, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* self = reinterpret_cast<cvnLDPWorker*>(user);
    if (timerId != 0 && timerId == self->m_timerId.load(std::memory_order_acquire)) {
        self->Signal(cvnBCLDP::kWorkerTimer);
    }
}

void cvnLDPWorker::StartTimer()
{
    if (m_timer != nullptr && !m_timer->IsRunning() && cvnCTimer::Start(m_timer) == 0) {
        m_timerId.store(m_timer->Id(), std::memory_order_release);
    }
}

void cvnLDPWorker::StopTimer()
{
    if (m_timer != nullptr && m_timer->IsRunning()) {
        m_timerId.store(0, std::memory_order_release);
        cvnCTimer::Stop(m_timer);
    }
}

void cvnLDPWorker::ReleaseHandle()
{
    if (CMapHandle* handle = m_dbHandle.exchange(nullptr, std::memory_order_acq_rel)) {
        cvnZephraManager::ReleaseDbHandle(handle);
    }
}

bool cvnLDPWorker::ObtainHandle()
{
    CMapHandle* handle = nullptr;
    if (cvnZephraManager::ObtainDbHandle(handle) != 0) {
        handle = nullptr;
    }
    m_dbHandle.store(handle, std::memory_order_release);
    return handle != nullptr;
}

cvnSimulationParams_t cvnLDPWorker::SimulationParamsValue()
{
    cvnSimulationParams_t value;
    if (m_simulationParams.Lock() == 0) {
        value = m_simulationParams.Record();
        m_simulationParams.Unlock();
    }
    return value;
}

void cvnLDPWorker::Close()
{
    m_timerId.store(0, std::memory_order_release);
    if (m_timer != nullptr) {
        cvnCTimer::Destroy(m_timer);
        m_timer = nullptr;
    }
    ReleaseHandle();
}

void cvnLDPWorker::HandleEvent(int index)
{
    switch (index) {
    case cvnBCLDP::kWorkerTakeRoute:
        m_owner.TakeRouteList();
        break;
    case cvnBCLDP::kWorkerDropRoute:
        // Dropped with or without a matcher: a withdrawn route must not stay current.
        m_owner.DropRoute();
        StopTimer();
        m_owner.UpdateStatus(true);
        m_owner.ReleaseRouteLists();
        break;
    case cvnBCLDP::kWorkerStopPlayer:
        m_owner.StopPlayer();
        StopTimer();
        m_owner.UpdateStatus(true);
        m_owner.ReleaseRouteLists();
        break;
    case cvnBCLDP::kWorkerSentences:
        m_sentenceWakeups.fetch_add(1, std::memory_order_acq_rel);
        // A running player or a ready simulator owns the position; the receiver's wait.
        if (!m_owner.PlayerRuns() && !m_owner.SimulatorReady()) {
            m_owner.ProcessSentences();
        }
        break;
    case cvnBCLDP::kWorkerTimer:
        m_timerTicks.fetch_add(1, std::memory_order_acq_rel);
        if (!m_owner.ReplayPaused() && ((m_owner.SimulatorReady() && DbHandle() != nullptr) || m_owner.PlayerRuns()) &&
            m_owner.SimulationStep() == -1) {
            StopTimer();
            m_owner.UpdateStatus(true);
        }
        break;
    case cvnBCLDP::kWorkerStartTimer:
        StartTimer();
        m_owner.UpdateStatus(true);
        break;
    case cvnBCLDP::kWorkerStopTimer:
        StopTimer();
        break;
    case cvnBCLDP::kWorkerManeuvers:
        m_owner.GenerateManeuvers();
        break;
    case cvnBCLDP::kWorkerSpeedLimit:
        m_owner.UpdateSpeedLimit();
        break;
    case cvnBCLDP::kWorkerSimulationParams: {
        const cvnSimulationParams_t params = SimulationParamsValue();
        m_owner.ResetMatcher();
        if (m_owner.RouteSimulation()) {
            m_owner.Simulator().Jump(params.first, params.second);
        } else if (m_owner.PlayerRuns()) {
            if (cvnILDPTrackPlayer* player = cvnLDP_TrackPlayer()) {
                player->Seek(params.first, params.second);
            }
        }
        StartTimer();
        m_owner.SetReplayPaused(false);
        m_owner.UpdateStatus(true);
        break;
    }
    default:
        break;
    }
}

void cvnLDPWorker::Run()
{
    if (!ObtainHandle()) {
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
        m_owner.ReleaseGivenUpPropagation();
        if (m_rebind.exchange(false, std::memory_order_acq_rel)) {
            ReleaseHandle();
            ObtainHandle();
            m_owner.RebindSession();
        }
        if (index == cvnBCLDP::kWorkerStop) {
            Close();
            break;
        }
        HandleEvent(index);
    }
    Close();
}
