#include "ShellManager.h"

#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ProviderServices.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "UiClock.h"
#include "cvnBCShellMsgConsumer.h"
#include "cvnCIpcClient.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>

namespace {

// The unit serial is read and written by two threads under its lock, each time with a buffer of
// its own: the count by which Qt shares a buffer is changed inside the library, out of the thread
// sanitizer's sight, so a shared one would look handed over without a lock.
QByteArray OwnCopy(const QByteArray& text)
{
    return QByteArray(text.constData(), text.size());
}

constexpr uint32_t kLastSdSerial = SettingsSchema::SettingId(SettingsSchema::kShellManager, 0);
// The shell's own endpoint and every other: where the requests go.
constexpr cvn_ipc_addr_t kShell = CVN_IPC_ADDR_ALL;
constexpr uint32_t kBatteryOnly = 1;

int32_t ReadInt(const void* payload, uint32_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(payload) + offset, 4);
    return value;
}

// A text field of the unit information: up to its NUL or the field's end.
QByteArray Field(const void* payload, uint32_t offset, uint32_t end)
{
    const char* text = static_cast<const char*>(payload) + offset;
    const size_t size = end - offset;
    return QByteArray(text, static_cast<qsizetype>(strnlen(text, size)));
}

template <size_t N>
int32_t CodeValue(const int32_t (&table)[N], int code, int32_t other)
{
    return code >= 0 && static_cast<size_t>(code) < N ? table[code] : other;
}

}  // namespace

// The shell's messages, on the IPC dispatcher thread: signals and wake-ups only.
class ShellIpcHandler final : public cvnBCShellMsgConsumer {
public:
    explicit ShellIpcHandler(ShellManager* manager) : m_manager(manager) {}

    void OnMsgUnitInfo(cvn_ipc_addr_t, const void* payload, uint32_t) override
    {
        // Both numbers two digits wide, as the shell's splash shows them ("ver 01.05").
        const QString version = QStringLiteral("ver %1.%2")
                                    .arg(ReadInt(payload, CVN_SHELL_UNIT_FIRMWARE_MAJOR), 2, 10, QLatin1Char('0'))
                                    .arg(ReadInt(payload, CVN_SHELL_UNIT_FIRMWARE_MINOR), 2, 10, QLatin1Char('0'));
        // The texts cross to the interface thread inside one queued call that owns them: a copy
        // this thread let go of after the post would be a hand-over the thread sanitizer cannot
        // see (Qt counts the shared buffer inside the library).
        ShellManager* manager = m_manager;
        QMetaObject::invokeMethod(
            manager,
            [manager, core = Field(payload, CVN_SHELL_UNIT_CORE_VERSION, CVN_SHELL_UNIT_FIRMWARE_MAJOR),
             date = Field(payload, CVN_SHELL_UNIT_FIRMWARE_DATE, CVN_SHELL_UNIT_INFO_BLOCK), firmware = version.toLatin1(),
             serial = Field(payload, CVN_SHELL_UNIT_SERIAL_NUMBER, CVN_SHELL_UNIT_CORE_VERSION),
             name = Field(payload, CVN_SHELL_UNIT_MODEL_NAME, CVN_SHELL_UNIT_MODEL_NUMBER),
             number = Field(payload, CVN_SHELL_UNIT_MODEL_NUMBER, CVN_SHELL_UNIT_SERIAL_NUMBER)] {
                emit manager->SigCoreVersionUpdated(core);
                emit manager->SigFwDateUpdated(date);
                emit manager->SigFwVersionUpdated(firmware);
                emit manager->SigUnitSnUpdated(serial);
                emit manager->SigModelNameUpdated(name);
                emit manager->SigModelNumberUpdated(number);
            },
            Qt::QueuedConnection);
        // A waiter in the interface thread holds up the queued call: it is told here.
        m_manager->NoteUnitSerial(Field(payload, CVN_SHELL_UNIT_SERIAL_NUMBER, CVN_SHELL_UNIT_CORE_VERSION));
    }
    void OnMsgSdCardRemoved(cvn_ipc_addr_t) override
    {
        m_manager->NoteSdCardNotice();
        emit m_manager->SigPrivateSdCardRemoved();
    }
    void OnMsgPowerChange(cvn_ipc_addr_t, const void* payload, uint32_t) override
    {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        emit m_manager->SigPrivatePowerChange(ReadInt(payload, 0), bytes[20], bytes[23]);
    }
    void OnMsgResume(cvn_ipc_addr_t, const void* payload, uint32_t) override
    {
        emit m_manager->SigResume(*static_cast<const uint8_t*>(payload) != 0);
    }
    void OnMsgUsbConnected(cvn_ipc_addr_t) override { emit m_manager->SigPrivateUSBConnected(true); }
    void OnMsgUsbDisconnected(cvn_ipc_addr_t) override { emit m_manager->SigPrivateUSBConnected(false); }
    void OnMsgQueryAcceptA(cvn_ipc_addr_t sender) override { emit m_manager->SigPrivatePrepareForSuspend(sender); }
    void OnMsgQueryAcceptB(cvn_ipc_addr_t sender) override { emit m_manager->SigPrivatePrepareForPowerOff(sender); }
    void OnMsgCloseApplication(cvn_ipc_addr_t) override { emit m_manager->SigPrivateCloseWindows(); }

private:
    ~ShellIpcHandler() override = default;
    ShellManager* m_manager;
};

