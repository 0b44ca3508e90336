#include "ProgramProviderServices.h"

#include "BrightnessPopupServices.h"
#include "CRouteProfileTable.h"
#include "FileUtils.h"
#include "ProductConfig.h"
#include "ProductDemoScreen.h"
#include "ProgramAwardsServices.h"
#include "ResourceManager.h"
#include "Screenshots.h"
#include "SearchTypeDescriptors.h"
#include "SystemManager.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "TescaManager.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"

#include <QApplication>

namespace {

ResourceManager* Resources()
{
    return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
}

}  // namespace

// The folder of the screen size the background picture is loaded from, so that a listed picture
// is one the resource manager can show.
QString ProgramProviderServices::GetBackgroundsFolder()
{
    if (UIResourceManager* ui = UIResourceManager::Instance())
        return ui->BackgroundsFolder();
    return QStringLiteral("\\HDD\\APP\\Kestra\\Bkgd\\");
}
int ProgramProviderServices::GetDisplayNightMode()
{
    ResourceManager* resources = Resources();
    return resources != nullptr ? resources->NightMode() : 0;
}
bool ProgramProviderServices::IsAutomaticDay()
{
    ResourceManager* resources = Resources();
    return resources == nullptr || resources->IsAutomaticDay();
}
bool ProgramProviderServices::HasAwardsProvider() { return ProgramAwards::HasProvider(); }
int ProgramProviderServices::GetGeocacheAwardLevel() { return ProgramAwards::GetGeocacheAwardLevel(); }
int ProgramProviderServices::GetFirstAwardCounter() { return ProgramAwards::GetFirstAwardCounter(); }
bool ProgramProviderServices::IsAwardEarned(const QString& award) { return ProgramAwards::IsAwardEarned(award); }
QString ProgramProviderServices::GetMediaRoot()
{
    return SystemManager::Exists() ? SystemManager::Instance()->GetMediaRoot() : QStringLiteral("INVALID");
}
bool ProgramProviderServices::HasActiveWindow() { return QApplication::activeWindow() != nullptr; }
bool ProgramProviderServices::CloseDemoScreenOnPress() { return ::CloseDemoScreenOnPress(); }
bool ProgramProviderServices::IsBrightnessPopupOpen() { return BrightnessPopups::IsOpen(); }
bool ProgramProviderServices::IsLiteBrightnessPopupOpen() { return BrightnessPopups::IsLiteOpen(); }
void ProgramProviderServices::CloseBrightnessPopup() { BrightnessPopups::Close(); }
void ProgramProviderServices::CloseLiteBrightnessPopup() { BrightnessPopups::CloseLite(); }
void ProgramProviderServices::OpenBrightnessPopup() { BrightnessPopups::Open(); }
void ProgramProviderServices::OpenLiteBrightnessPopup(int level) { BrightnessPopups::OpenLite(level); }
// Over the main frame until the program goes (the power-off that follows ends it); on the
// screen before the caller asks the shell for it.
void ProgramProviderServices::ShowInfoPopup(const QString& text, const QString& icon)
{
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        (new TescaInfoPopupEx(frame, text, icon, nullptr, 0, -1))->WaitUntilPainted();
}
void ProgramProviderServices::SaveMainFrameScreenshot() { TakeScreenshot(); }
// The shell's unload and the power-off: the last window closing ends the event loop, so the
// program shuts down in order instead of being stopped when the shell's wait runs out.
void ProgramProviderServices::CloseApplicationWindows() { QApplication::closeAllWindows(); }

QStringList ProgramSettingsServices::GetCurrencyNames()
{
    QList<QString> names;
    UnitFormatter::GetCurrencyList(names, true);
    return names;
}

bool ProgramSettingsServices::HasMapEngineService() { return ns_PlaceSearch::GetMapEngineServiceLink() != nullptr; }

bool ProgramSettingsServices::HasMarineCharts()
{
    ns_PlaceSearch::IMapEngineServiceLink* link = ns_PlaceSearch::GetMapEngineServiceLink();
    return link != nullptr && link->GetMarineObjectSource(1) != nullptr;
}

int ProgramSettingsServices::GetMapDisplayState() { return SourcedMapDisplayState(); }

bool ProgramSettingsServices::IsRoutingProfileAvailable(int profile)
{
    return profile >= 0 && cvnRC_IsProfileAvailable(static_cast<uint32_t>(profile));
}

QString ProgramSettingsServices::GetLanguageFolder()
{
    const UIResourceManager* resources = UIResourceManager::Instance();
    return resources != nullptr ? resources->LanguageFolder() : QStringLiteral("\\App\\Lang\\");
}

ProgramServicesInstallation::ProgramServicesInstallation(TescaManager& tesca) : m_tesca(&tesca)
{
    SetProviderServices(&m_services);
    SetSettingsServices(&m_settingsServices);
    // What lies on the internal storage: below the system manager's root from the ini file.
    SetHddRootSource([] { return SystemManager::Exists() ? SystemManager::Instance()->GetHddRoot() : QString(); });
    if (ProductConfig::HasAwards())
        m_tesca->SetAwardsProviderMaker(&ProgramAwards::CreateProvider);
}

void ProgramServicesInstallation::Uninstall()
{
    if (m_tesca == nullptr)
        return;
    m_tesca->SetAwardsProviderMaker(nullptr);
    ProgramAwards::DestroyProvider();
    if (&GetProviderServices() == &m_services)
        SetProviderServices(nullptr);
    if (&GetSettingsServices() == &m_settingsServices)
        SetSettingsServices(nullptr);
    SetHddRootSource({});
    m_tesca = nullptr;
}
