#include "Vigilo.h"

#include "VigiloCapture.h"
#include "VigiloLog.h"
#include "VigiloMemoryLog.h"
#include "VigiloResetLog.h"
#include "VigiloSounds.h"
#include "cvnDebugWindow.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostInputHooks.h"
#include "cvnHostProgram.h"
#include "cvnHostProcesses.h"
#include "cvnHostWait.h"
#include "cvnHostWatchDogs.h"
#include "cvnHostWindows.h"
#include "cvnScreenService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kCloseMessage = 16;
constexpr uint32_t kDestroyMessage = 2;
constexpr uint32_t kCreateMessage = 1;
constexpr uint32_t kCommandMessage = 273;
constexpr uint32_t kCloseCommand = 40002;
constexpr uint32_t kKlo = 0x80002EBC;  // the board's watchdog control code
constexpr uint32_t kKloStart = 2, kKloRefresh = 3, kKloStop = 4;
constexpr uint32_t kPowerDriverCode = 0x800621B8;
constexpr char16_t kPowerDriver[] = u"PWR1:";
constexpr uint32_t kInfiniteWait = 0x7FFFFFFF;
// A stepped tick count is seen only by polling: the loop looks at the watchdogs this often.
constexpr uint32_t kLoopPollMs = 50;

struct Messages {
    uint32_t create = cvnHost::RegisterWindowMessage(u"CreateWatchDogTimer_msg");
    uint32_t open = cvnHost::RegisterWindowMessage(u"OpenWatchDogTimer_msg");
    uint32_t refresh = cvnHost::RegisterWindowMessage(u"RefreshWatchDogTimer");
    uint32_t start = cvnHost::RegisterWindowMessage(u"StartWatchDogTimer_msg");
    uint32_t stop = cvnHost::RegisterWindowMessage(u"StopWatchDogTimer_msg");
    uint32_t regenerate = cvnHost::RegisterWindowMessage(u"RegenerateKeyHook_msg");
};

const Messages& Registered()
{
    static const Messages messages;
    return messages;
}

struct WatchDogEntry {
    std::u16string name;
    uint32_t id = 0;
    std::shared_ptr<cvnHost::WatchDogTimer> timer;
};

struct State {
    VigiloConfig config;
    std::string moduleFolder;
    std::string dumpFolder = "\\HDD\\DumpFiles\\";
    std::unique_ptr<cvnHost::Window> window;
    cvnHost::HookHandle keyHook = 0;
    cvnHost::HookHandle touchHook = 0;
    TouchSequence reportTouch = DefaultReportTouchSequence();
    TouchSequence shotTouch = DefaultShotTouchSequence();
    std::vector<uint8_t> block;
    bool hasBlock = false;
    std::vector<WatchDogEntry> entries;
    uint32_t lastNumber = 0;
    bool quit = false;
    // Internal watchdog.
    std::mutex internalMutex;
    int32_t internalTimeout = 0;
    std::shared_ptr<cvnHost::WatchDogTimer> osWatchDog;
    cvnHost::Ref<cvnHost::Event> pwrEvent;
    bool registersMapped = false;
    // Synchro thread.
    std::thread synchro;
    std::mutex synchroMutex;
    std::condition_variable synchroWake;
    bool synchroStop = false;
    std::condition_variable synchroStarted;
    uint32_t synchroId = 0;
};

State* g_state = nullptr;

State& S()
{
    return *g_state;
}

void Kernel(uint32_t command)
{
    cvnHost::KernelControl(kKlo, command);
    if (command == kKloStart)
        cvnHost::ArmDeviceWatchDog(uint32_t(S().internalTimeout));
    else if (command == kKloRefresh)
        cvnHost::RefreshDeviceWatchDog();
    else if (command == kKloStop)
        cvnHost::DisarmDeviceWatchDog();
}

