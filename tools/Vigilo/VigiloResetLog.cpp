#include "VigiloResetLog.h"

#include "VigiloLog.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostWindows.h"
#include "cvnScreenService.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Header {
    uint32_t state = 0;
    uint32_t sessions = 0;
    SessionRecord current;
};

constexpr uint32_t kStateClosed = 0;
constexpr uint32_t kStateRunning = 1;
constexpr uint32_t kStatePaused = 2;

std::mutex g_mutex;  // the reset log's one lock
FILE* g_file = nullptr;
Header g_header;

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, uint16_t(v));
    Put16(p + 2, uint16_t(v >> 16));
}
uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16;
}

void PutTime(uint8_t* p, const cvnHost::SystemTime& t)
{
    const uint16_t fields[] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    for (int i = 0; i < 8; ++i)
        Put16(p + 2 * i, fields[i]);
}
cvnHost::SystemTime GetTime(const uint8_t* p)
{
    return {Get16(p), Get16(p + 2), Get16(p + 4), Get16(p + 6), Get16(p + 8), Get16(p + 10), Get16(p + 12),
            Get16(p + 14)};
}

void EncodeHeader(const Header& header, uint8_t* bytes)
{
    std::memset(bytes, 0, kResetLogHeaderBytes);
    std::memcpy(bytes, kResetLogMagic, 8);
    Put16(bytes + 8, kResetLogMajor);
    Put16(bytes + 10, kResetLogMinor);
    Put32(bytes + 12, header.state);
    Put32(bytes + 16, header.sessions);
    EncodeSessionRecord(header.current, bytes + 32);
}

// Under g_mutex.
void WriteHeaderLocked(bool flush)
{
    uint8_t bytes[kResetLogHeaderBytes];
    EncodeHeader(g_header, bytes);
    std::fseek(g_file, 0, SEEK_SET);
    std::fwrite(bytes, 1, sizeof bytes, g_file);
    if (flush)
        std::fflush(g_file);
}

void AppendLocked(const SessionRecord& record, const std::vector<uint8_t>& extra)
{
    uint8_t bytes[kSessionRecordBytes];
    EncodeSessionRecord(record, bytes);
    std::fseek(g_file, 0, SEEK_END);
    std::fwrite(bytes, 1, sizeof bytes, g_file);
    if (!extra.empty())
        std::fwrite(extra.data(), 1, extra.size(), g_file);
}

bool Exists(const std::string& path)
{
    FILE* file = cvnHost::OpenStream(Widen(path), u"rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void Print(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(FILE* file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
}

void PrintTimeLine(FILE* file, const char* label, const cvnHost::SystemTime& t)
{
    Print(file, "%s%02d.%02d.%d - %02d:%02d:%02d\r\n", label, t.day, t.month, t.year, t.hour, t.minute, t.second);
}

struct Counters {
    int abnormal = 0, exceptions = 0, fatal = 0, softwareWatchDog = 0, hardwareWatchDog = 0, button = 0, notWakeUp = 0,
        powerFail = 0, undetected = 0, damaged = 0, startFails = 0;
};

// One history entry's cause text; reads the extra bytes that belong to it.
void PrintCause(FILE* report, const SessionRecord& record, Counters& counters)
{
    switch (record.cause) {
    case kCauseNotClosed: Print(report, ">>> LOG ERROR >>> Not closed entry\r\n\r\n"); break;
    case kCauseUserRequest: Print(report, "User Request\r\n\r\n"); break;
    case kCauseApplicationException:
        ++counters.abnormal, ++counters.exceptions;
        Print(report, ">>> ABNORMAL >>> APPLICATION EXCEPTION\r\n\r\n");
        break;
    case kCauseFatalApplicationError:
        ++counters.abnormal, ++counters.fatal;
        Print(report, ">>> ABNORMAL >>> FATAL APPLICATION ERROR\r\n\r\n");
        break;
    case kCauseSoftwareWatchDog: {
        ++counters.abnormal, ++counters.softwareWatchDog;
        const std::size_t wanted = std::min<uint32_t>(record.extraLength, 254);
        uint8_t bytes[254];
        const std::size_t got = wanted ? std::fread(bytes, 1, wanted, g_file) : 0;
        if (record.extraLength > wanted)
            std::fseek(g_file, long(record.extraLength - wanted), SEEK_CUR);
        std::string name;
        for (std::size_t i = 0; i < got; i += 2) {
            if (bytes[i] == 0)
                break;
            name.push_back(char(bytes[i]));
        }
        if (got == 0)
            name = "<no name>";
        Print(report, ">>> ABNORMAL >>> SW WATCHDOG \"%s\"\r\n\r\n", name.c_str());
        break;
    }
    case kCauseHardwareWatchDog:
        ++counters.abnormal, ++counters.hardwareWatchDog;
        Print(report, ">>> ABNORMAL >>> HW WATCHDOG\r\n\r\n");
        break;
    case kCauseButtonReset:
        ++counters.abnormal, ++counters.button;
        Print(report, ">>> ABNORMAL >>> BUTTON_RESET\r\n\r\n");
        break;
    case kCauseNotWakeUp:
        ++counters.abnormal, ++counters.notWakeUp;
        Print(report, ">>> ABNORMAL >>> NOT_WAKEUP\r\n\r\n");
        break;
    case kCausePowerFail:
        ++counters.abnormal, ++counters.powerFail;
        Print(report, ">>> ABNORMAL >>> POWER FAIL\r\n\r\n");
        break;
    case kCauseUndetectedReset:
        ++counters.abnormal, ++counters.undetected;
        Print(report, ">>> ABNORMAL >>> UNDETECTED RESET\r\n\r\n");
        break;
    case kCauseVigiloError: {
        ++counters.abnormal, ++counters.startFails;
        int32_t code = -1;
        uint8_t bytes[4];
        if (record.extraLength == 4 && std::fread(bytes, 1, 4, g_file) == 4)
            code = int32_t(Get32(bytes));
        else if (record.extraLength)
            std::fseek(g_file, long(record.extraLength), SEEK_CUR);
        Print(report, "??? UNKNOWN ??? Vigilo dies before.  Error code: %i \"%s\"\r\n\r\n", code,
              "<unsupported error format>");
        break;
    }
    default:
        // Its extra bytes, if any, are skipped so that the walk stays on the records.
        if (record.extraLength)
            std::fseek(g_file, long(record.extraLength), SEEK_CUR);
        Print(report, "??? UNKNOWN ??? (Unsupported Log format]\r\n\r\n");
        break;
    }
}

void SummaryRow(FILE* report, const char* label, const std::string& value)
{
    char row[81];
    std::snprintf(row, sizeof row, "%-30s%s", label, value.c_str());
    std::string text(row);
    text.resize(78, ' ');
    text += "\r\n";
    std::fwrite(text.data(), 1, 80, report);
}

}  // namespace

