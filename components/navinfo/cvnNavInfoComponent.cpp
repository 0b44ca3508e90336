#include "cvnNavInfoComponent.h"

#include <new>

#include "ActiveTrackRecorder.h"
#include "NavInfoTripReset.h"
#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDetailedPVTData.h"
#include "cvnNavInfoThread.h"

namespace {

constexpr const char* kSource = "cvnNavInfoComponent";
constexpr const char* kEnqueueFailed = "NavInfo: Failed to enqueue command.";

// Payload sizes of this component's own command records, in nominal words.
constexpr uint32_t kResetMaskWords = 3;
constexpr uint32_t kRecordingStateWords = 4;
constexpr uint32_t kParametersWords = 6;

}  // namespace

std::atomic<bool> cvnNavInfoComponent::s_buffering{false};

cvnNavInfoComponent::cvnNavInfoComponent()
    : m_currentTrip(kCurrentTrip, true),
      m_cumulativeTrip(kCumulativeTrip, true),
      m_barometerReading(kBarometerReading, true),
      m_barometerHistory(kBarometerHistory, true),
      m_storeStatus(kStoreStatus, true),
      m_bufferedStoreStatus(kBufferedStoreStatus, true),
      m_buffer(kBufferWords)
{
    // There is one component per run; a new one starts without buffering.
    s_buffering.store(false);
}

cvnNavInfoComponent::~cvnNavInfoComponent()
{
    UnsubscribeAll();
    if (m_worker != nullptr) {
        // Urgent, so that it is carried out before what is still queued; the worker empties the
        // queue after it and also when it sees the stop request first.
        if (m_worker->Commands().PostRecord(cvnNavInfoThread::kCmdStop, cvnIntValue_t(0), true) ==
            cvnCLockedCommandQueue::kPosted) {
            m_worker->Signal(cvnNavInfoThread::kCommandEvent);
        }
        UnregisterThread(m_worker);
        m_worker = nullptr;
    }
}

cvnData* cvnNavInfoComponent::GetDataObject(uint32_t dataId)
{
    switch (dataId) {
    case kCurrentTrip:
        return &m_currentTrip;
    case kCumulativeTrip:
        return &m_cumulativeTrip;
    case kBarometerReading:
        return &m_barometerReading;
    case kBarometerHistory:
        return &m_barometerHistory;
    case kStoreStatus:
        return &m_storeStatus;
    case kBufferedStoreStatus:
        return &m_bufferedStoreStatus;
    default:
        return nullptr;
    }
}

int cvnNavInfoComponent::SubscribeAt(uint32_t dataId)
{
    return Subscribe(cvnCManager::GetComponent(dataId), dataId, CVN_DEFAULT_PRIORITY);
}

int cvnNavInfoComponent::Init()
{
    int result = 0;
    m_worker = new (std::nothrow) cvnNavInfoThread(this);
    if (m_worker == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to create the worker");
        result = -1;
    } else if (RegisterThread(m_worker) != 0) {
        // A worker that never ran is of no use; without it every command is ignored.
        delete m_worker;
        m_worker = nullptr;
        result = -1;
    } else {
        SubscribeAt(kDetailedPosition);
        if (cvnCManager::GetComponent(kRetrievedPosition) != nullptr) {
            SubscribeAt(kRetrievedPosition);
            SubscribeAt(kRetrievalStart);
            SubscribeAt(kRetrievalEnd);
        }
        if (cvnCManager::GetComponent(kCollectModeSetting) == nullptr) {
            bvErrorLog_Write(kSource, __LINE__, "No component for the active-track settings");
            result = -1;
        } else {
            for (uint32_t id = kCollectModeSetting; id <= kRefPressureSetting; ++id) {
                SubscribeAt(id);
            }
        }
    }
    m_started.store(true);
    return result;
}

cvnDataCallback cvnNavInfoComponent::GetCallback(uint32_t dataId)
{
    switch (dataId) {
    case kDetailedPosition:
    case kRetrievalStart:
    case kRetrievedPosition:
    case kRetrievalEnd:
        return &cvnNavInfoComponent::OnData;
    default:
        return dataId >= kCollectModeSetting && dataId <= kRefPressureSetting ? &cvnNavInfoComponent::OnData : nullptr;
    }
}

int cvnNavInfoComponent::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = static_cast<cvnNavInfoComponent*>(consumer);
    switch (dataId) {
    case kDetailedPosition:
        self->OnPosition(item);
        break;
    case kRetrievalStart:
        self->OnRetrievalStart();
        break;
    case kRetrievedPosition:
        self->OnRetrievedPosition(item);
        break;
    case kRetrievalEnd:
        self->OnRetrievalEnd();
        break;
    default:
        if (dataId >= kCollectModeSetting && dataId <= kRefPressureSetting && self->m_worker != nullptr) {
            const uint32_t code = cvnNavInfoThread::kCmdCollectMode + (dataId - kCollectModeSetting);
            self->Posted(self->m_worker->Commands().PostValue(code, item, false));
        }
        break;
    }
    return 0;
}

