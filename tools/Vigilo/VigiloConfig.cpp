#include "VigiloConfig.h"

#include "VigiloLog.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kIniLineBytes = 255;  // one read takes at most 254 characters

void Truth(const std::string& value, bool& flag)
{
    if (value == "true")
        flag = true;
    else if (value == "false")
        flag = false;
}

std::string Text(const std::string& value)
{
    return value.substr(0, kMaxIniText);
}

}  // namespace

int32_t IniNumber(const std::string& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    int64_t number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = (number * 10 + (value[i] - '0')) & 0xFFFFFFFF;  // wraps as the platform's atoi did
    return static_cast<int32_t>(negative ? -number : number);
}

KeyChain ParseKeyChain(const std::string& value)
{
    KeyChain chain;
    std::size_t i = 0;
    std::size_t count = 0;
    while (count < kMaxChainCodes && i < value.size()) {
        if (value[i] < '0' || value[i] > '9')
            break;
        int number = 0;
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
            number = (number * 10 + (value[i] - '0')) & 0xFFFF;
        chain.codes[count++] = static_cast<uint8_t>(number);
        if (static_cast<uint8_t>(number) == 0)
            break;
        if (i >= value.size() || value[i] == '\r' || value[i] == '\n')
            break;
        ++i;  // the separator after the number
    }
    return chain;
}

void ApplyVigiloIniLine(const std::string& line, VigiloConfig& config)
{
    const std::size_t split = line.find_first_of("=\r\n");
    if (split == std::string::npos || line[split] != '=')
        return;
    std::string keyPart = line.substr(0, split);
    std::string valuePart = line.substr(split + 1);
    auto skipBlanks = [](std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t");
        text = first == std::string::npos ? std::string() : text.substr(first);
    };
    skipBlanks(keyPart);
    skipBlanks(valuePart);
    const std::string key = keyPart.substr(0, keyPart.find_first_of(" \t\r\n"));
    const std::string value = valuePart.substr(0, valuePart.find_first_of(" ;\r\n"));
    if (key.empty() || value.empty())
        return;

    static const char* const kKeys[] = {
        "SuppressErrorMessageBoxes", "FLTOnVigiloErrors", "FaultWatchExeFilename", "FLTWReportFileName",
        "VigiloWakeUpPeriod", "UseDorvelSoundPatch", "EnableCreateSystemReportOnRTError", "VGLogEnable",
        "InternalWathDogType", "InternalWathDogTimeOut", "TouchScreenApproximate", "SystemReportKeyChain",
        "SystemReportTextFileName", "SystemReportsRoundRobinFolderName", "SystemReportsRoundRobinFolderMaxSize",
        "ScreenShotWidth", "ScreenShotHeight", "ScreenShotKeyChain", "ScreenShotFileName", "MemoryMonitorLogType",
        "MemoryMonitorReportFileName", "MemoryMonitorTimeDivisionFactor"};
    bool known = false;
    for (const char* name : kKeys)
        known = known || key == name;
    if (!known)
        return;
    LogPrintf("Found key: \"%s\", value: \"%s\".\r\n", key.c_str(), value.c_str());

    if (key == "SuppressErrorMessageBoxes")
        Truth(value, config.suppressErrorMessageBoxes);
    else if (key == "FLTOnVigiloErrors")
        Truth(value, config.fltOnVigiloErrors);
    else if (key == "FaultWatchExeFilename")
        config.faultWatchExeFilename = Text(value);
    else if (key == "FLTWReportFileName")
        config.fltwReportFileName = Text(value);
    else if (key == "VigiloWakeUpPeriod")
        config.wakeUpPeriodMs = IniNumber(value);
    else if (key == "UseDorvelSoundPatch")
        Truth(value, config.useDorvelSoundPatch);
    else if (key == "EnableCreateSystemReportOnRTError")
        Truth(value, config.createSystemReportOnRtError);
    else if (key == "VGLogEnable") {
        bool enabled = true;
        if (value == "true" || value == "false") {
            Truth(value, enabled);
            SetVigiloLogEnabled(enabled);
        }
    } else if (key == "InternalWathDogType") {
        if (value == "NO")
            config.internalKind = InternalWatchDogKind::No;
        else if (value == "OS")
            config.internalKind = InternalWatchDogKind::Os;
        else if (value == "HW_KLO")
            config.internalKind = InternalWatchDogKind::HwKlo;
        else if (value == "PWR_KLO")
            config.internalKind = InternalWatchDogKind::PwrKlo;
        else if (value == "SC3244x")
            config.internalKind = InternalWatchDogKind::Sc3244x;
    } else if (key == "InternalWathDogTimeOut")
        config.internalTimeoutMs = IniNumber(value);
    else if (key == "TouchScreenApproximate") {
        config.touchApproximate = IniNumber(value);
        if (config.touchApproximate > 100)
            config.touchApproximate = 100;
    } else if (key == "SystemReportKeyChain")
        config.reportChain = ParseKeyChain(value);
    else if (key == "SystemReportTextFileName")
        config.reportTextFileName = Text(value);
    else if (key == "SystemReportsRoundRobinFolderName")
        config.roundRobinFolderName = Text(value);
    else if (key == "SystemReportsRoundRobinFolderMaxSize")
        config.roundRobinMaxSize = IniNumber(value);
    else if (key == "ScreenShotWidth")
        config.shotWidth = IniNumber(value);
    else if (key == "ScreenShotHeight")
        config.shotHeight = IniNumber(value);
    else if (key == "ScreenShotKeyChain")
        config.shotChain = ParseKeyChain(value);
    else if (key == "ScreenShotFileName")
        config.shotFileName = Text(value);
    else if (key == "MemoryMonitorLogType") {
        if (value == "NO")
            config.memoryType = MemoryMonitorType::No;
        else if (value == "SHORT")
            config.memoryType = MemoryMonitorType::Short;
        else if (value == "DETAILED")
            config.memoryType = MemoryMonitorType::Detailed;
    } else if (key == "MemoryMonitorReportFileName")
        config.memoryReportFileName = Text(value);
    else if (key == "MemoryMonitorTimeDivisionFactor")
        config.memoryDivisionFactor = IniNumber(value);
}