void EncodeSessionRecord(const SessionRecord& record, uint8_t* bytes)
{
    PutTime(bytes, record.startTime);
    Put32(bytes + 16, record.startTick);
    PutTime(bytes + 20, record.endTime);
    Put32(bytes + 36, record.endTick);
    Put32(bytes + 40, uint32_t(record.cause));
    Put32(bytes + 44, record.extraLength);
}

SessionRecord DecodeSessionRecord(const uint8_t* bytes)
{
    SessionRecord record;
    record.startTime = GetTime(bytes);
    record.startTick = Get32(bytes + 16);
    record.endTime = GetTime(bytes + 20);
    record.endTick = Get32(bytes + 36);
    record.cause = int32_t(Get32(bytes + 40));
    record.extraLength = Get32(bytes + 44);
    return record;
}

int ResetLogPrepareToWork(const ResetLogPaths& paths)
{
    LogPrintf("ResetLogPrepareToWork...\r\n");
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) {
        std::fclose(g_file);
        g_file = nullptr;
    }
    const std::u16string path = Widen(paths.programFolder + "ResetLog.bin");
    g_header = Header {};
    if ((g_file = cvnHost::OpenStream(path, u"r+b"))) {
        uint8_t bytes[kResetLogHeaderBytes];
        const bool valid = std::fread(bytes, 1, sizeof bytes, g_file) == sizeof bytes &&
                           std::memcmp(bytes, kResetLogMagic, 8) == 0 && Get16(bytes + 8) == kResetLogMajor &&
                           Get16(bytes + 10) == kResetLogMinor;
        if (valid) {
            g_header.state = Get32(bytes + 12);
            g_header.sessions = Get32(bytes + 16);
            g_header.current = DecodeSessionRecord(bytes + 32);
        } else {
            std::fclose(g_file);
            g_file = nullptr;
        }
    }
    if (!g_file) {
        g_file = cvnHost::OpenStream(path, u"w+b");
        if (!g_file)
            return -1;
        g_header = Header {};
    }
    if (g_header.state != kStateClosed) {
        if (g_header.state == kStatePaused) {
            g_header.current.cause = kCauseNotWakeUp;
        } else if (FILE* cause = cvnHost::OpenStream(Widen(paths.causeFile), u"rb")) {
            uint8_t byte = 0;
            if (std::fread(&byte, 1, 1, cause) != 1)
                g_header.current.cause = kCauseUndetectedReset;
            else if (byte == 0)
                g_header.current.cause = kCauseFatalApplicationError;
            else if (byte == 1)
                g_header.current.cause = kCauseApplicationException;
            std::fclose(cause);
        } else {
            g_header.current.cause = kCauseUndetectedReset;
        }
        g_header.current.extraLength = 0;
        AppendLocked(g_header.current, {});
    }
    cvnHost::DeleteFile(Widen(paths.causeFile));
    g_header.current.startTime = cvnHost::GetSystemTime();
    g_header.current.startTick = cvnHost::TickCount();
    g_header.sessions += 1;
    g_header.state = kStateRunning;
    WriteHeaderLocked(true);
    LogPrintf("ResetLog Prepared.\r\n");
    return 0;
}

