// Route, simulation and guidance outputs: the active route taken over from the bus, route
// simulation and the track player stepping the position once a second, the maneuver items and
// the speed-limit item.
#include <algorithm>
#include <cstring>
#include <string>

#include "CMapSessions.h"
#include "bvErrorLog.h"
#include "cvnBCLDP.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnLDPRoutePath.h"
#include "cvnLDPWorker.h"
#include "cvnRoadQueries.h"

namespace {

constexpr const char* kSource = "bvBCLDP\\Private\\cvnBCLDP";
constexpr double kMilesToKm = 1.609344;

std::atomic<cvnILDPTrackPlayer*> g_player{nullptr};

template <class T>
void Store(cvnCDataItem<T>& item, const T& value)
{
    if (item.Lock() == 0) {
        item.Record() = value;
        item.Unlock();
    }
}

template <class T>
T Load(cvnCDataItem<T>& item)
{
    T value{};
    if (item.Lock() == 0) {
        value = item.Record();
        item.Unlock();
    }
    return value;
}

}  // namespace

void cvnLDP_SetTrackPlayer(cvnILDPTrackPlayer* player) { g_player.store(player); }
cvnILDPTrackPlayer* cvnLDP_TrackPlayer() { return g_player.load(); }

IMapDbSession* cvnBCLDP::WorkerSession()
{
    CMapHandle* handle = Worker() == nullptr ? nullptr : Worker()->DbHandle();
    // A thread's map handle is its map node.
    return handle == nullptr ? nullptr : CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle));
}

int cvnBCLDP::OnRouteListData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
{
    auto* self = dynamic_cast<cvnBCLDP*>(consumer);
    auto* list = dynamic_cast<cvnILDPRouteList*>(item);
    if (self == nullptr || self->LdpLock() == nullptr || self->Worker() == nullptr) {
        return 0;
    }
    cvnCDataSmartPtr<cvnILDPRouteList> held;
    held.Assign(list);
    const int32_t state = list == nullptr ? 0 : list->State();
    if (state != 1 && state != 2) {
        self->Worker()->Signal(kWorkerDropRoute);
        return 0;
    }
    cvnCLockGuard guard(self->LdpLock());
    if (list->Path() == nullptr) {
        self->Worker()->Signal(kWorkerDropRoute);
        return 0;
    }
    if (self->WorkerSession() == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "Valid Route List Consumed before DB Handle obtained");
        return 0;
    }
    self->m_pendingRoute = held;
    self->Worker()->Signal(kWorkerTakeRoute);
    return 0;
}

void cvnBCLDP::TakeRouteList()
{
    IMapDbSession* session = WorkerSession();
    const cvnILDPRouteList* pending = m_pendingRoute.Get();
    if (session == nullptr) {
        // Nothing may keep the path of the list that the current one replaces.
        m_simulator.Stop();
        if (m_propagation) {
            cvnCLockGuard caller(m_propagation->CallerLock());
            m_propagation->SetRoute(nullptr);
        }
    } else {
        if (m_matcher == nullptr && m_mapMatching && !EnsureMatcher()) {
            return;
        }
        const cvnIRoutePath* path = pending == nullptr ? nullptr : pending->Path();
        if (m_matcher != nullptr && pending != nullptr) {
            if (path != nullptr) {
                cvnMM_SetRoute(&m_matcher, path);
            } else {
                cvnMM_ClearRoute(&m_matcher);
            }
        }
        if (m_propagation) {
            cvnCLockGuard caller(m_propagation->CallerLock());
            m_propagation->SetDbSession(session);
            m_propagation->SetRoute(path);
        }
        m_simulator.DropShapePoints();
        m_simulator.Start(session, path, pending == nullptr ? 0 : pending->Count());
    }
    m_currentRoute = m_pendingRoute;
    m_pendingRoute.Reset();
    if (m_routeSimulation.load(std::memory_order_acquire) && Worker() != nullptr) {
        Worker()->Signal(kWorkerStartTimer);
    }
}

void cvnBCLDP::DropRoute()
{
    m_currentRoute.Reset();
    if (m_matcher != nullptr && m_lockReady) {
        cvnMM_ClearRoute(&m_matcher);
        if (RouteSimulation()) {
            cvnMM_Reset(&m_matcher);
        }
    }
    // The simulator holds the released list's path: it lets go of it too, simulating or not.
    m_simulator.DropShapePoints();
    m_simulator.Stop();
    if (m_propagation) {
        cvnCLockGuard caller(m_propagation->CallerLock());
        m_propagation->SetRoute(nullptr);
        m_propagation->Reset();
    }
}

void cvnBCLDP::ReleaseRouteLists()
{
    cvnCLockGuard guard(LdpLock());
    m_simulator.DropShapePoints();
    m_pendingRoute.Reset();
}