// The application's IPC client; a test's sender, where one is set, takes each message in place
// of the shell.
class ShellIpcClient : public cvnCIpcClient {
public:
    ShellManager::Sender sender;
    bool SendMessage(cvn_ipc_addr_t destination, uint32_t code, const void* payload, uint32_t length) override
    {
        if (sender)
            return sender(code, payload, length);
        return cvnCIpcClient::SendMessage(destination, code, payload, length);
    }
};

struct ShellManager::Link {
    std::mutex sendLock;  // sends come from any thread
    ShellIpcClient ipc;
    // The registry's references own the handler; this one keeps it until the manager goes,
    // also when it was never registered.
    cvnTRefPtr<ShellIpcHandler> handler;
};

ShellManager::ShellManager() : m_link(std::make_unique<Link>())
{
    connect(this, &ShellManager::SigPrivateSdCardRemoved, this, &ShellManager::OnPrivateSdCardRemoved);
    connect(this, &ShellManager::SigPrivateCloseWindows, this, &ShellManager::OnPrivateCloseWindows);
    if (GetShellManagerLink() == nullptr)
        SetShellManagerLink(this);
}

ShellManager::~ShellManager()
{
    if (GetShellManagerLink() == this)
        SetShellManagerLink(nullptr);
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    if (!m_link->ipc.IsConnected())
        return;
    m_link->ipc.sender = nullptr;
    m_link->ipc.SendAcceptedB(kShell);
    if (m_link->handler)
        m_link->ipc.UnregisterConsumer(m_link->handler.Get());
    m_link->ipc.Disconnect();
}

void ShellManager::SetSender(Sender sender)
{
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    m_link->ipc.sender = std::move(sender);
}

void ShellManager::SetTickSource(std::function<unsigned()> tick)
{
    m_tick = std::move(tick);
}

unsigned ShellManager::Tick()
{
    return m_tick ? m_tick() : GetTickCountMs();
}

bool ShellManager::Send(PayloadSend send, const void* payload, cvn_ipc_addr_t destination)
{
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    return (m_link->ipc.*send)(destination, payload);
}

bool ShellManager::Send(BareSend send, cvn_ipc_addr_t destination)
{
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    return (m_link->ipc.*send)(destination);
}

bool ShellManager::SendInt(PayloadSend send, int32_t value)
{
    return Send(send, &value);
}

