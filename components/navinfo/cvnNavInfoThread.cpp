#include "cvnNavInfoThread.h"

#include "ActiveTrackRecorder.h"
#include "BarometerHistory.h"
#include "NavInfoTripReset.h"
#include "cvnCSettingValue.h"
#include "cvnDetailedPVTData.h"
#include "cvnIntValue.h"
#include "cvnNavInfoComponent.h"
#include "cvnOSAbstraction.h"

namespace {

template <class T>
const T* As(const cvnSerialObject* payload)
{
    return dynamic_cast<const T*>(payload);
}

}  // namespace

cvnNavInfoThread::cvnNavInfoThread(cvnNavInfoComponent* component)
    : cvnCEventGroupThread(kStackBytes, component, CVN_THREAD_PRIORITY_NORMAL, kEventGroup, kEventCount),
      m_component(component),
      m_commands(kQueueWords)
{
}

cvnNavInfoThread::~cvnNavInfoThread()
{
    Stop();
    // A thread stopped before it was first scheduled never runs: what was queued for it is
    // carried out here, now that no other thread takes commands.
    if (m_ready && m_component != nullptr) {
        Drain();
    }
    if (m_trip != nullptr) {
        cvnTrip_Destroy(m_trip);
        delete m_trip;
        m_trip = nullptr;
    }
}

int cvnNavInfoThread::OnStart()
{
    m_trip = cvnTrip_Create();
    if (m_trip == nullptr) {
        return -1;
    }
    const int status = cvnTrip_Load(m_trip);
    if (status != -1) {
        RestoreBarometer();
        m_ready = true;
    }
    if (status == 0) {
        return 0;
    }
    cvnTrip_Destroy(m_trip);
    delete m_trip;
    m_trip = nullptr;
    return status;
}

void cvnNavInfoThread::RestoreBarometer()
{
    IBarometerHistory* history = GetBarometerHistoryInterface();
    if (history == nullptr || m_component == nullptr) {
        return;
    }
    history->Load();
    const BarometerHistoryRecord& record = history->GetRecord();
    m_component->PublishBarometerHistory(record);
    if (record.HasCurrentSlot()) {
        m_component->PublishBarometerReading(static_cast<double>(record.samples[record.currentSlot]));
    }
}

void cvnNavInfoThread::Run()
{
    if (!m_ready || m_component == nullptr) {
        return;
    }
    for (;;) {
        int index = -1;
        const int waited = Wait(index, CVN_INFINITE);
        // Also when the stop request came first: what was queued is still carried out.
        if (Drain() || waited == kWaitStopped) {
            return;
        }
    }
}

bool cvnNavInfoThread::Drain()
{
    bool stopped = false;
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    while (m_commands.Front(code, payload)) {
        if (code == kCmdStop) {
            stopped = true;
        } else {
            Execute(code, payload);
        }
        m_commands.Pop();
    }
    return stopped;
}

