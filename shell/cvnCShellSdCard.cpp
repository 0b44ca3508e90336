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
#include <cstring>
#include <string>

namespace {

constexpr int kCardFolderChars = 260;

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

}  // namespace

bool cvnCAppManager::WriteUnitId(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    return cvnWriteUnitIdFile(UnitInfo(), Wide(QString::fromLocal8Bit(path)));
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
