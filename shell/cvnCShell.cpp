#include "cvnCShell.h"

#include "cvnCShellApplication.h"
#include "cvnCShellAsyncTask.h"
#include "cvnKestraHW.h"
#include "cvnShellMsgs.h"
#include "cvnShellConnectedScreen.h"
#include "cvnShellStartupScreen.h"

#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QMetaMethod>
#include <QPixmapCache>
#include <QTranslator>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

// A copyright document larger than this is not shown rather than read whole.
constexpr uint32_t kMaxCopyrightBytes = 256 * 1024;

std::mutex s_instanceLock;
cvnCShell* s_instance = nullptr;
bool s_destroyed = false;

std::u16string_view Wide(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

bool Exists(const QString& devicePath)
{
    return cvnHost::StatPath(Wide(devicePath)).has_value();
}

// The device path of a file below the base folder, one separator between them.
QString Below(const QString& base, const QString& relative)
{
    QString head = base;
    while (head.endsWith(QLatin1Char('\\')))
        head.chop(1);
    return head + (relative.startsWith(QLatin1Char('\\')) ? relative : QLatin1Char('\\') + relative);
}

// The whole file as UTF-8 text; nullopt when it cannot be opened or exceeds the bound.
std::optional<QString> ReadText(const QString& devicePath)
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Wide(devicePath), cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const std::optional<uint32_t> n = file->Read(buffer, sizeof buffer);
        if (!n)
            return std::nullopt;
        if (*n == 0)
            break;
        if (bytes.size() + *n > kMaxCopyrightBytes)
            return std::nullopt;
        bytes.append(buffer, *n);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

// ---- Singleton -------------------------------------------------------------------------

cvnCShell* cvnCShell::instance()
{
    std::lock_guard lock(s_instanceLock);
    if (s_destroyed)
        throw std::logic_error("Dead Reference Detected (Singleton)");
    if (!s_instance)
        s_instance = new cvnCShell;
    return s_instance;
}

void cvnCShell::Destroy()
{
    cvnCShell* shell = nullptr;
    {
        std::lock_guard lock(s_instanceLock);
        shell = std::exchange(s_instance, nullptr);
        s_destroyed = true;
    }
    delete shell;
}

void cvnCShell::AllowNewInstanceForTest()
{
    std::lock_guard lock(s_instanceLock);
    s_destroyed = false;
}

// ---- Construction and destruction ------------------------------------------------------

cvnCShell::cvnCShell()
{
    m_shellScreenShownMsg = cvnHost::RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN");
    m_iniFile.Load();

    m_appManager = new cvnCAppManager(&m_ipc, ShellClock());
    m_appManager->SetSuspendAction([this] { OnSuspendAccepted(); });
    m_appManager->SetIniFile(&m_iniFile);
    m_appManager->SetAnnouncements([this](const QString& name) { emit OnSetProductName(name); },
                                   [this](const QString& version) { emit OnSetVersion(version); });
    connect(m_appManager.Get(), &cvnCAppManager::PowerOffAcceptedSignal, this, &cvnCShell::PowerOffAccepted);
    connect(this, &cvnCShell::prepareForSuspendSignal, m_appManager.Get(), &cvnCAppManager::prepareForSuspend);
    connect(this, &cvnCShell::prepareForPowerOffSignal, m_appManager.Get(), &cvnCAppManager::prepareForPowerOff);
    connect(this, &cvnCShell::restartApplicationSignal, this, &cvnCShell::onRestartApplication);

    m_batteryKind = 1000;
    m_suspendTimer = new cvnCShellInactivityTimer([this] { OnSuspendTimeout(); });
    m_quietSuspendTimer = new cvnCShellInactivityTimer([this] { OnQuietSuspendTimeout(); });
    m_backlightTimer = new cvnCShellInactivityTimer([this] { OnBacklightTimeout(); }, [this] { OnBacklightReset(); });
    m_powerOffTimer = new cvnCShellInactivityTimer([this] { OnPowerOffTimeout(); });

    cvnHW_SetBatteryThresholds(0);
    QPixmapCache::setCacheLimit(16);
}

cvnCShell::~cvnCShell()
{
    disconnect(this, nullptr, nullptr, nullptr);
    ReleaseInitTask();
    ReleaseUnloadTask();
    ReleaseStartTask();
    Shutdown();
    m_appManager.Reset();
    m_connectedScreen.reset();
    m_startupScreen.reset();
    m_restartTask.reset();
    if (m_ipc.IsConnected())
        m_ipc.Disconnect();
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    m_powerMonitor.Stop();
    m_activityMonitor.Stop();
}

// ---- Start-up ----------------------------------------------------------------------------

int cvnCShell::start()
{
    ApplyStartupFonts();
    CreateStartupScreen();
    if (!LoadLanguage(m_language))
        m_language.clear();
    if (!m_language.isEmpty())
        SetLanguage(QString(m_language));  // no translator yet: it is loaded

    connect(this, &cvnCShell::changeLanguageSignal, this, &cvnCShell::onLanguageChange, Qt::UniqueConnection);
    connect(this, &cvnCShell::closeSpashScreen, this, &cvnCShell::closeStartUpScreen, Qt::UniqueConnection);
    connect(this, &cvnCShell::switchToMassStorageSignal, this, &cvnCShell::onConnectToPc, Qt::UniqueConnection);
    connect(this, &cvnCShell::showLowBatteryScreenSignal, this, &cvnCShell::onShowLowBatteryScreen,
            Qt::UniqueConnection);
    // Here rather than in the init step's thread: connection data made there would be freed by
    // the main thread's disconnection, which may come before that thread is seen to end.
    connect(&m_vibratorTimer, &QTimer::timeout, this, &cvnCShell::onTurnOffVibrator, Qt::UniqueConnection);
    connect(this, &cvnCShell::onTurnOffVibratorSignal, this, &cvnCShell::onTurnOffVibrator, Qt::UniqueConnection);
    connect(this, &cvnCShell::onTurnOnVibratorSignal, this, &cvnCShell::onTurnOnVibrator, Qt::UniqueConnection);

    cvnCShellApplication* app = cvnCShellApplication::Instance();
    if (!app)
        return 0;
    connect(app, &cvnCShellApplication::PowerBtnPressed, this, &cvnCShell::onPowerBtnPress, Qt::UniqueConnection);
    connect(app, &cvnCShellApplication::PowerBtnLongPressed, this, &cvnCShell::onPowerBtnLongPress,
            Qt::UniqueConnection);
    connect(app, &cvnCShellApplication::PowerCableConnected, this, &cvnCShell::onPowerCableConnected,
            Qt::UniqueConnection);
    connect(app, &cvnCShellApplication::PowerCableDisconnected, this, &cvnCShell::onPowerCableDisconnected,
            Qt::UniqueConnection);
    return StartInit() ? 1 : 0;
}

bool cvnCShell::StartTask(TaskHolder& holder, Step step, const char* completed, const char* failed)
{
    // By the slots' meta-methods, queued: Qt then makes the queued calls' argument lists here,
    // at the connection. Left to the emission, it would make Completed()'s on the task's thread,
    // which the release's disconnection frees while that thread may still be emitting.
    const QMetaObject* meta = metaObject();
    const int completedIndex = meta->indexOfSlot(completed);
    const int failedIndex = meta->indexOfSlot(failed);
    auto* task = new (std::nothrow) cvnCShellAsyncTask(this, step);
    ReleaseTask(holder);
    if (!task || completedIndex < 0 || failedIndex < 0) {
        delete task;
        return false;
    }
    holder.reset(task);
    connect(task, QMetaMethod::fromSignal(&cvnCShellAsyncTask::Completed), this, meta->method(completedIndex),
            Qt::QueuedConnection);
    connect(task, QMetaMethod::fromSignal(&cvnCShellAsyncTask::Failed), this, meta->method(failedIndex),
            Qt::QueuedConnection);
    task->start(QThread::InheritPriority);
    return true;
}

void cvnCShell::ReleaseTask(TaskHolder& holder)
{
    if (!holder)
        return;
    // An ended task's emission may have left connection data that the disconnection frees.
    holder->HasEnded();
    disconnect(holder.get(), nullptr, this, nullptr);
    // The task's destructor waits for its thread, which may still be finishing its emission.
    holder.reset();
}

bool cvnCShell::StartInit()
{
    // The connected-to-PC screen, hidden, once the event loop runs: building its pictures
    // does not delay the program's readiness for a stop request.
    QTimer::singleShot(0, this, [this] {
        if (!m_connectedScreen)
            m_connectedScreen.reset(new (std::nothrow) ConnectedPCScreen);
    });
    return StartTask(m_initTask, &cvnCShell::RunInit, "onInitCompleted()", "onInitError(int)");
}

void cvnCShell::ReleaseInitTask()
{
    ReleaseTask(m_initTask);
}

bool cvnCShell::StartApplications()
{
    if (m_startTask)
        return true;
    if (!StartTask(m_startTask, &cvnCShell::RunStartApplications, "onApplicationsStarted()",
                   "onStartApplicationsError(int)")) {
        ResetDevice();
        return false;
    }
    return true;
}

void cvnCShell::ReleaseStartTask()
{
    ReleaseTask(m_startTask);
}

bool cvnCShell::StartMassStorageSwitch()
{
    if (!StartTask(m_unloadTask, &cvnCShell::RunUnloadApplications, "onSwitchToMassStorage()",
                   "onUnloadApplicationsError(int)")) {
        ReleaseUnloadTask();
        return false;
    }
    return true;
}

void cvnCShell::ReleaseUnloadTask()
{
    ReleaseTask(m_unloadTask);
}

void cvnCShell::StartPowerOff()
{
    if (!StartTask(m_unloadTask, &cvnCShell::RunUnloadApplications, "ActualPowerOff()",
                   "ActualPowerOffError(int)")) {
        cvnHW_PowerOff();
        QCoreApplication::quit();
    }
}

void cvnCShell::ResetDevice()
{
    ReleaseStartTask();
    cvnHW_ForceReset();
}

int cvnCShell::RunInit()
{
    if (!m_powerMonitor.Start(this))
        return -20;
    if (m_powerMonitor.Status().powerSource == CVN_POWER_SOURCE_EXTERNAL)
        UpdateGpsFirmware();
    if (!m_activityMonitor.Start())
        return -21;
    for (cvnCShellInactivityTimer* timer :
         {m_suspendTimer.Get(), m_quietSuspendTimer.Get(), m_backlightTimer.Get(), m_powerOffTimer.Get()}) {
        if (timer)
            m_activityMonitor.AddListener(timer);
    }
    if (m_volume <= 100)
        ApplyVolume(m_volume);
    OpenRequestDoor();
    if (!m_ipc.Connect(kShellClientValue, kShellAddress))
        return -22;
    RegisterConsumers();

    const QString base = GetBasePath();
    const QString unitFile = Below(base, QStringLiteral("\\App\\Unit.xml"));
    const QString deviceFile = Below(base, QStringLiteral("\\App\\Info.xml"));
    const QString startUpFile = Below(base, QStringLiteral("\\App\\cvnShell\\StartUp.xml"));
    if (!m_appManager->LoadDeviceInfo(deviceFile))
        return -23;
    if (Exists(unitFile))
        cvnHost::DeleteFile(Wide(unitFile));
    uint32_t memory = 0;
    if (cvnHW_GetTotalMemory(&memory))
        m_appManager->SetProgramRAMSize(static_cast<int>(memory >> 20));
    const int32_t source = m_powerMonitor.Status().powerSource;
    m_appManager->SetPowerStatus(source == CVN_POWER_SOURCE_EXTERNAL  ? QStringLiteral("AC")
                                 : source == CVN_POWER_SOURCE_BATTERY ? QStringLiteral("DC")
                                                                      : QStringLiteral("Unknown"));
    uint32_t totalMb = 0;
    uint32_t freeMb = 0;
    if (cvnHW_GetDiskSpace(base.toLocal8Bit().constData(), &totalMb, &freeMb))
        m_appManager->SetNandFlashSize(static_cast<int>(totalMb));
    if (!m_appManager->LoadStartUp(startUpFile))
        return -24;
    m_appManager->SaveDeviceXml(unitFile);
    return 1;
}

void cvnCShell::RegisterConsumers()
{
    for (uint32_t code : {CVN_SHELL_MSG_GET_UNIT_INFO, CVN_SHELL_MSG_ACCEPTED_A, CVN_SHELL_MSG_ACCEPTED_B})
        m_ipc.RegisterConsumer(code, m_appManager.Get());
    static constexpr uint32_t kOwn[] = {12, 13, 22, 15, 4, 21, 23, 24, 5, 6, 9, 10,
                                        11, 3, 16, 41, 17, 14, 28, 29, 34, 37, 38, 42};
    for (uint32_t code : kOwn)
        m_ipc.RegisterConsumer(code, this);
    // Message 1 also tells the controller which process each endpoint announced.
    m_ipc.RegisterConsumer(CVN_SHELL_MSG_GET_UNIT_INFO, this);
    // Ids 18 and 19 go to the serial bridge.
    RegisterSerialBridge();
}

int cvnCShell::RunStartApplications()
{
    if (!m_appManager)
        return -4;
    m_appManager->StartApplications();
    return 1;
}

int cvnCShell::RunUnloadApplications()
{
    if (!m_appManager)
        return -4;
    m_appManager->UnloadApplications();
    return 1;
}

void cvnCShell::onInitCompleted()
{
    ReleaseInitTask();
    if (cvnCShellApplication* app = cvnCShellApplication::Instance()) {
        connect(app, &cvnCShellApplication::USBConnected, this, &cvnCShell::onUsbConnectionDetected,
                Qt::UniqueConnection);
        connect(app, &cvnCShellApplication::USBDisconnected, this, &cvnCShell::onUsbDisconnected,
                Qt::UniqueConnection);
    }
    if (!IsListedModel()) {
        ConnectToPcAtStart();
        return;
    }
    connect(&m_usbPollTimer, &QTimer::timeout, this, &cvnCShell::OnTimerTimeout, Qt::UniqueConnection);
    WriteBaseUnitIdFile();
    int state = 0;
    if (cvnHW_GetUsbHostState(&state) && state == 1) {
        // The cable state outlives a run: say why the application waits.
        qInfo("cvnShell: the USB cable is plugged in (DeviceState.txt); the application starts after "
              "\"Power Only\" or once it is unplugged (scripts/device.sh usb unplug)");
        m_usbPolledState = 1;
        onUsbConnectionDetected();
        m_usbPollTimer.start(1000);
        return;
    }
    m_usbPollTimer.start(1000);
    if (!m_startTask && !m_connectionPopup)
        StartApplications();
}

void cvnCShell::onInitError(int)
{
    closeStartUpScreen();
    ReleaseInitTask();
    emit switchToMassStorageSignal(false);
}

void cvnCShell::onApplicationsStarted()
{
    ReleaseStartTask();
    if (m_appManager) {
        const cvnUnitInfo_t info = m_appManager->UnitInfo();
        const std::string_view serial = cvnUnitText(info.SDSerialNumber);
        if (!serial.empty()) {
            char text[CVN_SHELL_SD_CARD_PAYLOAD] = {};
            std::memcpy(text, serial.data(), std::min<std::size_t>(serial.size(), sizeof text - 1));
            m_ipc.SendSdCardInserted(CVN_IPC_ADDR_ALL, text);
        }
    }
    if (m_usbConnected)
        m_ipc.SendUsbConnected(CVN_IPC_ADDR_ALL);
    else
        m_ipc.SendUsbDisconnected(CVN_IPC_ADDR_ALL);
}

void cvnCShell::onStartApplicationsError(int)
{
    ResetDevice();
}

void cvnCShell::onUnloadApplicationsError(int)
{
    ReleaseUnloadTask();
}

// ---- The splash ------------------------------------------------------------------------

void cvnCShell::CreateStartupScreen()
{
    if (m_startupScreen) {
        m_startupScreen->repaint();
        return;
    }
    m_startupScreen.reset(new (std::nothrow) StartupScreen);
    if (!m_startupScreen)
        return;
    m_startupScreen->setProductVersion(QString());
    m_startupScreen->setProductName(QString());
    connect(this, &cvnCShell::OnSetVersion, m_startupScreen.get(), &StartupScreen::setProductVersion);
    connect(this, &cvnCShell::OnSetProductName, m_startupScreen.get(), &StartupScreen::setProductName);

    const QString copyright = Below(GetBasePath(), QStringLiteral("\\APP\\Documents\\") +
                                                       QCoreApplication::translate("cvnShell", "Copyright.html"));
    if (const std::optional<QString> text = ReadText(copyright))
        m_startupScreen->setCopyright(*text);

    if (m_appManager) {
        const cvnUnitInfo_t info = m_appManager->UnitInfo();
        const std::string_view model = cvnUnitText(info.ModelName);
        if (!model.empty())
            emit OnSetProductName(QString::fromUtf8(model.data(), static_cast<qsizetype>(model.size())));
        if (info.Major != 0 || info.Minor != 0 || info.Internal != 0 || info.Build != 0)
            emit OnSetVersion(QStringLiteral("ver %1.%2").arg(info.Major, 2, 10, QLatin1Char('0'))
                                  .arg(info.Minor, 2, 10, QLatin1Char('0')));
    }
    m_startupScreen->move(0, 0);
    m_startupScreen->show();
}

void cvnCShell::closeStartUpScreen()
{
    if (!m_startupScreen)
        return;
    m_startupScreen->hide();
    m_startupScreen->close();
    m_startupScreen.reset();
    if (cvnCShellApplication* application = cvnCShellApplication::Instance())
        application->HandBackFocus();
}

// ---- Model, folders, shutdown ------------------------------------------------------------

bool cvnCShell::IsListedModel()
{
    char serial[CVN_HW_SERIAL_NUMBER_BYTES] = {};
    if (!cvnHW_GetSerialNumber(serial))
        return false;
    return IsListedSerial(QString::fromLatin1(serial, static_cast<qsizetype>(strnlen(serial, sizeof serial - 1))));
}

bool cvnCShell::IsListedSerial(const QString& serial)
{
    const QStringList models = QString::fromLatin1(kListedModels).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& model : models) {
        if (serial.startsWith(model, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString cvnCShell::GetBasePath()
{
    return BasePathOf(QString::fromStdU16String(cvnHost::ModuleDevicePath()));
}

QString cvnCShell::BasePathOf(const QString& programDevicePath)
{
    const QString fallback = QStringLiteral("\\HDD");
    const qsizetype slash = programDevicePath.lastIndexOf(QLatin1Char('\\'));
    if (slash <= 0)
        return fallback;  // at the root, or no folder at all: nothing to move up from
    const QString folder = programDevicePath.left(slash);
    const qsizetype up = folder.lastIndexOf(QLatin1Char('\\'));
    if (up < 0)
        return fallback;
    return up == 0 ? QStringLiteral("\\") : folder.left(up);
}

void cvnCShell::Shutdown()
{
    disconnect(this, nullptr, nullptr, nullptr);
    CloseLowBatteryPopup();
    CloseConnectionPopup();
    closeStartUpScreen();
    ReleaseRestartTask();
    if (m_appManager)
        m_appManager->UnloadApplications();
    m_ipc.Disconnect();
    CloseRequestDoor();
    ReleaseInitTask();
    ReleaseUnloadTask();
    ReleaseStartTask();
    CloseSerialBridge();
    m_powerMonitor.Stop();
    m_activityMonitor.Stop();
    m_suspendTimer.Reset();
    m_quietSuspendTimer.Reset();
    m_backlightTimer.Reset();
    m_powerOffTimer.Reset();
}

// ---- GPS receiver firmware -----------------------------------------------------------------

void cvnCShell::UpdateGpsFirmware()
{
    const QString base = GetBasePath();
    if (!Exists(Below(base, QStringLiteral("GPSFW.bin"))))
        return;
    emit OnSetProductName(tr("Updating please wait"));
    // The platform's programmer writes the receiver's flash: the host records the request.
    cvnHost::RunFirmwareProgrammer(u"\\Windows\\GPSFW.exe");
    const QString log = Below(base, QStringLiteral("GPSFW.log"));
    if (cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Wide(log), cvnHost::kAccessRead,
                                                             cvnHost::Disposition::OpenExisting,
                                                             cvnHost::Sharing::ReadWrite)) {
        file = {};
        cvnHost::DeleteFile(Wide(log));
    }
    cvnHW_ResetGpsReceiver();
    emit OnSetProductName(QString());
}

// ---- The shell-screen notice ---------------------------------------------------------------

void cvnCShell::NotifyShellScreen(int screen, bool shown)
{
    cvnShellScreenState_t state;
    state.screen = screen;
    state.shown = shown ? 1 : 0;
    m_ipc.SendShellScreenShown(CVN_IPC_ADDR_ALL, &state);
    cvnHost::PostMessage(cvnHost::kBroadcastWindow, m_shellScreenShownMsg, shown ? 1 : 0,
                         static_cast<cvnHost::LParam>(screen));
}

// ---- IPC messages ----------------------------------------------------------------------------

void cvnCShell::OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    if (length == 0)
        payload = nullptr;
    if (code == CVN_IPC_MSG_REQUEST) {
        if (payload)
            OnIpcRequest(sender, static_cast<int8_t>(*static_cast<const uint8_t*>(payload)));
        return;
    }
    if (code == CVN_SHELL_MSG_GET_UNIT_INFO) {
        NoteAnnouncedProcess(sender, length, payload);
        return;
    }
    if (code < CVN_SHELL_MSG_SET_BACKLIGHT || code > CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE)
        return;
    if (code == CVN_SHELL_MSG_SERIAL_WRITE || code == CVN_SHELL_MSG_SET_USB_MODE ||
        code == CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE) {
        QMutexLocker lock(&m_lock);
        HandleMessage(sender, code, length, payload);
        return;
    }
    HandleMessage(sender, code, length, payload);
}

void cvnCShell::HandleMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    const auto* bytes = static_cast<const uint8_t*>(payload);
    // A 32-bit word at the start of the payload; false when it did not arrive whole.
    auto word = [&](int32_t& out) {
        if (!bytes || length < sizeof out)
            return false;
        std::memcpy(&out, bytes, sizeof out);
        return true;
    };
    auto timeout = [&](cvnCShellInactivityTimer* timer) {
        int32_t seconds = 0;
        if (timer && word(seconds))
            timer->SetTimeout(seconds);
    };
    auto reset = [](cvnCShellInactivityTimer* timer) {
        if (timer)
            timer->Reset();
    };
    int32_t value = 0;
    switch (code) {
    case CVN_SHELL_MSG_SET_BACKLIGHT:
        if (bytes && length >= sizeof(cvnBacklightSetting_t)) {
            cvnBacklightSetting_t setting;
            std::memcpy(&setting, bytes, sizeof setting);
            SetBacklight(&setting);
        }
        break;
    case CVN_SHELL_MSG_SET_VOLUME:
        if (word(value)) {
            const unsigned volume = static_cast<unsigned>(value);
            SetVolume(&volume);
        }
        break;
    case CVN_SHELL_MSG_STORE_VOLUME:
        if (word(value)) {
            const unsigned volume = static_cast<unsigned>(value);
            if (volume != m_volume)
                m_volume = volume;
            SetVolume(&volume);
        }
        break;
    case CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT: timeout(m_suspendTimer.Get()); break;
    case CVN_SHELL_MSG_SUSPEND_TIMER_ACTIVITY: reset(m_suspendTimer.Get()); break;
    case CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT: timeout(m_backlightTimer.Get()); break;
    case CVN_SHELL_MSG_BACKLIGHT_TIMER_ACTIVITY: reset(m_backlightTimer.Get()); break;
    case CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT: timeout(m_powerOffTimer.Get()); break;
    case CVN_SHELL_MSG_POWEROFF_TIMER_ACTIVITY: reset(m_powerOffTimer.Get()); break;
    case CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT: timeout(m_quietSuspendTimer.Get()); break;
    case CVN_SHELL_MSG_SUSPEND2_TIMER_ACTIVITY: reset(m_quietSuspendTimer.Get()); break;
    case CVN_SHELL_MSG_SET_BATTERY_TYPE:
        if (word(value))
            SetBatteryKind(&value);
        break;
    case CVN_SHELL_MSG_POWER_OFF: emit prepareForPowerOffSignal(); break;
    case CVN_SHELL_MSG_SUSPEND: Suspend(); break;
    case CVN_SHELL_MSG_SUSPEND_QUIET: SuspendQuietly(); break;
    case CVN_SHELL_MSG_SERIAL_WRITE:
        if (bytes)
            WriteSerialData(bytes, length);
        break;
    case CVN_SHELL_MSG_SET_USB_MODE:
        if (word(value)) {
            const unsigned mode = static_cast<unsigned>(value);
            SetUsbMode(&mode);
        }
        break;
    case CVN_SHELL_MSG_ENABLE_SERIAL:
        if (word(value))
            EnableSerial(&value);
        break;
    case CVN_SHELL_MSG_CLOSE_SPLASH: emit closeSpashScreen(); break;
    case CVN_SHELL_MSG_SET_LANGUAGE:
        if (bytes) {
            // The name ends at its first zero or at the end of its field, whichever comes first.
            const std::size_t field = std::min<std::size_t>(length, CVN_SHELL_LANGUAGE_PAYLOAD);
            const auto* zero = static_cast<const uint8_t*>(std::memchr(bytes, 0, field));
            const std::size_t n = zero ? static_cast<std::size_t>(zero - bytes) : field;
            emit changeLanguageSignal(
                QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)));
        }
        break;
    case CVN_SHELL_MSG_RESTART_APPLICATION:
        if (bytes && length >= sizeof(cvnRestartRequest_t)) {
            cvnRestartRequest_t request;
            std::memcpy(&request, bytes, sizeof request);
            if (IsOwnRestartRequest(sender, request))
                emit restartApplicationSignal(request.applicationId, request.processId, request.requester,
                                              request.cleanupFlags);
        }
        break;
    case CVN_SHELL_MSG_BEEP:
        if (word(value))
            cvnHW_Beep(value);
        break;
    case CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE:
        RequestMassStorage(false);
        m_usbMode = 0;
        break;
    default:
        break;  // 37 and the ids the shell only sends
    }
}

