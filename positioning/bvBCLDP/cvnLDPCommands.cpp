// The positioning commands: the command items other components send through the component
// manager, each on the sender's thread under the LDP lock.
#include <algorithm>
#include <string>

#include "bvErrorLog.h"
#include "cvnBCLDP.h"
#include "cvnCLockGuard.h"
#include "cvnCommandParams.h"
#include "cvnIntValue.h"
#include "cvnLDPWorker.h"
#include "cvnPPData.h"
#include "cvnSerialRef.h"

namespace {

constexpr int32_t kSkipSeconds = 30;

template <class T>
bool ReadValue(cvnData* item, T& out)
{
    auto* typed = dynamic_cast<cvnCDataItem<T>*>(item);
    if (typed == nullptr || typed->Lock() != 0) {
        return false;
    }
    out = typed->Record();
    typed->Unlock();
    return true;
}

std::u16string PathOf(const cvnCommandParams_t& params)
{
    const char16_t* end = std::find(params.path, params.path + cvnCommandParams_t::kPathChars, u'\0');
    return std::u16string(params.path, end);
}

bool IsLogPath(const std::u16string& path)
{
    if (path.size() < 4) {
        return false;
    }
    std::u16string tail = path.substr(path.size() - 4);
    for (char16_t& c : tail) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return tail == u".log";
}

}  // namespace

void cvnBCLDP::SetManualPosition(double longitude, double latitude, double altitude)
{
    m_publishedOnce = 0;
    m_matchDone = false;
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    if (m_position.Lock() == 0) {
        m_position.Record() = p;
        m_position.Unlock();
    }
    if (m_pvt.Lock() == 0) {
        m_pvt.Record() = v;
        m_pvt.Unlock();
    }
    if (m_detailed.Lock() == 0) {
        m_detailed.Record() = m_epoch.detailed;
        m_detailed.Unlock();
    }
    p.longitude = longitude;
    p.latitude = latitude;
    p.altitude = altitude;
    v.course = 0.0f;
    v.speed = 0.0f;
    m_restored = true;
    PublishEpoch();
    FinishEpoch(false);
    ClearEpoch();
}

void cvnBCLDP::SetTravelMode(int32_t mode)
{
    // No propagation on foot, by bicycle, point to point or without matching.
    m_propagationHold = mode == 0 || mode == 2 || mode == 3 || mode == 5;
    if ((m_matcher == nullptr && m_mapMatching && !EnsureMatcher()) || m_matcher == nullptr || mode < 0 || mode > 5) {
        return;
    }
    bool stationary = false;
    if (mode != m_lastTravelMode) {
        cvnMM_SetOption(&m_matcher, static_cast<uint32_t>(mode));
        stationary = mode == 1 || mode == 4;
        if (m_lastTravelMode == -1) {
            m_staticNavigation = !stationary;
        }
        m_lastTravelMode = mode;
    }
    if (stationary != m_staticNavigation) {
        m_staticNavigation = stationary;
        SetStaticNavigation(stationary ? 1 : 0);
    }
}

void cvnBCLDP::StopRouteSimulationForReplay()
{
    m_routeSimulation.store(false, std::memory_order_release);
    m_playerRuns.store(false, std::memory_order_release);
    if (Worker() != nullptr) {
        Worker()->Signal(kWorkerStopTimer);
    }
    DropRoute();
    ResetMatcher();
}

