#include "cvnNMEAComponent.h"

#include <cstring>
#include <new>

#include "bvErrorLog.h"
#include "cvnCManager.h"

namespace {
constexpr uint32_t kConsumed[] = {cvnNMEAComponent::kDetailedPvt, cvnNMEAComponent::kPvtSatellites,
                                  cvnNMEAComponent::kGuidance, cvnNMEAComponent::kGuidanceActive,
                                  cvnNMEAComponent::kProtocolSetting};
constexpr uint32_t kWaitMs = 1000;
constexpr const char* kSource = "Private\\cvnNMEAComponent";
}  // namespace

cvnNMEAThread::cvnNMEAThread(cvnNMEAComponent& owner)
    : cvnCEventGroupThread(kStackBytes, &owner, CVN_THREAD_PRIORITY_NORMAL, kGroup, kEvents), m_owner(owner)
{
}

cvnNMEAThread::~cvnNMEAThread()
{
    // The component stops its worker while it is destroyed; destruction goes on regardless.
    if (Stop() != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to properly close NMEA Component thread");
    }
}

void cvnNMEAThread::Run()
{
    for (;;) {
        int index = -1;
        const int waited = Wait(index, kWaitMs);
        if (waited == kWaitStopped) {
            return;
        }
        if (waited != 0) {
            continue;
        }
        switch (index) {
        case cvnNMEAComponent::kEventPosition: m_owner.OnPositionData(); break;
        case cvnNMEAComponent::kEventGuidance: m_owner.OnGuidanceData(); break;
        case cvnNMEAComponent::kEventGuidanceActive: m_owner.OnGuidanceActive(); break;
        case cvnNMEAComponent::kEventProtocol: m_owner.OnProtocolSetting(); break;
        case cvnNMEAComponent::kEventStop: return;
        default: break;
        }
    }
}

cvnNMEAComponent::cvnNMEAComponent() = default;

cvnNMEAComponent::~cvnNMEAComponent()
{
    Unsubscribe();
    if (m_worker != nullptr) {
        m_worker->Signal(kEventStop);
        UnregisterThread(m_worker);
        m_worker = nullptr;
    }
}

int cvnNMEAComponent::RegisterInManager()
{
    auto* component = new (std::nothrow) cvnNMEAComponent();
    if (component == nullptr) {
        return -1;
    }
    if (cvnCManager::RegisterComponent(kComponentId, component) != 0) {
        delete component;
        return -1;
    }
    return 0;
}

cvnCDataItem<cvnNMEASentence_t>* cvnNMEAComponent::Sentence(uint32_t dataId)
{
    for (auto& item : m_sentences) {
        if (item.GetDataID() == dataId) {
            return &item;
        }
    }
    return nullptr;
}

cvnData* cvnNMEAComponent::GetDataObject(uint32_t dataId) { return Sentence(dataId); }

cvnDataCallback cvnNMEAComponent::GetCallback(uint32_t dataId)
{
    for (uint32_t id : kConsumed) {
        if (id == dataId) {
            return &cvnNMEAComponent::OnData;
        }
    }
    return nullptr;
}

int cvnNMEAComponent::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = static_cast<cvnNMEAComponent*>(consumer);
    int event = -1;
    cvnData* target = nullptr;
    switch (dataId) {
    case kDetailedPvt: target = &self->m_detailedIn, event = kEventDetailed; break;
    case kPvtSatellites: target = &self->m_positionIn, event = kEventPosition; break;
    case kGuidance: target = &self->m_guidanceIn, event = kEventGuidance; break;
    case kGuidanceActive: target = &self->m_guidanceActiveIn, event = kEventGuidanceActive; break;
    case kProtocolSetting: target = &self->m_protocolIn, event = kEventProtocol; break;
    default: return 0;
    }
    if (item == nullptr || target->SetData(item) != 0) {
        return 0;
    }
    if (self->m_worker != nullptr) {
        self->m_worker->Signal(event);
    }
    return 0;
}

int cvnNMEAComponent::Init()
{
    if (m_worker != nullptr) {
        return -1;
    }
    // The worker's events exist before it runs: a publication right after Init is not lost.
    auto* worker = new (std::nothrow) cvnNMEAThread(*this);
    if (worker == nullptr) {
        return -1;
    }
    if (RegisterThread(worker) != 0) {
        delete worker;
        return -1;
    }
    m_worker = worker;
    for (uint32_t id : kConsumed) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id)) {
            Subscribe(producer, id, CVN_DEFAULT_PRIORITY);
        }
    }
    m_subscribed = true;
    return 0;
}