// ---- Start-up -------------------------------------------------------------------------

bool ShellManager::Connect()
{
    m_owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_link->sendLock);
        if (!m_link->ipc.IsConnected() && !m_link->ipc.Connect(kApplicationId, kLocalAddress))
            return false;
        if (!m_link->handler)
            m_link->handler = new ShellIpcHandler(this);
    }
    const int32_t request[3] = {static_cast<int32_t>(kApplicationId), static_cast<int32_t>(cvnHost::CurrentProcessId()),
                                static_cast<int32_t>(kLocalAddress)};
    Send(&cvnCIpcClient::SendGetUnitInfo, request);
    return true;
}

bool ShellManager::EnsureConnected()
{
    {
        std::lock_guard<std::mutex> lock(m_link->sendLock);
        if (m_link->ipc.IsConnected())
            return true;
    }
    return Connect();
}

void ShellManager::Register(std::initializer_list<uint32_t> codes)
{
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    if (!m_link->ipc.IsConnected() || !m_link->handler)
        return;
    for (uint32_t code : codes)
        m_link->ipc.RegisterConsumer(code, m_link->handler.Get());
}

void ShellManager::InitPowerLink()
{
    EnsureConnected();
    connect(this, &ShellManager::SigResume, this, &ShellManager::OnResume, Qt::UniqueConnection);
    connect(this, &ShellManager::SigPrivatePrepareForSuspend, this, &ShellManager::OnPrivatePrepareForSuspend,
            Qt::UniqueConnection);
    connect(this, &ShellManager::SigPrivatePrepareForPowerOff, this, &ShellManager::OnPrivatePrepareForPowerOff,
            Qt::UniqueConnection);
    Register({CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_QUERY_ACCEPT_B, CVN_SHELL_MSG_RESUME,
              CVN_SHELL_MSG_USB_CONNECTED, CVN_SHELL_MSG_USB_DISCONNECTED, CVN_SHELL_MSG_CLOSE_APPLICATION,
              CVN_SHELL_MSG_BACKLIGHT_SWITCHED});
}

void ShellManager::InitUnitInfoLink()
{
    EnsureConnected();
    connect(this, &ShellManager::SigCoreVersionUpdated, this, &ShellManager::OnCoreVersionUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigFwDateUpdated, this, &ShellManager::OnFwDateUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigFwVersionUpdated, this, &ShellManager::OnFwVersionUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigUnitSnUpdated, this, &ShellManager::OnUnitSnUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigModelNameUpdated, this, &ShellManager::OnModelNameUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigModelNumberUpdated, this, &ShellManager::OnModelNumberUpdated, Qt::UniqueConnection);
    connect(this, &ShellManager::SigPrivatePowerChange, this, &ShellManager::OnPowerChange, Qt::UniqueConnection);
    connect(this, &ShellManager::SigPrivateUSBConnected, this, &ShellManager::OnUSBConnected, Qt::UniqueConnection);
    Register({CVN_SHELL_MSG_UNIT_INFO, CVN_SHELL_MSG_POWER_CHANGE});
}

int ShellManager::InitSdCardLink()
{
    EnsureConnected();
    if (m_sdLinkReady)
        return 0;
    m_sdLinkReady = true;
    QByteArray last;
    if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance())
        last = SettingText(store->GetValue(kLastSdSerial)).toLatin1();
    {
        std::lock_guard<std::mutex> lock(m_sdMutex);
        m_lastSdSerial = last;
    }
    Register({39, CVN_SHELL_MSG_SD_CARD_REMOVED});
    return 1;
}

int ShellManager::WaitForSdCardNotice()
{
    if (ProductConfig::GetWord12() == 0)
        return 1;
    std::unique_lock<std::mutex> lock(m_sdMutex);
    return WaitForNotice(m_sdNotice, lock, m_sdNotices) ? 1 : 0;
}

