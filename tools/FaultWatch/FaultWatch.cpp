#include "FaultWatch.h"

#include "FaultScreen.h"
#include "cvnDebugWindow.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostDeviceState.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostProcesses.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRebootCode = 0x0101003C;  // IOCTL_HAL_REBOOT
constexpr uint32_t kSuspendState = 0x00200000;
constexpr uint32_t kForce = 0x00001000;
constexpr uint32_t kCopyWaitMs = 5000;
constexpr uint32_t kCopyRetryMs = 300;
constexpr uint32_t kAutoTestWaitMs = 3000;
constexpr std::size_t kMaxIniLine = 258;
constexpr std::size_t kMaxIniText = 260;
constexpr uint32_t kCloseMessage = 16;
// The one guard between copies: a robust lock, so that a copy that died holding it does not
// block the next one (a persistent marker would).
constexpr char16_t kActivityLock[] = u"Event_FLTActivityInSystem";

std::atomic<uint32_t> g_debugPause{10};

uint32_t AutoTestMessage()
{
    static const uint32_t message = cvnHost::RegisterWindowMessage(u"AutoTestFLT_msg");
    return message;
}
[[maybe_unused]] const uint32_t g_autoTestAtStart = AutoTestMessage();

std::u16string Lower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return lower;
}

std::string Narrow(std::u16string_view text)
{
    return cvnHost::ToUtf8(text);
}

int32_t AtoI(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + (text[i] - '0')) & 0xFFFFFFFF;
    return int32_t(negative ? -value : value);
}