int StartInternalWatchDog()
{
    State& s = S();
    s.internalTimeout = s.config.internalTimeoutMs;
    switch (s.config.internalKind) {
    case InternalWatchDogKind::No: LogPrintf("No internal VG-WatchDog.\r\n"); return 0;
    case InternalWatchDogKind::Os:
        LogPrintf("Start OS WatchDog...\r\n");
        s.osWatchDog = cvnHost::WatchDogTimer::Create(u"OS_VGWD", uint32_t(s.internalTimeout), 10000, 2, 0, 0);
        if (!s.osWatchDog) {
            LogPrintf("Can't create handle, LastError = %i\r\n", int(cvnHost::LastError()));
            return -8;
        }
        s.osWatchDog->Start();
        cvnHost::ArmDeviceWatchDog(uint32_t(s.internalTimeout));
        return 0;
    case InternalWatchDogKind::HwKlo:
        LogPrintf("Start HW_KLO WatchDog...\r\n");
        if (!cvnHost::KernelControl(kKlo, kKloStart)) {
            LogPrintf("KernelIOCTL to start HW WD fail!! LastError = %i.\r\n", int(cvnHost::LastError()));
            return -8;
        }
        cvnHost::ArmDeviceWatchDog(uint32_t(s.internalTimeout));
        return 0;
    case InternalWatchDogKind::PwrKlo:
        LogPrintf("Start PWR_KLO WatchDog...\r\n");
        s.pwrEvent = cvnHost::CreateEvent(u"PWR_KLO_EVENT_SYSWD", false, false);
        if (!s.pwrEvent) {
            LogPrintf("Can't create PWR_KLO_EVENT_SYSWD. LastError = %i\r\n", int(cvnHost::LastError()));
            return -8;
        }
        if (!cvnHost::DriverPresent(kPowerDriver)) {
            LogPrintf("Can't create handle PWRDRVNAME, LastError = %i\r\n", int(cvnHost::LastError()));
            return -8;
        }
        // The power driver arms the device's watchdog in whole seconds.
        cvnHost::KernelControl(kPowerDriverCode, uint32_t(s.internalTimeout) / 1000);
        cvnHost::ArmDeviceWatchDog(uint32_t(s.internalTimeout) / 1000 * 1000);
        return 0;
    case InternalWatchDogKind::Sc3244x: {
        LogPrintf("Start SC3244x WatchDog...\r\n");
        if (!cvnHost::MapDeviceRegisters(cvnHost::kWatchDogRegistersAddress, 0x4000))
            return -9;
        s.registersMapped = true;
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogReload, 0xFFFF);
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogCount, 0xFFFF);
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogControl, 0xFF3D);
        std::this_thread::yield();
        const uint32_t t0 = cvnHost::TickCount();
        while (cvnHost::TickCount() == t0) {
        }
        while (uint32_t(cvnHost::TickCount() - t0) < 10) {
        }
        const int32_t counts = 0xFFFF - int32_t(cvnHost::ReadDeviceRegister(cvnHost::kWatchDogCount));
        if (counts <= 0)
            return -10;
        int64_t reload = int64_t(s.internalTimeout) * counts / 10;
        if (reload & ~int64_t(0xFFFF))
            reload = 0xFFFF;
        s.internalTimeout = int32_t(reload);
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogReload, uint32_t(reload));
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogCount, uint32_t(reload));
        return 0;
    }
    }
    return 0;
}

void RefreshInternalWatchDog()
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.internalMutex);
    switch (s.config.internalKind) {
    case InternalWatchDogKind::No: break;
    case InternalWatchDogKind::Os:
        if (s.osWatchDog) {
            s.osWatchDog->Refresh();
            cvnHost::RefreshDeviceWatchDog();
        }
        break;
    case InternalWatchDogKind::HwKlo: Kernel(kKloRefresh); break;
    case InternalWatchDogKind::PwrKlo:
        if (s.pwrEvent) {
            s.pwrEvent->Set();
            cvnHost::RefreshDeviceWatchDog();
        }
        break;
    case InternalWatchDogKind::Sc3244x:
        if (s.registersMapped) {
            cvnHost::WriteDeviceRegister(cvnHost::kWatchDogReload, uint32_t(s.internalTimeout));
            cvnHost::WriteDeviceRegister(cvnHost::kWatchDogCount, uint32_t(s.internalTimeout));
        }
        break;
    }
}