int cvnNMEAComponent::OnStart()
{
    if (cvnBCComponent* producer = cvnCManager::GetComponent(kDetailedPvt)) {
        Subscribe(producer, kDetailedPvt, CVN_DEFAULT_PRIORITY);
    }
    return 0;
}

int cvnNMEAComponent::OnStop()
{
    if (cvnBCComponent* producer = cvnCManager::GetComponent(kDetailedPvt)) {
        cvnBCComponent::Unsubscribe(producer, kDetailedPvt);
    }
    return 0;
}

void cvnNMEAComponent::Unsubscribe()
{
    if (!m_subscribed) {
        return;
    }
    m_subscribed = false;
    for (uint32_t id : kConsumed) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id)) {
            cvnBCComponent::Unsubscribe(producer, id);
        }
    }
}

template <class TBuild>
void cvnNMEAComponent::Write(uint32_t dataId, TBuild build)
{
    cvnCDataItem<cvnNMEASentence_t>* item = Sentence(dataId);
    if (item == nullptr) {
        return;
    }
    cvnNMEASentence_t fresh;
    build(fresh.text, fresh.length);
    if (item->Lock() == 0) {
        item->Record() = fresh;
        item->Unlock();
    }
    Publish(dataId);
}

void cvnNMEAComponent::BuildPosition(const cvnDetailedPVTData_t& fix, const cvnSatelliteInfo_t& satellites)
{
    cvnNMEAFormatter& f = m_formatter;
    const int protocol = Protocol();
    f.SetProtocol(protocol);
    if (protocol == 1 || protocol == 2) {
        Write(kGll, [&](char* text, int16_t& length) {
            f.Gll(fix, text, length);
            f.Vtg(fix, text, length);
        });
        return;
    }
    Write(kGll, [&](char* text, int16_t& length) { f.Gll(fix, text, length); });
    Write(kGgaRmc, [&](char* text, int16_t& length) {
        f.Gga(fix, text, length);
        f.Rmc(fix, text, length);
    });
    Write(kGsa, [&](char* text, int16_t& length) { f.Gsa(fix, satellites, text, length); });
    Write(kGsv, [&](char* text, int16_t& length) { f.Gsv(satellites, text, length); });
}

void cvnNMEAComponent::BuildNavigation(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance)
{
    if (std::strcmp(fix.fixDimension, "NA") == 0) {
        return;
    }
    cvnNMEAFormatter& f = m_formatter;
    const int protocol = Protocol();
    f.SetProtocol(protocol);
    if (protocol == 1 || protocol == 2) {
        Write(kBwc, [&](char* text, int16_t& length) { f.Bwc(fix, guidance, text, length); });
        if (protocol == 1) {
            Write(kApa, [&](char* text, int16_t& length) { f.Apa(fix, guidance, text, length); });
        } else {
            Write(kXte, [&](char* text, int16_t& length) { f.Xte(fix, guidance, text, length); });
        }
        return;
    }
    Write(kRmb, [&](char* text, int16_t& length) { f.Rmb(fix, guidance, text, length); });
    Write(kApb, [&](char* text, int16_t& length) { f.Apb(fix, guidance, text, length); });
}

void cvnNMEAComponent::OnPositionData()
{
    if (Protocol() == 0) {
        return;
    }
    cvnPVTSatellitesData_t epoch;
    if (m_positionIn.Lock() == 0) {
        epoch.detailed = m_positionIn.Record().detailed;
        epoch.satellites = m_positionIn.Record().satellites;
        m_positionIn.Unlock();
    }
    m_lastDetailed = epoch.detailed;
    BuildPosition(epoch.detailed, epoch.satellites);
    if (!m_guidanceActive) {
        BuildNavigation(epoch.detailed, cvnOffRoadGuidanceData_t{});
    }
}

void cvnNMEAComponent::OnGuidanceData()
{
    if (Protocol() == 0) {
        return;
    }
    cvnOffRoadGuidanceData_t guidance;
    if (m_guidanceIn.Lock() == 0) {
        guidance = m_guidanceIn.Record();
        m_guidanceIn.Unlock();
    }
    BuildNavigation(m_lastDetailed, guidance);
}

void cvnNMEAComponent::OnGuidanceActive()
{
    if (m_guidanceActiveIn.Lock() == 0) {
        m_guidanceActive.store(m_guidanceActiveIn.Record().m_value != 0, std::memory_order_release);
        m_guidanceActiveIn.Unlock();
    }
}

void cvnNMEAComponent::OnProtocolSetting()
{
    if (m_protocolIn.Lock() == 0) {
        m_protocol.store(m_protocolIn.Record().GetInt(), std::memory_order_release);
        m_protocolIn.Unlock();
    }
}
