// The saved-settings worker: carries out the component's commands, writes the settings file
// and owns both timers. The timers' callbacks only post a save and wake the worker; creating,
// arming, stopping and freeing the timers happens on the worker alone.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnCEventGroupThread.h"
#include "cvnCTimer.h"

class cvnSavedSettingsComponent;

class cvnSavedSettingsThread : public cvnCEventGroupThread {
public:
    static constexpr uint32_t kStackBytes = 65536;
    static constexpr int kPriority = 3;
    static constexpr int kEventGroup = 27;
    static constexpr int kStopEvent = 0;
    static constexpr int kCommandsEvent = 1;
    static constexpr int kEventCount = 2;
    static constexpr uint32_t kAutosavePeriodMs = 120000;
    static constexpr uint32_t kSaveDelayMs = 3000;

    explicit cvnSavedSettingsThread(cvnSavedSettingsComponent* owner);
    ~cvnSavedSettingsThread() override;

    // Creates and starts the autosave timer: 0, -1.
    int OnStart() override;
    void OnResume() override {}
    // Until the stop event (or Stop): carries out commands; at the end writes the document and
    // frees the timers.
    void Run() override;

    // Command 1, on the worker: arms the one-shot save unless it is armed.
    void ArmSaveTimer();

private:
    static void OnAutosave(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t, uintptr_t);
    static void OnSaveDelay(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t, uintptr_t);
    // From a timer callback: command 0 and the commands event.
    void RequestSave();
    void FreeTimers();

    cvnSavedSettingsComponent* m_owner;
    cvnCTimer* m_autosave = nullptr;
    cvnCTimer* m_saveTimer = nullptr;  // made on first arming, reused afterwards
    // Set by the worker when it arms the one-shot, cleared by its callback when it fires.
    std::atomic<bool> m_saveArmed{false};
};
