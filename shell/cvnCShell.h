// The shell's controller: one Qt object in the GUI thread that owns the IPC endpoint (node 1,
// port 1), the application manager, the monitors and inactivity timers, the splash and the
// asynchronous steps. main obtains it through instance(), calls start(), runs the event loop
// and destroys it with Destroy().
//
// Threads: the init step runs RunInit on its task's thread, the IPC dispatcher calls
// OnIpcMessage, the power monitor calls the BCPowerEvent operations. Their signals reach the
// slots queued, so every slot body and every change of a task or screen holder happens in the
// GUI thread. The scalar state those threads share is atomic.
#pragma once

#include "cvnBCShellMsgConsumer.h"
#include "cvnCAppManager.h"
#include "cvnCInactivityTimer.h"
#include "cvnCIpcClient.h"
#include "cvnCPowerNotificationMonitor.h"
#include "cvnCShellIniFile.h"
#include "cvnCUserActivityMonitor.h"
#include "cvnHostPeerDoor.h"
#include "cvnPowerStatus.h"
#include "cvnShellPayloads.h"
#include "cvnTRefPtr.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QTranslator;
class cvnCShellAsyncTask;
class cvnCRestartApplicationTask;
class cvnCSerialBridge;
class StartupScreen;
class ConnectedPCScreen;
class ConnectionDetectedScreen;
class LowBatteryScreen;
namespace cvnHost {
class SharedSegment;
}

class cvnCShell : public QObject, public BCPowerEvent, public cvnBCShellMsgConsumer {
    Q_OBJECT

public:
    // The controller's IPC address: node 1, port 1.
    static constexpr cvn_ipc_addr_t kShellAddress = (1u << 24) | 1u;
    static constexpr uint32_t kShellClientValue = 1;
    // Serial-number prefixes of the models whose applications start at power-on.
    static constexpr const char* kListedModels = "0151";
    // Shell-screen ids of the notice (message 36 and the broadcast).
    static constexpr int kScreenConnectionDetected = 0;
    static constexpr int kScreenConnectedPc = 1;
    static constexpr int kScreenLowBattery = 2;

    // Creates the controller on first use; after Destroy throws std::logic_error
    // "Dead Reference Detected (Singleton)".
    static cvnCShell* instance();
    // main, after the event loop: deletes the controller and marks it destroyed.
    static void Destroy();
    // Tests only: forgets the destroyed mark, so that a fresh controller can be made.
    static void AllowNewInstanceForTest();

    // Fonts and language, the splash, the start connections, then the init task. 0 without an
    // application object; else StartInit's result.
    int start();

    // Steps run on task threads.
    // 1 on success; -20 power monitor, -21 activity monitor, -22 IPC connect, -23 device
    // file, -24 start-up file.
    int RunInit();
    int RunStartApplications();
    int RunUnloadApplications();

    void CreateStartupScreen();
    bool StartInit();
    void ReleaseInitTask();
    bool StartApplications();
    void ReleaseStartTask();
    bool StartMassStorageSwitch();
    void ReleaseUnloadTask();
    void StartPowerOff();
    void ResetDevice();

    // The unit's serial number begins with one of the listed models.
    bool IsListedModel();
    static bool IsListedSerial(const QString& serial);
    // The parent of the running program's folder, "\HDD" when it has none.
    QString GetBasePath();
    static QString BasePathOf(const QString& programDevicePath);
    // Stops everything the controller runs; the applications are unloaded.
    void Shutdown();

    // Runs the receiver's firmware programmer when "GPSFW.bin" lies in the base folder.
    void UpdateGpsFirmware();

    // The shell-screen notice: message 36 to every endpoint, then the broadcast of
    // "CVN_MSG_SHELL_SCREEN_SHOWN" (wParam shown, lParam screen).
    void NotifyShellScreen(int screen, bool shown);

    // IPC (dispatcher thread).
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override;
    void OnIpcRequest(cvn_ipc_addr_t sender, int requestedCode) override;
    // The registrations never own the controller.
    void AddRef() override {}
    void Release() override {}

    // BCPowerEvent.
    void OnPowerStatusChanged(const cvnPowerStatus_t& status) override;
    void OnResume() override;
    void OnPowerSourceChanged(bool onBattery) override;

