#include "cvnP2PComponent.h"

#include <atomic>
#include <new>

#include "IPointToPointProcess.h"
#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnOSAbstraction.h"

namespace {

constexpr const char kSource[] = "cvnP2PComponent";
// Nominal record sizes in words, code word included.
constexpr uint32_t kGoToWords = 10;
constexpr uint32_t kRouteWords = 7;
constexpr uint32_t kLegWords = 3;

template <class T>
const T* As(const cvnSerialObject* payload)
{
    return dynamic_cast<const T*>(payload);
}

IPointToPointProcess* Utility() { return cvnCPointToPointUtility::GetProcessInterface(); }

// Set until the process's first position reaches the utility. Only a worker touches it, but a
// later component's worker is another thread.
std::atomic<uint8_t> g_firstPosition{1};

}  // namespace

cvnCP2PWorker::cvnCP2PWorker(cvnP2PComponent* owner)
    : cvnCEventGroupThread(kStackBytes, owner, CVN_THREAD_PRIORITY_NORMAL, kGroup, kEvents),
      m_owner(owner),
      m_commands(kQueueWords)
{
}

cvnCP2PWorker::~cvnCP2PWorker()
{
    Stop();
    // A worker stopped before it first ran leaves its commands: they are carried out here,
    // now that no other thread runs them.
    if (m_owner != nullptr) {
        Drain();
    }
}

bool cvnCP2PWorker::Drain()
{
    bool quit = false;
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    while (m_commands.Front(code, payload)) {
        if (code == cvnP2PComponent::kQuit) {
            quit = true;
        } else {
            m_owner->RunCommand(code, payload);
        }
        m_commands.Pop();
    }
    return quit;
}

void cvnCP2PWorker::Run()
{
    if (m_owner == nullptr) {
        return;
    }
    for (;;) {
        int index = -1;
        const int waited = Wait(index, CVN_INFINITE);
        if (waited == kWaitStopped) {
            Drain();
            return;
        }
        if (waited != 0) {
            continue;
        }
        if (Drain()) {
            return;
        }
    }
}

cvnP2PComponent::cvnP2PComponent() = default;

cvnP2PComponent::~cvnP2PComponent()
{
    // Commands still queued run after the quit command; none of them subscribes again.
    m_closing.store(true);
    cvnCP2PWorker* worker = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_workerLock);
        worker = m_worker;
        if (worker != nullptr) {
            worker->Commands().PostRecord(kQuit, cvnIntValue_t(0), true);
            worker->Signal(0);
        }
        m_worker = nullptr;
    }
    if (worker != nullptr) {
        UnregisterThread(worker);
    }
    UnsubscribeAll();
}

int cvnP2PComponent::RegisterInManager()
{
    auto* component = new (std::nothrow) cvnP2PComponent();
    if (component == nullptr) {
        return -1;
    }
    if (cvnCManager::RegisterComponent(kComponentId, component) != 0) {
        delete component;
        return -1;
    }
    return 0;
}

int cvnP2PComponent::Init()
{
    if (m_worker != nullptr) {
        return -1;
    }
    auto* worker = new (std::nothrow) cvnCP2PWorker(this);
    if (worker == nullptr) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> hold(m_workerLock);
        m_worker = worker;
    }
    const int registered = RegisterThread(worker);
    if (registered == -1) {
        {
            std::lock_guard<std::mutex> hold(m_workerLock);
            m_worker = nullptr;
        }
        delete worker;
        return -1;
    }
    // A new subscriber gets the current value at once: the parameters reach the utility
    // before the first start.
    for (uint32_t id : {kOffRoadThreshold, kApproachDistance, kArrivalAlarmDistance}) {
        Subscribe(cvnCManager::GetComponent(id), id, CVN_DEFAULT_PRIORITY);
    }
    return registered;
}

cvnData* cvnP2PComponent::GetDataObject(uint32_t dataId)
{
    switch (dataId) {
    case kGuidance: return &m_guidance;
    case kState: return &m_state;
    case kCurrentLeg: return &m_leg;
    default: return nullptr;
    }
}

cvnDataCallback cvnP2PComponent::GetCallback(uint32_t dataId)
{
    switch (dataId) {
    case kDetailedPvt:
    case kOffRoadThreshold:
    case kApproachDistance:
    case kArrivalAlarmDistance: return &cvnP2PComponent::OnData;
    default: return nullptr;
    }
}