void cvnBCLDP::ProcessData(cvnData* item)
{
    if (item == nullptr || !m_lockReady) {
        return;
    }
    const uint32_t id = item->GetDataID();
    if (id == kManeuverConfig) {
        cvnMGConfig_t config;
        if (ReadValue(item, config) && m_mgConfig.Lock() == 0) {
            m_mgConfig.Record() = config;
            m_mgConfig.Unlock();
        }
        return;
    }
    cvnCLockGuard guard(&m_ldpLock);
    ReleaseGivenUpPropagation();
    const int state = m_recorderState.load(std::memory_order_acquire);
    const bool replaying = state >= kReplayPvt && state <= kReplayLogLoop;
    const bool logReplay = state == kReplayLog || state == kReplayLogLoop;
    const bool input = ReceiverInput();
    const bool routeSimulation = RouteSimulation();
    const bool simulating = routeSimulation || PlayerRuns();
    cvnILDPTrackPlayer* player = cvnLDP_TrackPlayer();
    auto signal = [this](int event) {
        if (Worker() != nullptr) {
            Worker()->Signal(event);
        }
    };
    auto step = [this] {
        if (PlayerRuns() || SimulatorReady()) {
            SimulationStep();
        }
    };
    cvnCommandParams_t text;
    cvnIntPairData_t pair;
    cvnIntValue_t one;
    cvnSimulationParams_t simulation;
    cvnPlayerParams_t values;
    cvnSerialRef_t request;

    switch (id) {
    case 0x02001001:
    case 0x02001002:
        m_receiverInput.store(id == 0x02001001, std::memory_order_release);
        UpdateStatus(true);
        break;
    case 0x02001003:
    case 0x02001004:
        SetReceiverOption205(id == 0x02001003 ? 1 : 0);
        break;
    case 0x02001005:
    case 0x02001006:
        SetReceiverOption207(id == 0x02001005 ? 1 : 0);
        break;
    case 0x02002001:
        if (ReadValue(item, text)) {
            SetManualPosition(text.longitude, text.latitude, text.altitude);
            SaveLastPosition();
            UpdateStatus(true);
        }
        break;
    case 0x02002002:
        OpenLink();
        UpdateStatus(true);
        break;
    case 0x02002003:
        CloseLink();
        break;
    case 0x02002004:
    case 0x02002005:
        RestartReceiver(id == 0x02002004 ? 0 : 1);
        break;
    case 0x02002006:
        if (ReadValue(item, pair)) {
            if (pair.first != 0) {
                SetNavigationMode(pair.first);
            }
            if (pair.second != 0) {
                SetExternalEphemeris(pair.second);
            }
            UpdateStatus(true);
        }
        break;
    case 0x02002007:
        signal(kWorkerNothing);
        break;
    case 0x02003001:
    case 0x02003002:
        m_mapMatching = id == 0x02003001;
        break;
    case 0x02003003:
        signal(kWorkerDropRoute);
        break;
    case 0x02003004:
        if (ReadValue(item, text)) {
            m_snapToRoad = text.flag != 0;
        }
        break;
    case 0x02003005:
        if (ReadValue(item, one)) {
            SetTravelMode(one.m_value);
        }
        break;
    case 0x02004001:
        if (!replaying && ReadValue(item, text) && EnsureRecorder()) {
            const std::u16string path = PathOf(text);
            const bool ok = IsLogPath(path) ? m_recorder->StartLogRecording(path) : m_recorder->StartPvtRecording(path);
            m_recorderState.store(ok ? kRecording : kRecorderIdle, std::memory_order_release);
            UpdateStatus(true);
        }
        break;
    case 0x02004002:
        if (state == kRecording) {
            m_recorder->StopPvtRecording();
            m_recorder->StopLogRecording();
            m_recorderState.store(kRecorderIdle, std::memory_order_release);
            UpdateStatus(true);
        }
        break;
    case 0x02004003:
        if (!replaying && ReadValue(item, text) && EnsureRecorder()) {
            if (simulating) {
                StopRouteSimulationForReplay();
            }
            m_recorderState.store(kRecorderIdle, std::memory_order_release);
            m_recorder->StopPvtRecording();
            ResetMatcher();
            const std::u16string path = PathOf(text);
            int next = kRecorderIdle;
            if (IsLogPath(path)) {
                m_recorder->StopLogRecording();
                if (m_recorder->OpenLogReplay(path, 0)) {
                    next = text.mode == 1 ? kReplayLogLoop : kReplayLog;
                }
            } else if (m_recorder->OpenPvtReplay(path, 0)) {
                next = text.mode == 1 ? kReplayPvtLoop : kReplayPvt;
            }
            m_recorderState.store(next, std::memory_order_release);
            SetReplayPaused(false);
            UpdateStatus(true);
        }
        break;
    case 0x02004004:
        if (replaying) {
            m_recorderState.store(kRecorderIdle, std::memory_order_release);
            m_recorder->ClosePvtReplay();
            m_recorder->CloseLogReplay();
            ResetMatcher();
            UpdateStatus(true);
        }
        break;
    case 0x02004005:
        if (!simulating && ReadValue(item, text) && EnsureRecorder()) {
            int current = state;
            if (current == kRecorderIdle) {
                const int reopened = m_recorder->ReopenLastReplay();
                current = reopened == 1 ? kReplayLog : (reopened == 0 ? kReplayPvt : kRecorderIdle);
            }
            if (current == kReplayLog || current == kReplayLogLoop) {
                m_recorder->RewindLogReplay();
                m_recorderState.store(text.mode == 1 ? kReplayLogLoop : kReplayLog, std::memory_order_release);
            } else if (current == kReplayPvt || current == kReplayPvtLoop) {
                m_recorder->RewindPvtReplay();
                m_recorderState.store(text.mode == 1 ? kReplayPvtLoop : kReplayPvt, std::memory_order_release);
            }
            SetReplayPaused(false);
            UpdateStatus(true);
            ResetMatcher();
        }
        break;
    case 0x02004006:
    case 0x02004007:
        if (replaying) {
            const int32_t seconds = id == 0x02004006 ? kSkipSeconds : -kSkipSeconds;
            if (logReplay) {
                m_recorder->SkipLogReplay(seconds);
            } else {
                const int64_t target = static_cast<int64_t>(m_recorder->PvtReplaySeconds()) + seconds;
                m_recorder->SeekPvtReplay(static_cast<uint32_t>(std::max<int64_t>(target, 0)));
            }
            ResetMatcher();
        }
        break;
    case 0x02004008:
        if (replaying && ReadValue(item, text)) {
            if (logReplay) {
                m_recorder->SkipLogReplay(text.mode);
            } else {
                m_recorder->SeekPvtReplay(static_cast<uint32_t>(std::max(text.mode, 0)));
            }
            ResetMatcher();
        }
        break;
    case 0x02004009:
        if (!ReplayPaused()) {
            SetReplayPaused(true);
            UpdateStatus(true);
        }
        break;
    case 0x0200400A:
        if (ReplayPaused()) {
            if (replaying && input && logReplay) {
                m_recorder->RebaseReplayClock();
            }
            SetReplayPaused(false);
            UpdateStatus(true);
        }
        break;
    case 0x02005001:
        if (!PlayerRuns()) {
            if (replaying) {
                m_recorderState.store(kRecorderIdle, std::memory_order_release);
                m_recorder->ClosePvtReplay();
                ResetMatcher();
            }
            ResetSimulator();
            signal(kWorkerStartTimer);
            m_routeSimulation.store(true, std::memory_order_release);
            if (m_propagation) {
                cvnCLockGuard caller(m_propagation->CallerLock());
                m_propagation->Update(nullptr, nullptr, m_propagationHold ? 1 : 0);
            }
            SetReplayPaused(false);
            UpdateStatus(true);
        }
        break;
    case 0x02005002:
        if (!(replaying && input)) {
            signal(kWorkerStopTimer);
            if (PlayerRuns()) {
                StopPlayer();
            }
            m_routeSimulation.store(false, std::memory_order_release);
            m_simulator.Halt();
            ResetMatcher();
            UpdateStatus(true);
        }
        break;
    case 0x02005003:
        if (!(replaying && input) && ReadValue(item, simulation) && Worker() != nullptr) {
            if (routeSimulation) {
                ResetSimulator();
            }
            cvnCDataItem<cvnSimulationParams_t>& params = Worker()->SimulationParams();
            if (params.Lock() == 0) {
                params.Record() = simulation;
                params.Unlock();
            }
            signal(kWorkerSimulationParams);
        }
        break;
    case 0x02005004:
        if (ReadValue(item, simulation)) {
            if (routeSimulation) {
                m_simulator.SetSpeedFactor(simulation.speedFactor);
            } else if (PlayerRuns() && player != nullptr) {
                player->SetSpeedFactor(simulation.speedFactor);
            }
        }
        break;
    case 0x02005005:
    case 0x0200500A:
        if (!routeSimulation && ReadValue(item, values)) {
            if (!PlayerRuns()) {
                m_inputBeforePlayer = input;
            }
            if (replaying) {
                m_receiverInput.store(false, std::memory_order_release);
            }
            m_playerObject = values.values[0];
            m_playerStartIndex = values.values[1];
            m_playerRuns.store(true, std::memory_order_release);
            StartExternalSimulation(id == 0x02005005 ? 0 : 1);
        }
        break;
    case 0x02005006:
        if (player != nullptr && ReadValue(item, values)) {
            player->SetInterval(values.values[4]);
        }
        break;
    case 0x02005007:
        if (player != nullptr && ReadValue(item, values)) {
            player->SetOption2(values.values[3]);
            step();
        }
        break;
    case 0x02005008:
        if (player != nullptr && ReadValue(item, values)) {
            player->SetOption1(values.values[2]);
        }
        break;
    case 0x02005009:
        if (player != nullptr && ReadValue(item, values)) {
            player->SetOption1(values.values[2]);
            player->SetOption2(values.values[3]);
            player->SetInterval(values.values[4]);
            step();
        }
        break;
    case 0x0200500B:
        if (player != nullptr && ReadValue(item, simulation)) {
            player->Seek(simulation.first, simulation.second);
            step();
        }
        break;
    case 0x02006001:
        if (m_propagation && ReadValue(item, request)) {
            // A record of another type is never written: the request goes on as one without
            // a record.
            auto* record = dynamic_cast<PPData_t*>(request.target);
            if (record == nullptr && request.target != nullptr) {
                bvErrorLog_Write("cvnLDPCommands", __LINE__, "Propagation request for a record that is not PPData_t");
            }
            cvnCLockGuard caller(m_propagation->CallerLock());
            m_propagation->Propagate(record);
        }
        break;
    default:
        break;
    }
}