void UpdateResetLogSession()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_file)
        return;
    g_header.current.endTime = cvnHost::GetSystemTime();
    g_header.current.endTick = cvnHost::TickCount();
    WriteHeaderLocked(false);
}

void MarkResetLogPaused()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_file)
        return;
    g_header.state = kStatePaused;
    WriteHeaderLocked(true);
}

void MarkResetLogRunning()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_file)
        return;
    g_header.state = kStateRunning;
    WriteHeaderLocked(true);
}

bool ResetLogOpen()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_file != nullptr;
}

int CloseResetLog(uint32_t code, const std::function<std::u16string(uint32_t slot)>& watchDogName)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_file)
        return 0;
    LogPrintf("Close ResetLog. err = %08X;\r\n", code);
    std::vector<uint8_t> extra;
    if (code == 0) {
        g_header.current.cause = kCauseUserRequest;
    } else if ((code & 0xFFFFFF00u) == kWatchDogTimeoutCode) {
        g_header.current.cause = kCauseSoftwareWatchDog;
        const std::u16string name = watchDogName ? watchDogName(code & 0xFF) : std::u16string();
        for (const char16_t c : name) {
            extra.push_back(uint8_t(c));
            extra.push_back(uint8_t(c >> 8));
        }
        extra.resize((extra.size() + 3) & ~std::size_t(3), 0);
    } else {
        g_header.current.cause = kCauseVigiloError;
        extra.resize(4);
        Put32(extra.data(), code);
    }
    g_header.current.extraLength = uint32_t(extra.size());
    AppendLocked(g_header.current, extra);
    g_header.state = kStateClosed;
    WriteHeaderLocked(true);
    std::fclose(g_file);
    g_file = nullptr;
    return 0;
}

std::string DurationText(int32_t s)
{
    char text[96];
    std::snprintf(text, sizeof text, "%d sec (%d days %d hr %02d min %02d sec)", s, s / 86400, (s / 3600) % 24,
                  (s / 60) % 60, s % 60);
    return text;
}

FILE* OpenFreshOutputFile(const std::string& path)
{
    if (Exists(path)) {
        const std::size_t dot = path.find_last_of('.');
        const std::size_t slash = path.find_last_of('\\');
        const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        const std::string base = hasDot ? path.substr(0, dot) : path;
        const std::string extension = hasDot ? path.substr(dot) : std::string();
        std::string free;
        for (int n = 0; n < 100000; ++n) {
            const std::string candidate = base + std::to_string(n) + extension;
            if (!Exists(candidate)) {
                free = candidate;
                break;
            }
        }
        if (free.empty() || !cvnHost::MoveFile(Widen(path), Widen(free)))
            return nullptr;
    }
    return cvnHost::OpenStream(Widen(path), u"w+b");
}

