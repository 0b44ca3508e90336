// The controller's power-off proper and its application restarts: the unload task's outcome
// switches the device off and ends the event loop; message 34 runs one restart task at a time,
// and only for the sender's own process.
#include "cvnCShell.h"

#include "cvnCRestartApplicationTask.h"
#include "cvnHost.h"
#include "cvnIpcSupport.h"
#include "cvnKestraHW.h"
#include "cvnShellMsgs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include <cstring>

namespace {

// Endpoints whose announced process is kept; a well-behaved device has a handful.
constexpr std::size_t kMaxAnnouncements = 64;
// Notes kept unmatched: one may be read with another sender's request and matched at its own.
constexpr std::size_t kMaxNotes = 16;

}  // namespace

// ---- Power-off -----------------------------------------------------------------------------

void cvnCShell::PowerOffAccepted()
{
    StartPowerOff();
}

void cvnCShell::ActualPowerOff()
{
    // The preparation call decides; the loop ends either way (the unload task goes with the
    // controller).
    cvnHW_PowerOff();
    QCoreApplication::quit();
}

void cvnCShell::ActualPowerOffError(int)
{
    ActualPowerOff();
}

// ---- Restart requests (dispatcher thread) ----------------------------------------------------

void cvnCShell::NoteAnnouncedProcess(cvn_ipc_addr_t sender, uint32_t length, const void* payload)
{
    if (!payload || length < sizeof(cvnClientInfo_t) || sender == 0)
        return;
    cvnClientInfo_t client;
    std::memcpy(&client, payload, sizeof client);
    QMutexLocker lock(&m_announceLock);
    if (m_announcedProcesses.size() >= kMaxAnnouncements && !m_announcedProcesses.count(sender))
        return;
    m_announcedProcesses[sender] = client.processId;
}

void cvnCShell::OpenRequestDoor()
{
    QMutexLocker lock(&m_doorLock);
    if (m_door)
        return;
    m_door = cvnHost::PeerDoor::Open(cvnIpcObjectName(CVN_IPC_SHELL_DOOR));
    if (!m_door)
        qWarning() << "cvnShell: the door of restart requests did not open (error" << cvnHost::LastError()
                   << "); restart requests will be refused";
}

void cvnCShell::CloseRequestDoor()
{
    QMutexLocker lock(&m_doorLock);
    m_door.reset();
    m_notes.clear();
}

bool cvnCShell::SentByProcess(cvn_ipc_addr_t sender, uint32_t code, const void* payload, uint32_t length,
                              uint32_t processId)
{
    const std::vector<uint8_t> expected = cvnIpcMessageNote(sender, code, payload, length);
    QMutexLocker lock(&m_doorLock);
    if (!m_door || expected.empty() || processId == 0)
        return false;
    for (cvnHost::PeerDoor::Note& note : m_door->TakeNotes(kMaxNotes)) {
        if (m_notes.size() >= kMaxNotes)
            m_notes.pop_front();
        m_notes.push_back(std::move(note));
    }
    // The same note from another process does not count: only the named process's own.
    for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
        if (it->processId == processId && it->bytes == expected) {
            m_notes.erase(it);
            return true;
        }
    }
    return false;
}

bool cvnCShell::IsOwnRestartRequest(cvn_ipc_addr_t sender, const cvnRestartRequest_t& request)
{
    if (request.requester != 0 && request.requester != sender) {
        qWarning() << "cvnShell: restart request for address" << request.requester << "from" << sender << "dropped";
        return false;
    }
    // What the packet says of its sender can be forged by any program; the kernel's word on
    // who left the note cannot.
    if (!SentByProcess(sender, CVN_SHELL_MSG_RESTART_APPLICATION, &request, sizeof request, request.processId)) {
        qWarning() << "cvnShell: restart request from" << sender << "for process" << request.processId
                   << "refused: that process did not send it";
        return false;
    }
    // Address 0 stops at the task's first check (and resets the device) before anything is
    // closed.
    if (request.requester == 0)
        return true;
    if (m_appManager) {
        const cvnCAppManager::ApplicationPtr record = m_appManager->FindApplicationByProcessId(request.processId);
        if (record && record->GetLinkAddress() == sender)
            return true;
    }
    {
        QMutexLocker lock(&m_announceLock);
        const auto it = m_announcedProcesses.find(sender);
        if (it != m_announcedProcesses.end() && it->second == request.processId && request.processId != 0)
            return true;
    }
    qWarning() << "cvnShell: restart request of" << sender << "for process" << request.processId
               << "that is not its own dropped";
    return false;
}

// ---- Restart task (GUI thread) -------------------------------------------------------------

void cvnCShell::onRestartApplication(uint applicationId, ulong processId, ulong requester, ulong flags)
{
    if (m_restartTask && m_restartTask->isRunning()) {
        // A request replaces the task held; the earlier one finishes its restart unheld and is
        // deleted once its thread has ended.
        std::shared_ptr<cvnCRestartApplicationTask> earlier = std::move(m_restartTask);
        disconnect(earlier.get(), nullptr, this, nullptr);
        cvnCRestartApplicationTask* task = earlier.get();
        connect(task, &QThread::finished, this, [earlier]() mutable { earlier.reset(); });
        if (task->isFinished())
            disconnect(task, &QThread::finished, this, nullptr);  // ended meanwhile: goes with `earlier`
    }
    ReleaseRestartTask();
    m_restartTask.reset(new (std::nothrow)
                            cvnCRestartApplicationTask(applicationId, processId, requester, flags, m_appManager.Get()));
    if (!m_restartTask)
        return;
    // The language is the GUI thread's: the task queues its reset here.
    m_restartTask->SetLanguageReset([this] {
        QMetaObject::invokeMethod(this, [this] { SetLanguage(QString()); }, Qt::QueuedConnection);
    });
    connect(m_restartTask.get(), &cvnCRestartApplicationTask::Completed, this, &cvnCShell::onApplicationRestarted);
    connect(m_restartTask.get(), &cvnCRestartApplicationTask::Failed, this, &cvnCShell::onRestartApplicationsError);
    m_restartTask->start(QThread::InheritPriority);
}

void cvnCShell::ReleaseRestartTask()
{
    if (!m_restartTask)
        return;
    disconnect(m_restartTask.get(), nullptr, this, nullptr);
    // The task's destructor waits for its thread.
    m_restartTask.reset();
}

void cvnCShell::onApplicationRestarted()
{
    ReleaseRestartTask();
}

void cvnCShell::onRestartApplicationsError(int)
{
    ReleaseRestartTask();
    cvnHW_ForceReset();
}
