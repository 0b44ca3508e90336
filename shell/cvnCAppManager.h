// The shell's keeper of the device's applications: the list that the device-information file
// fills and the start-up file marks, their start in ascending ID and their unload; the unit
// information and the files it is read from and written to; and the shell's side of the IPC
// link for the unit-information requests and the suspend and power-off acceptance rounds.
//
// One recursive lock guards the list and the unit information: the IPC dispatcher thread reads
// them for its replies while the init, start and unload steps run on threads of their own.
#pragma once

#include "cvnBCShellMsgConsumer.h"
#include "cvnCAcceptor.h"
#include "cvnCApplication.h"
#include "cvnClientInfo.h"
#include "cvnIShellClock.h"
#include "cvnIpcAddr.h"
#include "cvnUnitInfo.h"

#include "cvnHostObject.h"
#include "cvnHostWait.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class cvnCIpcClient;
class cvnCShellIniFile;

class cvnCAppManager : public QObject, public cvnBCShellMsgConsumer {
    Q_OBJECT

public:
    using ApplicationPtr = std::shared_ptr<cvnCApplication>;

    // The round times of both acceptors and the unload's wait.
    static constexpr int kRoundTimeoutMs = 8000;
    static constexpr int kAnswerTimeoutMs = 2000;
    static constexpr int kUnloadLimitMs = 8000;
    static constexpr int kUnloadStepMs = 100;

    // Created with new and released through Release. Without an IPC client nothing is sent.
    explicit cvnCAppManager(cvnCIpcClient* ipc, cvnIShellClock& clock = cvnShellSystemClock());

    // The controller's configuration file (null: none loaded) and its announcements of the
    // product name and of the version text ("ver 01.05"); set before the first load.
    void SetIniFile(const cvnCShellIniFile* iniFile);
    void SetAnnouncements(std::function<void(const QString&)> productName,
                          std::function<void(const QString&)> version);
    // What an accepted suspend round does in place of forcing the suspend itself (the
    // controller's guarded suspend); set before the first round.
    void SetSuspendAction(std::function<void()> action) { m_suspendAction = std::move(action); }

    // IPC consumer (dispatcher thread).
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override;
    void OnIpcRequest(cvn_ipc_addr_t sender, int requestedCode) override;
    void OnMsgGetUnitInfo(cvn_ipc_addr_t sender, const void* payload, uint32_t length) override;
    void OnMsgAcceptedA(cvn_ipc_addr_t sender) override;
    void OnMsgAcceptedB(cvn_ipc_addr_t sender) override;
    // Replies with message 2 and links the record whose process sent the request.
    virtual void OnGetUnitInfo(cvn_ipc_addr_t sender, const cvnClientInfo_t* client);

    // Device-information file: fills the unit information and the list, then refreshes the
    // unit information from the device. False for a file that cannot be read or is not
    // well-formed, leaving an empty list and a zeroed unit information.
    bool LoadDeviceInfo(const QString& path);
    // Start-up file: marks applications for start and appends their arguments. False for a file
    // that cannot be read or is not well-formed; marks made before an error stay.
    bool LoadStartUp(const QString& path);
    // Serial number, model, firmware from the configuration file, SD card; always true.
    bool RefreshUnitInfo();
    bool LookupModelName(const QString& serial, QString& out) const;
    bool LookupModelNumber(const QString& serial, QString& out) const;
    // The configuration file's number for the key index into value; true when it changed.
    bool ApplyIniNumber(int index, int32_t& value) const;
    bool SetPowerStatus(const QString& text);
    bool SetSDCardSize(int mb);
    bool SetProgramRAMSize(int mb);
    bool SetNandFlashSize(int mb);
    // Null or empty clears the field; marks the unit information changed always.
    bool SetSDSerialNumber(const char* text);

    // The unit file: the whole document written and synced to the path.
    bool WriteDeviceXml(const QString& path);
    // Written beside the path (".tmp"), put in place in one step, then copied to the backup
    // (".bkf"); the changed mark is cleared only once the file is in place.
    bool SaveDeviceXml(const QString& path);

    void StartApplications();
    // Asks every application to close (message 35, window close requests to unlinked ones),
    // waits up to 8000 ms on the clock and kills the rest.
    void UnloadApplications();
    bool NeedsUnitInfoUpdate();
    // The unit identity text, replacing a read-only file; false for no path or a failed create.
    bool WriteUnitId(const char* path);
    bool AreStartedApplicationsRunning();

    ApplicationPtr FindApplication(int id);
    ApplicationPtr FindApplicationByProcessId(uint32_t processId);
    int ApplicationCount();
    ApplicationPtr ApplicationAt(int position);
    void ClearAll();
    cvnCIpcClient* IpcClient() const { return m_ipc; }
    cvnUnitInfo_t UnitInfo();

signals:
    void PowerOffAcceptedSignal();

public slots:
    void notifyAboutSyspend(cvn_ipc_addr_t address);
    void notifyAboutPowerOff(cvn_ipc_addr_t address);
    bool prepareForSuspend();
    void SuspendAccepted();
    bool prepareForPowerOff();
    void PowerOffAccepted();

protected:
    // Unloads the applications.
    ~cvnCAppManager() override;

private:
    // The message-2 payload under the lock.
    std::string BuildUnitInfoMessage();
    void SendUnitInfo(cvn_ipc_addr_t destination);
    bool StartRound(cvnCAcceptor& acceptor, uint32_t query);
    // The record's end within ms of the clock.
    bool WaitForEnd(cvnCApplication& application, int ms);

    cvnCAcceptor m_suspendAcceptor;
    cvnCAcceptor m_powerOffAcceptor;
    bool m_changed = false;
    cvnCIpcClient* m_ipc;
    cvnUnitInfo_t m_unitInfo;
    std::map<int, ApplicationPtr> m_applications;
    // The IPC thread reads the records while the shell's thread loads and changes them; a
    // standard lock, so that the thread sanitizer sees it.
    std::recursive_mutex m_lock;

    cvnIShellClock& m_clock;
    // Never set: the unload's steps wait on it, on the clock.
    cvnHost::Ref<cvnHost::Event> m_stepEvent;
    const cvnCShellIniFile* m_iniFile = nullptr;
    std::function<void(const QString&)> m_announceProductName;
    std::function<void(const QString&)> m_announceVersion;
    std::function<void()> m_suspendAction;
};