bool CreateSystemReportText(const std::string& path)
{
    FILE* report = OpenFreshOutputFile(path);
    if (!report) {
        LogPrintf("Can't create \"%s\"\r\n", path.c_str());
        return false;
    }
    LogPrintf("\"%s\" created.\r\n", path.c_str());
    const cvnHost::SystemTime now = cvnHost::GetSystemTime();
    LogPrintf("SystemTime is: known.\r\n");
    const uint32_t tick = cvnHost::TickCount();
    Print(report,
          "Vigilo v. %i.%i System Report.\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n  Current Systemtime is: "
          "%02i.%02i.%04i; %02i:%02i:%02i;\r\n  GetTickCount: %010i;\r\n",
          kResetLogMajor, kResetLogMinor, now.day, now.month, now.year, now.hour, now.minute, now.second,
          int32_t(tick));

    // The host keeps no window rectangles or titles: the application's window stands in for the
    // foreground one, and rectangles read as 0.
    constexpr std::size_t kMaxWindows = 256;
    std::vector<cvnHost::WindowInfo> windows = cvnHost::EnumWindows();
    if (windows.size() > kMaxWindows)
        windows.resize(kMaxWindows);
    const cvnHost::WindowHandle foreground = cvnHost::FindWindow(cvnHost::kApplicationWindowClass);
    const uint32_t foregroundPid = cvnHost::WindowProcessId(foreground);
    LogPrintf("Enum windows finished.\r\n");
    Print(report,
          "\r\nTotal Windows: %i,\r\n\r\nForeground window:\r\n  (%04i,%04i)-(%04i,%04i);  PID:%08X;  HWND:%08X;  "
          "Name: \"%s\"\r\nAnother windows:\r\n",
          int(windows.size()), 0, 0, 0, 0, foregroundPid, unsigned(foreground), foreground ? "KESTRA2_APPLICATION" : "");
    for (const cvnHost::WindowInfo& window : windows) {
        if (window.handle == foreground)
            continue;
        Print(report, "  (%04i,%04i)-(%04i,%04i);  PID:%08X;  HWND:%08X;\r\n", 0, 0, 0, 0, window.processId,
              unsigned(window.handle));
    }
    Print(report, "\r\nEnd of windows.\r\n\r\n\r\n");
    LogPrintf("Info about all windows is wrote.\r\n");
    Print(report, "Reset Log:\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n");
    const long summary = std::ftell(report);
    std::fseek(report, summary + 1040, SEEK_SET);
    Print(report, "\r\n\r\nHistory:\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n");

    Counters counters;
    int64_t totalTicks = 0;
    uint32_t sessions = 0;
    SessionRecord current;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        sessions = g_header.sessions;
        current = g_header.current;
        if (g_file) {
            std::fseek(g_file, long(kResetLogHeaderBytes), SEEK_SET);
            for (uint32_t i = 1; i < sessions; ++i) {
                uint8_t bytes[kSessionRecordBytes];
                if (std::fread(bytes, 1, sizeof bytes, g_file) != sizeof bytes) {
                    Print(report, ">>> INVALID LOG ENTRY <<<\r\n\r\n");
                    continue;
                }
                const SessionRecord record = DecodeSessionRecord(bytes);
                PrintTimeLine(report, "Time on Start:          ", record.startTime);
                PrintTimeLine(report, "Time on End:            ", record.endTime);
                Print(report, "LastTickCount:          %010i\r\n", int32_t(record.endTick));
                const int32_t ticks = int32_t(record.endTick - record.startTick);
                Print(report, "Time of Work:           %s\r\nCause of Restart:       ", DurationText(ticks / 1000).c_str());
                totalTicks += ticks;
                PrintCause(report, record, counters);
            }
        }
    }
    Print(report, "\r\nCurrent Session (not finished):\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n");
    PrintTimeLine(report, "Time on Start:          ", current.startTime);
    PrintTimeLine(report, "Current Time:           ", current.endTime);
    const int32_t running = int32_t(current.endTick - current.startTick);
    Print(report, "Time of Work:           %s", DurationText(running / 1000).c_str());
    totalTicks += running;

    std::fseek(report, summary, SEEK_SET);
    SummaryRow(report, "Total Starts:", std::to_string(sessions));
    const std::pair<const char*, int> rows[] = {
        {"Abnormal Terminations:", counters.abnormal},   {" - Application Exceptions:", counters.exceptions},
        {" - Fatal Application Errors:", counters.fatal}, {" - SW WatchDog Resets:", counters.softwareWatchDog},
        {" - HW WatchDog Resets", counters.hardwareWatchDog}, {" - Button Resets:", counters.button},
        {" - Not WakeUps:", counters.notWakeUp},          {" - Power Fails:", counters.powerFail},
        {" - Undetected Resets:", counters.undetected},   {" - Damaged Log entries:", counters.damaged},
        {" - Vigilo start fails:", counters.startFails}};
    for (const auto& [label, count] : rows)
        SummaryRow(report, label, std::to_string(count));
    SummaryRow(report, "Total Work Time:", DurationText(int32_t(totalTicks / 1000)));
    std::fflush(report);
    std::fclose(report);
    LogPrintf("CreateSystemReportText done.\r\n");
    return true;
}

bool CreateScreenShot(const std::string& path, int width, int height)
{
    LogPrintf("CreateScreenShot started.\r\n");
    FILE* stream = OpenFreshOutputFile(path);
    if (!stream) {
        LogPrintf("Can't create ScreenShot file: \"%s\".\r\n", path.c_str());
        return false;
    }
    if (!cvnScreenService::Open()) {
        LogPrintf("Can't GetDC (0); LastError = %i.\r\n", int(cvnHost::kErrorInvalidWindowHandle));
        std::fclose(stream);
        return false;
    }
    const cvnShotPixels pixels = cvnScreenService::Capture(width, height);
    if (pixels.bgr.empty()) {
        LogPrintf("Can't CreateDIBSection; LastError = %i.\r\n", int(cvnHost::kErrorInvalidParameter));
        std::fclose(stream);
        return false;
    }
    LogPrintf("Bmp-section created.\r\n");
    const std::vector<uint8_t> bytes = EncodeShot(pixels);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
    std::fclose(stream);
    LogPrintf("CreateScreenShot done.\r\n");
    return true;
}