void cvnBCLDP::ResetSimulator()
{
    cvnCLockGuard guard(LdpLock());
    const cvnILDPRouteList* current = m_currentRoute.Get();
    IMapDbSession* session = WorkerSession();
    if (!m_simulator.Ready() && session != nullptr && current != nullptr && current->Path() != nullptr) {
        m_simulator.Start(session, current->Path(), current->Count());
    }
}

void cvnBCLDP::StartExternalSimulation(int32_t kind)
{
    if (cvnILDPTrackPlayer* player = cvnLDP_TrackPlayer()) {
        if (player->Start(m_playerObject, m_playerStartIndex, kind) != 0) {
            m_playerRuns.store(false, std::memory_order_release);
            SetReplayPaused(true);
        } else {
            SetReplayPaused(false);
            if (Worker() != nullptr) {
                Worker()->Signal(kWorkerStartTimer);
            }
        }
    }
    UpdateStatus(true);
}

void cvnBCLDP::StopPlayer()
{
    m_playerRuns.store(false, std::memory_order_release);
    m_receiverInput.store(m_inputBeforePlayer, std::memory_order_release);
    if (cvnILDPTrackPlayer* player = cvnLDP_TrackPlayer()) {
        player->Stop();
    }
}

int cvnBCLDP::SimulationStep()
{
    m_publishedOnce = 0;
    m_matchDone = false;
    cvnPVTData_t v = Load(m_pvt);
    ExchangeLastKnown(v.position, &v.course);
    if (PlayerRuns()) {
        cvnILDPTrackPlayer* player = cvnLDP_TrackPlayer();
        cvnExtSimState_t state = Load(m_extSimState);
        const int next = player == nullptr ? -1 : player->NextPosition(v, state);
        if (next < 0) {
            if (Worker() != nullptr) {
                Worker()->Signal(kWorkerStopTimer);
            }
            StopPlayer();
            UpdateStatus(true);
            return -1;
        }
        if (next == 0) {
            return 0;
        }
        const cvnExtSimState_t before = Load(m_extSimState);
        if (before.second != state.second || before.flag != state.flag) {
            Store(m_extSimState, state);
            m_extSimChanged = true;
        }
        m_epoch.position.longitude = v.position.longitude;
        m_epoch.position.latitude = v.position.latitude;
        m_epoch.position.altitude = v.position.altitude;
        m_epoch.position.status = v.position.status;
        m_epoch.pvt = v;
        m_epoch.detailed.pvt = v;
        m_epoch.detailed.fixType = v.fixType;
        FinishEpoch(true);
    } else {
        if (m_propagation) {
            cvnCLockGuard caller(m_propagation->CallerLock());
            m_propagation->MarkFix();
        }
        // The step lock is held while the new match is made and handed over.
        cvnOSCriticalSection_t* stepLock = m_propagation ? m_propagation->StepLock() : nullptr;
        bool failed = false;
        {
            cvnCLockGuard step(stepLock);
            failed = m_simulator.GetSimulatedResult(m_match) < 0;
            if (!failed) {
                ExchangeLastKnown(m_match);
                m_match.rawLatitude = 0;
                m_match.rawLongitude = 0;
                m_match.rawHeading = 0;
                Store(m_mmResult, m_match);
                m_matchDone = true;
                if ((WantedMask() & WantedBit(kMMResult)) != 0) {
                    UpdatePropagation();
                }
            }
        }
        if (failed) {
            if (Worker() != nullptr) {
                Worker()->Signal(kWorkerStopTimer);
            }
            DropRoute();
            UpdateStatus(true);
            return -1;
        }
        cvnPositionData_t position = Load(m_position);
        position.latitude = m_match.matchedLatitude * 1e-6;
        position.longitude = m_match.matchedLongitude * 1e-6;
        position.altitude = m_match.inputAltitude;
        ExchangeLastKnown(position, nullptr);
        Store(m_position, position);
        PublishOnce(kPosition);
        v.course = m_match.heading;
        v.speed = m_match.speed;
        v.position = position;
        v.fixType = 0;
    }
    Store(m_pvt, v);
    PublishOnce(kPvt);
    cvnDetailedPVTData_t d;
    d.pvt = v;
    std::memcpy(d.fixDimension, "2D", 3);
    d.fixType = 0;
    d.fixQuality = 99;
    d.vdop = 1.3f;
    d.hdop = 1.0f;
    d.pdop = 1.6f;
    d.horizontalError = 5.0f;
    d.satellitesUsed = 6;
    Store(m_detailed, d);
    PublishOnce(kDetailedPvt);
    GenerateManeuvers();
    UpdateSpeedLimit();
    if (m_extSimChanged) {
        m_extSimChanged = false;
        Publish(kExtSimState);
    }
    return 0;
}