void ReadVigiloIni(FILE* file, VigiloConfig& config)
{
    char line[kIniLineBytes];
    bool inSection = false;
    while (std::fgets(line, sizeof line, file)) {
        const std::string text(line);
        if (!inSection) {
            inSection = text.rfind("[VIGILO]", 0) == 0;
            continue;
        }
        ApplyVigiloIniLine(text, config);
    }
}

bool AdvanceKeyChain(KeyChain& chain, uint32_t virtualKey)
{
    if (chain.Empty())
        return false;
    if (chain.position < 0 || chain.position >= static_cast<int>(kMaxChainCodes))
        chain.position = 0;
    if (static_cast<uint8_t>(virtualKey & 0xFF) != chain.codes[chain.position]) {
        chain.position = 0;
        return false;
    }
    ++chain.position;
    if (chain.codes[chain.position] == 0) {
        chain.position = 0;
        return true;
    }
    return false;
}

bool AdvanceTouchSequence(TouchSequence& sequence, int32_t x, int32_t y, int32_t tolerance)
{
    if (sequence.position < 0 || sequence.position >= static_cast<int>(kMaxChainCodes))
        sequence.position = 0;
    const TouchPoint q = sequence.points[sequence.position];
    const bool near = int64_t(q.x) - tolerance <= x && x <= int64_t(q.x) + tolerance &&
                      int64_t(q.y) - tolerance <= y && y <= int64_t(q.y) + tolerance;
    if (!near) {
        sequence.position = 0;
        return false;
    }
    ++sequence.position;
    const TouchPoint next = sequence.points[sequence.position];
    if (next.x == -1 && next.y == -1) {
        sequence.position = 0;
        return true;
    }
    return false;
}

TouchSequence DefaultReportTouchSequence()
{
    TouchSequence sequence;
    const TouchPoint points[] = {{10, 10}, {10, 10}, {240, 10}, {240, 10}, {10, 10}, {240, 10}};
    for (std::size_t i = 0; i < std::size(points); ++i)
        sequence.points[i] = points[i];
    return sequence;
}

TouchSequence DefaultShotTouchSequence()
{
    TouchSequence sequence;
    sequence.points[0] = {-1000, -1000};
    for (std::size_t i = 1; i < kMaxChainCodes; ++i)
        sequence.points[i] = {0, 0};
    return sequence;
}
