// The SD card's identity: its serial and size in the unit information, "Unit.xml" and
// "USBTrans\Unit_ID.dat" on the card, "Sys\USBTrans\Unit_ID.dat" in the base folder, and
// messages 7 and 8. Arrival and removal come in the GUI thread, the resume check on the power
// monitor's thread; the application manager guards the unit information itself.
#include "cvnCShell.h"

#include "cvnKestraHW.h"
#include "cvnShellPayloads.h"
#include "cvnUnitIdFile.h"

#include "cvnHostFile.h"
#include "cvnHostPaths.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kCardFolderChars = 260;
constexpr char kNoKernelVersion[] = "00.00.00.0000";

std::u16string_view Wide(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString Below(const QString& folder, const char* relative)
{
    QString head = folder;
    while (head.endsWith(QLatin1Char('\\')))
        head.chop(1);
    return head + QLatin1String(relative);
}

// The folder exists, or was made now.
bool EnsureFolder(const QString& path)
{
    if (const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(Wide(path)))
        return stat->directory;
    return cvnHost::CreateDirectory(Wide(path));
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (n < 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::string Text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

}  // namespace

std::string cvnUnitIdText(const cvnUnitInfo_t& info, const char* kernelVersion, const cvnFileVersion_t& shell,
                          const cvnFileVersion_t& navigator)
{
    std::string text;
    text += Line("Model name=%s\n", Text(info.ModelName, sizeof info.ModelName).c_str());
    text += Line("Model number=%s\n", Text(info.ModelNumber, sizeof info.ModelNumber).c_str());
    text += Line("ID=%04d\n", info.ID);
    text += Line("Serial number=%s\n", Text(info.SerialNumber, sizeof info.SerialNumber).c_str());
    text += Line("SD Serial Number=%s\n", Text(info.SDSerialNumber, sizeof info.SDSerialNumber).c_str());
    text += Line("Code Flash size(MB)=%i\n", static_cast<int>(info.CodeFlashSize));
    text += Line("Nand Flash size(MB)=%i\n", static_cast<int>(info.NandFlashSize));
    text += Line("Program RAM size(MB)=%i\n", static_cast<int>(info.ProgramRAMSize));
    text += Line("OS version=%s\n",
                 kernelVersion ? Text(kernelVersion, CVN_HW_KERNEL_VERSION_BYTES - 1).c_str() : kNoKernelVersion);
    text += Line("SH version=%02d.%02d.%02d.%04d \n", shell.Major, shell.Minor, shell.Internal, shell.Build);
    text += Line("Navigator version=%02d.%02d.%02d.%04d \n", navigator.Major, navigator.Minor, navigator.Internal,
                 navigator.Build);
    for (const char* empty : {"MP3 Player version=%s\n", "Picture Viewer version=%s\n", "BVCommander version=%s\n",
                              "Keyboard version=%s\n"})
        text += Line(empty, "");
    text += Line("Region=%s\n", "1");
    text += Line("Firmware version=%02d.%02d.%02d.%04d\n", info.Major, info.Minor, info.Internal, info.Build);
    text += Line("Hardware version=%d\n", static_cast<int>(info.HardwareVersion));
    return text;
}

bool cvnCAppManager::WriteUnitId(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    const QString file = QString::fromLocal8Bit(path);
    if (const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(Wide(file)); stat && stat->readOnly) {
        if (const std::optional<cvnHost::ResolvedPath> resolved = cvnHost::ResolveDevicePath(Wide(file))) {
            std::error_code ignored;
            std::filesystem::permissions(resolved->hostPath, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    FILE* stream = cvnHost::OpenStream(Wide(file), u"wt");
    if (!stream)
        return false;
    char kernel[CVN_HW_KERNEL_VERSION_BYTES] = {};
    const bool kernelRead = cvnHW_GetKernelVersion(kernel, sizeof kernel) != 0;
    cvnFileVersion_t shell;
    cvnFileVersion_t navigator;
    cvnGetFileVersion(u"\\HDD\\App\\KestraShell.exe", &shell);
    cvnGetFileVersion(u"\\HDD\\App\\Kestra2WinCE.exe", &navigator);
    const std::string text = cvnUnitIdText(UnitInfo(), kernelRead ? kernel : nullptr, shell, navigator);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fclose(stream);
    return true;
}

// ---- The controller's side ----------------------------------------------------------------

void cvnCShell::HandleSdCardInserted()
{
    char folder[kCardFolderChars] = {};
    char serial[CVN_HW_SD_SERIAL_BYTES] = {};
    uint32_t totalMb = 0;
    uint32_t freeMb = 0;
    if (!cvnHW_GetSdCardFolder(folder, sizeof folder) || !cvnHW_GetSdSerialNumber(serial))
        return;
    if (!cvnHW_GetDiskSpace(folder, &totalMb, &freeMb))
        return;
    HandleSdCardChanged(serial, folder, static_cast<int>(totalMb));
}

bool cvnCShell::HandleSdCardChanged(const char* serial, const char* folder, int sizeMB)
{
    if (!serial || !folder || !m_appManager)
        return false;
    const std::size_t serialLength = strnlen(serial, CVN_HW_SD_SERIAL_BYTES - 1);
    const QString card = QString::fromLocal8Bit(folder, static_cast<qsizetype>(strnlen(folder, kCardFolderChars - 1)));
    if (serialLength == 0 || card.isEmpty())
        return false;
    const std::string text(serial, serialLength);
    if (static_cast<uint32_t>(sizeMB) != m_appManager->UnitInfo().SDCardSize)
        m_appManager->SetSDCardSize(sizeMB);
    m_appManager->SetSDSerialNumber(text.c_str());
    const QString base = GetBasePath();
    if (m_appManager->NeedsUnitInfoUpdate())
        m_appManager->SaveDeviceXml(Below(base, "\\App\\Unit.xml"));
    m_appManager->WriteDeviceXml(Below(card, "\\Unit.xml"));
    WriteBaseUnitIdFile();
    const QString transfer = Below(card, "\\USBTrans");
    if (!EnsureFolder(transfer))
        return false;
    m_appManager->WriteUnitId(Below(transfer, "\\Unit_ID.dat").toLocal8Bit().constData());
    char payload[CVN_SHELL_SD_CARD_PAYLOAD] = {};
    std::memcpy(payload, text.data(), std::min(text.size(), sizeof payload - 1));
    m_ipc.SendSdCardInserted(CVN_IPC_ADDR_ALL, payload);
    return true;
}

void cvnCShell::HandleSdCardRemoved()
{
    if (!m_appManager)
        return;
    m_appManager->SetSDSerialNumber(nullptr);
    if (m_appManager->UnitInfo().SDCardSize != 0)
        m_appManager->SetSDCardSize(0);
    if (m_appManager->NeedsUnitInfoUpdate())
        m_appManager->SaveDeviceXml(Below(GetBasePath(), "\\App\\Unit.xml"));
    WriteBaseUnitIdFile();
    m_ipc.SendSdCardRemoved(CVN_IPC_ADDR_ALL);
}

void cvnCShell::CheckSdCardAfterResume()
{
    if (!m_appManager)
        return;
    const cvnUnitInfo_t info = m_appManager->UnitInfo();
    const std::string held(cvnUnitText(info.SDSerialNumber));
    char folder[kCardFolderChars] = {};
    char serial[CVN_HW_SD_SERIAL_BYTES] = {};
    uint32_t totalMb = 0;
    uint32_t freeMb = 0;
    const bool read = cvnHW_GetSdCardFolder(folder, sizeof folder) && cvnHW_GetSdSerialNumber(serial) &&
                      cvnHW_GetDiskSpace(folder, &totalMb, &freeMb);
    if (read) {
        if (held.empty() || held != std::string(serial, strnlen(serial, sizeof serial - 1)))
            HandleSdCardChanged(serial, folder, static_cast<int>(totalMb));
    } else if (!held.empty()) {
        HandleSdCardRemoved();
    }
}

void cvnCShell::WriteBaseUnitIdFile()
{
    if (!m_appManager)
        return;
    const QString system = Below(GetBasePath(), "\\Sys");
    if (!EnsureFolder(system))
        return;
    const QString transfer = Below(system, "\\USBTrans");
    if (!EnsureFolder(transfer))
        return;
    m_appManager->WriteUnitId(Below(transfer, "\\Unit_ID.dat").toLocal8Bit().constData());
}