void StopInternalWatchDog()
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.internalMutex);
    switch (s.config.internalKind) {
    case InternalWatchDogKind::No: break;
    case InternalWatchDogKind::Os:
        if (s.osWatchDog) {
            s.osWatchDog->Stop();
            s.osWatchDog.reset();
            cvnHost::DisarmDeviceWatchDog();
        }
        LogPrintf("VGWD_OS stopped.\r\n");
        break;
    case InternalWatchDogKind::HwKlo:
        if (cvnHost::KernelControl(kKlo, kKloStop)) {
            cvnHost::DisarmDeviceWatchDog();
            LogPrintf("VGWD_HW_KLO stopped.\r\n");
        } else {
            LogPrintf("KernelIOCTL to stop HW WD fail!!  LastError = %i.", int(cvnHost::LastError()));
        }
        break;
    case InternalWatchDogKind::PwrKlo:
        if (cvnHost::DriverPresent(kPowerDriver)) {
            cvnHost::KernelControl(kPowerDriverCode, 0);
            cvnHost::DisarmDeviceWatchDog();
        } else {
            LogPrintf("Can't create handle PWRDRVNAME, LastError = %i\r\n", int(cvnHost::LastError()));
        }
        LogPrintf("VGWD_PWR_KLO stopped.\r\n");
        break;
    case InternalWatchDogKind::Sc3244x:
        // The counter is turned off, so that the unmapping later cannot leave it running.
        if (s.registersMapped)
            cvnHost::WriteDeviceRegister(cvnHost::kWatchDogControl, 0);
        LogPrintf("VGWD_SC3244x stopped.\r\n");
        break;
    }
}

void SynchroThread()
{
    State& s = S();
    {
        // Its priority is set before its first cycle, as a thread created suspended would have it.
        std::lock_guard<std::mutex> lock(s.synchroMutex);
        s.synchroId = cvnHost::CurrentThreadId();
        cvnHost::SetThreadPriority(s.synchroId, cvnHost::kThreadPriorityTimeCritical);
    }
    s.synchroStarted.notify_all();
    uint32_t cycle = 0;
    for (;;) {
        RefreshInternalWatchDog();
        UpdateResetLogSession();
        MemoryMonitorStep();
        {
            std::unique_lock<std::mutex> lock(s.synchroMutex);
            const int32_t period = std::max<int32_t>(s.config.wakeUpPeriodMs, 1);
            s.synchroWake.wait_for(lock, std::chrono::milliseconds(period), [&] { return s.synchroStop; });
            if (s.synchroStop)
                return;
        }
        if (s.config.internalKind == InternalWatchDogKind::HwKlo && ++cycle % 4 == 0) {
            std::lock_guard<std::mutex> lock(s.internalMutex);
            Kernel(kKloStart);
        }
    }
}

void StopSynchroThread()
{
    State& s = S();
    if (!s.synchro.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(s.synchroMutex);
        s.synchroStop = true;
    }
    s.synchroWake.notify_all();
    s.synchro.join();
}

int FindWatchDogById(uint32_t id)
{
    if (id == 0)
        return -1;
    for (std::size_t i = 0; i < S().entries.size(); ++i)
        if (S().entries[i].id == id)
            return int(i);
    return -1;
}

uint32_t Word(const std::vector<uint8_t>& block, std::size_t offset)
{
    return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 | uint32_t(block[offset + 3]) << 24;
}

