#include "ProgramProviderServices.h"

#include "BrightnessPopupServices.h"
#include "CRouteProfileTable.h"
#include "ProductConfig.h"
#include "ProductDemoScreen.h"
#include "ProgramAwardsServices.h"
#include "Screenshots.h"
#include "SearchTypeDescriptors.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "TescaManager.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"

#include <QApplication>

// The resource manager's, which the screens' backgrounds come from too.
QString ProgramProviderServices::GetBackgroundsFolder()
{
    const UIResourceManager* resources = UIResourceManager::Instance();
    return resources != nullptr ? resources->BackgroundsFolder() : QStringLiteral("\\HDD\\APP\\Kestra\\Bkgd\\");
}
int ProgramProviderServices::GetDisplayNightMode() { return 0; }
bool ProgramProviderServices::IsAutomaticDay() { return true; }
bool ProgramProviderServices::HasAwardsProvider() { return ProgramAwards::HasProvider(); }
int ProgramProviderServices::GetGeocacheAwardLevel() { return ProgramAwards::GetGeocacheAwardLevel(); }
int ProgramProviderServices::GetFirstAwardCounter() { return ProgramAwards::GetFirstAwardCounter(); }
bool ProgramProviderServices::IsAwardEarned(const QString& award) { return ProgramAwards::IsAwardEarned(award); }
QString ProgramProviderServices::GetMediaRoot() { return QStringLiteral("INVALID"); }
bool ProgramProviderServices::HasActiveWindow() { return QApplication::activeWindow() != nullptr; }
bool ProgramProviderServices::CloseDemoScreenOnPress() { return ::CloseDemoScreenOnPress(); }
bool ProgramProviderServices::IsBrightnessPopupOpen() { return BrightnessPopups::IsOpen(); }
bool ProgramProviderServices::IsLiteBrightnessPopupOpen() { return BrightnessPopups::IsLiteOpen(); }
void ProgramProviderServices::CloseBrightnessPopup() { BrightnessPopups::Close(); }
void ProgramProviderServices::CloseLiteBrightnessPopup() { BrightnessPopups::CloseLite(); }
void ProgramProviderServices::OpenBrightnessPopup() { BrightnessPopups::Open(); }
void ProgramProviderServices::OpenLiteBrightnessPopup(int level) { BrightnessPopups::OpenLite(level); }
// Over the main frame until the program goes (the power-off that follows ends it).
void ProgramProviderServices::ShowInfoPopup(const QString& text, const QString& icon)
{
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        new TescaInfoPopup(frame, text, icon, nullptr, 0, -1);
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
    m_tesca = nullptr;
}