int cvnP2PComponent::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<cvnP2PComponent*>(consumer);
    if (self == nullptr) {
        return 0;
    }
    switch (dataId) {
    case kDetailedPvt: self->QueuePosition(item); break;
    case kOffRoadThreshold: self->Queue(kThreshold, item, false); break;
    case kApproachDistance:
    case kArrivalAlarmDistance: self->Queue(kApproach, item, false); break;
    default: break;
    }
    return 0;
}

void cvnP2PComponent::ProcessData(cvnData* item)
{
    if (item == nullptr) {
        return;
    }
    switch (item->GetDataID()) {
    case kCmdPause: Queue(kPause, nullptr, false); break;
    case kCmdResume: Queue(kResume, nullptr, false); break;
    case kCmdStartGoTo: Queue(kStartGoTo, item, false); break;
    case kCmdStartRoute: Queue(kStartRoute, item, false); break;
    case kCmdStop: Queue(kStop, nullptr, false); break;
    case kCmdSetLeg: Queue(kSetLeg, item, false); break;
    case kCmdNextLeg: Queue(kNextLeg, nullptr, false); break;
    case kCmdPreviousLeg: Queue(kPreviousLeg, nullptr, false); break;
    default: break;
    }
}

void cvnP2PComponent::Queue(uint32_t code, cvnData* item, bool urgent)
{
    std::lock_guard<std::mutex> hold(m_workerLock);
    if (m_worker == nullptr) {
        return;
    }
    cvnCLockedCommandQueue& commands = m_worker->Commands();
    int posted = cvnCLockedCommandQueue::kRefused;
    switch (code) {
    case kThreshold:
    case kApproach: posted = commands.PostValue<cvnCSettingValue>(code, item, urgent); break;
    case kStartGoTo: posted = commands.PostItem<cvnP2PGoToParams_t, kGoToWords>(code, item, urgent); break;
    case kStartRoute: posted = commands.PostItem<cvnP2PRouteParams_t, kRouteWords>(code, item, urgent); break;
    case kSetLeg: posted = commands.PostItem<cvnP2PLegData_t, kLegWords>(code, item, urgent); break;
    default: posted = commands.PostRecord(code, cvnIntValue_t(0), urgent); break;
    }
    if (posted != cvnCLockedCommandQueue::kPosted) {
        bvErrorLog_Write(kSource, __LINE__, "P2P: Failed to enqueue command.");
        return;
    }
    m_worker->Signal(0);
}

void cvnP2PComponent::QueuePosition(cvnData* item)
{
    auto* source = dynamic_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(item);
    if (source == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_workerLock);
    if (m_worker == nullptr) {
        return;
    }
    bool queue = false;
    {
        std::lock_guard<std::mutex> position(m_positionLock);
        if (source->Lock() == 0) {
            source->GetRecord(m_pendingPosition);
            source->Unlock();
        }
        queue = !m_positionQueued;
        m_positionQueued = true;
    }
    if (!queue) {
        return;  // the queued command takes this newer position
    }
    if (m_worker->Commands().PostRecord(kPosition, cvnIntValue_t(0), false) != cvnCLockedCommandQueue::kPosted) {
        std::lock_guard<std::mutex> position(m_positionLock);
        m_positionQueued = false;
        bvErrorLog_Write(kSource, __LINE__, "P2P: Failed to enqueue command.");
        return;
    }
    m_worker->Signal(0);
}

void cvnP2PComponent::RunCommand(uint32_t code, const cvnSerialObject* payload)
{
    switch (code) {
    case kPosition: Position(); break;
    case kThreshold:
    case kApproach: Parameter(code, payload); break;
    case kPause: m_paused = 1; break;
    case kResume: m_paused = 0; break;
    case kStop: Stop(); break;
    case kStartGoTo:
        if (const auto* params = As<cvnP2PGoToParams_t>(payload)) {
            StartGoTo(*params);
        }
        break;
    case kStartRoute:
        if (const auto* params = As<cvnP2PRouteParams_t>(payload)) {
            StartRoute(*params);
        }
        break;
    case kSetLeg:
    case kNextLeg:
    case kPreviousLeg: Leg(code, payload); break;
    default: break;
    }
}

void cvnP2PComponent::Position()
{
    cvnDetailedPVTData_t position;
    {
        std::lock_guard<std::mutex> hold(m_positionLock);
        position = m_pendingPosition;
        m_positionQueued = false;
    }
    IPointToPointProcess* utility = Utility();
    if (m_started != 1 || m_paused != 0 || utility == nullptr) {
        return;
    }
    if (utility->IsActive() == 0) {
        Reset();
        return;
    }
    if (g_firstPosition.load(std::memory_order_relaxed) == 0 &&
        position.pvt.position.status != cvnPositionData_t::kStatusValid) {
        return;
    }
    if (utility->UpdatePosition(position) == 0) {
        PublishGuidance();
    }
    g_firstPosition.store(0, std::memory_order_relaxed);
}

