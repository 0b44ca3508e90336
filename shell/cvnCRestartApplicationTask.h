// One application's restart on a client's request (message 34), on a thread of its own: the
// requester is told to close (message 35), the application's end is awaited for 8000 ms of the
// shell's clock or forced, the clean-up the request asks for runs, and the application is
// started again by its record or its ID. Reports Completed(), or Failed(int) when it cannot
// begin (-4 no manager or no IPC client, -2 requester address 0).
//
// The clean-up works on device paths through the host layer, so it stays below the device root
// and keeps the device's rules (names matched regardless of case, a file in use stays). It never
// follows a link: a link is removed itself, never its target, and no folder is entered through one.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include "cvnHostObject.h"
#include "cvnHostWait.h"

#include <atomic>
#include <cstdint>
#include <functional>

class cvnCAppManager;
class cvnIShellClock;

class cvnCRestartApplicationTask : public QThread {
    Q_OBJECT

public:
    static constexpr unsigned long kCleanClearDevice = 0x2;
    static constexpr unsigned long kCleanClearCard = 0x4;
    static constexpr unsigned long kCleanFactoryDefaults = 0x8;
    static constexpr int kCloseWaitMs = 8000;
    static constexpr int kWaitStepMs = 100;
    // The user folders the clearing empties and removes, in their order.
    static const char* const kUserFolders[7];

    // Takes a reference on the manager (when not null) for the task's life.
    cvnCRestartApplicationTask(uint applicationId, unsigned long processId, unsigned long requester,
                               unsigned long cleanupFlags, cvnCAppManager* manager);
    // Stops a running wait (RequestStop), then waits for the thread: the slot that releases the
    // task may run while its thread still finishes the emission.
    ~cvnCRestartApplicationTask() override;
    // The shell ends: a wait ends at once, the process is ended by force and neither the
    // clean-up nor the new start runs.
    void RequestStop();

    // What resets the shell's language during the factory defaults (the controller queues it
    // into the GUI thread); none: nothing.
    void SetLanguageReset(std::function<void()> reset) { m_languageReset = std::move(reset); }
    // The clock of the waits; the shell's clock unless set.
    void SetClock(cvnIShellClock* clock) { m_clock = clock; }

    // The clean-up steps, on the task's thread (tests call them directly).
    void RunCleanup();
    void RestoreFactoryDefaults();
    void ClearDeviceMemory();
    void ClearCardMemory();
    // Device paths ("folder/name") of the folder's files and links (hidden and system entries
    // left out), then, when recursive, those of its real subfolders.
    QStringList ListFiles(const QString& folder, bool recursive);
    // Makes a read-only file writable, then removes the entry (a link itself).
    virtual void DeleteFiles(const QStringList& paths);
    // Removes the real subfolders of the folder, depth first; those still holding entries stay.
    void RemoveSubfolders(const QString& folder);

signals:
    void Completed();
    void Failed(int code);

protected:
    void run() override;

private:
    // Clears the seven user folders below the device folder (the base path or the card).
    void ClearUserFolders(const QString& deviceRoot);
    // Waits on the clock until ended() holds or kCloseWaitMs passed; true when it ended.
    bool AwaitEnd(const std::function<bool()>& ended);
    // A process without a record: its end awaited, else terminated.
    void StopProcess(uint32_t processId);

    uint m_applicationId;
    unsigned long m_processId;
    unsigned long m_requester;
    unsigned long m_cleanupFlags;
    cvnCAppManager* m_appManager;
    std::function<void()> m_languageReset;
    cvnIShellClock* m_clock = nullptr;
    std::atomic<bool> m_stop{false};
    // Never set but by RequestStop: each wait step waits on it.
    cvnHost::Ref<cvnHost::Event> m_stopEvent;
};
