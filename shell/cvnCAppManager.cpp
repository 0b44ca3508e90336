#include "cvnCAppManager.h"

#include "cvnCIpcClient.h"
#include "cvnKestraHW.h"
#include "cvnShellMsgs.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The longest payload one IPC packet carries; message 2's table is cut to fit it.
constexpr std::size_t kMaxPayloadBytes = 32740;
constexpr std::size_t kMaxTableEntries =
    (kMaxPayloadBytes - CVN_SHELL_UNIT_INFO_FIXED) / CVN_SHELL_UNIT_RECORD_SIZE;

}  // namespace

cvnCAppManager::cvnCAppManager(cvnCIpcClient* ipc, cvnIShellClock& clock)
    : m_suspendAcceptor(kRoundTimeoutMs, kAnswerTimeoutMs, clock),
      m_powerOffAcceptor(kRoundTimeoutMs, kAnswerTimeoutMs, clock),
      m_ipc(ipc),
      m_clock(clock),
      m_stepEvent(cvnHost::CreateEvent(u"", true, false))
{
    connect(&m_suspendAcceptor, &cvnCAcceptor::accept, this, &cvnCAppManager::SuspendAccepted);
    connect(&m_suspendAcceptor, &cvnCAcceptor::requestAccept, this, &cvnCAppManager::notifyAboutSyspend);
    connect(&m_powerOffAcceptor, &cvnCAcceptor::accept, this, &cvnCAppManager::PowerOffAccepted);
    connect(&m_powerOffAcceptor, &cvnCAcceptor::requestAccept, this, &cvnCAppManager::notifyAboutPowerOff);
}

cvnCAppManager::~cvnCAppManager()
{
    disconnect(this, nullptr, nullptr, nullptr);
    m_suspendAcceptor.disconnect(this);
    m_powerOffAcceptor.disconnect(this);
    UnloadApplications();
}

void cvnCAppManager::SetIniFile(const cvnCShellIniFile* iniFile)
{
    std::lock_guard lock(m_lock);
    m_iniFile = iniFile;
}

void cvnCAppManager::SetAnnouncements(std::function<void(const QString&)> productName,
                                      std::function<void(const QString&)> version)
{
    std::lock_guard lock(m_lock);
    m_announceProductName = std::move(productName);
    m_announceVersion = std::move(version);
}

// ---- IPC -------------------------------------------------------------------------------------

void cvnCAppManager::OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    if (code == CVN_IPC_MSG_CONSUMER_ADDED || code == CVN_IPC_MSG_CONSUMER_REMOVED) {
        // The message id concerned, read from its first byte.
        if (length < 1 || payload == nullptr)
            return;
        const int id = static_cast<int8_t>(*static_cast<const uint8_t*>(payload));
        cvnCAcceptor* acceptor = nullptr;
        if (id == static_cast<int>(CVN_SHELL_MSG_QUERY_ACCEPT_A))
            acceptor = &m_suspendAcceptor;
        else if (id == static_cast<int>(CVN_SHELL_MSG_QUERY_ACCEPT_B))
            acceptor = &m_powerOffAcceptor;
        if (acceptor == nullptr)
            return;
        if (code == CVN_IPC_MSG_CONSUMER_ADDED)
            acceptor->AddClient(sender);
        else
            acceptor->RemoveClient(sender);
        return;
    }
    // The base drops a payload shorter than its message's size.
    cvnBCShellMsgConsumer::OnIpcMessage(sender, code, length, payload);
}

void cvnCAppManager::OnIpcRequest(cvn_ipc_addr_t sender, int requestedCode)
{
    if (requestedCode == static_cast<int>(CVN_SHELL_MSG_UNIT_INFO))
        SendUnitInfo(sender);
}

void cvnCAppManager::OnMsgGetUnitInfo(cvn_ipc_addr_t sender, const void* payload, uint32_t length)
{
    if (payload == nullptr || length < sizeof(cvnClientInfo_t))
        return;
    cvnClientInfo_t client;
    std::memcpy(&client, payload, sizeof client);
    OnGetUnitInfo(sender, &client);
}

void cvnCAppManager::OnMsgAcceptedA(cvn_ipc_addr_t sender)
{
    m_suspendAcceptor.OnAnswer(sender);
}

void cvnCAppManager::OnMsgAcceptedB(cvn_ipc_addr_t sender)
{
    m_powerOffAcceptor.OnAnswer(sender);
}

void cvnCAppManager::OnGetUnitInfo(cvn_ipc_addr_t sender, const cvnClientInfo_t* client)
{
    if (client == nullptr || m_ipc == nullptr)
        return;
    std::lock_guard lock(m_lock);
    // Linked before the reply goes out, so that an application holding the reply is linked.
    if (const ApplicationPtr application = FindApplicationByProcessId(client->processId))
        application->SetLink(client);
    SendUnitInfo(sender);
}

std::string cvnCAppManager::BuildUnitInfoMessage()
{
    std::lock_guard lock(m_lock);
    const std::size_t entries = std::min(m_applications.size(), kMaxTableEntries);
    const uint32_t tableBytes = static_cast<uint32_t>(entries * sizeof(cvnAppVersionEntry_t));
    std::string payload(CVN_SHELL_UNIT_INFO_FIXED + tableBytes, '\0');
    std::memcpy(payload.data(), &m_unitInfo, sizeof m_unitInfo);
    std::memcpy(payload.data() + CVN_SHELL_UNIT_RECORDS_LENGTH, &tableBytes, sizeof tableBytes);
    std::size_t at = CVN_SHELL_UNIT_RECORDS;
    for (const auto& [id, application] : m_applications) {
        if (at + sizeof(cvnAppVersionEntry_t) > CVN_SHELL_UNIT_RECORDS + tableBytes)
            break;
        const cvnAppVersionEntry_t entry{id, application->GetVersion()};
        std::memcpy(payload.data() + at, &entry, sizeof entry);
        at += sizeof entry;
    }
    return payload;  // the last four bytes stay zero
}