void ShellManager::ApplySystemSettings(ISystemSettings* owner)
{
    EnsureConnected();
    m_owner = owner;
    if (owner == nullptr)
        return;
    owner->SetConnectionMode(1);  // power only
    if (m_pendingBacklight < 0) {
        SetBacklight(owner->GetBrightness(), false);
    } else {
        owner->SetBrightness(m_pendingBacklight);
        m_pendingBacklight = -1;
    }
    SendInt(&cvnCIpcClient::SendVolume, owner->GetMute() ? 0 : owner->GetVolume());
    SetSuspendTimeout(owner->GetSuspendTimer());
    SetBacklightTimeout(owner->GetBacklightTimer());
    SetPowerOffTimeout(owner->GetPoweroffTimer());
    SetBatteryType(owner->GetBatteryType());
    SetSerialParameters(owner->GetConnectionMode(), owner->GetBaudRate());
}

// ---- Waits ----------------------------------------------------------------------------

bool ShellManager::WaitForNotice(std::condition_variable& notice, std::unique_lock<std::mutex>& lock,
                                 const uint64_t& counter)
{
    const uint64_t seen = counter;
    const unsigned start = Tick();
    while (counter == seen) {
        if (Tick() - start >= kWaitMs)
            return false;
        // Short slices, so that the tick decides when the wait is over.
        notice.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

void ShellManager::NoteUnitSerial(const QByteArray& serial)
{
    std::lock_guard<std::mutex> lock(m_unitMutex);
    m_unitSerial = OwnCopy(serial);
    ++m_unitSerialNotices;
    m_unitSerialNotice.notify_all();
}

void ShellManager::NoteSdCardNotice()
{
    std::lock_guard<std::mutex> lock(m_sdMutex);
    ++m_sdNotices;
    m_sdNotice.notify_all();
}

QByteArray ShellManager::GetUnitSerialNumber()
{
    std::unique_lock<std::mutex> lock(m_unitMutex);
    // Known already: no reason to hold the caller for a notice that has come.
    if (m_unitSerial.isEmpty())
        WaitForNotice(m_unitSerialNotice, lock, m_unitSerialNotices);
    return OwnCopy(m_unitSerial);
}

// ---- SD card serials ------------------------------------------------------------------

QByteArray ShellManager::CurrentSdSerial()
{
    std::lock_guard<std::mutex> lock(m_sdMutex);
    return m_currentSdSerial;
}

QByteArray ShellManager::LastSdSerial()
{
    std::lock_guard<std::mutex> lock(m_sdMutex);
    return m_lastSdSerial;
}

void ShellManager::SetCurrentSdSerial(const QByteArray& serial)
{
    std::lock_guard<std::mutex> lock(m_sdMutex);
    m_currentSdSerial = serial;
}

void ShellManager::KeepSdSerial()
{
    QByteArray last;
    {
        std::lock_guard<std::mutex> lock(m_sdMutex);
        if (m_currentSdSerial.isEmpty())
            return;
        m_lastSdSerial = m_currentSdSerial;
        last = m_lastSdSerial;
    }
    WriteTextSetting(kLastSdSerial, QString::fromLatin1(last), false);
}

void ShellManager::OnPrivateSdCardRemoved()
{
    if (CurrentSdSerial().isEmpty())
        return;
    KeepSdSerial();
    {
        std::lock_guard<std::mutex> lock(m_sdMutex);
        m_currentSdSerial.clear();
        ++m_sdNotices;
        m_sdNotice.notify_all();
    }
    NotifySdCardRemoved();
}

void ShellManager::NotifySdCardInserted() { emit SigSdCardInserted(GetProviderServices().GetMediaRoot()); }
void ShellManager::NotifySdCardRemoved() { emit SigSdCardRemoved(GetProviderServices().GetMediaRoot()); }

// ---- Requests -------------------------------------------------------------------------

int ShellManager::SetBacklight(int level, bool limited)
{
    if (limited && m_owner != nullptr && m_powerSource == static_cast<int32_t>(kBatteryOnly)) {
        int ceiling = 100;
        if (m_batteryPercent < 15) {
            IProviderServices& services = GetProviderServices();
            const int mode = services.GetDisplayNightMode();
            const bool day = mode == 0 || (mode == 2 && services.IsAutomaticDay());
            // A low battery allows the display mode's full level and little else.
            if (level != (day ? 100 : 60))
                ceiling = 40;
        }
        level = std::min(level, ceiling);
        if (level == m_owner->GetBrightness())
            return level;
    }
    if (ProductConfig::GetModelKind() != 0 && level < 20)
        level = 10;
    const int32_t payload[2] = {1, level};
    Send(&cvnCIpcClient::SendBacklight, payload);
    return level;
}

bool ShellManager::SetBacklightLevel(int level)
{
    m_pendingBacklight = level;
    const int32_t payload[2] = {1, level};
    return Send(&cvnCIpcClient::SendBacklight, payload);
}

bool ShellManager::SetVolume(int volume, bool muted) { return SendInt(&cvnCIpcClient::SendVolume, muted ? 0 : volume); }

bool ShellManager::SetBacklightTimeout(int code)
{
    static const int32_t seconds[] = {0, 15, 30, 45, 60, 120, 300, 900};
    return SendInt(&cvnCIpcClient::SendBacklightTimeout, CodeValue(seconds, code, 0));
}

bool ShellManager::SetSuspendTimeout(int code)
{
    static const int32_t seconds[] = {30, 60, 120, 300, 900};
    return SendInt(&cvnCIpcClient::SendSuspend2Timeout, CodeValue(seconds, code, 0));
}

bool ShellManager::SetPowerOffTimeout(int code)
{
    static const int32_t seconds[] = {3600, 7200, 10800, 18000, 28800, 36000};
    return SendInt(&cvnCIpcClient::SendPowerOffTimeout, CodeValue(seconds, code, 0));
}

bool ShellManager::SetBatteryType(int code)
{
    static const int32_t kinds[] = {1, 0, 2};
    return SendInt(&cvnCIpcClient::SendBatteryType, CodeValue(kinds, code, 1000));
}

bool ShellManager::SetUsbMode(int mode)
{
    const bool sent = SendInt(&cvnCIpcClient::SendUsbMode, mode);
    emit SigOpenNmeaRetranslator(mode == 2 || mode == 3);
    return sent;
}

bool ShellManager::EnableSerial(bool on)
{
    const bool sent = SendInt(&cvnCIpcClient::SendEnableSerial, on ? 1 : 0);
    emit SigOpenNmeaRetranslator(on);
    return sent;
}

bool ShellManager::SetNmeaOutput(int option)
{
    const bool sent = SendInt(&cvnCIpcClient::SendEnableSerial, option);
    emit SigOpenNmeaRetranslator(option != 0);
    return sent;
}

bool ShellManager::SetSerialParameters(int mode, int baudCode)
{
    if (mode != 2 && mode != 3)
        return false;
    static const char* const texts[] = {"4800,8,N,NO,1", "9600,8,N,NO,1", "19200,8,N,NO,1", "57600,8,N,NO,1",
                                        "115200,8,N,NO,1"};
    const char* text = baudCode >= 0 && baudCode < 5 ? texts[baudCode] : "";
    uint8_t payload[CVN_SHELL_SERIAL_PARAMS_PAYLOAD] = {};
    const uint32_t characters = static_cast<uint32_t>(strnlen(text, CVN_SHELL_SERIAL_PARAMS_PAYLOAD - 5));
    const uint32_t length = characters + 1;  // with the NUL
    std::memcpy(payload, &length, 4);
    std::memcpy(payload + 4, text, characters);
    return Send(mode == 3 ? &cvnCIpcClient::SendSerialParams : &cvnCIpcClient::SendUsbSerialParams, payload);
}

bool ShellManager::SendSerialData(const char* bytes, int length)
{
    if (bytes == nullptr || length <= 0)
        return false;
    uint8_t payload[CVN_SHELL_SERIAL_WRITE_PAYLOAD] = {};
    // The shell reads as many bytes as the length word says: never more than the payload holds.
    const uint32_t count = std::min(static_cast<uint32_t>(length), CVN_SHELL_SERIAL_DATA_MAX);
    std::memcpy(payload, &count, 4);
    std::memcpy(payload + 4, bytes, strnlen(bytes, count));
    return Send(&cvnCIpcClient::SendSerialData, payload);
}

bool ShellManager::CloseSplash() { return Send(&cvnCIpcClient::SendCloseSplash); }

bool ShellManager::RequestUnitInfoUpdates()
{
    std::lock_guard<std::mutex> lock(m_link->sendLock);
    const int32_t code = CVN_SHELL_MSG_UNIT_INFO;
    return m_link->ipc.SendMessage(kShell, CVN_IPC_MSG_REQUEST, &code, sizeof code);
}

bool ShellManager::Vibrate(bool on, int durationMs)
{
    const int32_t payload[2] = {on ? 1 : 0, durationMs};
    return Send(&cvnCIpcClient::SendPulse, payload);
}

bool ShellManager::SwitchToMassStorage() { return Send(&cvnCIpcClient::SendSwitchToMassStorage); }

bool ShellManager::SetLanguage(const QString& language)
{
    char payload[CVN_SHELL_LANGUAGE_PAYLOAD] = {};
    const QByteArray text = language.left(CVN_SHELL_LANGUAGE_PAYLOAD - 1).toLatin1();
    std::memcpy(payload, text.constData(), std::min<size_t>(static_cast<size_t>(text.size()), sizeof payload - 1));
    return Send(&cvnCIpcClient::SendLanguage, payload);
}

bool ShellManager::SendValue(int level)
{
    return ProductConfig::GetModelKind() != 0 && SendInt(&cvnCIpcClient::SendBeep, level);
}

void ShellManager::OnBatteryDoor(bool closed)
{
    m_batteryDoorClosed = closed;
    emit SigBatteryDoorClosed(closed);
}

void ShellManager::SetLitePopupEnabled(bool on)
{
    m_litePopupEnabled = on;
    IProviderServices& services = GetProviderServices();
    if (!on && services.IsLiteBrightnessPopupOpen())
        services.CloseLiteBrightnessPopup();
}

bool ShellManager::PowerOff()
{
    KeepSdSerial();
    return Send(&cvnCIpcClient::SendPowerOff);
}

bool ShellManager::Suspend()
{
    KeepSdSerial();
    return Send(&cvnCIpcClient::SendSuspend);
}

bool ShellManager::SuspendQuiet()
{
    KeepSdSerial();
    return Send(&cvnCIpcClient::SendSuspendQuiet);
}

bool ShellManager::RestartApplication(int value)
{
    KeepSdSerial();
    const int32_t payload[4] = {1, static_cast<int32_t>(cvnHost::CurrentProcessId()), static_cast<int32_t>(kLocalAddress),
                                value};
    return Send(&cvnCIpcClient::SendRestartApplication, payload);
}

void ShellManager::OnPowerButton(bool longPress, bool fromButton)
{
    const unsigned now = Tick();
    if (m_buttonSeen && now - m_lastButton <= kButtonWindowMs)
        return;
    m_buttonSeen = true;
    m_lastButton = now;

    IProviderServices& services = GetProviderServices();
    if (m_owner == nullptr) {
        if (services.IsLiteBrightnessPopupOpen())
            services.CloseLiteBrightnessPopup();
        else if (m_litePopupEnabled)
            services.OpenLiteBrightnessPopup(m_pendingBacklight < 0 ? 20 : m_pendingBacklight);
        return;
    }
    if (!services.HasActiveWindow())
        return;
    if (m_screenLocked) {
        emit SigPwrBtnPressedWhileScreenLocked();
        return;
    }
    if (m_owner->GetScreenCapture()) {
        if (!longPress && fromButton) {
            if (ProductConfig::HasMedia())
                cvnHost::PlaySoundFile(u"HDD/APP/Media/shuttersound.wav");
            services.SaveMainFrameScreenshot();
            return;
        }
    } else if (longPress) {
        services.ShowInfoPopup(tr("Powering off..."), QStringLiteral(":Icons/i_off.mif"));
        m_powerOffNoticeAt = GetUiClock().TickCount();
        KeepSdSerial();
        Send(&cvnCIpcClient::SendPowerOff);
        return;
    }
    if (services.CloseDemoScreenOnPress())
        return;
    const bool full = services.IsBrightnessPopupOpen();
    const bool lite = services.IsLiteBrightnessPopupOpen();
    if (full)
        services.CloseBrightnessPopup();
    if (lite)
        services.CloseLiteBrightnessPopup();
    if (!full && !lite)
        services.OpenBrightnessPopup();
}

// ---- Slots ----------------------------------------------------------------------------

void ShellManager::OnCoreVersionUpdated(QByteArray text) { m_coreVersion = text; }
void ShellManager::OnFwDateUpdated(QByteArray text) { m_fwDate = text; }
void ShellManager::OnFwVersionUpdated(QByteArray text) { m_fwVersion = text; }
void ShellManager::OnModelNameUpdated(QByteArray text) { m_modelName = text; }
void ShellManager::OnModelNumberUpdated(QByteArray text) { m_modelNumber = text; }

void ShellManager::OnUnitSnUpdated(QByteArray text)
{
    std::lock_guard<std::mutex> lock(m_unitMutex);
    m_unitSerial = OwnCopy(text);
    ++m_unitSerialNotices;
    m_unitSerialNotice.notify_all();
}

void ShellManager::OnResume(bool resumed) { m_resumed = resumed; }

void ShellManager::OnPowerChange(int source, unsigned char status, unsigned char percent)
{
    m_powerSource = source;
    m_powerStatus = status;
    m_batteryPercent = percent;
    emit SigPowerChange(source, status, percent);
}

void ShellManager::OnUSBConnected(bool connected)
{
    KeepSdSerial();
    m_usbConnected = connected;
    emit SigUSBConnected(connected);
}

void ShellManager::OnActiveSuspend() { SuspendQuiet(); }

void ShellManager::OnLockScreen(bool locked) { m_screenLocked = locked; }

void ShellManager::OnPrivatePrepareForSuspend(ulong address)
{
    emit SigPrepareForSuspend();
    Send(&cvnCIpcClient::SendAcceptedA, static_cast<cvn_ipc_addr_t>(address));
}

void ShellManager::OnPrivatePrepareForPowerOff(ulong)
{
    emit SigPrepareForPowerOff();
    CloseWindowsOnce();
}

void ShellManager::OnPrivateCloseWindows() { CloseWindowsOnce(); }

void ShellManager::CloseWindowsOnce()
{
    if (m_windowsClosed)
        return;
    m_windowsClosed = true;
    // The notice goes with the windows: it stays its least time first, or it is never seen.
    const uint32_t shown = m_powerOffNoticeAt ? GetUiClock().TickCount() - *m_powerOffNoticeAt : kPowerOffNoticeMs;
    if (shown < kPowerOffNoticeMs) {
        m_closeTimer = GetUiClock().CreateTimer([this] {
            m_closeTimer->Stop();
            GetProviderServices().CloseApplicationWindows();
        });
        m_closeTimer->Start(static_cast<int>(kPowerOffNoticeMs - shown));
        return;
    }
    GetProviderServices().CloseApplicationWindows();
}
