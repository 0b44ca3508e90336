#include "cvnSavedSettingsThread.h"

#include "bvErrorLog.h"
#include "cvnCLockGuard.h"
#include "cvnCSettingsCommandQueue.h"
#include "cvnSavedSettingsComponent.h"

namespace {

constexpr const char* kSource = "cvnSavedSettings";
// After a failed wait, so that a broken event group does not spin the worker.
constexpr uint32_t kWaitRetryMs = 10;

}  // namespace

cvnSavedSettingsThread::cvnSavedSettingsThread(cvnSavedSettingsComponent* owner)
    : cvnCEventGroupThread(kStackBytes, owner, kPriority, kEventGroup, kEventCount), m_owner(owner)
{
}

cvnSavedSettingsThread::~cvnSavedSettingsThread()
{
    Stop();
    // A worker that never ran still holds the timers OnStart made.
    FreeTimers();
}

int cvnSavedSettingsThread::OnStart()
{
    if (m_autosave != nullptr) {
        return 0;
    }
    m_autosave = cvnCTimer::Create(kAutosavePeriodMs, true, &OnAutosave, reinterpret_cast<uintptr_t>(this));
    if (m_autosave == nullptr || cvnCTimer::Start(m_autosave) != 0) {
        cvnCTimer::Destroy(m_autosave);
        m_autosave = nullptr;
        bvErrorLog_Write(kSource, __LINE__, "Failed to start the autosave timer");
        return -1;
    }
    return 0;
}

void cvnSavedSettingsThread::Run()
{
    for (;;) {
        int index = -1;
        const int waited = Wait(index, CVN_INFINITE);
        if (waited == kWaitStopped || (waited == 0 && index == kStopEvent)) {
            break;
        }
        if (waited != 0) {
            cvnOS_Sleep(kWaitRetryMs);
            continue;
        }
        if (index == kCommandsEvent) {
            m_owner->CarryOutCommands(false);
        }
    }
    // Values still queued belong in the file that is written now.
    m_owner->CarryOutCommands(true);
    {
        cvnCLockGuard guard(&m_owner->m_lock);
        m_owner->WriteCurrentDocument();
    }
    FreeTimers();
}

void cvnSavedSettingsThread::ArmSaveTimer()
{
    if (m_saveArmed.exchange(true)) {
        return;
    }
    if (m_saveTimer == nullptr) {
        m_saveTimer = cvnCTimer::Create(kSaveDelayMs, false, &OnSaveDelay, reinterpret_cast<uintptr_t>(this));
    }
    // Start of a one-shot that has fired replaces its spent event.
    if (m_saveTimer == nullptr || cvnCTimer::Start(m_saveTimer) != 0) {
        m_saveArmed.store(false);
        bvErrorLog_Write(kSource, __LINE__, "Failed to arm the save timer");
    }
}

void cvnSavedSettingsThread::OnAutosave(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    reinterpret_cast<cvnSavedSettingsThread*>(user)->RequestSave();
}

void cvnSavedSettingsThread::OnSaveDelay(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* self = reinterpret_cast<cvnSavedSettingsThread*>(user);
    // Cleared first: a default copied from now on needs a timer of its own.
    self->m_saveArmed.store(false);
    self->RequestSave();
}

void cvnSavedSettingsThread::RequestSave()
{
    cvnSettingsCommand command;
    command.code = cvnSavedSettingsComponent::kCommandSave;
    if (m_owner->m_commands->Post(command) == 0) {
        Signal(kCommandsEvent);
    }
}

void cvnSavedSettingsThread::FreeTimers()
{
    // Destroy waits for a callback that is running, so none is left behind.
    cvnCTimer::Destroy(m_autosave);
    m_autosave = nullptr;
    cvnCTimer::Destroy(m_saveTimer);
    m_saveTimer = nullptr;
    m_saveArmed.store(false);
}