cvnHost::LResult CreateSoftWatchDog()
{
    State& s = S();
    const uint32_t n = ++s.lastNumber;
    const std::u16string name = u"WatchDog" + cvnHost::ToUtf16(std::to_string(n));
    // A create without a block of at least the four numbers has no period: refused.
    const bool block = s.hasBlock && s.block.size() >= 16;
    const uint32_t period = block ? Word(s.block, 0) : 0;
    const uint32_t parameter = block ? Word(s.block, 12) : 0;
    LogPrintf("CreateWatchDogTimer: %s, %i...\r\n", Narrow(name).c_str(), int(period));
    if (s.entries.size() >= kMaxSoftWatchDogs) {
        LogPrintf("Error: no free slots for new WD.\r\n");
        return 0;
    }
    if (!block)
        return 0;
    std::shared_ptr<cvnHost::WatchDogTimer> timer =
        cvnHost::WatchDogTimer::Create(name, period, kInfiniteWait, 0, parameter, 0);
    if (!timer)
        return 0;  // no handle: nothing to wait on
    for (const WatchDogEntry& entry : s.entries) {
        if (entry.timer == timer) {
            LogPrintf("Try to twice create WD with same name. Return existing %i, Handle = %08X, LastError = %i.\r\n",
                      int(entry.id), unsigned(reinterpret_cast<uintptr_t>(timer.get())), int(cvnHost::LastError()));
            return cvnHost::LResult(entry.id);
        }
    }
    s.entries.push_back({name, n, timer});
    LogPrintf("Return = %i, Handle = %08X, LastError = %i.\r\n", int(n),
              unsigned(reinterpret_cast<uintptr_t>(timer.get())), int(cvnHost::LastError()));
    return cvnHost::LResult(n);
}

cvnHost::LResult OperateWatchDog(uint32_t message, cvnHost::WParam id)
{
    const Messages& m = Registered();
    if (message == m.start)
        LogPrintf("StartWatchDogTimer: %i.\r\n", int(id));
    else if (message == m.stop)
        LogPrintf("StopWatchDogTimer: %i.\r\n", int(id));
    const int slot = FindWatchDogById(uint32_t(id));
    if (slot < 0) {
        LogPrintf("Wrong WD-index - %i.\r\n", int(id));
        return -1;
    }
    cvnHost::WatchDogTimer& timer = *S().entries[std::size_t(slot)].timer;
    if (message == m.start)
        return timer.Start();
    if (message == m.stop)
        return timer.Stop();
    return timer.Refresh();
}

cvnHost::HookHandle InstallKeyHook()
{
    return cvnHost::SetInputHook(cvnHost::kKeyboardHook, S().window ? S().window->Handle() : 0);
}

void Post(uint32_t message)
{
    if (S().window)
        cvnHost::PostMessage(S().window->Handle(), message, 0, 0);
}

void KeyHookProc(uint32_t message, uint32_t virtualKey)
{
    if (message & 1)
        return;  // key up
    State& s = S();
    if (AdvanceKeyChain(s.config.reportChain, virtualKey))
        Post(kReportMessage);
    if (AdvanceKeyChain(s.config.shotChain, virtualKey))
        Post(kScreenShotMessage);
}

void TouchHookProc(uint32_t message, int32_t x, int32_t y)
{
    if (message != cvnHost::kTapUpMessage)
        return;
    State& s = S();
    if (AdvanceTouchSequence(s.reportTouch, x, y, s.config.touchApproximate))
        Post(kReportMessage);
    if (AdvanceTouchSequence(s.shotTouch, x, y, s.config.touchApproximate))
        Post(kScreenShotMessage);
}