void cvnCShell::OnIpcRequest(cvn_ipc_addr_t sender, int requestedCode)
{
    switch (requestedCode) {
    case CVN_SHELL_MSG_SET_BACKLIGHT: {
        cvnBacklightSetting_t setting;  // the reserved bytes go out as zeros
        setting.on = m_backlightOn ? 1 : 0;
        setting.level = m_backlightLevel;
        m_ipc.SendBacklight(sender, &setting);
        break;
    }
    case CVN_SHELL_MSG_SET_VOLUME: {
        const uint32_t volume = m_volume;
        m_ipc.SendVolume(sender, &volume);
        break;
    }
    case CVN_SHELL_MSG_SD_CARD_INSERTED: {
        char text[CVN_SHELL_SD_CARD_PAYLOAD] = {};
        if (m_appManager) {
            const cvnUnitInfo_t info = m_appManager->UnitInfo();
            const std::string_view serial = cvnUnitText(info.SDSerialNumber);
            std::memcpy(text, serial.data(), std::min<std::size_t>(serial.size(), sizeof text - 1));
        }
        if (text[0] != 0)
            m_ipc.SendSdCardInserted(sender, text);
        else
            m_ipc.SendSdCardRemoved(sender);
        break;
    }
    case CVN_SHELL_MSG_POWER_CHANGE: OnPowerStatusChanged(m_powerMonitor.Status()); break;
    case CVN_SHELL_MSG_STORE_VOLUME: {
        const uint32_t saved = m_savedVolume;
        m_ipc.SendStoreVolume(sender, &saved);
        break;
    }
    case CVN_SHELL_MSG_USB_CONNECTED:
    case CVN_SHELL_MSG_USB_DISCONNECTED:
        if (m_usbConnected)
            m_ipc.SendUsbConnected(sender);
        else
            m_ipc.SendUsbDisconnected(sender);
        break;
    default:
        break;
    }
}

