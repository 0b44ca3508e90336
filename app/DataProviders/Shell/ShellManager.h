// The application's end of the link to the shell program: it owns the IPC client (node 1,
// port 32), sends the shell the device settings it carries out and the power requests, and
// turns the shell's notices into Qt signals of the interface thread. It also handles the power
// button and the battery door, for which it is the application's shell link while it lives.
// A process-wide singleton that refuses to come back once destroyed.
//
// The handler of the shell's messages runs on the IPC dispatcher thread: it only emits the
// private signals (queued to this object's thread) and wakes the two waits. Requests and slots
// run in the interface thread; SendSerialData may be called from any thread.
#pragma once

#include "AppEnvironment.h"
#include "ApplicationLinks.h"
#include "cvnIpcAddr.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ISystemSettings;
class IUiTimer;
class ShellIpcHandler;
class cvnCIpcClient;

class ShellManager : public QObject, public IShellManagerLink {
    Q_OBJECT
public:
    using singleton_t = DeadReferenceSingleton<ShellManager>;

    static constexpr uint32_t kApplicationId = 1000;
    static constexpr cvn_ipc_addr_t kLocalAddress = CVN_IPC_ADDR_APPLICATION;
    // The longest a wait for the shell lasts, and the power button's dead time.
    static constexpr unsigned kWaitMs = 3000;
    static constexpr unsigned kButtonWindowMs = 500;
    // The least time "Powering off..." shows before the windows close: the shell's power-off
    // question follows the request at once.
    static constexpr uint32_t kPowerOffNoticeMs = 2000;

    ShellManager();
    ~ShellManager() override;

    // How messages reach the shell instead of the IPC client: code, payload and its length;
    // true when sent. Tests and tools; an empty one brings back the client.
    using Sender = std::function<bool(uint32_t code, const void* payload, uint32_t length)>;
    void SetSender(Sender sender);
    // The millisecond tick of the button window and the waits; an empty one brings back the
    // system tick.
    void SetTickSource(std::function<unsigned()> tick);

    // Start-up. Each step connects first when the client is not connected yet.
    // Connects the client, makes the handler and asks the shell for the unit information.
    bool Connect();
    void InitPowerLink();
    void InitUnitInfoLink();
    // 1 the first time, 0 afterwards.
    int InitSdCardLink();
    // 1 at once when the product does not wait for the card; else whether the SD-card notice
    // came within the wait.
    int WaitForSdCardNotice();
    // The settings are available: sends what the shell carries out. Not owned.
    void ApplySystemSettings(ISystemSettings* owner);

    // Requests; each is true when sent.
    // The backlight rule: the level used.
    int SetBacklight(int level, bool limited);
    bool SetBacklightLevel(int level);
    bool SetVolume(int volume, bool muted);
    // Codes are positions in the settings' value-name lists.
    bool SetBacklightTimeout(int code);
    bool SetSuspendTimeout(int code);
    bool SetPowerOffTimeout(int code);
    bool SetBatteryType(int code);
    bool SetUsbMode(int mode);
    bool EnableSerial(bool on);
    // The NMEA output option itself (0 off); the relay opens for any other.
    bool SetNmeaOutput(int option);
    // Modes 2 (USB serial) and 3 (serial port) only.
    bool SetSerialParameters(int mode, int baudCode);
    // At most 1024 bytes, up to the first NUL; the length sent never passes what was copied.
    bool SendSerialData(const char* bytes, int length);
    void NotifySdCardInserted();
    void NotifySdCardRemoved();
    bool IsUsbConnected() const { return m_usbConnected; }
    bool CloseSplash();
    bool RequestUnitInfoUpdates();
    bool Vibrate(bool on, int durationMs);
    bool SwitchToMassStorage();
    // At most 127 characters.
    bool SetLanguage(const QString& language);
    // The beep, on models that have one.
    bool SendValue(int level);
    void OnBatteryDoor(bool closed);
    void SetLitePopupEnabled(bool on);
    // The unit serial once the shell has told it; empty when it does not within the wait.
    QByteArray GetUnitSerialNumber();
    bool PowerOff();
    bool Suspend();
    bool SuspendQuiet();
    bool RestartApplication(int value);
    void OnPowerButton(bool longPress, bool fromButton) override;
    // The application's window-message filter: 1 closed, anything else open.
    void SetBatteryDoorState(int state) override { OnBatteryDoor(state == 1); }

    // State for the screens and providers.
    int PowerSource() const { return m_powerSource; }
    unsigned char PowerStatus() const { return m_powerStatus; }
    unsigned char BatteryPercent() const { return m_batteryPercent; }
    bool IsBatteryDoorClosed() const { return m_batteryDoorClosed; }
    bool IsResumed() const { return m_resumed; }
    bool IsScreenLocked() const { return m_screenLocked; }
    // The SD card serials, for the map manager (any thread).
    QByteArray CurrentSdSerial();
    QByteArray LastSdSerial();
    void SetCurrentSdSerial(const QByteArray& serial);
    QByteArray CoreVersion() const { return m_coreVersion; }
    QByteArray FwVersion() const { return m_fwVersion; }
    QByteArray FwDate() const { return m_fwDate; }
    QByteArray ModelName() const { return m_modelName; }
    QByteArray ModelNumber() const { return m_modelNumber; }