cvnHost::LResult WindowProc(cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    State& s = S();
    const Messages& m = Registered();
    if (message == m.create)
        return CreateSoftWatchDog();
    if (message == m.open) {
        LogPrintf("OpenWatchDogTimer: (will wrong return due to Wd-struct error).\r\n");
        return -1;
    }
    if (message == m.refresh || message == m.start || message == m.stop)
        return OperateWatchDog(message, wParam);
    if (message == m.regenerate) {
        // The old hook goes first: two hooks would both advance every chain, and none would match.
        if (s.keyHook)
            cvnHost::RemoveInputHook(s.keyHook);
        s.keyHook = InstallKeyHook();
        return cvnHost::LResult(s.keyHook);
    }
    switch (message) {
    case kCreateMessage: return 0;
    case kDestroyMessage:
    case kCloseMessage: s.quit = true; return 0;
    case cvnHost::kCopyDataMessage: {
        const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
        s.block.clear();
        s.hasBlock = false;
        if (copy && (copy->size == 0 || copy->data)) {
            const auto* bytes = static_cast<const uint8_t*>(copy->data);
            s.block.assign(bytes, bytes + copy->size);
            s.hasBlock = true;
        }
        return 1;
    }
    case kCommandMessage:
        if ((wParam & 0xFFFF) == kCloseCommand)
            s.quit = true;
        return 0;
    case kReportMessage: CreateSystemReport(s.config, false); return 0;
    case kScreenShotMessage: CreateScreenShot(s.config.shotFileName, s.config.shotWidth, s.config.shotHeight); return 0;
    case kPowerMessage:
        if (lParam == kPowerPause) {
            LogPrintf("Pause...\r\n");
            if (s.config.internalKind == InternalWatchDogKind::HwKlo) {
                LogPrintf("Stop HW_KLO WatchDog...\r\n");
                std::lock_guard<std::mutex> lock(s.internalMutex);
                const bool ok = cvnHost::KernelControl(kKlo, kKloStop);
                cvnHost::DisarmDeviceWatchDog();
                LogPrintf("Result: %i, LastError = %i.\r\n", int(ok), int(cvnHost::LastError()));
            }
            MarkResetLogPaused();
        } else if (lParam == kPowerWakeUp) {
            LogPrintf("Wake up...\r\n");
            if (s.config.internalKind == InternalWatchDogKind::HwKlo) {
                LogPrintf("Start HW_KLO WatchDog...\r\n");
                std::lock_guard<std::mutex> lock(s.internalMutex);
                const bool ok = cvnHost::KernelControl(kKlo, kKloStart);
                cvnHost::ArmDeviceWatchDog(uint32_t(s.internalTimeout));
                LogPrintf("Result: %i, LastError = %i.\r\n", int(ok), int(cvnHost::LastError()));
            }
            MarkResetLogRunning();
        }
        return 0;
    case cvnHost::kInputHookMessage:
        if (wParam >= cvnHost::kKeyDownMessage && wParam <= cvnHost::kSysKeyUpMessage)
            KeyHookProc(uint32_t(wParam), uint32_t(lParam));
        else
            TouchHookProc(uint32_t(wParam), cvnHost::PointX(lParam), cvnHost::PointY(lParam));
        return 0;
    default: return 0;
    }
}

}  // namespace

const VigiloConfig& VigiloSettings()
{
    return S().config;
}

int32_t InternalWatchDogTimeout()
{
    return S().internalTimeout;
}

std::u16string StartErrorText(int code)
{
    switch (code) {
    case -1: return u"Can't load \"ceddk.dll\".\r\n";
    case -2: return u"Can't get Map-function addresses from \"ceddk.dll\".\r\n";
    case -3: return u"Can't load \"coredll.dll\".\r\n";
    case -4: return u"Can't get Map-function addresses from \"coredll.dll\".\r\n";
    case -5: return u"Can't get name of current module.\r\n";
    case -6: return u"Current module has wrong filename.\r\n";
    case -7: return u"Can't open ini-file.\r\n";
    case -8: return u"Can't create VG-Internal WatchDog.\r\n";
    case -9: return u"Can't map WD regs to virtual memory.\r\n";
    case -10: return u"Error during direct start WD.\r\n";
    case -11: return u"Can't set KB-Hook: 0.\r\n";
    case -12: return u"Can't set TS-Hook: 0.\r\n";
    case -13: return u"Can't create MemoryMonitor log.\r\n";
    case -15: return u"Error during arranging CrashDumps.\r\n";
    case -16: return u"Error during prepare ResetLog.\r\n";
    case -17: return u"Error during create SynchroThread.\r\n";
    case -99: return u"Can't init Instance.\r\n";
    default: return u"Unknown error: " + cvnHost::ToUtf16(std::to_string(code)) + u".\r\n";
    }
}

void ReportStartError(int code, const VigiloConfig& config)
{
    const std::u16string text = StartErrorText(code);
    LogPrintf("%s", Narrow(text).c_str());
    // A box that cannot be shown is passed over.
    if (!config.suppressErrorMessageBoxes && cvnScreenService::Open())
        cvnScreenService::ShowMessageBox(u"Vigilo Error", text);
}