void cvnP2PComponent::RearmFirstPosition() { g_firstPosition.store(1, std::memory_order_relaxed); }

void cvnP2PComponent::Parameter(uint32_t code, const cvnSerialObject* payload)
{
    IPointToPointProcess* utility = Utility();
    const auto* value = As<cvnCSettingValue>(payload);
    if (utility == nullptr || value == nullptr) {
        return;
    }
    m_parameters[code == kThreshold ? 0 : 2] = static_cast<uint32_t>(value->GetInt());
    utility->SetParameters(m_parameters);
}

void cvnP2PComponent::Stop()
{
    m_started = 0;
    if (IPointToPointProcess* utility = Utility()) {
        utility->Stop();
    }
    Reset();
    Unsubscribe(cvnCManager::GetComponent(kDetailedPvt), kDetailedPvt);
    WriteState(kStateNone);
    Publish(kState);
}

void cvnP2PComponent::SubscribePositions()
{
    if (!m_closing.load()) {
        Subscribe(cvnCManager::GetComponent(kDetailedPvt), kDetailedPvt, CVN_DEFAULT_PRIORITY);
    }
    m_started = 1;
}

void cvnP2PComponent::StartGoTo(const cvnP2PGoToParams_t& p)
{
    SubscribePositions();
    if (IPointToPointProcess* utility = Utility()) {
        if (utility->IsActive() == 1) {
            utility->Stop();
            Reset();
        }
        utility->StartGoTo(p.originLatitude, p.originLongitude, p.destinationLatitude, p.destinationLongitude,
                           p.targetKind);
    }
    WriteState(kStateGoTo);
    Publish(kState);
    PublishGuidance();
}

void cvnP2PComponent::StartRoute(const cvnP2PRouteParams_t& p)
{
    SubscribePositions();
    if (IPointToPointProcess* utility = Utility()) {
        if (utility->IsActive() == 1) {
            utility->Stop();
            Reset();
        }
        utility->StartRouteGuidance(p.latitude, p.longitude, p.routeId, p.firstLeg);
        PublishLeg();
    }
    WriteState(kStateRoute);
    Publish(kState);
}

void cvnP2PComponent::Leg(uint32_t code, const cvnSerialObject* payload)
{
    IPointToPointProcess* utility = Utility();
    if (utility == nullptr) {
        return;
    }
    if (code == kSetLeg) {
        const auto* leg = As<cvnP2PLegData_t>(payload);
        if (leg == nullptr) {
            return;
        }
        utility->SetCurrentLeg(leg->legIndex, leg->extraDistance);
    } else if (code == kNextLeg) {
        utility->NextLeg();
    } else {
        utility->PreviousLeg();
    }
    PublishLeg();
}

int cvnP2PComponent::PublishGuidance()
{
    if (m_paused != 0) {
        return 0;
    }
    IPointToPointProcess* utility = Utility();
    if (utility == nullptr) {
        return -1;
    }
    const int rc = utility->GetGuidanceData(m_working, 1);
    if (rc != -1 && rc != 2) {
        WriteGuidance(m_working);
        Publish(kGuidance);
        WriteLeg(m_working.targetIndex);
        Publish(kCurrentLeg);
    }
    return rc;
}

void cvnP2PComponent::PublishLeg()
{
    if (IPointToPointProcess* utility = Utility()) {
        utility->GetGuidanceData(m_working, 1);
    }
    WriteLeg(m_working.targetIndex);
    Publish(kCurrentLeg);
    WriteGuidance(m_working);
    Publish(kGuidance);
}

void cvnP2PComponent::Reset()
{
    m_working = cvnOffRoadGuidanceData_t();
    WriteGuidance(m_working);
    WriteLeg(0);
}

void cvnP2PComponent::WriteGuidance(const cvnOffRoadGuidanceData_t& record)
{
    if (m_guidance.Lock() == 0) {
        m_guidance.Record() = record;
        m_guidance.Unlock();
    }
}

void cvnP2PComponent::WriteLeg(int32_t leg)
{
    if (m_leg.Lock() == 0) {
        m_leg.Record().legIndex = leg;
        m_leg.Record().extraDistance = 0;
        m_leg.Unlock();
    }
}

void cvnP2PComponent::WriteState(int32_t state)
{
    if (m_state.Lock() == 0) {
        m_state.Record().m_value = state;
        m_state.Unlock();
    }
}