void cvnCAppManager::SendUnitInfo(cvn_ipc_addr_t destination)
{
    if (m_ipc == nullptr)
        return;
    std::lock_guard lock(m_lock);
    const std::string payload = BuildUnitInfoMessage();
    m_ipc->SendUnitInfo(destination, payload.data());
}

// ---- Acceptance rounds -----------------------------------------------------------------------

void cvnCAppManager::notifyAboutSyspend(cvn_ipc_addr_t address)
{
    if (m_ipc)
        m_ipc->SendQueryAcceptA(address);
}

void cvnCAppManager::notifyAboutPowerOff(cvn_ipc_addr_t address)
{
    if (m_ipc)
        m_ipc->SendQueryAcceptB(address);
}

bool cvnCAppManager::StartRound(cvnCAcceptor& acceptor, uint32_t query)
{
    if (acceptor.IsRoundActive())
        return true;
    if (m_ipc == nullptr)
        return false;
    m_ipc->SendMessage(CVN_IPC_ADDR_ALL, query, nullptr, 0);
    acceptor.StartRound();
    return true;
}

bool cvnCAppManager::prepareForSuspend()
{
    return StartRound(m_suspendAcceptor, CVN_SHELL_MSG_QUERY_ACCEPT_A);
}

bool cvnCAppManager::prepareForPowerOff()
{
    return StartRound(m_powerOffAcceptor, CVN_SHELL_MSG_QUERY_ACCEPT_B);
}

void cvnCAppManager::SuspendAccepted()
{
    if (m_suspendAction)
        m_suspendAction();
    else
        cvnHW_ForceSuspend();
}

void cvnCAppManager::PowerOffAccepted()
{
    emit PowerOffAcceptedSignal();
}

// ---- Applications ----------------------------------------------------------------------------

void cvnCAppManager::StartApplications()
{
    std::lock_guard lock(m_lock);
    for (const auto& [id, application] : m_applications)
        if (application->IsAutoStart())
            application->Start(false);  // a failed start is neither reported nor retried
}

bool cvnCAppManager::WaitForEnd(cvnCApplication& application, int ms)
{
    if (application.WaitForFinished(0))
        return true;
    cvnHost::Waitable* objects[] = {m_stepEvent.Get()};
    if (m_stepEvent)
        m_clock.WaitAny(objects, static_cast<uint32_t>(ms));
    return application.WaitForFinished(0);
}

void cvnCAppManager::UnloadApplications()
{
    std::lock_guard lock(m_lock);
    if (m_ipc)
        m_ipc->SendCloseApplication(CVN_IPC_ADDR_ALL);
    std::vector<ApplicationPtr> waiting;
    for (const auto& [id, application] : m_applications) {
        if (!application->IsRunning())
            continue;
        application->CloseWindows();  // linked ones were asked over the link
        waiting.push_back(application);
    }
    const uint64_t start = m_clock.Now();
    while (!waiting.empty() && m_clock.Now() - start < static_cast<uint64_t>(kUnloadLimitMs)) {
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (WaitForEnd(**it, kUnloadStepMs)) {
                (*it)->ReleaseProcess();
                waiting.erase(it);
                break;  // from the head again, the time checked first
            }
        }
    }
    for (const ApplicationPtr& application : waiting)
        application->Kill();
}

bool cvnCAppManager::NeedsUnitInfoUpdate()
{
    std::lock_guard lock(m_lock);
    if (m_changed)
        return true;
    for (const auto& [id, application] : m_applications)
        if (application->RefreshVersion())
            return true;
    return false;
}

bool cvnCAppManager::AreStartedApplicationsRunning()
{
    std::lock_guard lock(m_lock);
    for (const auto& [id, application] : m_applications)
        if (application->IsAutoStart() && !application->IsRunning())
            return false;
    return true;
}

cvnCAppManager::ApplicationPtr cvnCAppManager::FindApplication(int id)
{
    std::lock_guard lock(m_lock);
    const auto it = m_applications.find(id);
    return it != m_applications.end() ? it->second : nullptr;
}

cvnCAppManager::ApplicationPtr cvnCAppManager::FindApplicationByProcessId(uint32_t processId)
{
    std::lock_guard lock(m_lock);
    if (processId == 0)
        return nullptr;  // records without a process have no id to match
    for (const auto& [id, application] : m_applications)
        if (application->GetProcessId() == processId)
            return application;
    return nullptr;
}

int cvnCAppManager::ApplicationCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_applications.size());
}

cvnCAppManager::ApplicationPtr cvnCAppManager::ApplicationAt(int position)
{
    std::lock_guard lock(m_lock);
    if (position < 0 || position >= static_cast<int>(m_applications.size()))
        return nullptr;
    return std::next(m_applications.begin(), position)->second;
}

void cvnCAppManager::ClearAll()
{
    std::lock_guard lock(m_lock);
    m_applications.clear();
    m_unitInfo = {};
}

cvnUnitInfo_t cvnCAppManager::UnitInfo()
{
    std::lock_guard lock(m_lock);
    return m_unitInfo;
}