int Init(const VigiloOptions& options)
{
    delete g_state;
    g_state = new State;
    State& s = S();
    (void)Registered();
    EnsureDumpType();
    if (!OpenVigiloLog())
        return -999;
    LogPrintf("Vigilo started.\r\n");
    const uint32_t mainThread = cvnHost::CurrentThreadId();
    cvnHost::SetThreadPriority(mainThread, cvnHost::kThreadPriorityTimeCritical);
    if (cvnHost::GetThreadPriority(mainThread) != cvnHost::kThreadPriorityTimeCritical)
        LogPrintf("Can't set ThreadPriority to THREAD_PRIORITY_TIME_CRITICAL.\r\n");

    s.moduleFolder = options.moduleFolder;
    if (s.moduleFolder.empty()) {
        const std::u16string module = cvnHost::ModuleDevicePath();
        if (module.empty())
            return -5;
        const std::string narrow = Narrow(module);
        const std::size_t slash = narrow.find_last_of('\\');
        if (slash == std::string::npos)
            return -6;
        s.moduleFolder = narrow.substr(0, slash + 1);
    }
    SetSoundFolder(s.moduleFolder);
    s.dumpFolder = DumpFolderFromSettings();

    const std::string ini = s.moduleFolder + "Vigilo.ini";
    LogPrintf("Open ini-file: \"%s\"...\r\n", ini.c_str());
    FILE* file = cvnHost::OpenStream(Widen(ini), u"rb");
    if (!file)
        return -7;
    LogPrintf("Done. Parse it.\r\n");
    ReadVigiloIni(file, s.config);
    LogPrintf("Close ini-file.\r\n");
    std::fclose(file);

    if (s.config.shotWidth < 1 || s.config.shotHeight < 1) {
        LogPrintf("Auto-detect screen-size...\r\n");
        cvnScreenService::ScreenSize size {240, 320};
        if (cvnScreenService::Open())
            size = cvnScreenService::Size();
        s.config.shotWidth = size.width;
        s.config.shotHeight = size.height;
        LogPrintf("Detected: %i x %i.\r\n", size.width, size.height);
    }
    if (s.config.roundRobinFolderName.empty())
        s.config.roundRobinFolderName = s.dumpFolder.substr(0, s.dumpFolder.size() - 1) + ".RoundRobin\\";
    LogPrintf("Previous CrashDumps arrange. Destination folder name: \"%s\".\r\n", s.config.roundRobinFolderName.c_str());
    if (s.config.reportTextFileName.empty())
        s.config.reportTextFileName = s.dumpFolder + "VGReport.txt";
    if (s.config.shotFileName.empty())
        s.config.shotFileName = s.dumpFolder + "ScreenShot.bmp";
    if (s.config.memoryReportFileName.empty())
        s.config.memoryReportFileName = s.moduleFolder + "MMLog.bin";
    if (!ArrangeCrashDumps(s.config.roundRobinFolderName, s.dumpFolder, s.config.roundRobinMaxSize))
        return -15;
    LogPrintf("CrashDumps arrange done.\r\n");
    if (!s.config.useDorvelSoundPatch)
        LogPrintf("PlaySound function address: 0x%08X.\r\n", 1u);

    if (const int code = StartInternalWatchDog(); code != 0)
        return code;
    LogPrintf("VGWD init done.\r\n");
    // The hooks need the window; they are installed by CreateVigiloWindow (steps 14 and 15).
    if (s.config.memoryType != MemoryMonitorType::No &&
        StartMemoryMonitor(s.config.memoryType, s.config.memoryReportFileName, s.config.memoryDivisionFactor) != 0) {
        LogPrintf("Can't create MemoryMonitor log.\r\n");
        return -13;
    }
    if (ResetLogPrepareToWork({s.moduleFolder, s.config.fltwReportFileName}) < 0)
        return -16;
    LogPrintf("Create Synchro-thread...\r\n");
    s.synchro = std::thread(SynchroThread);
    {
        std::unique_lock<std::mutex> lock(s.synchroMutex);
        s.synchroStarted.wait(lock, [&] { return s.synchroId != 0; });
    }
    LogPrintf("Init done.\r\n");
    return 0;
}