// The platform's 8-bit code page: Latin-1, one unit per byte.
std::u16string FromCodePage(const std::string& text)
{
    std::u16string wide;
    for (const char c : text.substr(0, kMaxIniText))
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

void Wait(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Reset()
{
    if (!cvnHost::KernelControl(kRebootCode, std::nullopt))
        DebugPrint("ERROR: device reset failed. Turn off manually.\r\n");
    else
        cvnHost::RequestPowerState(cvnHost::PowerStateRequest {cvnHost::kPowerStateReset, cvnHost::kPowerForce});
}

}  // namespace

void SetDebugPrintPause(uint32_t ms)
{
    g_debugPause = ms;
}

void FaultWatchSleep(uint32_t ms)
{
    Wait(ms);
}

int DebugPrint(const char* format, ...)
{
    Wait(g_debugPause);
    if (cvnHost::FindWindow(kDebugWindowClass) == 0)
        return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        return 0;
    }
    std::string text(std::size_t(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(std::size_t(needed));
    const std::u16string wide = cvnHost::ToUtf16(text);
    SendToDebugWindow(wide);
    return int(wide.size());
}

uint32_t ParseProcessId(std::u16string_view text)
{
    if (text.size() != 10 || text[0] != u'0' || (text[1] != u'x' && text[1] != u'X'))
        return 0xFFFFFFFF;
    uint32_t value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char16_t c = text[i];
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return 0xFFFFFFFF;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<StartRequest> ParseCommandLine(std::u16string_view line)
{
    if (line == u"-FullDump")
        return StartRequest {StartMode::FullDump, 0};
    if (line.substr(0, 10) == u"-Exception")
        return StartRequest {StartMode::Exception, 0};
    const uint32_t id = ParseProcessId(line);
    if (id == 0xFFFFFFFF)
        return std::nullopt;
    return StartRequest {StartMode::CrashedProcess, id};
}

int ReadIniFile(const std::u16string& path, FaultWatchConfig& config)
{
    FILE* file = cvnHost::OpenStream(path, u"rb");
    if (!file)
        return -3;
    char buffer[kMaxIniLine + 1];
    bool inSection = false;
    int code = 0;
    std::string label, value;
    while (code == 0 && std::fgets(buffer, sizeof buffer, file)) {
        const std::string line(buffer);
        if (!inSection) {
            inSection = line.rfind("[FaultWatch]", 0) == 0;
            continue;
        }
        const std::size_t split = line.find_first_of("=\r\n");
        if (split == std::string::npos || line[split] != '=')
            continue;
        label = line.substr(0, split);
        value = line.substr(split + 1);
        value = value.substr(0, value.find_first_of("\r\n"));
        auto trim = [](std::string& text) {
            const std::size_t first = text.find_first_not_of(" \t");
            text = first == std::string::npos ? std::string() : text.substr(first);
        };
        trim(label);
        trim(value);
        label = label.substr(0, label.find_first_of(" \t"));
        value = value.substr(0, value.find(' '));
        if (label.empty() || value.empty())
            continue;
        if (label == "ActionType") {
            if (value == "TerminateAndRestartNavigation")
                config.action = ActionType::TerminateAndRestartNavigation;
            else if (value == "CloseAndRestartNavigation")
                config.action = ActionType::CloseAndRestartNavigation;
            else if (value == "ShutdownDevice")
                config.action = ActionType::ShutdownDevice;
            else if (value == "FullDeviceRestart")
                config.action = ActionType::FullDeviceRestart;
            else if (value == "NoAction")
                config.action = ActionType::NoAction;
            else
                code = -4;
        } else if (label == "MessageShowTimeOut") {
            config.messageTimeMs = AtoI(value);
        } else if (label == "ClosingTimeOut") {
            config.closingSwitch = AtoI(value);
        } else if (label == "TerminateTimeOut") {
            config.terminateTimeMs = AtoI(value);
        } else if (label == "MessageImgName") {
            config.imagePath = FromCodePage(value);
        } else if (label == "FLTRepName") {
            config.reportPath = FromCodePage(value);
        } else if (label == "ScreenShotFileName") {
            config.shotPath = FromCodePage(value);
        } else if (label == "pAppListToClose") {
            config.appsToClose = FromCodePage(value);
        } else if (label == "pAppListToStart") {
            config.appToStart = FromCodePage(value);
        } else if (label == "Dorvel_LCH") {
            const std::u16string truth = Lower(FromCodePage(value));
            if (truth == u"true")
                config.dorvelLch = true;
            else if (truth == u"false")
                config.dorvelLch = false;
            else
                code = -4;
        }
    }
    if (code != 0)
        DebugPrint("Ini-file parse error %i. LastRead: pLabel = %s, pValue = %s.", code, label.c_str(), value.c_str());
    std::fclose(file);
    return code;
}

FaultWatchConfig LoadConfiguration(const std::u16string& iniPath)
{
    FaultWatchConfig config;
    const int code = ReadIniFile(iniPath, config);
    if (code == 0) {
        DebugPrint("READ configuration OK.\r\n");
    } else {
        DebugPrint("READ result: %i.\r\n", code);
        DebugPrint("Error read INI-file. Using default settings.\r\n");
        config.action = ActionType::FullDeviceRestart;
        config.messageTimeMs = 100;
        config.closingSwitch = 0;
        config.terminateTimeMs = 500;
        config.appsToClose.reset();
        config.appToStart.reset();
        config.shotPath.clear();
    }
    if (!config.shotPath.empty())
        CreateFaultScreenShot(config.shotPath);
    return config;
}

void CloseApplications(const FaultWatchConfig& config)
{
    if (!config.appsToClose)
        return;
    const std::vector<cvnHost::ProcessEntry> processes = cvnHost::ListProcesses();
    const std::u16string& list = *config.appsToClose;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(u';', start), list.size());
        const std::u16string name = Lower(list.substr(start, end - start));
        start = end + 1;
        if (name.empty())
            continue;
        for (const cvnHost::ProcessEntry& process : processes) {
            const std::u16string exe = Lower(process.exeName);
            if (exe != name || exe == u"navigator.exe" || process.processId == cvnHost::CurrentProcessId())
                continue;
            // The application's windows stand for the window titled with its file name.
            if (config.closingSwitch != 0)
                for (const cvnHost::WindowInfo& window : cvnHost::EnumWindows())
                    if (window.processId == process.processId)
                        cvnHost::PostMessage(window.handle, kCloseMessage, 0, 0);
            if (std::unique_ptr<cvnHost::ProgramHandle> handle = cvnHost::ProgramHandle::Open(process.processId)) {
                const uint32_t wait = config.terminateTimeMs < 0 ? 0xFFFFFFFF : uint32_t(config.terminateTimeMs);
                for (int attempt = 0; attempt < 3 && !handle->End(wait); ++attempt) {
                }
            }
        }
    }
}

void StartApplication(const std::optional<std::u16string>& path)
{
    if (!path || path->empty())
        return;
    if (std::shared_ptr<cvnHost::Program> program = cvnHost::Program::Start(*path, {}, u""))
        program->Detach();
}

void UpdateFLTLogfile(const std::u16string& reportPath, StartMode mode)
{
    FILE* file = reportPath.empty() ? nullptr : cvnHost::OpenStream(reportPath, u"wb");
    if (!file) {
        DebugPrint("FLT report file open error: \r\n");
        return;
    }
    const uint8_t byte = uint8_t(mode);
    if (std::fwrite(&byte, 1, 1, file) != 1)
        DebugPrint("UpdateFLTLogfile fwrite error\r\n");
    else if (std::fflush(file) == 0)
        DebugPrint("UpdateFLTLogfile completed ok\r\n");
    std::fclose(file);
}

void WaitTimeout4Msg(uint32_t start, int32_t timeMs)
{
    // The time passed is now - start in wrapping 32-bit arithmetic, so the wait holds near boot
    // and across the tick count's wrap alike; a negative time waits for nothing.
    if (timeMs <= 0)
        return;
    DebugPrint("WaitTimeout4Msg enter.\r\n");
    while (uint32_t(cvnHost::TickCount() - start) < uint32_t(timeMs)) {
        PumpFaultScreen();
        Wait(10);
    }
    DebugPrint("WaitTimeout4Msg exit.\r\n");
}

void LchShutdown()
{
    void* library = cvnHost::LoadModule(u"reg.dll");
    if (!library) {
        cvnHost::SetLastError(cvnHost::kErrorFileNotFound);
        return;
    }
    using SelectWakeUpMode = uint32_t (*)(uint32_t);
    if (auto select = reinterpret_cast<SelectWakeUpMode>(cvnHost::FindSymbol(library, "SelectWakeUpMode")))
        select(127);
    cvnHost::FreeModule(library);
    cvnHost::RequestPowerState(cvnHost::PowerStateRequest {kSuspendState, kForce});
}

void CarryOutAction(FaultWatchConfig config, StartMode mode, uint32_t t0)
{
    auto fullRestart = [&] {
        DebugPrint("Will perform device reset\r\n");
        CloseApplications(config);
        UpdateFLTLogfile(config.reportPath, mode);
        WaitTimeout4Msg(t0, config.messageTimeMs);
        Reset();
    };
    switch (config.action) {
    case ActionType::TerminateAndRestartNavigation:
        config.closingSwitch = 0;
        [[fallthrough]];
    case ActionType::CloseAndRestartNavigation:
        DebugPrint("Will perform applications restart.\r\n");
        CloseApplications(config);
        UpdateFLTLogfile(config.reportPath, mode);
        StartApplication(config.appToStart);
        WaitTimeout4Msg(t0, config.messageTimeMs);
        break;
    case ActionType::ShutdownDevice:
        if (config.dorvelLch) {
            CloseApplications(config);
            UpdateFLTLogfile(config.reportPath, mode);
            WaitTimeout4Msg(t0, config.messageTimeMs);
            DebugPrint("Will LCH device shutdown\r\n");
            LchShutdown();
        } else {
            DebugPrint("UNSUPPORTED SO FAR: Will perform device shutdown.\r\n");
        }
        fullRestart();
        break;
    case ActionType::FullDeviceRestart: fullRestart(); break;
    case ActionType::NoAction:
        DebugPrint("AT_NoAction passed. Do nothing.\r\n");
        WaitTimeout4Msg(t0, config.messageTimeMs);
        break;
    }
}

int FaultWatchMain(std::u16string_view commandLine, const std::u16string& iniFolder)
{
    DebugPrint("FaultWatch started: %s", Narrow(commandLine).c_str());
    const std::optional<StartRequest> request = ParseCommandLine(commandLine);
    if (!request) {
        DebugPrint("Unknown lpCmdLine. Exit.");
        return 0;
    }
    if (request->mode != StartMode::FullDump) {
        if (const cvnHost::WindowHandle autoTest = cvnHost::FindWindow(u"AUTOTEST")) {
            DebugPrint("AutoTest found. Wait 3 sec for close...");
            cvnHost::PostMessage(autoTest, AutoTestMessage(), 0, 0);
            Wait(kAutoTestWaitMs);
        } else {
            DebugPrint("AutoTest not found.");
        }
    }
    std::unique_ptr<cvnHost::NamedMutex> copyLock = cvnHost::NamedMutex::OpenOrCreate(kActivityLock);
    bool held = false;
    if (!copyLock) {
        DebugPrint("FaultWatch: CreateEvent error LE: %i.\r\n", int(cvnHost::LastError()));
    } else {
        const uint32_t noted = cvnHost::TickCount();
        for (;;) {
            const cvnHost::LockResult result = copyLock->Lock(0);
            if (result == cvnHost::LockResult::Acquired || result == cvnHost::LockResult::Abandoned) {
                DebugPrint("FaultWatch: first copy not found - event created.\r\n");
                held = true;
                break;
            }
            if (uint32_t(cvnHost::TickCount() - noted) > kCopyWaitMs) {
                DebugPrint("FaultWatch: first copy waits too long.  Let drae BSOD myseld...\r\n");
                break;
            }
            DebugPrint("FaultWatch: first copy active, wait it's execution end.\r\n");
            Wait(kCopyRetryMs);
        }
    }

    std::u16string folder = iniFolder;
    if (folder.empty()) {
        const std::u16string module = cvnHost::ModuleDevicePath();
        folder = module.substr(0, module.find_last_of(u'\\') + 1);
    }
    const FaultWatchConfig config = LoadConfiguration(folder + u"FaultWatch.ini");
    CreateFaultWindow(config.imagePath);

    // No debugger interface on this host: the crashed process cannot be taken over.
    DebugPrint("Try to DAP CPID=%08X", request->processId);
    DebugPrint("Error %i.", int(cvnHost::kErrorNotSupported));

    DebugPrint("Go to detect, what to do now with unit...");
    const uint32_t t0 = cvnHost::TickCount();
    CarryOutAction(config, request->mode, t0);
    CloseFaultWindow();
    if (held)
        copyLock->Unlock();
    return int(request->mode);
}
