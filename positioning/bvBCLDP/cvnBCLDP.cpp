#include "cvnBCLDP.h"

#include <cstdlib>
#include <cstring>

#include "bvErrorLog.h"
#include "cvnCIniFile.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnLDPRoutePath.h"
#include "cvnLDPWorker.h"
#include "DegreesToMicrodegrees.h"

namespace {

constexpr const char* kSource = "bvBCLDP\\Private\\cvnBCLDP";

// Decimal text as the configuration reads it: blanks, a sign, digits up to the first other
// character. False for an empty text or one without digits.
bool ParseDecimal(const char* text, long& value)
{
    if (text == nullptr) {
        return false;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    const char* digits = text + ((*text == '+' || *text == '-') ? 1 : 0);
    if (*digits < '0' || *digits > '9') {
        return false;
    }
    value = std::strtol(text, nullptr, 10);
    return true;
}

}  // namespace

cvnBCLDP::cvnBCLDP(int navigationMode) : m_navigationMode(navigationMode == 0 ? 1 : navigationMode)
{
    cvnMM_SetDefaults(m_mmParams);
    ConfigureFilters();
    m_detailed.Record().fixQuality = cvnDetailedPVTData_t::kQualityUnknown;
    m_pvtSatellites.Record().detailed.fixQuality = cvnDetailedPVTData_t::kQualityUnknown;
}

cvnBCLDP::~cvnBCLDP()
{
    if (cvnLDPWorker* worker = m_worker.exchange(nullptr)) {
        UnregisterThread(worker);
    }
    DestroyMatcher();
    if (m_lockReady) {
        cvnOS_DeleteCS(&m_ldpLock);
        m_lockReady = false;
    }
}

uint32_t cvnBCLDP::WantedBit(uint32_t dataId)
{
    switch (dataId) {
    case kGpsTime: return 0x1;
    case kPosition: return 0x2;
    case kPvt: return 0x4;
    case kDetailedPvt: return 0x8;
    case kSatellites: return 0x10;
    case kPvtSatellites: return 0x20;
    case kMMResult: return 0x40;
    case kReceiverInfo: return 0x80;
    case kStatus: return 0x200;
    case kManeuvers: return 0x400;
    case kManeuverText: return 0x800;
    case kOnFlaggedRoad: return 0x1000;
    case kUpcomingSegments: return 0x2000;
    case kSpeedLimit: return 0x4000;
    case kExtSimState: return 0x8000;
    case kReceiverActivity: return 0x82;
    default: return 0;
    }
}

int cvnBCLDP::OnItemStart(uint32_t dataId)
{
    m_wanted.fetch_or(WantedBit(dataId), std::memory_order_acq_rel);
    if (dataId == kStatus) {
        UpdateStatus(false);
    } else if (dataId == kManeuvers && Worker() != nullptr) {
        Worker()->Signal(kWorkerManeuvers);
    } else if (dataId == kSpeedLimit && Worker() != nullptr) {
        Worker()->Signal(kWorkerSpeedLimit);
    }
    return 0;
}

int cvnBCLDP::OnItemStop(uint32_t dataId)
{
    m_wanted.fetch_and(~WantedBit(dataId), std::memory_order_acq_rel);
    if (dataId == kMMResult) {
        // The worker or a command may be inside the object, and the bus may hold its
        // publication lock here while the worker waits for it under the LDP lock: the
        // object goes at the next event or command instead.
        m_propagationGivenUp.store(true, std::memory_order_release);
    } else if (dataId == kOnFlaggedRoad) {
        if (m_onFlaggedRoad.Lock() == 0) {
            m_onFlaggedRoad.Record().value = 0;
            m_onFlaggedRoad.Unlock();
        }
    } else if (dataId == kManeuverText) {
        if (m_maneuverText.Lock() == 0) {
            m_maneuverText.Record().Clear();
            m_maneuverText.Unlock();
        }
    } else if (dataId == kUpcomingSegments) {
        if (m_upcoming.Lock() == 0) {
            m_upcoming.Record().Clear();
            m_upcoming.Unlock();
        }
    } else if (dataId == kSpeedLimit) {
        if (m_speedLimit.Lock() == 0) {
            m_speedLimit.Record() = cvnSpeedLimitData_t{};
            m_speedLimit.Unlock();
        }
    } else if (dataId == kExtSimState) {
        if (m_extSimState.Lock() == 0) {
            m_extSimState.Record() = cvnExtSimState_t{};
            m_extSimState.Unlock();
        }
    }
    return 0;
}

cvnData* cvnBCLDP::GetDataObject(uint32_t dataId)
{
    switch (dataId) {
    case kGpsTime: return &m_gpsTime;
    case kPosition: return &m_position;
    case kPvt: return &m_pvt;
    case kDetailedPvt: return &m_detailed;
    case kSatellites: return &m_satellites;
    case kPvtSatellites: return &m_pvtSatellites;
    case kMMResult: return &m_mmResult;
    case kReceiverInfo: return &m_receiverInfo;
    case kStatus: return &m_status;
    case kMMResult2: return &m_mmResult2;
    case kManeuvers: return &m_maneuvers;
    case kManeuverText: return &m_maneuverText;
    case kOnFlaggedRoad: return &m_onFlaggedRoad;
    case kUpcomingSegments: return &m_upcoming;
    case kSpeedLimit: return &m_speedLimit;
    case kExtSimState: return &m_extSimState;
    case kReceiverActivity: return &m_activity;
    default: return nullptr;
    }
}

cvnDataCallback cvnBCLDP::GetCallback(uint32_t dataId)
{
    return dataId == kActiveRouteList ? &cvnBCLDP::OnRouteListData : nullptr;
}

bool cvnBCLDP::EnsureMatcher()
{
    if (m_matcher != nullptr) {
        return true;
    }
    IMapDbSession* session = WorkerSession();
    if (session == nullptr || !m_propagation) {
        return false;
    }
    // The tuning block carries the configured receiver delay.
    if (cvnMM_Create(&m_matcher, session, &m_mmParams) != 0) {
        m_matcher = nullptr;
        return false;
    }
    return true;
}

void cvnBCLDP::ReleaseGivenUpPropagation()
{
    if (m_propagationGivenUp.exchange(false, std::memory_order_acq_rel)) {
        m_propagation.reset();
        // Nobody reads the match any more; the next fix makes a new matcher.
        DestroyMatcher();
    }
}

void cvnBCLDP::ResetMatcher()
{
    m_matcherMatched = false;
    if (m_matcher != nullptr) {
        cvnMM_Reset(&m_matcher);
    }
}

void cvnBCLDP::RebindSession()
{
    if (m_generator) {
        m_generator->SetDbSession(WorkerSession());
    }
    if (m_matcher == nullptr) {
        return;
    }
    m_matcherMatched = false;
    cvnMM_SetDbSession(&m_matcher, WorkerSession());
    // Binding restarts the matcher: the current route goes to it again.
    const cvnILDPRouteList* current = m_currentRoute.Get();
    if (current != nullptr && current->Path() != nullptr) {
        cvnMM_SetRoute(&m_matcher, current->Path());
    }
}

void cvnBCLDP::DestroyMatcher()
{
    m_matcherMatched = false;
    if (m_matcher != nullptr) {
        cvnMM_Destroy(&m_matcher);
        m_matcher = nullptr;
    }
}

bool cvnBCLDP::EnsureRecorder()
{
    if (!m_recorder) {
        m_recorder = std::make_unique<cvnRecorder>();
    }
    return m_recorder != nullptr;
}

int cvnBCLDP::Init()
{
    if (!EnsureRecorder()) {
        return -1;
    }
    if (!m_lockReady) {
        m_lockReady = cvnOS_InitCS(&m_ldpLock) == 0;
    }
    auto* worker = new cvnLDPWorker(*this);
    if (RegisterThread(worker) != 0) {
        delete worker;
        return -1;
    }
    m_worker.store(worker, std::memory_order_release);
    if (!m_propagation) {
        cvnCDataItem<cvnCSettingValue> heading(kHeadingSetting, true);
        if (cvnCManager::GetData(&heading) == 0) {
            m_lastHeading = static_cast<float>(heading.Record().GetDouble());
        }
        // The worker's map session reaches it with the first route or match.
        m_propagation = std::make_unique<cvnPositionPropagation>(nullptr, static_cast<int32_t>(m_lastHeading + 0.5f));
    }
    RestoreLastPosition();
    m_declared.clear();
    for (uint32_t id : {kGpsTime, kPosition, kPvt, kDetailedPvt, kSatellites, kPvtSatellites, kMMResult, kSpeedLimit,
                        kReceiverInfo, kReceiverActivity, kStatus, kExtSimState}) {
        // A declared item delivers only once the bus holds its object.
        if (DeclareData(id) == 0 && SetDataObject(id, GetDataObject(id)) == 1) {
            m_declared.push_back(id);
        }
    }
    // The component table is complete before any Init: with no component owning the route
    // list nothing ever publishes one, which is no failure; route functions then stay off.
    cvnBCComponent* producer = cvnCManager::GetComponent(kActiveRouteList);
    if (producer != nullptr && Subscribe(producer, kActiveRouteList, CVN_DEFAULT_PRIORITY) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Can not subscribe to ACTIVE_ROUTELIST");
    }
    return 0;
}

int cvnBCLDP::Uninit()
{
    m_wanted.store(0, std::memory_order_release);
    OnStop();
    return Shutdown();
}

int cvnBCLDP::Shutdown()
{
    m_wanted.store(0, std::memory_order_release);
    cvnBCComponent* producer = cvnCManager::GetComponent(kActiveRouteList);
    if (producer != nullptr) {
        Unsubscribe(producer, kActiveRouteList);
    }
    if (cvnLDPWorker* worker = m_worker.exchange(nullptr)) {
        worker->Signal(kWorkerStop);
        UnregisterThread(worker);
    }
    if (m_lockReady) {
        {
            // The worker is gone; a command or the reader may still be inside.
            cvnCLockGuard guard(&m_ldpLock);
            DestroyMatcher();
        }
        cvnOS_DeleteCS(&m_ldpLock);
        m_lockReady = false;
    }
    DestroyMatcher();
    return 0;
}

void cvnBCLDP::SetReceiverInfo(const cvnLDPReceiverInfo_t& info)
{
    m_wanted.fetch_or(WantedBit(kReceiverInfo), std::memory_order_acq_rel);
    if (m_receiverInfo.Lock() != 0) {
        return;
    }
    m_receiverInfo.SetRecord(info);
    m_receiverInfo.Unlock();
    Publish(kReceiverInfo);
}

void cvnBCLDP::SetReceiverActivity(uint8_t active)
{
    m_wanted.fetch_or(WantedBit(kReceiverActivity), std::memory_order_acq_rel);
    if (m_activity.Lock() != 0) {
        return;
    }
    const bool changed = m_activity.Record().value != active;
    m_activity.Record().value = active;
    m_activity.Unlock();
    if (changed) {
        Publish(kReceiverActivity);
    }
}

void cvnBCLDP::UpdateStatus(bool publish)
{
    const int state = m_recorderState.load(std::memory_order_acquire);
    const bool replaying = state >= kReplayPvt && state <= kReplayLogLoop;
    const bool input = m_receiverInput.load(std::memory_order_acquire);
    if (m_status.Lock() != 0) {
        return;
    }
    cvnLDPStatus_t& status = m_status.Record();
    if (replaying && input) {
        status.mode = ReplayPaused() ? cvnLDPStatus_t::kReplayPaused : cvnLDPStatus_t::kReplaying;
    } else if (PlayerRuns() || SimulatorReady()) {
        status.mode = ReplayPaused() ? cvnLDPStatus_t::kSimulationPaused : cvnLDPStatus_t::kSimulating;
    } else {
        status.mode = cvnLDPStatus_t::kLive;
    }
    status.receiverInput = input ? 1 : 0;
    status.recording = state == kRecording ? 1 : 0;
    m_status.Unlock();
    if (publish && (WantedMask() & WantedBit(kStatus)) != 0) {
        Publish(kStatus);
    }
}

namespace {

// A saved setting, 0 when missing or when no settings component answers.
cvnCSettingValue SavedSetting(uint32_t dataId)
{
    cvnCDataItem<cvnCSettingValue> item(dataId, true);
    return cvnCManager::GetData(&item) == 0 ? item.Record() : cvnCSettingValue();
}

}  // namespace

void cvnBCLDP::RestoreLastPosition()
{
    // The reader and the worker run already: an epoch may set the position meanwhile, under
    // the LDP lock, and then the saved one is not taken.
    {
        cvnCLockGuard guard(LdpLock());
        if (m_lastKnown.latitude != 0.0 || m_lastKnown.longitude != 0.0) {
            return;
        }
    }
    LastKnown known;
    known.latitude = SavedSetting(kLatitudeSetting).GetDouble();
    known.longitude = SavedSetting(kLongitudeSetting).GetDouble();
    known.altitude = SavedSetting(kAltitudeSetting).GetDouble();
    known.heading = static_cast<float>(SavedSetting(kHeadingSetting).GetDouble());
    const auto week = static_cast<uint16_t>(SavedSetting(kGpsWeekSetting).GetInt());
    const double seconds = SavedSetting(kGpsSecondSetting).GetDouble();
    known.latitudeMicro = DegreesToMicrodegrees(known.latitude);
    known.longitudeMicro = DegreesToMicrodegrees(known.longitude);
    {
        cvnCLockGuard guard(LdpLock());
        if (m_lastKnown.latitude != 0.0 || m_lastKnown.longitude != 0.0) {
            return;
        }
        m_lastKnown = known;
    }

    cvnPositionData_t aiding;
    aiding.longitude = known.longitude;
    aiding.latitude = known.latitude;
    aiding.altitude = known.altitude;
    SetAidingData(aiding, week, seconds);

    // The records take the position only while they hold none of their own.
    auto restore = [&known](cvnPositionData_t& position) {
        if (position.latitude == 0.0 && position.longitude == 0.0) {
            position.latitude = known.latitude;
            position.longitude = known.longitude;
            position.altitude = known.altitude;
        }
    };
    if (m_pvt.Lock() == 0) {
        cvnPVTData_t& pvt = m_pvt.Record();
        if (pvt.position.latitude == 0.0 && pvt.position.longitude == 0.0) {
            pvt.course = known.heading;
        }
        restore(pvt.position);
        pvt.source = cvnPVTData_t::kSourceRestored;
        m_pvt.Unlock();
    }
    if (m_position.Lock() == 0) {
        restore(m_position.Record());
        m_position.Unlock();
    }
    if (m_detailed.Lock() == 0) {
        cvnPVTData_t& pvt = m_detailed.Record().pvt;
        if (pvt.position.latitude == 0.0 && pvt.position.longitude == 0.0) {
            pvt.course = known.heading;
        }
        restore(pvt.position);
        pvt.source = cvnPVTData_t::kSourceRestored;
        m_detailed.Unlock();
    }
    Publish(kPvt);
    Publish(kPosition);
    Publish(kDetailedPvt);

    if (m_mmResult.Lock() == 0) {
        cvnMMResult_t& match = m_mmResult.Record();
        if (match.matchedLatitude == 0 && match.matchedLongitude == 0) {
            match.matchedLatitude = known.latitudeMicro;
            match.matchedLongitude = known.longitudeMicro;
            match.inputAltitude = static_cast<float>(known.altitude);
            match.heading = WholeDegrees(known.heading);
        }
        m_mmResult.Unlock();
    }
    // The propagation takes the result once it is more than a holder.
    if ((WantedMask() & WantedBit(kMMResult)) != 0) {
        Publish(kMMResult);
    }
}

void cvnBCLDP::ReadMatchingSections(const cvnCIniFile& ini)
{
    static constexpr const char* kSections[] = {"MM_Off",   "MM_Vehicle", "MM_Pedestrian",
                                                "MM_Bicycle", "MM_Moped", "MM_PointToPoint"};
    for (int mode = 0; mode < 6; ++mode) {
        cvnMMModeParams_t& record = m_mmParams.Modes[mode];
        long value = 0;
        if (ParseDecimal(ini.GetValue(kSections[mode], "DistBetweenSegSearch"), value) && value >= 1 && value <= 500) {
            record.DistBetweenSegSearch = static_cast<int16_t>(value);
        }
        if (ParseDecimal(ini.GetValue(kSections[mode], "SegSearchDist"), value) && value >= 1 && value <= 1000) {
            record.SegSearchDist = static_cast<int16_t>(value);
        }
        if (ParseDecimal(ini.GetValue(kSections[mode], "MinSegmentFom"), value) && value >= 0 && value <= 10000) {
            record.MinSegmentFom = static_cast<int16_t>(value);
        }
        if (ParseDecimal(ini.GetValue(kSections[mode], "HeadingDeviation"), value) && value >= 1 && value <= 180) {
            record.HeadingDeviation = static_cast<uint8_t>(value);
        }
    }
}

bool cvnNMEA_ChecksumOk(const char* sentence, size_t length)
{
    if (sentence == nullptr) {
        return false;
    }
    while (length > 0 && (sentence[length - 1] == '\t' || sentence[length - 1] == '\n' ||
                          sentence[length - 1] == '\r' || sentence[length - 1] == ' ')) {
        --length;
    }
    if (length <= 3 || sentence[0] != '$' || sentence[length - 3] != '*') {
        return false;
    }
    uint8_t sum = 0;
    for (size_t i = 1; i < length - 3; ++i) {
        sum ^= static_cast<uint8_t>(sentence[i]);
    }
    // Upper-case hexadecimal only, as the receivers write it.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int high = hex(sentence[length - 2]);
    const int low = hex(sentence[length - 1]);
    return high >= 0 && low >= 0 && ((high << 4) | low) == sum;
}