    // Power, timers, backlight and battery (filled by the power-events issue).
    void SetBacklight(const cvnBacklightSetting_t* setting);
    void SetVolume(const unsigned* volume);
    void SetBatteryKind(const int* kind);
    void Suspend();
    void SuspendQuietly();
    void OnPowerOffTimeout();
    void OnSuspendTimeout();
    void OnQuietSuspendTimeout();
    void OnBacklightTimeout();
    void OnBacklightReset();
    // The suspend round's acceptance: the guarded suspend, once.
    void OnSuspendAccepted();
    // Tests: the clock of the activity monitor, the acceptance rounds and the suspend guard's
    // tick, for the controllers made from now on (null: the system clock).
    static void SetShellClockForTest(cvnIShellClock* clock);
    static cvnIShellClock& ShellClock();
    // Serial output and USB modes, SD card, PC connection, language (later issues).
    void WriteSerialData(const void* payload, uint32_t length);
    void SetUsbMode(const unsigned* mode);
    void EnableSerial(const int* flag);
    void RequestMassStorage(bool sdCardOnly);
    void ConnectToPcAtStart();
    void HandleSdCardInserted();
    void HandleSdCardRemoved();
    void WriteBaseUnitIdFile();
    void ApplyStartupFonts();
    // Language and fonts: shell_lang.dat in the language folder keeps the translation file's
    // name. SetLanguage with an empty name deletes it and removes the translation.
    QString GetLanguageFolder();
    bool LoadLanguage(QString& name);
    bool SaveLanguage();
    bool SetLanguage(const QString& name);
    bool HasTranslator() const { return m_translator != nullptr; }
    // Restart: the task held, and its release.
    bool HasRestartTask() const { return static_cast<bool>(m_restartTask); }
    void ReleaseRestartTask();

