#include "SettingsProductInfoFlowMngr.h"

#include "CMapList.h"
#include "HTMLViewerFlowMngr.h"
#include "HTMLViewerScreen.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "SettingsProductInfoScreen.h"
#include "ShellManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnHostHardware.h"
#include "cvnSirfSettingsData.h"
#include "cvnZephraManager.h"

#include <QCoreApplication>

#include <cstring>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("SettingsProductInfoFlowMngr", text);
}

// The shell's texts end at their first zero byte.
QString UpToZero(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QString ReceiverFirmwareVersion()
{
    cvnCDataItem<cvnSirfSettingsData_t> item(CVN_ID_STARTUP_ACTIVATION, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return Tr("N/A");
    const cvnSirfVersionData_t versions = item.Record().m_versions;
    item.Unlock();
    // Both texts are bounded by their fields whatever the record held.
    const QString wide = QString::fromUtf16(versions.m_versionW,
                                            static_cast<qsizetype>(std::char_traits<char16_t>::length(versions.m_versionW)));
    if (!wide.isEmpty())
        return wide;
    const QString narrow = QString::fromLatin1(versions.m_version, static_cast<qsizetype>(std::strlen(versions.m_version)));
    return narrow.isEmpty() ? Tr("N/A") : narrow;
}

QString KernelVersionText()
{
    const QString version = QString::fromStdU16String(cvnHost::KernelVersion()).left(13);
    return version.isEmpty() ? Tr("N/A") : QString::fromLatin1(version.toLatin1());
}

QString MapVersionText()
{
    CMapList* maps = cvnZephraManager::GetDbEngine();
    if (maps == nullptr || maps->GetCount() == 0)
        return QString();
    CMapEntry* first = maps->GetAt(0);
    const char* text = first != nullptr ? first->GetVersionText() : nullptr;
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

}  // namespace

SettingsProductInfoFlowMngr::SettingsProductInfoFlowMngr(QWidget* parent) : UIFlowMngr(parent) {}

SettingsProductInfoFlowMngr::~SettingsProductInfoFlowMngr() = default;

void SettingsProductInfoFlowMngr::Start()
{
    if (m_screen == nullptr) {
        // Waits for the shell only while it has not told the serial number yet.
        const QByteArray serial = ShellManager::singleton_t::Instance()->GetUnitSerialNumber();
        m_screen = new SettingsProductInfoScreen(this, this, UpToZero(serial));
    }
    m_screen->show();
}

QString SettingsProductInfoFlowMngr::VersionsText()
{
    ShellManager* shell = ShellManager::singleton_t::Instance();
    const auto line = [](const char* label, const QString& value) { return Tr(label) + value + QStringLiteral("<br>"); };
    QString text = line("Core version: ", UpToZero(shell->CoreVersion())) +
                   line("Software version: ", UpToZero(shell->FwVersion())) +
                   line("Software date: ", UpToZero(shell->FwDate())) +
                   line("GPS Firmware version: ", ReceiverFirmwareVersion()) +
                   line("OS version: ", KernelVersionText());
    if (!ProductConfig::HasMapsMenu())
        text += line("Map version: ", MapVersionText());
    return text;
}

void SettingsProductInfoFlowMngr::FollowViewer(UIFlowMngr* viewer)
{
    if (viewer == nullptr)
        return;
    UIFlowMngr::ConnectBackEvent(this, viewer, 1);
    hide();
}

void SettingsProductInfoFlowMngr::OnSettingsProductInfoBackClicked()
{
    SendBackEvent();
}

void SettingsProductInfoFlowMngr::OnVersionsClicked()
{
    HTMLViewerFlowCreator creator;
    QString title = Tr("Versions");
    const QString text = VersionsText();
    FollowViewer(StartHTMLViewerFlowWithText(creator, title, &text));
}

void SettingsProductInfoFlowMngr::OnEULAClicked()
{
    HTMLViewerFlowCreator creator;
    QString path = ResourceManager::GetEulaPath();
    QString title = Tr("End User License Agreement");
    FollowViewer(StartHTMLViewerFlow(creator, path, title));
}

void SettingsProductInfoFlowMngr::OnCopyrightClicked()
{
    HTMLViewerFlowCreator creator;
    QString path = ResourceManager::GetCopyrightPath();
    QString title = Tr("Copyright Info");
    FollowViewer(StartHTMLViewerFlow(creator, path, title));
}

UIFlowMngr* CreateSettingsProductInfoFlow()
{
    return new SettingsProductInfoFlowMngr;
}

void RegisterSettingsProductInfoFlow()
{
    RegisterFlowFactory(QStringLiteral("SettingsProductInfoFlow"), CreateSettingsProductInfoFlow);
}