int CreateVigiloWindow()
{
    State& s = S();
    s.window = cvnHost::Window::Create(kVigiloWindowClass, WindowProc);
    if (!s.window)
        return -99;
    if (!s.config.reportChain.Empty() || !s.config.shotChain.Empty()) {
        LogPrintf("Set Keyboard hook...\r\n");
        s.keyHook = InstallKeyHook();
        if (!s.keyHook) {
            LogPrintf("Error: %i.\r\n", int(cvnHost::LastError()));
            return -11;
        }
        LogPrintf("Result = %i.\r\n", int(s.keyHook & 0x7FFFFFFF));
    }
    if (s.config.touchApproximate > 0) {
        LogPrintf("Set TouchScreen hook...\r\n");
        s.touchHook = cvnHost::SetInputHook(cvnHost::kTouchHook, s.window->Handle());
        if (!s.touchHook) {
            LogPrintf("Error: %i.\r\n", int(cvnHost::LastError()));
            return -12;
        }
        LogPrintf("Result = %i.\r\n", int(s.touchHook & 0x7FFFFFFF));
    }
    return 0;
}

uint32_t RunMessageLoop()
{
    State& s = S();
    const int stopFd = cvnHost::StopRequestFd();
    for (;;) {
        s.window->Dispatch();
        cvnScreenService::Pump();
        if (s.quit)
            return 0;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (s.entries[i].timer->Expired()) {
                LogPrintf("WatchDog %i timed out.\r\n", int(i));
                return kWatchDogTimeoutCode + uint32_t(i);
            }
        }
        std::vector<int> fds {s.window->Fd(), stopFd};
        for (const WatchDogEntry& entry : s.entries)
            fds.push_back(entry.timer->Fd());
        if (cvnHost::WaitReadable(fds.data(), fds.size(), kLoopPollMs) == 1) {
            LogPrintf("Stop requested.\r\n");
            return 0;  // as a close of the window
        }
    }
}

void UnInit(uint32_t code)
{
    State& s = S();
    LogPrintf("UnInit start.\r\n");
    if (s.keyHook)
        cvnHost::RemoveInputHook(s.keyHook);
    if (s.touchHook)
        cvnHost::RemoveInputHook(s.touchHook);
    s.keyHook = s.touchHook = 0;
    LogPrintf("UnHooks done.\r\n");
    // The synchro thread ends before the internal watchdog stops, so that no refresh follows it.
    StopSynchroThread();
    if (code == 0)
        StopInternalWatchDog();
    CloseResetLog(code, [&](uint32_t slot) {
        return slot < s.entries.size() ? s.entries[slot].name : std::u16string();
    });
    LogPrintf("ResetLog closed.\r\n");
    CloseMemoryMonitor();
    for (WatchDogEntry& entry : s.entries) {
        entry.timer->Stop();
        entry.timer.reset();
        entry.name.clear();
    }
    s.entries.clear();
    LogPrintf("WatchDogEntry_t freed.\r\n");
    if (s.registersMapped) {
        cvnHost::UnmapDeviceRegisters();
        s.registersMapped = false;
        LogPrintf("g_pWDRegs unmapped.");
    }
    s.block.clear();
    s.hasBlock = false;
    LogPrintf("UnInit done.\r\n");
}

int VigiloMain(const VigiloOptions& options)
{
    SendToDebugWindow(u"VG started.");
    int code = Init(options);
    if (code == 0)
        code = CreateVigiloWindow();
    uint32_t end = 0;
    if (code != 0) {
        UnInit(uint32_t(code));
        if (S().config.fltOnVigiloErrors) {
            ReportStartError(code, S().config);
            PlayFailSound(S().config);
            GenerateFault();
        }
        end = uint32_t(code);
    } else {
        end = RunMessageLoop();
        if (end != 0 && S().config.createSystemReportOnRtError)
            CreateSystemReport(S().config, true);
        UnInit(end);
        StartFaultWatch(S().config, true);
    }
    S().window.reset();
    SendToDebugWindow(u"Vigilo exit.");
    LogPrintf("Vigilo exit.\r\n");
    CloseVigiloLog();
    cvnScreenService::Shutdown();
    return int(end);
}
