#include "cvnCAcceptor.h"

cvnCAcceptor::cvnCAcceptor(int roundTimeout, int answerTimeout, cvnIShellClock& clock)
    : m_roundTimeout(roundTimeout), m_answerTimeout(answerTimeout)
{
    // The address travels in queued signals to the manager.
    qRegisterMetaType<cvn_ipc_addr_t>("cvn_ipc_addr_t");
    m_timer = clock.CreateTimer([this] { OnTimer(); });
}

cvnCAcceptor::~cvnCAcceptor()
{
    std::lock_guard lock(m_mutex);
    if (m_running)
        m_timer->Stop();
    m_running = false;
    m_clients.clear();
}

void cvnCAcceptor::AddClient(cvn_ipc_addr_t address)
{
    std::lock_guard lock(m_mutex);
    if (m_clients.count(address) != 0)
        return;
    m_clients.emplace(address, Counts{});
    if (m_running)
        emit requestAccept(address);
}

void cvnCAcceptor::RemoveClient(cvn_ipc_addr_t address)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_clients.find(address);
    if (it == m_clients.end())
        return;
    if (--it->second.required > 0)
        return;
    m_clients.erase(it);
    if (m_running)
        CompletionTest();
}

void cvnCAcceptor::DropClient(cvn_ipc_addr_t address)
{
    std::lock_guard lock(m_mutex);
    m_clients.erase(address);
}

bool cvnCAcceptor::HasClient(cvn_ipc_addr_t address)
{
    std::lock_guard lock(m_mutex);
    return m_clients.count(address) != 0;
}

void cvnCAcceptor::StartRound()
{
    std::lock_guard lock(m_mutex);
    for (auto& [address, counts] : m_clients)
        counts.received = 0;
    m_answerCount = 0;
    // No completion test: a round without entries lasts its whole time.
    m_running = true;
    m_timer->Start(m_roundTimeout);
}

void cvnCAcceptor::OnAnswer(cvn_ipc_addr_t address)
{
    std::lock_guard lock(m_mutex);
    if (!m_running)
        return;
    const auto it = m_clients.find(address);
    if (it == m_clients.end())
        return;
    if (++it->second.received == it->second.required)
        CompletionTest();
    // From the first counted answer on the round lasts at most the answer time more.
    if (++m_answerCount == 1 && m_running)
        m_timer->Start(m_answerTimeout);
}

bool cvnCAcceptor::IsRoundActive()
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void cvnCAcceptor::CompletionTest()
{
    std::lock_guard lock(m_mutex);
    if (!m_running)
        return;
    for (const auto& [address, counts] : m_clients)
        if (counts.received < counts.required)
            return;
    accepted();
}

void cvnCAcceptor::OnTimer()
{
    std::lock_guard lock(m_mutex);
    // A time-out that crossed the round's end (all answered) is stale.
    if (m_running)
        accepted();
}

void cvnCAcceptor::accepted()
{
    std::lock_guard lock(m_mutex);
    if (m_running)
        m_timer->Stop();
    m_running = false;
    for (auto& [address, counts] : m_clients)
        counts.received = 0;
    m_answerCount = 0;
    emit accept();
}