    // State, for the screens and tests.
    cvnCAppManager* AppManager() const { return m_appManager.Get(); }
    cvnCIpcClient& Ipc() { return m_ipc; }
    StartupScreen* Splash() const { return m_startupScreen.get(); }
    bool HasInitTask() const { return static_cast<bool>(m_initTask); }
    bool HasStartTask() const { return static_cast<bool>(m_startTask); }
    unsigned Volume() const { return m_volume; }
    int UsbMode() const { return m_usbMode; }
    int LowBatteryLevel() const { return m_lowBatteryLevel; }
    uint32_t LastResumeTick() const { return m_lastResumeTick; }
    bool UsbConnected() const { return m_usbConnected; }
    void SetUsbConnectedForTest(bool connected) { m_usbConnected = connected; }
    QString Language() const { return m_language; }
    cvnPowerStatus_t PowerStatus() const { return m_powerMonitor.Status(); }
    // ---- serial bridge and USB modes: public
    // Message 17 and the power-only choice: the transition of the requested mode from the
    // current one (0 and 4 mass storage, 1 none, 2 USB serial, 3 serial class); the requested
    // mode is stored whatever the transition gave, a mode above 4 runs nothing and gives false.
    bool SetUsbMode(unsigned mode);
    // Message 41: false closes the bridge and keeps it closed; true opens it again in mode 2 or 3.
    void EnableSerial(bool enable);
    // The USB function client "USBSER_Class" and "COM6:" with the kept settings; the client
    // "Serial_Class" and "COM2:". False while serial output is disabled or nothing opened.
    bool StartUsbSerial();
    bool StartSerialClass();
    cvnCSerialBridge* SerialBridge() const { return m_serialBridge; }
    bool SerialDisabled() const { return m_serialDisabled != 0; }
    // ---- end serial bridge and USB modes: public
    // ---- USB connection and SD card: public
    // The hand-over objects the light shell opens, under the IPC name prefix (empty on the unit).
    static constexpr char16_t kUiStartedEvent[] = u"CVN_TOUCH_CONNECTED_UI_STARTED_EVENT";
    static constexpr char16_t kScreenDataBlock[] = u"CVN_CONNECTED_SCREEN_DATA";
    static constexpr char16_t kUnitInfoBlock[] = u"CVN_TOUCH_CONNECTED_UNIT_INFO_KEY";
    static constexpr uint32_t kLightShellEventWaitMs = 2000;
    // Tests whose light shell starts slowly (sanitizers, a loaded machine) wait longer; 0 goes
    // back to the device's wait.
    static void SetLightShellEventWaitForTest(uint32_t ms);
    static constexpr uint32_t kTrackSaverWaitMs = 5000;
    // Records the card (size, serial), writes both identity files and Unit.xml on the card and
    // sends 7; false without a serial or folder, or when the card's "USBTrans" cannot be made.
    bool HandleSdCardChanged(const char* serial, const char* folder, int sizeMB);
    // After a resume: a new card is recorded, a missing one removed, the same one left alone.
    void CheckSdCardAfterResume();
    // The whole screen as one MIF file in its block, and the unit information in its 980
    // bytes; null on failure, with nothing left behind.
    std::unique_ptr<cvnHost::SharedSegment> PublishScreenImage();
    std::unique_ptr<cvnHost::SharedSegment> PublishUnitInfo();
    // State, for the screens and tests.
    ConnectionDetectedScreen* ConnectionPopup() const { return m_connectionPopup; }
    ConnectedPCScreen* ConnectedScreen() const { return m_connectedScreen.get(); }
    bool HasUnloadTask() const { return static_cast<bool>(m_unloadTask); }
    bool WaitingForPc() const { return m_waitingForPc; }
    bool SdCardOnly() const { return m_sdCardOnly; }
    // ---- end USB connection and SD card: public

signals:
    void onUsbConnected();
    void switchToMassStorageSignal(bool sdCardOnly);
    void OnSetVersion(QString version);
    void OnSetProductName(QString name);
    void showLowBatteryScreenSignal();
    void closeSpashScreen();
    void changeLanguageSignal(QString language);
    void prepareForSuspendSignal();
    void prepareForPowerOffSignal();
    void restartApplicationSignal(uint applicationId, ulong processId, ulong requester, ulong flags);
    void onTurnOnVibratorSignal(ulong ms);
    void onTurnOffVibratorSignal();

public slots:
    void onShowLowBatteryScreen();
    void onLowBatteryScreenClosed();
    void onPowerBtnPress();
    void onPowerBtnLongPress();
    void onInitCompleted();
    void onInitError(int code);
    void onSwitchToMassStorage();
    void onApplicationsStarted();
    void onStartApplicationsError(int code);
    void onUnloadApplicationsError(int code);
    void onPowerCableConnected();
    void onPowerCableDisconnected();
    void onUsbConnectionDetected();
    void onUsbDisconnected();
    void onUsbConnectCancel();
    void onPowerOnly();
    void onConnectToPc(bool sdCardOnly);
    void onRequestPowerState();
    void onLanguageChange(QString language);
    void ActualPowerOff();
    void ActualPowerOffError(int code);
    void PowerOffAccepted();
    QString GetFontPath();
    void closeStartUpScreen();
    void onRestartApplication(uint applicationId, ulong processId, ulong requester, ulong flags);
    void onApplicationRestarted();
    void onRestartApplicationsError(int code);
    void onTurnOnVibrator(ulong ms);
    void onTurnOffVibrator();
    void OnTimerTimeout();

protected:
    cvnCShell();
    ~cvnCShell() override;

private:
    using Step = int (cvnCShell::*)();
    using TaskHolder = std::shared_ptr<cvnCShellAsyncTask>;
    // Creates a task for the step and stores it in the holder (releasing a previous one);
    // connected and started. False when it cannot be made.
    // The two slots by their signatures, as "onInitCompleted()".
    bool StartTask(TaskHolder& holder, Step step, const char* completed, const char* failed);
    void ReleaseTask(TaskHolder& holder);
    void RegisterConsumers();
    // The ids the controller handles itself, or with the lock.
    void HandleMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload);
    void ApplyVolume(unsigned volume);
    // Steps 1 to 4 of the suspend: the 1 s guard, the prelude, the forced power state.
    void GuardedSuspend();
    bool WithinResumeGuard() const;
    // Message 1's process id, kept per sender; and whether a restart request names the
    // sender's own process: the process the kernel names as its sender (the request's note
    // at the door), and a record linked to it or the process it announced.
    void NoteAnnouncedProcess(cvn_ipc_addr_t sender, uint32_t length, const void* payload);
    bool IsOwnRestartRequest(cvn_ipc_addr_t sender, const cvnRestartRequest_t& request);
    // The door where senders of restart requests leave their notes; open while the link is.
    void OpenRequestDoor();
    void CloseRequestDoor();
    // Whether the process left the note of this message at the door (the note is used up).
    bool SentByProcess(cvn_ipc_addr_t sender, uint32_t code, const void* payload, uint32_t length,
                       uint32_t processId);
    // The family named by the language's font-description file as the application font;
    // false, font unchanged, when the file does not open.
    bool ApplyFontOf(const QString& language);

    cvnCPowerNotificationMonitor m_powerMonitor;
    cvnCUserActivityMonitor m_activityMonitor{ShellClock()};
    cvnTRefPtr<cvnCShellInactivityTimer> m_suspendTimer;
    cvnTRefPtr<cvnCShellInactivityTimer> m_quietSuspendTimer;
    cvnTRefPtr<cvnCShellInactivityTimer> m_backlightTimer;
    cvnTRefPtr<cvnCShellInactivityTimer> m_powerOffTimer;
    cvnCSerialBridge* m_serialBridge = nullptr;
    std::atomic<int> m_batteryKind{1000};
    QRecursiveMutex m_lock;
    QString m_language;
    QTranslator* m_translator = nullptr;
    unsigned m_shellScreenShownMsg = 0;
    bool m_sdCardOnly = false;
    std::atomic<int> m_usbMode{1};
    std::atomic<int> m_serialDisabled{0};
    std::atomic<int> m_lowBatteryLevel{0};
    std::atomic<int> m_lowBatteryDelay{60000};
    // The first low report of the episode, on a monotonic clock; with the backlight and volume
    // under m_powerLock (power monitor, activity monitor and IPC threads).
    QElapsedTimer m_lowBatterySince;
    QMutex m_powerLock;
    std::atomic<bool> m_usbConnected{false};
    std::atomic<int> m_backlightLevel{20};
    std::atomic<bool> m_backlightOn{true};
    std::atomic<unsigned> m_volume{50};
    std::atomic<unsigned> m_savedVolume{50};
    std::atomic<uint32_t> m_lastResumeTick{0};
    bool m_connectCancelled = false;
    cvnCIpcClient m_ipc;
    cvnTRefPtr<cvnCAppManager> m_appManager;
    TaskHolder m_initTask;
    TaskHolder m_unloadTask;
    TaskHolder m_startTask;
    std::shared_ptr<cvnCRestartApplicationTask> m_restartTask;
    std::shared_ptr<StartupScreen> m_startupScreen;
    std::shared_ptr<ConnectedPCScreen> m_connectedScreen;
    ConnectionDetectedScreen* m_connectionPopup = nullptr;
    LowBatteryScreen* m_lowBatteryPopup = nullptr;
    QTimer m_vibratorTimer;
    QTimer m_usbPollTimer;
    int m_usbPolledState = 0;
    cvnCShellIniFile m_iniFile;
    QMutex m_announceLock;
    std::map<cvn_ipc_addr_t, uint32_t> m_announcedProcesses;
    QMutex m_doorLock;
    std::unique_ptr<cvnHost::PeerDoor> m_door;
    std::deque<cvnHost::PeerDoor::Note> m_notes;  // read from the door, not matched yet
    // ---- serial bridge and USB modes: private
    // The transitions of SetUsbMode, each from the current m_usbMode, under m_lock.
    bool SetUsbModeNone();
    bool SetUsbModeUsbSerial();
    bool SetUsbModeSerial();
    bool SwitchToMassStorageMode(bool sdCardOnly);
    // The init step's registration of the bridge for messages 18 and 19.
    void RegisterSerialBridge();
    // Creates the bridge with the controller and lets it go last, closed: by then the IPC
    // client is disconnected and nothing calls into it.
    struct SerialBridgeHolder {
        explicit SerialBridgeHolder(cvnCSerialBridge*& slot);
        ~SerialBridgeHolder();
        SerialBridgeHolder(const SerialBridgeHolder&) = delete;
        SerialBridgeHolder& operator=(const SerialBridgeHolder&) = delete;
        cvnCSerialBridge*& bridge;
    };
    SerialBridgeHolder m_serialBridgeHolder{m_serialBridge};
    // ---- end serial bridge and USB modes: private
    // ---- USB connection and SD card: private
    // Hide, close and forget the pop-up (it deletes itself); one already gone by another way
    // is only forgotten. True when one was closed.
    void CloseConnectionPopup();
    bool CloseLowBatteryPopup();
    // Stops the bridge's writer and closes its port; it stays for a later open.
    void CloseSerialBridge();
    // Shows the connected screen waiting for the PC, its Back leading to onUsbConnectCancel.
    void ShowConnectedScreenWaiting();
    // Step 4 of the switch: every 200 ms a look at the host link, the event loop running
    // meanwhile; linked, the shutdown and the hand-over follow.
    void OnPcWaitTick();
    // The cancelled or abandoned switch: USB mode 1 and the applications again.
    void ReturnToApplications();
    // Steps 6 to 15 of the switch, after the shutdown.
    void HandOverToLightShell();
    // While the switch waits for the PC; a lost link then ends the wait instead of starting
    // the applications beside it.
    bool m_waitingForPc = false;
    QTimer m_pcWaitTimer;
    // ---- end USB connection and SD card: private
};