    // The shell link's handlers join with the system manager's platform start-up.
    void ConnectHandlers() {}

signals:
    void SigCoreVersionUpdated(QByteArray text);
    void SigFwDateUpdated(QByteArray text);
    void SigFwVersionUpdated(QByteArray text);
    void SigUnitSnUpdated(QByteArray text);
    void SigModelNameUpdated(QByteArray text);
    void SigModelNumberUpdated(QByteArray text);
    void SigSdCardInserted(QString root);
    void SigSdCardRemoved(QString root);
    void SigPrepareForSuspend();
    void SigPrepareForPowerOff();
    void SigResume(bool fromPowerOff);
    void SigPowerChange(int source, unsigned char status, unsigned char percent);
    void SigUSBConnected(bool connected);
    void SigBatteryDoorClosed(bool closed);
    void SigPwrBtnPressedWhileScreenLocked();
    void SigOpenNmeaRetranslator(bool open);
    void SigPrivatePrepareForSuspend(ulong address);
    void SigPrivatePrepareForPowerOff(ulong address);
    void SigPrivatePowerChange(int source, unsigned char status, unsigned char percent);
    void SigPrivateUSBConnected(bool connected);
    void SigBacklightSwitched(bool on);
    // The handler's hand-over of the SD-card and window-close notices.
    void SigPrivateSdCardRemoved();
    void SigPrivateCloseWindows();

public slots:
    void OnCoreVersionUpdated(QByteArray text);
    void OnFwDateUpdated(QByteArray text);
    void OnFwVersionUpdated(QByteArray text);
    void OnUnitSnUpdated(QByteArray text);
    void OnModelNameUpdated(QByteArray text);
    void OnModelNumberUpdated(QByteArray text);
    void OnResume(bool resumed);
    void OnPowerChange(int source, unsigned char status, unsigned char percent);
    void OnUSBConnected(bool connected);
    void OnActiveSuspend();
    void OnLockScreen(bool locked);
    void OnPrivatePrepareForSuspend(ulong address);
    void OnPrivatePrepareForPowerOff(ulong address);

private slots:
    void OnPrivateSdCardRemoved();
    void OnPrivateCloseWindows();

private:
    friend class ShellIpcHandler;

    bool EnsureConnected();
    void Register(std::initializer_list<uint32_t> codes);
    // Each request through the IPC client's sender of its message.
    using PayloadSend = bool (cvnCIpcClient::*)(cvn_ipc_addr_t, const void*);
    using BareSend = bool (cvnCIpcClient::*)(cvn_ipc_addr_t);
    bool Send(PayloadSend send, const void* payload, cvn_ipc_addr_t destination = CVN_IPC_ADDR_ALL);
    bool Send(BareSend send, cvn_ipc_addr_t destination = CVN_IPC_ADDR_ALL);
    bool SendInt(PayloadSend send, int32_t value);
    unsigned Tick();
    // Waits until the counter moves or the wait is over; true when it moved.
    bool WaitForNotice(std::condition_variable& notice, std::unique_lock<std::mutex>& lock, const uint64_t& counter);
    void KeepSdSerial();
    void CloseWindowsOnce();
    // The handler's side (dispatcher thread).
    void NoteUnitSerial(const QByteArray& serial);
    void NoteSdCardNotice();

    struct Link;
    std::unique_ptr<Link> m_link;

    ISystemSettings* m_owner = nullptr;
    QByteArray m_coreVersion;
    QByteArray m_fwVersion;
    QByteArray m_fwDate;
    QByteArray m_unitSerial;
    QByteArray m_currentSdSerial;
    QByteArray m_modelName;
    QByteArray m_modelNumber;
    bool m_usbConnected = false;
    bool m_resumed = false;
    int32_t m_powerSource = 10;
    unsigned char m_powerStatus = 255;
    unsigned char m_batteryPercent = 255;
    bool m_batteryDoorClosed = true;
    bool m_screenLocked = false;
    bool m_litePopupEnabled = false;
    int32_t m_pendingBacklight = -1;
    QByteArray m_lastSdSerial;
    std::mutex m_sdMutex;
    std::condition_variable m_sdNotice;
    uint64_t m_sdNotices = 0;
    std::mutex m_unitMutex;
    std::condition_variable m_unitSerialNotice;
    uint64_t m_unitSerialNotices = 0;
    bool m_sdLinkReady = false;
    // The singleton lives once per process, so this closes the windows once per process.
    bool m_windowsClosed = false;
    // When "Powering off..." came up (the interface clock's tick), and the close that waits
    // for it.
    std::optional<uint32_t> m_powerOffNoticeAt;
    std::unique_ptr<IUiTimer> m_closeTimer;
    bool m_buttonSeen = false;
    unsigned m_lastButton = 0;
    std::function<unsigned()> m_tick;
};