// ---- Power events ------------------------------------------------------------------------------

void cvnCShell::OnPowerSourceChanged(bool onBattery)
{
    // Without the timer (released by the shutdown) only the timer's part is left out.
    if (!onBattery) {
        if (m_backlightTimer)
            m_backlightTimer->Stop();
        if (m_backlightOn && !cvnHW_IsBacklightOn())
            cvnHW_BacklightOn();
    } else if (m_backlightTimer) {
        m_backlightTimer->Start();
    }
}

void cvnCShell::ApplyVolume(unsigned volume)
{
    cvnHW_SetVolume(static_cast<int>(volume));
}

// ---- Slots ------------------------------------------------------------------------------------

void cvnCShell::onPowerBtnPress()
{
    m_activityMonitor.NotifyActivity();
}

void cvnCShell::onPowerBtnLongPress() {}
void cvnCShell::onPowerCableConnected() {}
void cvnCShell::onPowerCableDisconnected() {}

void cvnCShell::onTurnOnVibrator(ulong ms)
{
    if (m_vibratorTimer.isActive())
        return;
    m_vibratorTimer.setSingleShot(true);
    m_vibratorTimer.start(static_cast<int>(std::min<ulong>(ms, 0x7FFFFFFF)));
}

void cvnCShell::onTurnOffVibrator()
{
    if (m_vibratorTimer.isActive())
        m_vibratorTimer.stop();
}

void cvnCShell::onRequestPowerState()
{
    m_powerMonitor.RefreshStatus();
}