void cvnNavInfoComponent::Posted(int result)
{
    if (result == cvnCLockedCommandQueue::kPosted) {
        m_worker->Signal(cvnNavInfoThread::kCommandEvent);
    } else {
        bvErrorLog_Write(kSource, __LINE__, kEnqueueFailed);
    }
}

void cvnNavInfoComponent::OnPosition(cvnData* item)
{
    if (m_worker == nullptr) {
        return;
    }
    if (s_buffering.load()) {
        // A full buffer drops the position: the live feed goes on regardless.
        m_buffer.PostNavInfo(cvnNavInfoThread::kCmdRecorderOnly, item, false);
        return;
    }
    Posted(m_worker->Commands().PostNavInfo(cvnNavInfoThread::kCmdTripAndRecorder, item, false));
}

void cvnNavInfoComponent::OnRetrievalStart()
{
    if (!m_started.load()) {
        return;
    }
    while (m_buffer.Pop() != 0) {
    }
    s_buffering.store(true);
}

void cvnNavInfoComponent::OnRetrievedPosition(cvnData* item)
{
    if (!m_started.load() || !s_buffering.load() || m_worker == nullptr) {
        return;
    }
    Posted(m_worker->Commands().PostNavInfo(cvnNavInfoThread::kCmdRecorderOnly, item, false));
}

void cvnNavInfoComponent::OnRetrievalEnd()
{
    if (!m_started.load()) {
        return;
    }
    MoveBuffered();
    s_buffering.store(false);
    // A live position that the positioning thread buffered while the flag went off.
    MoveBuffered();
}

void cvnNavInfoComponent::MoveBuffered()
{
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    while (m_buffer.Front(code, payload)) {
        const auto* position = dynamic_cast<const cvnDetailedPVTData_t*>(payload);
        if (position != nullptr && m_worker != nullptr) {
            // A record the worker's queue refuses is dropped.
            m_worker->Commands().Post<cvnDetailedPVTData_t, cvnCLockedCommandQueue::kNavInfoWords>(
                code, false, [position](cvnDetailedPVTData_t& copy) { copy = *position; });
        }
        m_buffer.Pop();
    }
}

void cvnNavInfoComponent::ProcessData(cvnData* item)
{
    if (item == nullptr || m_worker == nullptr) {
        return;
    }
    cvnCLockedCommandQueue& commands = m_worker->Commands();
    const cvnIntValue_t none(0);
    int result = cvnCLockedCommandQueue::kRefused;
    switch (item->GetDataID()) {
    case kSetTripPaused:
        result = commands.PostInt(cvnNavInfoThread::kCmdSetPaused, item, false);
        break;
    case kResetCurrentTrip:
        result = commands.PostItem<NavInfoTripReset, kResetMaskWords>(cvnNavInfoThread::kCmdResetCurrent, item, false);
        break;
    case kResetCumulativeTrip:
        result =
            commands.PostItem<NavInfoTripReset, kResetMaskWords>(cvnNavInfoThread::kCmdResetCumulative, item, false);
        break;
    case kRecorderStop:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderStop, none, false);
        break;
    case kRecorderStart:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderStart, none, false);
        break;
    case kRecorderRestart:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderRestart, none, false);
        break;
    case kRecorderParameters:
        result = commands.PostItem<ActiveTrackParameters, kParametersWords>(cvnNavInfoThread::kCmdRecorderParameters,
                                                                            item, false);
        break;
    case kRecorderHold:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderHold, none, false);
        break;
    case kRecorderResume:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderResume, none, false);
        break;
    case kRecorderFlush:
        result = commands.PostRecord(cvnNavInfoThread::kCmdRecorderFlush, none, false);
        break;
    case kRecordingState:
        result = commands.PostItem<ActiveTrackRecordingState, kRecordingStateWords>(
            cvnNavInfoThread::kCmdRecordingState, item, false);
        break;
    case kStartBuffering:
        s_buffering.store(true);
        return;
    default:
        return;
    }
    Posted(result);
}

void cvnNavInfoComponent::PublishCurrentTrip(const NavInfoTripData& trip) { Store(m_currentTrip, trip); }

void cvnNavInfoComponent::PublishCumulativeTrip(const NavInfoTripData& trip) { Store(m_cumulativeTrip, trip); }

void cvnNavInfoComponent::PublishBarometerHistory(const BarometerHistoryRecord& history)
{
    if (m_barometerHistory.Lock() != 0) {
        return;
    }
    BarometerHistoryRecord& record = m_barometerHistory.Record();
    record.lastUpdate = history.lastUpdate;
    record.currentSlot = history.currentSlot;
    for (int i = 0; i < BarometerHistoryRecord::kSlots; ++i) {
        record.samples[i] = history.samples[i];
    }
    m_barometerHistory.Unlock();
    Publish(kBarometerHistory);
}

void cvnNavInfoComponent::PublishBarometerReading(double reading)
{
    cvnAltimeterData_t value;
    value.reading = reading;
    Store(m_barometerReading, value);
}

void cvnNavInfoComponent::PublishStoreStatus(int32_t status)
{
    Store(s_buffering.load() ? m_bufferedStoreStatus : m_storeStatus, cvnIntValue_t(status));
}