void cvnNavInfoThread::Execute(uint32_t code, cvnSerialObject* payload)
{
    ActiveTrackRecorder* recorder = GetActiveTrackRecorder();
    switch (code) {
    case kCmdTripAndRecorder:
        if (const auto* position = As<cvnDetailedPVTData_t>(payload)) {
            TripUpdate(*position);
            RecorderPosition(*position);
        }
        break;
    case kCmdRecorderOnly:
        if (const auto* position = As<cvnDetailedPVTData_t>(payload)) {
            RecorderPosition(*position);
        }
        break;
    case kCmdResetCurrent:
        if (const auto* groups = As<NavInfoTripReset>(payload)) {
            if (cvnTrip_ResetCurrentFields(m_trip, *groups) == 0) {
                PublishCurrent();
            }
        }
        break;
    case kCmdResetCumulative:
        if (const auto* groups = As<NavInfoTripReset>(payload)) {
            if (cvnTrip_ResetCumulativeFields(m_trip, *groups) == 0) {
                PublishCumulative();
            }
        }
        break;
    case kCmdSetPaused:
        if (const auto* value = As<cvnIntValue_t>(payload)) {
            cvnTrip_SetPaused(m_trip, value->m_value & 0xFF);
            PublishCurrent();
        }
        break;
    case kCmdRecorderStart:
    case kCmdRecorderResume:
        if (recorder != nullptr) {
            StatusRule(recorder->SetState(1));
        }
        break;
    case kCmdRecorderStop:
        if (recorder != nullptr) {
            StatusRule(recorder->SetState(0));
        }
        break;
    case kCmdRecorderHold:
        if (recorder != nullptr) {
            StatusRule(recorder->SetState(2));
        }
        break;
    case kCmdRecorderRestart:
        if (recorder != nullptr) {
            recorder->Restart();
        }
        break;
    case kCmdRecorderFlush:
        if (recorder != nullptr) {
            recorder->Flush();
        }
        break;
    case kCmdRecordingState:
        if (const auto* state = As<ActiveTrackRecordingState>(payload); state != nullptr && recorder != nullptr) {
            recorder->SetRecordingState(*state);
        }
        break;
    case kCmdRecorderParameters:
        if (const auto* parameters = As<ActiveTrackParameters>(payload); parameters != nullptr && recorder != nullptr) {
            recorder->SetParameters(*parameters);
        }
        break;
    case kCmdCollectMode:
    case kCmdMinValue:
    case kCmdRecorderState:
        if (const auto* value = As<cvnCSettingValue>(payload)) {
            Setting(code, *value);
        }
        break;
    default:
        // The altitude source and reference pressure (17, 18) need nothing here.
        break;
    }
}

void cvnNavInfoThread::TripUpdate(const cvnDetailedPVTData_t& position)
{
    cvnTrip_SetFineAltitude(m_trip, m_thresholdSelector != 0 ? 1 : 0);
    if (cvnTrip_UpdateFromPvt(m_trip, position) == -1) {
        return;
    }
    PublishCurrent();
    PublishCumulative();
}

void cvnNavInfoThread::RecorderPosition(const cvnDetailedPVTData_t& position)
{
    if (position.fixType == cvnPVTData_t::kNoFix || position.pvt.position.status != cvnPositionData_t::kStatusValid) {
        return;
    }
    ActiveTrackRecorder* recorder = GetActiveTrackRecorder();
    if (recorder != nullptr) {
        StatusRule(recorder->AddPosition(position.pvt));
    }
}

void cvnNavInfoThread::StatusRule(int status)
{
    const bool full = status == ActiveTrackRecorder::kStoreFull && m_storeStatus == 0;
    const bool free = status == 0 && m_storeStatus == ActiveTrackRecorder::kStoreFull;
    if (!full && !free) {
        return;
    }
    m_component->PublishStoreStatus(status);
    m_storeStatus = status;
}

void cvnNavInfoThread::Setting(uint32_t code, const cvnCSettingValue& value)
{
    const int32_t number = value.GetInt();
    if (code == kCmdCollectMode) {
        m_collectMode = number;
        if (number != 0 && number != 1) {
            return;  // remembered for the next minimum value, but not a mode to set
        }
    }
    ActiveTrackRecorder* recorder = GetActiveTrackRecorder();
    if (recorder == nullptr) {
        return;
    }
    ActiveTrackParameters parameters;
    recorder->GetParameters(parameters);
    switch (code) {
    case kCmdCollectMode:
        parameters.collectMode = m_collectMode;
        break;
    case kCmdMinValue:
        parameters.minimumValue = static_cast<float>(number);
        parameters.collectMode = m_collectMode;
        break;
    default:
        parameters.state = number;
        break;
    }
    recorder->SetParameters(parameters);
}

void cvnNavInfoThread::PublishCurrent()
{
    cvnTripRecord record;
    if (cvnTrip_GetCurrent(m_trip, &record) == 0) {
        m_current = record;
        m_component->PublishCurrentTrip(m_current);
    }
}

void cvnNavInfoThread::PublishCumulative()
{
    cvnTripRecord record;
    if (cvnTrip_GetCumulative(m_trip, &record) == 0) {
        m_cumulative = record;
        m_component->PublishCumulativeTrip(m_cumulative);
    }
}