void cvnBCLDP::GenerateManeuvers()
{
    const uint32_t wanted = WantedMask();
    const uint32_t bits =
        WantedBit(kManeuvers) | WantedBit(kManeuverText) | WantedBit(kOnFlaggedRoad) | WantedBit(kUpcomingSegments);
    if ((wanted & bits) == 0 || Worker() == nullptr) {
        return;
    }
    if (!m_generator) {
        cvnIManeuverServices* services = cvnMG_GetServices();
        const cvnMGConfig_t config = Load(m_mgConfig);
        if (services == nullptr) {
            return;
        }
        m_generator.reset(services->CreateGenerator(WorkerSession(), &config));
        if (!m_generator) {
            return;
        }
        m_textCapacity = std::max<uint16_t>(config.textCapacity, 1);
    }
    if (m_generator->ProcessMatch(&m_match) != 0) {
        return;
    }
    if ((wanted & WantedBit(kManeuvers)) != 0) {
        cvnManeuverItem_t value;
        value.list = cvnManeuverList(m_textCapacity);
        value.current = cvnManeuver(m_textCapacity);
        value.next = cvnManeuver(m_textCapacity);
        m_generator->GetManeuverList(value.list);
        m_generator->GetCurrentManeuver(value.current);
        m_generator->GetNextManeuver(value.next);
        Store(m_maneuvers, value);
        Publish(kManeuvers);
    }
    if ((wanted & WantedBit(kManeuverText)) != 0) {
        // The generator writes up to its configured capacity.
        std::u16string text(std::max<size_t>(m_textCapacity, cvnManeuverText_t::kMaxChars + 1), u'\0');
        const bool built = m_generator->GetManeuverText(text.data()) == 0;
        text.back() = u'\0';
        if (built || m_match.state != m_lastManeuverState) {
            if (m_maneuverText.Lock() == 0) {
                m_maneuverText.Record().Assign(std::u16string_view(text.c_str()));
                m_maneuverText.Unlock();
            }
            Publish(kManeuverText);
            m_lastManeuverState = m_match.state;
        }
    }
    if ((wanted & WantedBit(kUpcomingSegments)) != 0) {
        uint32_t distance = 0;
        const cvnMGUpcomingList* upcoming = m_generator->GetUpcomingSegments(distance);
        if (m_upcoming.Lock() == 0) {
            cvnSegmentListData_t& list = m_upcoming.Record();
            list.Clear();
            if (upcoming != nullptr) {
                for (const cvnMGUpcomingPath& path : upcoming->paths) {
                    list.segments.insert(list.segments.end(), path.segments.begin(), path.segments.end());
                }
                list.value = upcoming->value;
                list.upcoming = *upcoming;
                list.distance = distance;
            }
            m_upcoming.Unlock();
        }
        Publish(kUpcomingSegments);
    }
    if ((wanted & WantedBit(kOnFlaggedRoad)) != 0) {
        const uint8_t flagged = m_generator->IsOnFreeway() > 0 ? 1 : 0;
        if (m_onFlaggedRoad.Lock() == 0) {
            const bool changed = m_onFlaggedRoad.Record().value != flagged;
            m_onFlaggedRoad.Record().value = flagged;
            m_onFlaggedRoad.Unlock();
            if (changed) {
                Publish(kOnFlaggedRoad);
            }
        }
    }
}

void cvnBCLDP::UpdateSpeedLimit()
{
    if ((WantedMask() & WantedBit(kSpeedLimit)) == 0 || Worker() == nullptr) {
        return;
    }
    IMapDbSession* session = WorkerSession();
    if (session == nullptr) {
        return;
    }
    cvnSpeedLimitData_t value;
    const cvnMMResult_t match = Load(m_mmResult);
    if (match.segment.IsFilled()) {
        if (m_lastLimitSegment.IsFilled() && match.segment.Compare(m_lastLimitSegment) != 0) {
            return;
        }
        m_lastLimitSegment = match.segment;
        const CMapDbClient client(session);
        uint8_t kind = 0;
        uint32_t limit = 0;
        if (cvnGetSegmentRangeValue(match, client, kind, limit) == 0 && kind == 1) {
            value.limit = static_cast<float>(limit);
            value.speed = Load(m_pvt).speed * 3.6f;
            const float previous = Load(m_speedLimit).limit;
            int16_t tolerances[2] = {10, 5};
            if (cvnCManager::GetComponent(kSpeedLimitSettings) != nullptr) {
                cvnCDataItem<cvnSpeedLimitSettings_t> settings(kSpeedLimitSettings, true);
                if (cvnCManager::GetData(&settings) != 0) {
                    return;
                }
                tolerances[0] = settings.Record().toleranceA;
                tolerances[1] = settings.Record().toleranceB;
            }
            if (!m_generator) {
                return;
            }
            const double tolerance = m_generator->IsOnFreeway() > 0 ? tolerances[0] : tolerances[1];
            const bool over = value.speed > tolerance * kMilesToKm + value.limit;
            value.state = over ? 1 : cvnSpeedLimitData_t::kUnknown;
            if (value.limit != previous) {
                value.state = over ? 2 : 0;
            } else if (!over) {
                value.state = 0;
            }
        }
    }
    Store(m_speedLimit, value);
    Publish(kSpeedLimit);
}
